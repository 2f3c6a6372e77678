// The exact share-out of a few periods, against a brute force on tiny cases and on shares
// cut from timetables known to exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "solver/period_cover.h"

namespace quorvel::solver {
namespace {

// What is wrong with an answer: a kind with the wrong number of periods, or a class,
// teacher or room taken beyond what it holds in some period.
std::string faultOf(const CoverProblem& p, const CoverAnswer& a) {
  if (a.periodsOfKind.size() != p.kinds.size()) return "one entry per kind expected";
  std::map<std::tuple<char, int, int>, int> use;
  for (std::size_t k = 0; k < p.kinds.size(); ++k) {
    const CoverKind& x = p.kinds[k];
    if (__builtin_popcount(a.periodsOfKind[k]) != x.count) return "kind " + std::to_string(k) + " has the wrong count";
    for (int j = 0; j < p.periods; ++j) {
      if (((a.periodsOfKind[k] >> j) & 1) == 0) continue;
      if (++use[{'c', x.cls, j}] > 1) return "class twice in period " + std::to_string(j);
      if (++use[{'t', x.teacher, j}] > 1) return "teacher twice in period " + std::to_string(j);
      if (x.room >= 0 && ++use[{'r', x.room, j}] > p.capacity[x.room]) return "room over capacity in period " + std::to_string(j);
    }
    if (a.periodsOfKind[k] >> p.periods) return "a period beyond the last";
  }
  return "";
}

// Whether any answer exists, by trying every period for every lesson period in turn.
bool existsByBruteForce(const CoverProblem& p) {
  std::vector<int> units;
  for (std::size_t k = 0; k < p.kinds.size(); ++k) {
    for (int i = 0; i < p.kinds[k].count; ++i) units.push_back(static_cast<int>(k));
  }
  CoverAnswer a;
  a.periodsOfKind.assign(p.kinds.size(), 0);
  std::function<bool(std::size_t)> go = [&](std::size_t u) {
    if (u == units.size()) return faultOf(p, a).empty();
    const int k = units[u];
    for (int j = 0; j < p.periods; ++j) {
      if ((a.periodsOfKind[k] >> j) & 1) continue;
      a.periodsOfKind[k] |= 1u << j;
      CoverProblem partial = p;  // the counts so far, so that a clash prunes early
      for (std::size_t q = 0; q < p.kinds.size(); ++q) partial.kinds[q].count = __builtin_popcount(a.periodsOfKind[q]);
      if (faultOf(partial, a).empty() && go(u + 1)) return true;
      a.periodsOfKind[k] &= ~(1u << j);
    }
    return false;
  };
  return go(0);
}

// A share cut from a timetable that exists: `classes` classes, teachers and rooms of one
// place each, every one busy in every one of `periods` periods, each period's pairs drawn
// at random. Lesson periods of the same class, teacher and room become one kind.
CoverProblem fromHiddenTimetable(int classes, int periods, std::mt19937& rng) {
  std::map<std::tuple<int, int, int>, int> count;
  std::vector<int> teacher(classes), room(classes);
  for (int j = 0; j < periods; ++j) {
    for (int c = 0; c < classes; ++c) teacher[c] = room[c] = c;
    std::shuffle(teacher.begin(), teacher.end(), rng);
    std::shuffle(room.begin(), room.end(), rng);
    for (int c = 0; c < classes; ++c) ++count[{c, teacher[c], room[c]}];
  }
  CoverProblem p;
  p.periods = periods;
  p.capacity.assign(classes, 1);
  for (const auto& [key, n] : count) p.kinds.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), n});
  std::shuffle(p.kinds.begin(), p.kinds.end(), rng);
  return p;
}

