// quorvel-bench-solver: solves the benchmark schools with the real programs, as the
// application does (document -> `quorvel-cli problem` -> quorvel-solver -> import ->
// verification), and prints one row of figures per school; with several seeds, one row per
// school of medians over the seeds with their spread.
//
//   quorvel-bench-solver [--sizes S,M,L,XL,T,I,H8,H-8,H+8] [--time-limit 60] [--seeds 1-10] [--folder DIR]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/generator/school_generator.h"
#include "bench/generator/tight_generator.h"
#include "core/model/document_format.h"
#include "core/model/study_plan.h"
#include "core/timetable/result_import.h"
#include "core/timetable/verify.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The paths go into shell command lines, where a space in a folder name would otherwise split one
// argument into two.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// A file that cannot be opened gives an empty string, not an error, so a run without a result
// shows up only when the text is parsed.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The figures of one school solved with one seed. A run that fails early keeps the defaults below,
// and only its status tells it from a run that really counted zero.
struct Row {
  std::string key;
  std::uint64_t seed = 1;
  std::size_t classes = 0, teachers = 0, lessons = 0;
  long periods = 0, placed = 0, unplaced = 0, outside = 0;
  // Seconds since the solver's start. -1 means it never happened; such values print as a dash and
  // stay out of the medians.
  double firstComplete = -1, total = 0;
  double reached = -1;  // first progress line with the final unplaced and outside counts
  long gaps = 0, doubles = 0, doublesWanted = 0;
  bool proven = false;
  bool settled = false;  // the run ended early: nothing left to improve, proven
  std::size_t conflicts = 0;
  std::string status;
  std::vector<std::string> reasons, issues;
};

// The benchmark school of a key: one of the six schools, or a fully booked H school.
quorvel::SchoolDocument schoolOf(const std::string& key, std::uint64_t seed) {
  for (const quorvel::bench::SizeInfo& info : quorvel::bench::schoolSizes()) {
    if (info.key == key) return quorvel::bench::generateSchool(info.size, seed);
  }
  const quorvel::bench::TightInfo* tight = quorvel::bench::findTight(key);
  // Dereferences the entry without a test, so the key must have passed knownKey; main checks every
  // key before it solves the first school.
  return quorvel::bench::generateTightSchool(tight->classes, tight->variant, seed);
}

// Must search the same two tables as schoolOf, or an accepted key could fail there.
bool knownKey(const std::string& key) {
  for (const quorvel::bench::SizeInfo& info : quorvel::bench::schoolSizes()) {
    if (info.key == key) return true;
  }
  return quorvel::bench::findTight(key) != nullptr;
}

