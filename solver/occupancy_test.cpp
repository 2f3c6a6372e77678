// The incremental occupancy against the plain checker, on random small timetables.
#include <gtest/gtest.h>

#include <random>

#include "solver/naive_check.h"
#include "solver/output.h"
#include "solver/state.h"
#include "solver/test_problems.h"

namespace quorvel::solver {
namespace {

using testing::TestProblem;

// Two classes in two shifts sharing teachers and a room of capacity 1, with tight daily
// limits, unavailable periods and a break: every rule has a chance to bite.
Problem crowded() {
  TestProblem t(3);
  t.shift("m", 4, 2).shift("t", 3, 0, 800);
  t.subject("a", true).subject("b", false, "r", 1).subject("c", false, "r").room("r", 1);
  t.klass("c1", "m").klass("c2", "m").klass("c3", "t");
  t.teacher("t1", nlohmann::json::array({{0, "m", 1}, {2, "t", 0}}), 3).teacher("t2");
  t.lesson("l1", "c1", "a", "t1", 4).lesson("l2", "c1", "b", "t2", 3, 2);
  t.lesson("l3", "c2", "c", "t2", 3).lesson("l4", "c2", "a", "t1", 3);
  t.lesson("l5", "c3", "b", "t1", 2).lesson("l6", "c3", "c", "t2", 3, 1);
  Result<Problem> p = parseProblem(t.text());
  EXPECT_TRUE(p) << p.error();
  return *p;
}

// Each step proposes a random block, works out the verdict the plain way from all live blocks and
// expects fits() to agree. The seed is fixed, so every run sees the same sequence.
TEST(Occupancy, FitsAgreesWithThePlainCheckerOnRandomTimetables) {
  Problem problem = crowded();
  Model model = buildModel(problem);
  std::mt19937 rng(7);
  int accepted = 0, refused = 0;
  for (int round = 0; round < 300; ++round) {
    Assignment a(model);
    for (int step = 0; step < 25; ++step) {
      int part = static_cast<int>(rng() % model.parts.size());
      int day = static_cast<int>(rng() % model.days);
      // Runs from -1 to 3, so starts before the first period and doubles past the last are tried
      // as well.
      int period = static_cast<int>(rng() % 5) - 1;
      int length = 1 + static_cast<int>(rng() % 2);
      std::vector<Block> blocks = a.liveBlocks();
      blocks.push_back({part, day, period, length, false});
      // The last term is needed because the plain checker adds up whole lessons. For 3 hours with
      // 1 room period, 3 ordinary periods pass there, though the ordinary part has only 2.
      bool plain = period >= 0 && period + length <= model.shiftPeriods(model.parts[part].lesson) &&
                   naiveCheck(problem, toPlacements(model, blocks)).empty() &&
                   a.placedOfPart(part) + length <= model.parts[part].periods;
      ASSERT_EQ(a.fits(part, day, period, length), plain) << "round " << round << " step " << step;
      if (plain) {
        a.place(part, day, period, length, false);
        ++accepted;
      } else {
        ++refused;
      }
      // Now and then take a block out again, so removal is exercised as well.
      if (rng() % 4 == 0 && a.blockCount() > 0) {
        int id = static_cast<int>(rng() % a.blockCount());
        // Ids of removed blocks stay within the count, so a drawn id may be dead.
        if (a.alive(id)) a.remove(id);
      }
    }
  }
  // Both floors make sure that the agreement was tested on acceptances and on refusals.
  EXPECT_GT(accepted, 500);
  EXPECT_GT(refused, 500);
}

TEST(Occupancy, TakingOutTheConflictsAlwaysMakesRoom) {
  Problem problem = crowded();
  Model model = buildModel(problem);
  std::mt19937 rng(11);
  std::vector<int> out;
  int repaired = 0;
  for (int round = 0; round < 300; ++round) {
    Assignment a(model);
    for (int step = 0; step < 30; ++step) {
      int part = static_cast<int>(rng() % model.parts.size());
      int day = static_cast<int>(rng() % model.days);
      int period = static_cast<int>(rng() % 4);
      int length = 1 + static_cast<int>(rng() % 2);
      // conflicts() leaves the part's quota to its caller, and fits() below would fail without
      // this filter.
      if (a.placedOfPart(part) + length > model.parts[part].periods) continue;
      if (!a.conflicts(part, day, period, length, out)) continue;
      for (int id : out) a.remove(id);
      ASSERT_TRUE(a.fits(part, day, period, length)) << "round " << round;
      // Steps 0, 7, 14, 21 and 28 place fixed blocks, which later proposals can't push out.
      a.place(part, day, period, length, step % 7 == 0);
      repaired += out.empty() ? 0 : 1;
    }
    // Checks the blocks left after many removals and reused ids against the plain rules.
    EXPECT_TRUE(naiveCheck(problem, toPlacements(model, a.liveBlocks())).empty());
  }
  EXPECT_GT(repaired, 100);
}

// The blocks are placed directly, with no test of the rules. Periods 0 and 3 leave two empty
// between them, and another lesson of the same class in period 1 leaves one. The other classes are
// empty and add nothing to the total.
TEST(Occupancy, ClassGapsCountEmptyPeriodsBetweenLessons) {
  Problem problem = crowded();
  Model model = buildModel(problem);
  Assignment a(model);
  a.place(0, 0, 0, 1, false);
  EXPECT_EQ(a.classDayGaps(0, 0), 0);
  a.place(0, 0, 3, 1, false);
  EXPECT_EQ(a.classDayGaps(0, 0), 2);
  a.place(model.partsOfLesson[1][0], 0, 1, 1, false);
  EXPECT_EQ(a.classDayGaps(0, 0), 1);
  EXPECT_EQ(a.classGaps(), 1);
}

}  // namespace
}  // namespace quorvel::solver
