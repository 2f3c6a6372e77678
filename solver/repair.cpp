// Repair by ejection: place a waiting block where it displaces the fewest, least-troubled
// blocks, and send those back to the queue.
//
// Idea: Müller's iterative forward search with conflict statistics (UniTime, 2005), itself
// a descendant of the ejection chains of Glover: a variable that has been ejected often is
// expensive to eject again, which steers the chain away from cycles. A small share of random
// moves keeps it from settling; a double that keeps being ejected is cut into two singles.
#include <limits>

#include "solver/heuristic.h"

namespace quorvel::solver {

void Attempt::repair(std::int64_t steps, std::int64_t untilMs) {
  std::vector<int> out, waiting;
  int bestUnplaced = a.unplacedPeriods();
  std::vector<Block> best;
  bool bestIsCurrent = true;

  for (std::int64_t step = 0; step < steps; ++step) {
    waiting.clear();
    for (int u = 0; u < static_cast<int>(units.size()); ++u) {
      if (units[u].block < 0) waiting.push_back(u);
    }
    if (waiting.empty()) break;
    if (monitor.shouldStop() || monitor.elapsedMs() >= untilMs) break;
    int pick = waiting[rng.below(static_cast<int>(waiting.size()))];
    Unit& unit = units[pick];
    if (unit.length == 2 && unit.ejections >= tunables.splitAfterEjections) {
      unit.length = 1;
      units.push_back(Unit{unit.part, 1, -1, 0, rng.next()});
      continue;
    }
    const int lesson = model.parts[unit.part].lesson;
    const int periods = model.shiftPeriods(lesson);
    const bool randomWalk = rng.below(100) < 8;
    long bestScore = std::numeric_limits<long>::max();
    int bestDay = -1, bestPeriod = -1, seen = 0;
    for (int d = 0; d < model.days; ++d) {
      for (int q = 0; q + unit.length <= periods; ++q) {
        if (!a.conflicts(unit.part, d, q, unit.length, out)) continue;
        long score;
        if (randomWalk) {
          score = rng.below(1 << 20);
        } else {
          score = 0;
          for (int id : out) {
            const Unit& other = units[unitOfBlock[id]];
            score += 16L * (1 + other.ejections) * a.block(id).length;
          }
          score += rng.below(16);
        }
        ++seen;
        if (score < bestScore) {
          bestScore = score;
          bestDay = d;
          bestPeriod = q;
        }
      }
    }
    if (seen == 0) {
      if (unit.length == 2) {
        unit.length = 1;
        units.push_back(Unit{unit.part, 1, -1, 0, rng.next()});
      } else {
        ++unit.ejections;  // no place at all, whatever we eject; leave it waiting
      }
      continue;
    }
    a.conflicts(unit.part, bestDay, bestPeriod, unit.length, out);
    int ejected = 0;
    for (int id : out) ejected += a.block(id).length;
    if (bestIsCurrent && ejected > unit.length) {
      best = a.liveBlocks();  // about to leave the best state: keep it to come back to
      bestIsCurrent = false;
    }
    for (int id : out) ejectUnit(unitOfBlock[id]);
    placeUnit(pick, bestDay, bestPeriod);
    int now = a.unplacedPeriods();
    if (now <= bestUnplaced) {
      bestUnplaced = now;
      bestIsCurrent = true;
    }
    if (monitor.bestUnplaced() < 0 || now < monitor.bestUnplaced()) monitor.setBestUnplaced(now);
  }
  if (!bestIsCurrent) loadBlocks(best);
}

}  // namespace quorvel::solver
