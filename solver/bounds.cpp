/*
 * Computes lower limits from a model by comparing demand with supply, without any search.
 * countingBound gathers a candidate group for each overloaded teacher, class and lesson, then adds
 * up a selection in which no lesson occurs twice; outsideBound makes a separate sum over rooms and
 * shifts. Both only read the model and keep no state between calls. A slot is addressed as day *
 * slotsPerDay + shift offset + period, and a teacher index below zero means the lesson has no
 * teacher.
 */
#include "solver/bounds.h"

#include <algorithm>
#include <set>

namespace quorvel::solver {

LowerBound countingBound(const Model& m) {
  const Problem& p = *m.problem;
  std::vector<ShortGroup> all;
  auto n = [](int v) { return std::to_string(v); };

  for (int t = 0; t < static_cast<int>(p.teachers.size()); ++t) {
    const ProblemTeacher& teacher = p.teachers[t];
    int demand = 0;
    // A set, so that two classes in the same shift do not count the teacher's free periods twice.
    std::set<int> shifts;
    for (int l : m.lessonsOfTeacher[t]) {
      demand += p.lessons[l].hours;
      shifts.insert(p.classes[p.lessons[l].classIndex].shift);
    }
    int supply = 0;
    for (int d = 0; d < m.days; ++d) {
      int free = 0;
      for (int s : shifts) {
        const ProblemShift& shift = p.shifts[s];
        for (int q = 0; q < static_cast<int>(shift.periods.size()); ++q) {
          free += teacher.unavailable[d * m.slotsPerDay + shift.offset + q] ? 0 : 1;
        }
      }
      // Capped day by day, since a free day cannot make up for a full one: free counts of 6, 6 and
      // 2 with maxPerDay 4 supply 4 + 4 + 2 = 10, so a demand of 13 is short by 3.
      supply += std::min(free, teacher.maxPerDay);
    }
    if (demand > supply) {
      all.push_back({demand - supply, m.lessonsOfTeacher[t],
                     teacher.name + " tem " + n(demand) + " tempos semanais atribuídos, mas só pode dar " +
                         n(supply) + " (tempos disponíveis e máximo por dia): ficam pelo menos " +
                         n(demand - supply) + " por colocar."});
    }
  }
  for (int c = 0; c < static_cast<int>(p.classes.size()); ++c) {
    int demand = 0;
    for (int l : m.lessonsOfClass[c]) demand += p.lessons[l].hours;
    int supply = m.days * static_cast<int>(p.shifts[p.classes[c].shift].periods.size());
    if (demand > supply) {
      all.push_back({demand - supply, m.lessonsOfClass[c],
                     "A turma " + p.classes[c].name + " tem " + n(demand) + " tempos semanais, mas o turno só tem " +
                         n(supply) + "."});
    }
  }
  // A full special room leaves nothing unplaced: its periods are then held outside it.
  for (int l = 0; l < static_cast<int>(p.lessons.size()); ++l) {
    const ProblemLesson& lesson = p.lessons[l];
    const ProblemShift& shift = p.shiftOf(lesson);
    int supply = 0;
    for (int d = 0; d < m.days; ++d) {
      int free = 0;
      for (int q = 0; q < static_cast<int>(shift.periods.size()); ++q) {
        bool away = lesson.teacher >= 0 && p.teachers[lesson.teacher].unavailable[d * m.slotsPerDay + shift.offset + q];
        free += away ? 0 : 1;
      }
      int cap = lesson.dailyLimit;
      if (lesson.teacher >= 0) cap = std::min(cap, p.teachers[lesson.teacher].maxPerDay);
      supply += std::min(free, cap);
    }
    if (lesson.hours > supply) {
      all.push_back({lesson.hours - supply, {l},
                     p.lessonLabel(l) + ": " + n(lesson.hours) + " tempos semanais, mas só cabem " + n(supply) +
                         " com o professor disponível e o máximo por dia."});
    }
  }
  // Groups are taken greedily, largest first. Short by 3 on lessons 1 and 2, by 2 on lessons 2 and
  // 5, and by 1 on lesson 5 gives 3 + 1 = 4: the middle group shares lesson 2 and is dropped,
  // which leaves lesson 5 to the last. Ties keep the order teacher, class, lesson.
  std::stable_sort(all.begin(), all.end(),
                   [](const ShortGroup& a, const ShortGroup& b) { return a.shortfall > b.shortfall; });
  LowerBound bound;
  std::vector<bool> used(p.lessons.size(), false);
  for (ShortGroup& g : all) {
    bool disjoint = std::none_of(g.lessons.begin(), g.lessons.end(), [&](int l) { return used[l]; });
    if (!disjoint) continue;
    for (int l : g.lessons) used[l] = true;
    bound.total += g.shortfall;
    bound.groups.push_back(std::move(g));
  }
  return bound;
}

int outsideBound(const Model& m, const std::vector<int>& leaveOut) {
  const Problem& p = *m.problem;
  int total = 0;
  for (int r = 0; r < static_cast<int>(p.rooms.size()); ++r) {
    for (int s = 0; s < static_cast<int>(p.shifts.size()); ++s) {
      int demand = 0;
      for (int part : m.partsOfRoom[r]) {
        if (p.classes[p.lessons[m.parts[part].lesson].classIndex].shift != s) continue;
        // Parts beyond the end of `leaveOut` count as zero, which is how the empty default works.
        demand += m.parts[part].periods - (part < static_cast<int>(leaveOut.size()) ? leaveOut[part] : 0);
      }
      // Clamped per room and shift, so spare periods in one shift never offset a shortage in
      // another: capacity 1, 5 days and 6 periods hold 30, a demand of 33 adds 3 and one of 25
      // adds 0.
      total += std::max(0, demand - p.rooms[r].capacity * m.days * static_cast<int>(p.shifts[s].periods.size()));
    }
  }
  return total;
}

}  // namespace quorvel::solver
