// Polishing: moves and swaps inside one class that never break a hard rule and never
// raise the soft cost.
//
// Idea: plain hill climbing with sideways moves over the two neighbourhoods every manual
// timetabler uses — "move this lesson to that free period" and "swap these two lessons of
// the class" (the Kempe-free core of Schaerf's local search for school timetabling, 1999).
// Accepting equal-cost moves lets the class's days drift until a gap can be closed. Waiting
// blocks are offered a free place now and then, since a move may have opened one.
#include "solver/heuristic.h"

namespace quorvel::solver {

void Attempt::bringIntoRooms() {
  for (int u = 0; u < static_cast<int>(units.size()); ++u) {
    if (units[u].block < 0) continue;
    const Block b = a.block(units[u].block);
    if (!b.outside) continue;
    a.remove(units[u].block);
    unitOfBlock[units[u].block] = -1;
    const bool inside = a.fits(b.part, b.day, b.period, b.length);
    placeUnit(u, b.day, b.period, !inside);
  }
}

void Attempt::polish(std::int64_t steps, std::int64_t untilMs) {
  const Problem& p = *model.problem;
  std::vector<int> placed;
  // A block goes into its room when it can, outside it otherwise; -1 when neither fits.
  auto placeAnyhow = [&](int part, int day, int period, int length) {
    if (a.fits(part, day, period, length)) return a.place(part, day, period, length, false);
    if (model.parts[part].inRoom && a.fits(part, day, period, length, true)) {
      return a.place(part, day, period, length, false, true);
    }
    return -1;
  };
  auto own = [&](int unit, int id) {
    if (id >= static_cast<int>(unitOfBlock.size())) unitOfBlock.resize(id + 1, -1);
    unitOfBlock[id] = unit;
    units[unit].block = id;
  };
  for (std::int64_t step = 0; step < steps; ++step) {
    if ((step & 63) == 0) {
      if (monitor.shouldStop() || monitor.elapsedMs() >= untilMs) return;
      bringIntoRooms();
      placed.clear();
      for (int u = 0; u < static_cast<int>(units.size()); ++u) {
        if (units[u].block >= 0) placed.push_back(u);
      }
      // Offer waiting blocks a free place the moves may have opened.
      for (int u = 0; u < static_cast<int>(units.size()); ++u) {
        if (units[u].block >= 0) continue;
        int lesson = model.parts[units[u].part].lesson;
        int periods = model.shiftPeriods(lesson);
        for (int d = 0; d < model.days && units[u].block < 0; ++d) {
          for (int q = 0; q + units[u].length <= periods; ++q) {
            int id = placeAnyhow(units[u].part, d, q, units[u].length);
            if (id >= 0) {
              own(u, id);
              placed.push_back(u);
              break;
            }
          }
        }
      }
      if (placed.empty()) return;
    }
    const int u = placed[rng.below(static_cast<int>(placed.size()))];
    const Block from = a.block(units[u].block);
    const int lesson = model.parts[from.part].lesson;
    const int cls = p.lessons[lesson].classIndex;
    const int periods = model.shiftPeriods(lesson);
    const int day = rng.below(model.days);
    const int period = rng.below(periods - from.length + 1);
    if (day == from.day && period == from.period) continue;
    const int occupant = a.classAt(cls, model.slot(lesson, day, period));
    auto cost = [&] {
      int c = classDayCost(a, tunables, cls, from.day);
      if (day != from.day) c += classDayCost(a, tunables, cls, day);
      return c + tunables.outsideWeight * a.outsidePeriods();
    };
    const int before = cost();
    if (occupant < 0 || occupant == units[u].block) {
      // Move into free periods.
      a.remove(units[u].block);
      unitOfBlock[units[u].block] = -1;
      int id = placeAnyhow(from.part, day, period, from.length);
      if (id >= 0) {
        if (cost() <= before) {
          own(u, id);
          continue;
        }
        a.remove(id);
      }
      own(u, a.place(from.part, from.day, from.period, from.length, false, from.outside));
      continue;
    }
    // Swap with the block found there, when both have the same length.
    const Block other = a.block(occupant);
    const int v = unitOfBlock[occupant];
    if (v < 0 || other.length != from.length || other.period != period) continue;
    a.remove(units[u].block);
    a.remove(occupant);
    bool ok = false;
    int idU = placeAnyhow(from.part, other.day, other.period, from.length), idV = -1;
    if (idU >= 0) {
      idV = placeAnyhow(other.part, from.day, from.period, other.length);
      if (idV >= 0) {
        ok = cost() <= before;
        if (!ok) a.remove(idV);
      }
      if (!ok) a.remove(idU);
    }
    if (!ok) {
      idU = a.place(from.part, from.day, from.period, from.length, false, from.outside);
      idV = a.place(other.part, other.day, other.period, other.length, false, other.outside);
    }
    if (static_cast<int>(unitOfBlock.size()) < a.blockCount()) unitOfBlock.resize(a.blockCount(), -1);
    units[u].block = idU;
    units[v].block = idV;
    unitOfBlock[idU] = u;
    unitOfBlock[idV] = v;
  }
}

}  // namespace quorvel::solver
