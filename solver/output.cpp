/*
 * Turns blocks into result placements, an outcome into JSON, and text into a file on disk. The
 * list from toPlacements has the type of an Outcome's placements, and resultJson writes out such
 * an Outcome, failed ones from errorOutcome included. writeResultFile takes finished text and does
 * not depend on its format.
 */
#include "solver/output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace quorvel::solver {

std::vector<ResultPlacement> toPlacements(const Model& m, std::vector<Block> blocks) {
  const Problem& p = *m.problem;
  // Ordering by lesson, day and period brings joinable singles side by side, so the loop need look
  // only one block ahead.
  std::sort(blocks.begin(), blocks.end(), [&](const Block& x, const Block& y) {
    int lx = m.parts[x.part].lesson, ly = m.parts[y.part].lesson;
    if (lx != ly) return lx < ly;
    if (x.day != y.day) return x.day < y.day;
    return x.period < y.period;
  });
  std::vector<ResultPlacement> out;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    Block b = blocks[i];
    const int lesson = m.parts[b.part].lesson;
    const ProblemLesson& l = p.lessons[lesson];
    if (b.length == 1 && i + 1 < blocks.size() && p.subjects[l.subject].isDouble) {
      const Block& n = blocks[i + 1];
      // Both flags must match because a joined placement carries one value for each. Given singles
      // at periods 2, 3 and 4 and a joinable break after 2, the first two become length 2 at
      // period 2 and period 4 stays single.
      if (n.part == b.part && n.day == b.day && n.period == b.period + 1 && n.length == 1 &&
          n.fixed == b.fixed && n.outside == b.outside && p.shiftOf(l).joinable[b.period]) {
        b.length = 2;
        ++i;
      }
    }
    out.push_back(ResultPlacement{l.id, b.day, b.period, b.length, b.fixed, m.parts[b.part].inRoom && !b.outside});
  }
  return out;
}

nlohmann::ordered_json resultJson(const Outcome& o) {
  nlohmann::ordered_json r;
  r["status"] = o.status;
  r["issues"] = nlohmann::ordered_json::array();
  for (const Issue& i : o.issues) r["issues"].push_back({{"level", i.level}, {"message", i.message}});
  // Seconds are kept to the millisecond: 1.23456 is scaled to 1234.56, rounded to 1235 and written
  // as 1.235.
  r["stats"] = {{"engine", o.engine},
                {"seconds", std::round(o.seconds * 1000.0) / 1000.0},
                {"minimum_unplaced_proven", o.provenMinimum},
                {"stopped_by_user", o.stoppedByUser},
                {"class_gaps", o.classGaps},
                {"room_periods_outside", o.roomPeriodsOutside}};
  r["placements"] = nlohmann::ordered_json::array();
  for (const ResultPlacement& g : o.placements) {
    r["placements"].push_back({{"lesson", g.lesson}, {"day", g.day}, {"period", g.period},
                               {"length", g.length}, {"fixed", g.fixed}, {"room", g.room}});
  }
  r["unplaced"] = nlohmann::ordered_json::array();
  for (const ResultUnplaced& u : o.unplaced) {
    r["unplaced"].push_back({{"lesson", u.lesson}, {"length", u.length}, {"message", u.message}});
  }
  return r;
}

Outcome errorOutcome(const std::string& message, double seconds) {
  Outcome o;
  o.status = "error";
  o.issues.push_back({"error", message});
  o.engine = "heuristic";
  o.seconds = seconds;
  return o;
}

bool writeResultFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << text;
    // Flushing makes a failed write show in the check below; the end of the scope then closes the
    // file before it is renamed.
    file.flush();
    if (!file) return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace quorvel::solver