// Writes the school to a file, has the command-line program turn it into a problem, runs the
// solver while timing its progress lines, then imports and verifies the result against the same
// document. A failed step returns the row early with the reason in its status.
Row solveOne(const std::string& key, std::uint64_t seed, double timeLimit, const fs::path& folder, const fs::path& bin) {
  Row row;
  row.key = key;
  row.seed = seed;
  quorvel::SchoolDocument doc = schoolOf(key, seed);
  // The solver's command line below has no time option, so the limit has to be in the document
  // before it is serialised.
  doc.rules.timeLimit = timeLimit;
  // Key and seed together name the files, so that runs sharing a folder do not overwrite each
  // other: H8 with seed 3 gives H8-3.
  const std::string stem = key + "-" + std::to_string(seed);
  const fs::path school = folder / (stem + ".horario");
  const fs::path problem = folder / (stem + ".problema.json");
  const fs::path result = folder / (stem + ".resultado.json");
  const fs::path stop = folder / (stem + ".parar");
  std::ofstream(school, std::ios::binary) << quorvel::serialiseDocument(doc);
  // A result left by an earlier run in this folder would otherwise be read as this run's if the
  // solver wrote none.
  fs::remove(result);
  if (std::system(("" + quoted(bin / "quorvel-cli") + " problem " + quoted(school) + " > " + quoted(problem)).c_str()) != 0) {
    row.status = "quorvel-cli problem falhou";
    return row;
  }
  // The order of the redirections matters: standard error goes to the pipe first, then standard
  // output is discarded. The other way round, both would be discarded and no progress would
  // arrive.
  std::string command = quoted(bin / "quorvel-solver") + " --input " + quoted(problem) + " --output " +
                        quoted(result) + " --stop-file " + quoted(stop) + " 2>&1 >/dev/null";
  // Started after the problem file is written, so the times cover the solver's process alone, its
  // start-up included.
  Clock::time_point start = Clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  // Complete: nothing unplaced and every room period in its room. A solver that does not
  // report the room periods held outside (older ones) is judged on the unplaced alone.
  double nothingUnplaced = -1, allInRooms = -1;
  bool reportsOutside = false;
  std::vector<std::tuple<double, long, long>> reports;  // time, unplaced, outside
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
    // Parsing without exceptions turns a line that is not JSON into a discarded value, which the
    // next test skips.
    nlohmann::json line = nlohmann::json::parse(buffer, nullptr, false);
    if (!line.is_object()) continue;
    // The time at which the line is read here, not one stated by the solver.
    const double now = std::chrono::duration<double>(Clock::now() - start).count();
    reportsOutside = reportsOutside || line.contains("outside");
    row.settled = row.settled || line.value("settled", false);
    // An outside count of -1 marks a line that did not report it; the search for the final counts
    // below passes over such lines.
    if (line.contains("unplaced")) reports.emplace_back(now, line.value("unplaced", 0L), line.value("outside", -1L));
    if (line.value("unplaced", -1) != 0) continue;
    // Only the first time is kept. With nothing unplaced at 2 s but 3 periods outside, and none
    // outside at 5 s, this stays 2 and allInRooms becomes 5, which is then the time reported.
    if (nothingUnplaced < 0) nothingUnplaced = now;
    if (allInRooms < 0 && line.value("outside", -1) == 0) allInRooms = now;
  }
  // Waits for the solver to exit, so the total includes its ending and the result file is read
  // only afterwards.
  if (pipe) pclose(pipe);
  row.firstComplete = reportsOutside ? allInRooms : nothingUnplaced;
  row.total = std::chrono::duration<double>(Clock::now() - start).count();

  quorvel::Result<quorvel::SolverResult> parsed = quorvel::parseSolverResult(readText(result));
  if (!parsed) {
    row.status = "sem resultado";
    return row;
  }
  row.status = parsed->status;
  // Read again as plain JSON for this one statistic; without it, outside stays 0.
  nlohmann::json raw = nlohmann::json::parse(readText(result), nullptr, false);
  if (raw.is_object() && raw.contains("stats")) row.outside = raw["stats"].value("room_periods_outside", 0L);
  quorvel::Timetable timetable = quorvel::importSolverResult(doc, *parsed);
  // Counted from the imported placements, whatever status the solver gave.
  row.conflicts = quorvel::verifyPlacements(doc, timetable.placements).size();
  row.classes = doc.classes.size();
  row.teachers = doc.teachers.size();
  std::map<std::string, const quorvel::Subject*> subjects;
  for (const quorvel::Subject& s : doc.subjects) subjects[s.id] = &s;
  std::map<std::string, long> doublesOf;
  for (const quorvel::Placement& g : timetable.placements) {
    // Counted in periods, not blocks: a block of length 2 adds 2, to match the weekly hours summed
    // below.
    row.placed += g.length;
    if (g.length == 2) ++doublesOf[g.lessonId];
  }
  for (const quorvel::Lesson& l : doc.lessons) {
    long hours = quorvel::lessonHours(doc, l);
    if (hours <= 0) continue;
    ++row.lessons;
    row.periods += hours;
    if (subjects[l.subjectId]->isDouble) {
      // An odd number of hours leaves one single period: 5 hours want 2 doubles.
      row.doublesWanted += hours / 2;
      // Capped per lesson, so that extra doubles in one lesson cannot hide those lacking in
      // another.
      row.doubles += std::min(doublesOf[l.id], hours / 2);
    }
  }
  row.unplaced = row.periods - row.placed;
  // The reports are in time order, so the first one at least as good as the final counts gives the
  // time. With a final 0 unplaced and 2 outside, lines of 4 and 0 at 1 s, 0 and 5 at 3 s, and 0
  // and 2 at 6 s give 6 s.
  for (const auto& [when, unplaced, outside] : reports) {
    if (unplaced <= row.unplaced && outside >= 0 && outside <= row.outside) {
      row.reached = when;
      break;
    }
  }
  row.gaps = timetable.classGaps;
  row.proven = timetable.provenMinimum;
  std::set<std::string> seen;
  for (const quorvel::UnplacedBlock& u : timetable.unplaced) {
    // Blocks often share a message; each is listed once, in order of first appearance.
    if (seen.insert(u.message).second) row.reasons.push_back(u.message);
  }
  for (const quorvel::ResultIssue& i : parsed->issues) row.issues.push_back(i.level + ": " + i.message);
  return row;
}