TEST(PeriodCover, FindsAShareOutWhereATimetableIsKnownToExist) {
  struct Case {
    int classes, periods;
  };
  const Case cases[] = {{3, 2}, {5, 4}, {8, 5}, {15, 5}, {15, 6}};
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    for (int draw = 0; draw < 20; ++draw) {
      SCOPED_TRACE(std::to_string(c.classes) + " classes, " + std::to_string(c.periods) + " periods, draw " +
                   std::to_string(draw));
      const CoverProblem p = fromHiddenTimetable(c.classes, c.periods, rng);
      const CoverAnswer a = coverPeriods(p, 10000000);
      ASSERT_TRUE(a.found);
      EXPECT_FALSE(a.exhausted);
      EXPECT_EQ(faultOf(p, a), "");
    }
  }
}

TEST(PeriodCover, AgreesWithABruteForceOnTinyShares) {
  // Random kinds, many of them with no share-out at all, some with free periods and a
  // room of two places; the brute force says which have one.
  std::mt19937 rng(11);
  int found = 0, none = 0;
  for (int draw = 0; draw < 400; ++draw) {
    CoverProblem p;
    p.periods = 2 + draw % 3;
    const int classes = 2 + draw % 2, rooms = 2;
    p.capacity = {1, draw % 4 == 0 ? 2 : 1};
    std::vector<int> load(classes, 0), teacherLoad(classes, 0);
    for (int c = 0; c < classes; ++c) {
      // Every fifth draw, class 0 has a free period; every fifth from the third on, all
      // classes have one, so that nobody fills every period.
      const int busy = p.periods - (draw % 5 == 0 && c == 0 ? 1 : 0) - (draw % 5 == 2 ? 1 : 0);
      while (load[c] < busy) {
        const int t = static_cast<int>(rng() % classes);
        if (teacherLoad[t] >= p.periods) continue;
        const int r = static_cast<int>(rng() % (rooms + 1)) - 1;
        p.kinds.push_back({c, t, r, 1});
        ++load[c];
        ++teacherLoad[t];
      }
    }
    // Alike lesson periods into one kind.
    std::map<std::tuple<int, int, int>, int> merged;
    for (const CoverKind& k : p.kinds) ++merged[{k.cls, k.teacher, k.room}];
    p.kinds.clear();
    for (const auto& [key, n] : merged) p.kinds.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), n});
    SCOPED_TRACE("draw " + std::to_string(draw));
    const bool exists = existsByBruteForce(p);
    const CoverAnswer a = coverPeriods(p, 10000000);
    ASSERT_EQ(a.found, exists);
    EXPECT_EQ(a.exhausted, !exists);
    if (a.found) EXPECT_EQ(faultOf(p, a), "");
    (exists ? found : none) += 1;
  }
  // The draws reach both answers often enough to mean something.
  EXPECT_GT(found, 40);
  EXPECT_GT(none, 40);
}

TEST(PeriodCover, SaysNoneWhereEveryWayPutsARoomTwice) {
  // Class 0 with teacher 0 in room 0 and teacher 1 in room 1; class 1 with teacher 0 in
  // room 1 and teacher 1 in room 0: whichever pairs a period takes, both are in one room.
  CoverProblem p;
  p.periods = 2;
  p.capacity = {1, 1};
  p.kinds = {{0, 0, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}};
  const CoverAnswer a = coverPeriods(p, 1000);
  EXPECT_FALSE(a.found);
  EXPECT_TRUE(a.exhausted);
  // With two places in each room, it fits.
  p.capacity = {2, 2};
  EXPECT_TRUE(coverPeriods(p, 1000).found);
}

TEST(PeriodCover, StopsUndecidedWhenTheBudgetIsSpent) {
  std::mt19937 rng(3);
  const CoverProblem p = fromHiddenTimetable(15, 6, rng);
  const CoverAnswer a = coverPeriods(p, 2);
  EXPECT_FALSE(a.found);
  EXPECT_FALSE(a.exhausted);
  EXPECT_LE(a.nodes, 3);
}

}  // namespace
}  // namespace quorvel::solver
