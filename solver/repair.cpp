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

void Attempt::repair(std::int64_t steps, std::int64_t untilMs, bool outsideRooms) {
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
    // In the second round a room block may also go outside its room, at the price of
    // ejecting a few blocks: placing every period comes first, the room second.
    const bool mayGoOutside = outsideRooms && model.parts[unit.part].inRoom;
    long bestScore = std::numeric_limits<long>::max();
    int bestDay = -1, bestPeriod = -1, seen = 0;
    bool bestOutside = false;
    for (int d = 0; d < model.days; ++d) {
      for (int q = 0; q + unit.length <= periods; ++q) {
        for (int outside = 0; outside <= (mayGoOutside ? 1 : 0); ++outside) {
          if (!a.conflicts(unit.part, d, q, unit.length, out, outside)) continue;
          long score;
          if (randomWalk) {
            score = rng.below(1 << 20);
          } else {
            score = outside ? 16L * tunables.outsideEjections * unit.length : 0;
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
            bestOutside = outside;
          }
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
    a.conflicts(unit.part, bestDay, bestPeriod, unit.length, out, bestOutside);
    int ejected = 0;
    for (int id : out) ejected += a.block(id).length;
    if (bestIsCurrent && ejected > unit.length) {
      best = a.liveBlocks();  // about to leave the best state: keep it to come back to
      bestIsCurrent = false;
    }
    for (int id : out) ejectUnit(unitOfBlock[id]);
    placeUnit(pick, bestDay, bestPeriod, bestOutside);
    int now = a.unplacedPeriods();
    if (now <= bestUnplaced) {
      bestUnplaced = now;
      bestIsCurrent = true;
    }
    if (monitor.bestUnplaced() < 0 || now < monitor.bestUnplaced()) {
      monitor.setBestUnplaced(now);
      monitor.setBestOutside(a.outsidePeriods());
    }
  }
  if (!bestIsCurrent) loadBlocks(best);
}

}  // namespace quorvel::solver