// Takes a copy because it sorts. An even count averages the two middle values: 1, 2, 4, 9 gives 3.
double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string fixed(double v, int digits) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(digits) << v;
  return out.str();
}

// "median (min–max)" of the values; "—" for none.
std::string spread(const std::vector<double>& v, int digits) {
  if (v.empty()) return "—";
  auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  // When all values agree, as with a single run, the range is left out.
  if (*lo == *hi) return fixed(*lo, digits);
  return fixed(median(v), digits) + " (" + fixed(*lo, digits) + "–" + fixed(*hi, digits) + ")";
}

// "1-10", "3" or "1,4,7".
bool readSeeds(const std::string& text, std::vector<std::uint64_t>& seeds) {
  // A repeated flag replaces the earlier list, and the default seed goes too.
  seeds.clear();
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    std::size_t dash = item.find('-');
    try {
      // Without a dash, the substring runs to the end and takes the whole item; text that does not
      // start as a number throws and is refused below.
      std::uint64_t from = std::stoull(item.substr(0, dash));
      std::uint64_t to = dash == std::string::npos ? from : std::stoull(item.substr(dash + 1));
      // The order test comes first because the difference is unsigned and would wrap round. One
      // item may span at most 1001 seeds: 1-1001 is accepted, 1-1002 refused.
      if (to < from || to - from > 1000) return false;
      for (std::uint64_t s = from; s <= to; ++s) seeds.push_back(s);
    } catch (const std::exception&) {
      return false;
    }
  }
  return !seeds.empty();
}

void printRows(const std::vector<Row>& rows) {
  std::cout << "| school | seed | classes | teachers | lessons | periods | placed | unplaced | outside room | first complete (s) "
               "| final counts reached (s) | total (s) | class gaps | doubles honoured | proven | settled | conflicts |\n";
  std::cout << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const Row& r : rows) {
    std::cout << "| " << r.key << " | " << r.seed << " | " << r.classes << " | " << r.teachers << " | " << r.lessons
              << " | " << r.periods << " | " << r.placed << " | " << r.unplaced << " | " << r.outside << " | "
              << (r.firstComplete >= 0 ? fixed(r.firstComplete, 2) : "—") << " | "
              << (r.reached >= 0 ? fixed(r.reached, 2) : "—") << " | " << fixed(r.total, 1) << " | "
              << r.gaps << " | " << r.doubles << "/" << r.doublesWanted << " | " << (r.proven ? "yes" : "no") << " | "
              << (r.settled ? "yes" : "no") << " | " << r.conflicts << " |\n";
  }
}

