// Constructive placement, most-constrained block first.
//
// Idea: the classic "saturation degree" order of graph colouring (Brélaz, 1979) as used in
// timetabling since Carter's exam schedulers: always place next the block with the fewest
// places left, and put it where it costs least. Ties go by a random key drawn per attempt,
// so each attempt builds a different timetable. Domains are recounted lazily, only for
// blocks that share a class, a teacher or a room with the block just placed.
#include <algorithm>
#include <limits>

#include "solver/heuristic.h"

namespace quorvel::solver {

Attempt::Attempt(const Model& m, const Tunables& t, Monitor& mon, std::uint64_t seed)
    : model(m), tunables(t), monitor(mon), rng(seed), a(m) {}

// Appends waiting units for the periods of each part that `a` does not hold yet. It also resets
// unitOfBlock to -1 for all blocks, so a caller that needs the old mapping must save it first, as
// loadBlocks does.
void Attempt::makeUnits() {
  const Problem& p = *model.problem;
  unitOfBlock.assign(a.blockCount(), -1);
  for (int part = 0; part < static_cast<int>(model.parts.size()); ++part) {
    int lesson = model.parts[part].lesson;
    const ProblemLesson& l = p.lessons[lesson];
    int remaining = model.parts[part].periods - a.placedOfPart(part);
    const ProblemShift& shift = p.shiftOf(l);
    bool anyJoin = false;
    for (bool j : shift.joinable) anyJoin = anyJoin || j;
    // Blocks of two are asked for only where the shift has a joinable pair and the daily limits of
    // both lesson and teacher admit two periods.
    bool doubles = p.subjects[l.subject].isDouble && anyJoin && l.dailyLimit >= 2 &&
                   (l.teacher < 0 || p.teachers[l.teacher].maxPerDay >= 2);
    while (remaining > 0) {
      // Five periods left become units of 2, 2 and 1 with doubles, and five single units without.
      int length = doubles && remaining >= 2 ? 2 : 1;
      units.push_back(Unit{part, length, -1, 0, rng.next()});
      remaining -= length;
    }
  }
}

// Replaces the whole state with the given blocks. Units still waiting end up at the front of
// `units`, those of the loaded blocks behind them.
void Attempt::loadBlocks(const std::vector<Block>& blocks) {
  a = Assignment(model);
  units.clear();
  unitOfBlock.clear();
  for (const Block& b : blocks) {
    int id = a.place(b.part, b.day, b.period, b.length, b.fixed, b.outside);
    // A fixed block takes its place in the assignment but gets no unit, so its entry in
    // unitOfBlock stays -1 and no unit leads to it.
    if (b.fixed) continue;
    units.push_back(Unit{b.part, b.length, -1, 0, rng.next()});
    if (id >= static_cast<int>(unitOfBlock.size())) unitOfBlock.resize(id + 1, -1);
    unitOfBlock[id] = static_cast<int>(units.size()) - 1;
    units.back().block = id;
  }
  std::vector<int> mapping = unitOfBlock;
  std::vector<Unit> placed = std::move(units);
  units.clear();
  makeUnits();  // waiting units for what the blocks leave short
  unitOfBlock = mapping;
  // The saved mapping can be shorter than the block count when fixed blocks came last, because
  // they did not extend it.
  unitOfBlock.resize(std::max<std::size_t>(unitOfBlock.size(), a.blockCount()), -1);
  for (std::size_t i = 0; i < unitOfBlock.size(); ++i) {
    // The placed units are about to go behind the waiting ones, so their indices shift: with 3
    // waiting units, placed unit 0 becomes unit 3.
    if (unitOfBlock[i] >= 0) unitOfBlock[i] += static_cast<int>(units.size());
  }
  units.insert(units.end(), placed.begin(), placed.end());
}

// Links unit and block in both directions, which ejectUnit relies on. Whether the place fits is
// not tested here; construct does so beforehand.
int Attempt::placeUnit(int unit, int day, int period, bool outside) {
  Unit& u = units[unit];
  int id = a.place(u.part, day, period, u.length, false, outside);
  if (id >= static_cast<int>(unitOfBlock.size())) unitOfBlock.resize(id + 1, -1);
  unitOfBlock[id] = unit;
  u.block = id;
  return id;
}

// The unit must be placed, as its block number serves as an index. Its ejection count survives a
// later placeUnit.
void Attempt::ejectUnit(int unit) {
  Unit& u = units[unit];
  a.remove(u.block);
  unitOfBlock[u.block] = -1;
  u.block = -1;
  ++u.ejections;
}

int Attempt::unassignedCount() const {
  int n = 0;
  for (const Unit& u : units) n += u.block < 0 ? 1 : 0;
  return n;
}

// Places waiting units one at a time until none is left that fits or the monitor stops the run.
// Units it could not place keep block -1, which unassignedCount counts. No units are added on the
// way, so the index by part is built once.
void Attempt::construct() {
  const Problem& p = *model.problem;
  const int unitCount = static_cast<int>(units.size());
  std::vector<std::vector<int>> unitsOfPart(model.parts.size());
  for (int u = 0; u < unitCount; ++u) unitsOfPart[units[u].part].push_back(u);

  // Visits each day and start period from which the unit still ends within its shift: length 2 in
  // 6 periods gives starts 0 to 4. Whether the place is free is left to the visitor.
  auto positions = [&](int u, auto&& visit) {
    int lesson = model.parts[units[u].part].lesson;
    int periods = model.shiftPeriods(lesson);
    for (int d = 0; d < model.days; ++d) {
      for (int q = 0; q + units[u].length <= periods; ++q) visit(d, q);
    }
  };
  std::vector<int> domain(unitCount, 0);
  std::vector<char> dirty(unitCount, 1), skipped(unitCount, 0);
  auto recount = [&](int u) {
    int n = 0;
    positions(u, [&](int d, int q) { n += a.fits(units[u].part, d, q, units[u].length) ? 1 : 0; });
    domain[u] = n;
    dirty[u] = 0;
  };
  // Marks units sharing the class, teacher or room, since the new block may have taken places from
  // them. Units already placed are marked too, which has no effect because the scan passes over
  // them.
  auto markNeighbours = [&](int u) {
    int lesson = model.parts[units[u].part].lesson;
    const ProblemLesson& l = p.lessons[lesson];
    auto markLesson = [&](int other) {
      for (int part : model.partsOfLesson[other]) {
        for (int v : unitsOfPart[part]) dirty[v] = 1;
      }
    };
    for (int other : model.lessonsOfClass[l.classIndex]) markLesson(other);
    if (l.teacher >= 0) {
      for (int other : model.lessonsOfTeacher[l.teacher]) markLesson(other);
    }
    if (model.parts[units[u].part].inRoom) {
      for (int part : model.partsOfRoom[p.subjects[l.subject].room]) {
        for (int v : unitsOfPart[part]) dirty[v] = 1;
      }
    }
  };

  for (;;) {
    if (monitor.shouldStop()) return;
    int pick = -1;
    for (int u = 0; u < unitCount; ++u) {
      if (units[u].block >= 0 || skipped[u]) continue;
      // Recounting before the comparison means the domain of the picked unit is current, so a
      // nonzero one guarantees a fitting place below.
      if (dirty[u]) recount(u);
      if (pick < 0 || domain[u] < domain[pick] ||
          (domain[u] == domain[pick] && units[u].tieBreak < units[pick].tieBreak)) {
        pick = u;
      }
    }
    if (pick < 0) return;
    if (domain[pick] == 0) {
      // Without this mark the same unit, having the smallest domain, would be picked again in each
      // round and the loop would not end.
      skipped[pick] = 1;  // left to the repair (which may also hold a room block outside)
      continue;
    }
    const int cls = p.lessons[model.parts[units[pick].part].lesson].classIndex;
    std::vector<int> before(model.days);
    // Taken once per pick: every trial placement below is removed again, so these costs stay valid
    // for all places tried.
    for (int d = 0; d < model.days; ++d) before[d] = classDayCost(a, tunables, cls, d);
    int bestDay = -1, bestPeriod = -1;
    long bestScore = std::numeric_limits<long>::max();
    positions(pick, [&](int d, int q) {
      if (!a.fits(units[pick].part, d, q, units[pick].length)) return;
      int id = a.place(units[pick].part, d, q, units[pick].length, false);
      // The cost change is negative where the block fills a gap in the class's day. Multiplying it
      // by 8 leaves room for the random term to order places more finely than one cost unit.
      long score = (classDayCost(a, tunables, cls, d) - before[d]) * 8L + rng.below(8 * tunables.prefWeight + 1);
      a.remove(id);
      if (score < bestScore) {
        bestScore = score;
        bestDay = d;
        bestPeriod = q;
      }
    });
    // A best place exists here, because the domain was nonzero and nothing has been placed for
    // good since it was counted.
    placeUnit(pick, bestDay, bestPeriod);
    markNeighbours(pick);
  }
}

}  // namespace quorvel::solver
