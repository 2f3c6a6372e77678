// The soft goals the verification does not test, as one cost: gaps in a class's day,
// subjects away from their preferred end of the day, one lesson twice on a day, and
// double-period subjects taught in single periods.
#include <algorithm>
#include <array>

#include "solver/heuristic.h"

namespace quorvel::solver {

int classDayCost(const Assignment& a, const Tunables& t, int classIndex, int day) {
  const Model& m = a.model();
  const Problem& p = *m.problem;
  const ProblemShift& shift = p.shifts[p.classes[classIndex].shift];
  const int n = static_cast<int>(shift.periods.size());
  const int base = day * m.slotsPerDay + shift.offset;
  int first = -1, last = -1, used = 0, cost = 0;
  // Lessons seen today; a class has at most a dozen periods, so a small array suffices.
  std::array<int, 16> seen{};
  int seenCount = 0;
  // Periods of double-period subjects that no neighbour of the same part pairs with; two
  // singles side by side are joined into one block when the result is written.
  int openPart = -1, unpaired = 0;
  bool openOutside = false;
  for (int q = 0; q < n; ++q) {
    int id = a.classAt(classIndex, base + q);
    const int part = id >= 0 ? a.block(id).part : -1;
    const bool outside = id >= 0 && a.block(id).outside;
    const bool doublePart = part >= 0 && p.subjects[p.lessons[m.parts[part].lesson].subject].isDouble;
    if (doublePart && openPart == part && openOutside == outside && shift.joinable[q - 1]) {
      openPart = -1;
      --unpaired;
    } else if (doublePart) {
      openPart = part;
      openOutside = outside;
      ++unpaired;
    } else {
      openPart = -1;
    }
    if (id < 0) continue;
    if (first < 0) first = q;
    last = q;
    ++used;
    const Block& b = a.block(id);
    if (b.period != q) continue;  // second period of a double
    int lesson = m.parts[b.part].lesson;
    Pref pref = p.subjects[p.lessons[lesson].subject].pref;
    if (pref == Pref::kEarly) cost += t.prefWeight * q;
    if (pref == Pref::kLate) cost += t.prefWeight * (n - q - b.length);
    bool repeated = false;
    for (int i = 0; i < seenCount; ++i) repeated = repeated || seen[i] == lesson;
    if (repeated) cost += t.spreadWeight;
    else if (seenCount < static_cast<int>(seen.size())) seen[seenCount++] = lesson;
  }
  if (first >= 0) cost += t.gapWeight * (last - first + 1 - used);
  return cost + t.splitDoubleWeight * unpaired / 2;
}

std::int64_t totalCost(const Assignment& a, const Tunables& t) {
  const Model& m = a.model();
  const Problem& p = *m.problem;
  std::int64_t cost = 0;
  for (int c = 0; c < static_cast<int>(p.classes.size()); ++c) {
    for (int d = 0; d < m.days; ++d) cost += classDayCost(a, t, c, d);
  }
  return cost + static_cast<std::int64_t>(t.outsideWeight) * a.outsidePeriods();
}

}  // namespace quorvel::solver

namespace quorvel::solver {

SoftProfile softProfile(const Model& m, const std::vector<Block>& blocks) {
  const Problem& p = *m.problem;
  Assignment a(m);
  for (const Block& b : blocks) a.place(b.part, b.day, b.period, b.length, b.fixed, b.outside);
  SoftProfile profile;
  profile.unplaced = a.unplacedPeriods();
  profile.outside = a.outsidePeriods();
  profile.gaps = a.classGaps();
  for (int part = 0; part < static_cast<int>(m.parts.size()); ++part) {
    const int lesson = m.parts[part].lesson;
    const ProblemLesson& l = p.lessons[lesson];
    const ProblemSubject& s = p.subjects[l.subject];
    const ProblemShift& shift = p.shiftOf(l);
    const int periods = static_cast<int>(shift.periods.size());
    const int cls = l.classIndex;
    int pairs = 0;
    for (int d = 0; d < m.days; ++d) {
      bool open = false;  // the previous period is ours and still unpaired
      bool openOutside = false;
      for (int q = 0; q < periods; ++q) {
        int id = a.classAt(cls, m.slot(lesson, d, q));
        bool ours = id >= 0 && a.block(id).part == part;
        bool outside = ours && a.block(id).outside;
        if (ours && s.pref != Pref::kNone) {
          bool away = s.pref == Pref::kEarly ? q >= (periods + 1) / 2 : q < periods / 2;
          profile.comfort += away ? 1 : 0;
        }
        // Two periods form one block only when both are in the room or both outside it.
        if (ours && open && openOutside == outside && shift.joinable[q - 1]) {
          ++pairs;
          open = false;
        } else {
          open = ours;
          openOutside = outside;
        }
      }
    }
    if (s.isDouble) profile.missingDoubles += std::max(0, m.parts[part].periods / 2 - pairs);
  }
  for (int l = 0; l < static_cast<int>(p.lessons.size()); ++l) {
    if (p.subjects[p.lessons[l].subject].isDouble) continue;
    for (int d = 0; d < m.days; ++d) profile.comfort += a.lessonDay(l, d) >= 2 ? 1 : 0;
  }
  return profile;
}

}  // namespace quorvel::solver