// One row per school: how many seeds gave a complete timetable with every room period in its
// room, and medians over the seeds with their range.
void printSummary(const std::vector<std::string>& keys, const std::vector<Row>& rows) {
  std::cout << "| school | runs | complete | first complete (s) | final counts reached (s) | total (s) | unplaced "
               "| outside room | class gaps | doubles honoured (%) | proven | settled | conflicts |\n";
  std::cout << "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const std::string& key : keys) {
    std::vector<double> first, reached, total, unplaced, outside, gaps, doubles;
    int runs = 0, complete = 0, proven = 0, settled = 0;
    std::size_t conflicts = 0;
    for (const Row& r : rows) {
      if (r.key != key) continue;
      ++runs;
      // Runs that never got there are left out, so this median covers only those that did.
      if (r.firstComplete >= 0) first.push_back(r.firstComplete);
      if (r.reached >= 0) reached.push_back(r.reached);
      // The status test is needed: a run that failed early also has 0 unplaced and 0 outside.
      complete += r.unplaced == 0 && r.outside == 0 && r.status == "complete" ? 1 : 0;
      total.push_back(r.total);
      unplaced.push_back(static_cast<double>(r.unplaced));
      outside.push_back(static_cast<double>(r.outside));
      gaps.push_back(static_cast<double>(r.gaps));
      // Schools that want no doubles add no percentage, which also avoids dividing by zero.
      if (r.doublesWanted > 0) doubles.push_back(100.0 * static_cast<double>(r.doubles) / static_cast<double>(r.doublesWanted));
      proven += r.proven ? 1 : 0;
      settled += r.settled ? 1 : 0;
      conflicts += r.conflicts;
    }
    std::cout << "| " << key << " | " << runs << " | " << complete << "/" << runs << " | " << spread(first, 2) << " | "
              << spread(reached, 2) << " | " << spread(total, 1) << " | " << spread(unplaced, 0) << " | " << spread(outside, 0) << " | "
              << spread(gaps, 0) << " | " << spread(doubles, 0) << " | " << proven << "/" << runs << " | " << settled << "/"
              << runs << " | " << conflicts
              << " |\n";
  }
}

}  // namespace

// Checks the whole command line before solving, runs every school with every seed, then prints the
// tables. Wrong usage returns 2.
int main(int argc, char** argv) {
  std::string sizes = "S,M,L,XL,T,I";
  double timeLimit = 60;
  std::vector<std::uint64_t> seeds = {1};
  fs::path folder = fs::temp_directory_path() / "quorvel-bench";
  const char* usage =
      "Utilização: quorvel-bench-solver [--sizes S,M,L,XL,T,I,H8,H-8,H+8] [--time-limit 60] [--seeds 1-10] "
      "[--folder PASTA]\n";
  // Flags come in pairs with their values, hence the step of 2; help takes no value and is handled
  // before that check.
  for (int i = 1; i < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "-h" || flag == "--help") {
      std::cout << usage;
      return 0;
    }
    bool known = flag == "--sizes" || flag == "--time-limit" || flag == "--seed" || flag == "--seeds" || flag == "--folder";
    if (!known || i + 1 >= argc) {
      std::cerr << usage;
      return 2;
    }
    std::string value = argv[i + 1];
    bool ok = true;
    try {
      if (flag == "--sizes") sizes = value;
      else if (flag == "--time-limit") timeLimit = std::stod(value);
      else if (flag == "--seed" || flag == "--seeds") ok = readSeeds(value, seeds);
      else folder = value;
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok) {
      std::cerr << usage;
      return 2;
    }
  }
  std::vector<std::string> keys;
  std::stringstream list(sizes);
  for (std::string key; std::getline(list, key, ',');) {
    // A mistyped key stops the program here, before time is spent on the schools ahead of it.
    if (!knownKey(key)) {
      std::cerr << "Escola de teste desconhecida: " << key << "\n" << usage;
      return 2;
    }
    keys.push_back(key);
  }
  fs::create_directories(folder);
  // The two other programs are expected beside this one, whatever the current folder;
  // /proc/self/exe exists on Linux.
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  std::vector<Row> rows;
  for (const std::string& key : keys) {
    for (std::uint64_t seed : seeds) {
      rows.push_back(solveOne(key, seed, timeLimit, folder, bin));
      const Row& r = rows.back();
      // Progress goes to standard error, so that standard output holds only the tables and can be
      // redirected to a file.
      std::cerr << r.key << " semente " << seed << ": " << r.status << ", " << r.unplaced << " por colocar, "
                << r.outside << " fora da sala, " << fixed(r.total, 1) << " s\n";
    }
  }
  if (seeds.size() == 1) printRows(rows);
  else printSummary(keys, rows);
  // The issues and unplaced messages belong to single runs, so they are printed only when there is
  // one seed.
  if (seeds.size() == 1) {
    for (const Row& r : rows) {
      if (r.reasons.empty() && r.issues.empty()) continue;
      std::cout << "\n" << r.key << ":\n";
      for (const std::string& s : r.issues) std::cout << "  " << s << "\n";
      for (const std::string& s : r.reasons) std::cout << "  por colocar: " << s << "\n";
    }
  }
  return 0;
}
