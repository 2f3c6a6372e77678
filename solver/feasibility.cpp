#include "solver/feasibility.h"

#include <algorithm>
#include <numeric>

#include <cadical.hpp>

#include "solver/cardinality.h"

namespace quorvel::solver {
namespace {

class Formula final : public ClauseSink {
 public:

  int newVar() override { return ++vars_; }
  void addLiterals(const int* literals, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) solver.add(literals[i]);
    solver.add(0);
    ++clauses_;
  }
  CaDiCaL::Solver solver;
  int vars_ = 0;
  long clauses_ = 0;
};

class Stop : public CaDiCaL::Terminator {
 public:
  explicit Stop(Monitor& monitor) : monitor_(monitor) {}
  bool terminate() override { return monitor_.shouldStop(); }

 private:
  Monitor& monitor_;
};

}  // namespace

std::optional<std::vector<Block>> completeInRooms(const Model& m, const std::vector<Block>& start, Monitor& monitor,
                                                  int conflicts, const std::vector<int>& leaveOut) {
  const Problem& p = *m.problem;
  const int days = m.days;
  const int partCount = static_cast<int>(m.parts.size());
  // The periods each part must have in the timetable asked for.
  std::vector<int> wanted(static_cast<std::size_t>(partCount));
  for (int part = 0; part < partCount; ++part) {
    const int out = part < static_cast<int>(leaveOut.size()) ? leaveOut[part] : 0;
    wanted[part] = std::max(0, m.parts[part].periods - out);
  }
  int stride = 0;
  for (const ProblemShift& s : p.shifts) stride = std::max(stride, static_cast<int>(s.periods.size()));
  auto at = [&](int part, int d, int q) { return (static_cast<std::size_t>(part) * days + d) * stride + q; };

  Formula f;
  std::vector<int> x(static_cast<std::size_t>(partCount) * days * stride, 0);
  Assignment empty(m);
  for (int part = 0; part < partCount; ++part) {
    const int lesson = m.parts[part].lesson;
    for (int d = 0; d < days; ++d) {
      for (int q = 0; q < m.shiftPeriods(lesson); ++q) {
        if (empty.fitsStatically(part, d, q, 1)) x[at(part, d, q)] = f.newVar();
      }
    }
  }
  // When every period of the week is like every other (one shift, no pins, nobody away, no
  // daily limit that can bite), any timetable can be reshuffled period by period; we fix
  // the first class's week to its lessons in order, and reshuffle the hint to match.
  const int periods = p.shifts.empty() ? 0 : static_cast<int>(p.shifts[0].periods.size());
  bool alike = p.shifts.size() == 1 && p.fixed.empty() && !p.classes.empty() && periods > 0;
  for (const ProblemLesson& l : p.lessons) alike = alike && l.dailyLimit >= periods;
  for (const ProblemTeacher& t : p.teachers) {
    alike = alike && t.maxPerDay >= periods;
    for (bool away : t.unavailable) alike = alike && !away;
  }
  const int week = days * periods;
  std::vector<int> moveTo(static_cast<std::size_t>(week));  // hint slot -> slot of the fixed week
  std::iota(moveTo.begin(), moveTo.end(), 0);
  if (alike) {
    std::vector<int> firstParts;
    for (int l : m.lessonsOfClass[0]) {
      for (int part : m.partsOfLesson[l]) firstParts.push_back(part);
    }
    std::vector<char> taken(static_cast<std::size_t>(week), 0), used(static_cast<std::size_t>(week), 0);
    int next = 0;
    for (int part : firstParts) {
      std::vector<int> hinted;
      for (const Block& b : start) {
        if (b.part != part) continue;
        for (int i = 0; i < b.length; ++i) hinted.push_back(b.day * periods + b.period + i);
      }
      std::sort(hinted.begin(), hinted.end());
      for (int k = 0; k < wanted[part] && next < week; ++k, ++next) {
        f.addClause({x[at(part, next / periods, next % periods)]});
        if (k < static_cast<int>(hinted.size()) && !used[hinted[k]]) {
          moveTo[hinted[k]] = next;
          used[hinted[k]] = 1;
          taken[next] = 1;
        }
      }
    }
    // The other hint slots fill the fixed week's free slots in order.
    int free = 0;
    for (int slot = 0; slot < week; ++slot) {
      if (used[slot]) continue;
      while (taken[free]) ++free;
      moveTo[slot] = free;
      taken[free] = 1;
    }
  }
  for (const Block& b : start) {
    for (int i = 0; i < b.length; ++i) {
      int slot = moveTo[b.day * periods + b.period + i];
      int v = alike ? x[at(b.part, slot / periods, slot % periods)] : x[at(b.part, b.day, b.period + i)];
      if (b.fixed && v != 0) f.addClause({v});
      if (v != 0) f.solver.phase(v);
    }
  }

  // Per global slot, the variables of a group of parts; exactly one (or at most the
  // capacity) where the group's periods fill every slot it can use.
  std::vector<std::vector<int>> atSlot;
  auto group = [&](const std::vector<int>& parts, int capacity) {
    atSlot.assign(static_cast<std::size_t>(days) * m.slotsPerDay, {});
    int demand = 0;
    for (int part : parts) {
      demand += wanted[part];
      const int lesson = m.parts[part].lesson;
      const int offset = p.shiftOf(p.lessons[lesson]).offset;
      for (int d = 0; d < days; ++d) {
        for (int q = 0; q < m.shiftPeriods(lesson); ++q) {
          if (int v = x[at(part, d, q)]) atSlot[static_cast<std::size_t>(d) * m.slotsPerDay + offset + q].push_back(v);
        }
      }
    }
    int usable = 0;
    for (const std::vector<int>& here : atSlot) usable += here.empty() ? 0 : 1;
    const bool full = capacity == 1 && usable > 0 && demand >= usable;
    // A group with only a few free periods gets one "free here" variable per period, so
    // that every period is exactly one of its lessons or one of its free periods, and the
    // free periods are counted: the solver then sees as soon as the last free period is
    // spent that every other period must be filled, as on a fully booked school.
    const int free = usable - demand;
    const bool nearlyFull = capacity == 1 && free > 0 && free <= std::max(2, usable / 5);
    std::vector<int> freeHere;
    for (const std::vector<int>& here : atSlot) {
      if (nearlyFull && !here.empty()) {
        std::vector<int> one = here;
        one.push_back(f.newVar());
        freeHere.push_back(one.back());
        atMost(f, one, 1);
        f.addClause(one);
        continue;
      }
      atMost(f, here, capacity);
      if (full && !here.empty()) f.addClause(here);
    }
    if (nearlyFull) {
      std::vector<int> atLeast = totalizer(f, freeHere, free + 1);
      f.addClause({atLeast[free - 1]});
      if (static_cast<int>(atLeast.size()) > free) f.addClause({-atLeast[free]});
    }
  };
  auto partsOf = [&](const std::vector<int>& lessons) {
    std::vector<int> parts;
    for (int l : lessons) {
      for (int part : m.partsOfLesson[l]) parts.push_back(part);
    }
    return parts;
  };
  for (const std::vector<int>& lessons : m.lessonsOfClass) group(partsOf(lessons), 1);
  for (int t = 0; t < static_cast<int>(p.teachers.size()); ++t) {
    if (monitor.shouldStop()) return std::nullopt;
    group(partsOf(m.lessonsOfTeacher[t]), 1);
    // The teacher's daily maximum, where the day has more usable periods than it.
    for (int d = 0; d < days; ++d) {
      std::vector<int> busy;
      for (int s = 0; s < m.slotsPerDay; ++s) {
        const std::vector<int>& here = atSlot[static_cast<std::size_t>(d) * m.slotsPerDay + s];
        if (here.empty()) continue;
        int b = f.newVar();
        for (int v : here) f.addClause({-v, b});
        busy.push_back(b);
      }
      atMost(f, busy, p.teachers[t].maxPerDay);
    }
  }
  for (int r = 0; r < static_cast<int>(p.rooms.size()); ++r) group(m.partsOfRoom[r], p.rooms[r].capacity);
  for (int l = 0; l < static_cast<int>(p.lessons.size()); ++l) {
    for (int d = 0; d < days; ++d) {
      std::vector<int> day;
      for (int part : m.partsOfLesson[l]) {
        for (int q = 0; q < m.shiftPeriods(l); ++q) {
          if (int v = x[at(part, d, q)]) day.push_back(v);
        }
      }
      atMost(f, day, p.lessons[l].dailyLimit);
    }
  }
  for (int part = 0; part < partCount; ++part) {
    const int lesson = m.parts[part].lesson;
    const int periods = wanted[part];
    std::vector<int> all;
    for (int d = 0; d < days; ++d) {
      for (int q = 0; q < m.shiftPeriods(lesson); ++q) {
        if (int v = x[at(part, d, q)]) all.push_back(v);
      }
    }
    if (static_cast<int>(all.size()) < periods) return std::nullopt;  // can never be complete
    if (periods == 0) {
      for (int v : all) f.addClause({-v});
      continue;
    }
    std::vector<int> atLeast = totalizer(f, all, periods + 1);
    f.addClause({atLeast[periods - 1]});
    if (static_cast<int>(atLeast.size()) > periods) f.addClause({-atLeast[periods]});
  }
  if (monitor.traces()) {
    monitor.trace("complete in rooms: " + std::to_string(f.vars_) + " variables, " + std::to_string(f.clauses_) +
                  " clauses");
  }

  Stop stop(monitor);
  f.solver.connect_terminator(&stop);
  f.solver.limit("conflicts", conflicts);
  const int status = f.solver.solve();
  f.solver.disconnect_terminator();
  if (monitor.traces()) monitor.trace("complete in rooms: status " + std::to_string(status));
  if (status != 10) return std::nullopt;
  std::vector<Block> blocks;
  for (int part = 0; part < partCount; ++part) {
    const int lesson = m.parts[part].lesson;
    for (int d = 0; d < days; ++d) {
      for (int q = 0; q < m.shiftPeriods(lesson); ++q) {
        int v = x[at(part, d, q)];
        if (v == 0 || f.solver.val(v) <= 0) continue;
        bool pinned = false;
        for (const Block& b : start) pinned = pinned || (b.fixed && b.part == part && b.day == d && b.period <= q && q < b.period + b.length);
        blocks.push_back(Block{part, d, q, 1, pinned, false});
      }
    }
  }
  return blocks;
}

}  // namespace quorvel::solver
