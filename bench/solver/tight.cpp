// quorvel-bench-tight: the fully booked schools' own search alone, on problem files, so that
// its steps and time can be measured apart from the rest of the solver.
//
//   quorvel-bench-tight [--seeds 1-10] [--time-limit S] [--steps-per-edge N] [--cooling N]
//                       [--start T] [--end T] [--targeted N] [--searches N] [--pair-moves N]
//                       [--floor N] [--share-periods N] [--share-every N] [--share-nodes N]
//                       [--share-clashes N] [--time-share PERCENT] [--restart N]
//                       [--sat-after S]
//                       PROBLEM.json...
//
// One line per file and seed: room clashes left, chains tried, seconds, and whether the
// solver's plain checker accepts the timetable; then the medians per file. The options
// override the tunables of the same names; --sat-after S gives the search S seconds and
// then hands its best timetable to the direct SAT call as its phases.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "solver/feasibility.h"
#include "solver/heuristic.h"
#include "solver/naive_check.h"
#include "solver/output.h"
#include "solver/problem.h"
#include "solver/state.h"
#include "solver/tight_search.h"
#include "solver/tunables.h"

using namespace quorvel::solver;

namespace {

std::vector<int> seedList(const std::string& text) {
  std::vector<int> seeds;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const std::size_t dash = item.find('-');
    if (dash == std::string::npos) {
      seeds.push_back(std::stoi(item));
    } else {
      for (int s = std::stoi(item.substr(0, dash)); s <= std::stoi(item.substr(dash + 1)); ++s) seeds.push_back(s);
    }
  }
  return seeds;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> seeds = {1};
  Tunables tunables = defaultTunables();
  double limit = 120;
  double satAfter = 0;  // seconds of the search before the SAT call takes over its best; 0 = none
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seeds" && i + 1 < argc) seeds = seedList(argv[++i]);
    else if (arg == "--steps-per-edge" && i + 1 < argc) tunables.tightStepsPerEdge = std::stoi(argv[++i]);
    else if (arg == "--cooling" && i + 1 < argc) tunables.tightCoolingStepsPerEdge = std::stoi(argv[++i]);
    else if (arg == "--start" && i + 1 < argc) tunables.tightStartTemperature = std::stoi(argv[++i]);
    else if (arg == "--end" && i + 1 < argc) tunables.tightEndTemperature = std::stoi(argv[++i]);
    else if (arg == "--targeted" && i + 1 < argc) tunables.tightTargetedPerMille = std::stoi(argv[++i]);
    else if (arg == "--searches" && i + 1 < argc) tunables.tightSearches = std::stoi(argv[++i]);
    else if (arg == "--pair-moves" && i + 1 < argc) tunables.tightPairMovesPerMille = std::stoi(argv[++i]);
    else if (arg == "--floor" && i + 1 < argc) tunables.tightFloorPenalty = std::stoi(argv[++i]);
    else if (arg == "--share-periods" && i + 1 < argc) tunables.tightSharePeriods = std::stoi(argv[++i]);
    else if (arg == "--share-every" && i + 1 < argc) tunables.tightShareEvery = std::stoi(argv[++i]);
    else if (arg == "--share-nodes" && i + 1 < argc) tunables.tightShareNodes = std::stoi(argv[++i]);
    else if (arg == "--share-clashes" && i + 1 < argc) tunables.tightShareClashes = std::stoi(argv[++i]);
    else if (arg == "--restart" && i + 1 < argc) tunables.tightRestartSchedules = std::stoi(argv[++i]);
    else if (arg == "--time-limit" && i + 1 < argc) limit = std::stod(argv[++i]);
    else if (arg == "--time-share" && i + 1 < argc) {
      tunables.tightTimeSharePercent = tunables.tightFullTimeSharePercent = std::stoi(argv[++i]);
    }
    else if (arg == "--sat-after" && i + 1 < argc) satAfter = std::stod(argv[++i]);
    else files.push_back(arg);
  }
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    quorvel::Result<Problem> problem = parseProblem(text.str());
    if (!problem) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), problem.error().c_str());
      return 1;
    }
    Model model = buildModel(*problem);
    if (!tightSearchApplies(model)) {
      std::printf("%s: not a fully booked school\n", file.c_str());
      continue;
    }
    std::vector<double> seconds, chains;
    int solved = 0;
    for (int seed : seeds) {
      Monitor monitor("", limit, [](const std::string& line) { if (line[0] == '#') std::fprintf(stderr, "%s\n", line.c_str()); });
      const auto start = std::chrono::steady_clock::now();
      TightResult r;
      if (satAfter > 0) {
        Monitor first("", satAfter, nullptr);
        r = tightSearch(model, {}, first, tunables, static_cast<std::uint64_t>(seed));
        if (r.roomClashes > 0) {
          std::optional<std::vector<Block>> done = completeInRooms(model, r.blocks, monitor, 100000000);
          if (done) {
            r.blocks = *done;
            r.roomClashes = 0;
          }
        }
      } else {
        r = tightSearch(model, {}, monitor, tunables, static_cast<std::uint64_t>(seed));
      }
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const bool accepted = naiveCheck(*problem, toPlacements(model, r.blocks)).empty();
      std::printf("%s seed %d: clashes %d, chains %lld, %.2f s, checker %s, share-outs %lld/%lld (%lld searched)\n",
                  file.c_str(), seed, r.roomClashes, static_cast<long long>(r.steps), s, accepted ? "ok" : "REJECTS",
                  static_cast<long long>(r.shareFound), static_cast<long long>(r.shareCalls),
                  static_cast<long long>(r.shareSearched));
      std::fflush(stdout);
      seconds.push_back(s);
      chains.push_back(static_cast<double>(r.steps));
      solved += r.roomClashes == 0 ? 1 : 0;
    }
    std::printf("%s: solved %d/%zu, median %.2f s (%.2f-%.2f), median chains %.0f\n", file.c_str(), solved,
                seeds.size(), median(seconds), *std::min_element(seconds.begin(), seconds.end()),
                *std::max_element(seconds.begin(), seconds.end()), median(chains));
  }
  return 0;
}
