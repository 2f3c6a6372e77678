// The direct call for a complete timetable with every room period in its room, on fully
// booked schools built from two orthogonal Latin squares (so one timetable is known).
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "solver/feasibility.h"
#include "solver/naive_check.h"
#include "solver/output.h"
#include "solver/run.h"
#include "solver/test_problems.h"

namespace quorvel::solver {
namespace {

using testing::TestProblem;

// Five classes, teachers and rooms of one place, one day of five periods: in period p class
// c meets teacher (c + p) mod 5 in room (c + 2p) mod 5. Every (class, teacher, room) meets
// once, and each of them is busy in all five periods. `extra`: one period of class 0 goes
// to a teacher and room already fully booked, which makes the school impossible.
// `leftOut`: meetings (class, period) dropped, so that a few have a free period.
TestProblem latinSchool(bool extra = false, const std::vector<std::pair<int, int>>& leftOut = {}) {
  TestProblem t(1);
  t.shift("m", 5).setting("maxPerDayDefault", 5);
  for (int i = 0; i < 5; ++i) {
    std::string k = std::to_string(i);
    t.klass("c" + k, "m").teacher("t" + k).room("r" + k);
  }
  for (int c = 0; c < 5; ++c) {
    for (int p = 0; p < 5; ++p) {
      int teacher = (c + p) % 5, room = (c + 2 * p) % 5;
      if (extra && c == 0 && p == 0) teacher = room = 4;  // 4 and 4 meet class 0 twice then
      if (std::find(leftOut.begin(), leftOut.end(), std::pair{c, p}) != leftOut.end()) continue;
      std::string subject = "s" + std::to_string(teacher) + std::to_string(room);
      t.subject(subject, false, "r" + std::to_string(room));
      std::string lesson = "c" + std::to_string(c) + "-" + subject;
      bool merged = false;
      for (auto& l : t.json()["lessons"]) {
        if (l["id"] == lesson) {
          l["hours"] = l["hours"].get<int>() + 1;
          merged = true;
        }
      }
      if (!merged) t.lesson(lesson, "c" + std::to_string(c), subject, "t" + std::to_string(teacher), 1);
    }
  }
  // Subjects were added once per meeting; keep one of each.
  nlohmann::json unique = nlohmann::json::array();
  for (const auto& s : t.json()["subjects"]) {
    bool seen = false;
    for (const auto& u : unique) seen = seen || u["id"] == s["id"];
    if (!seen) unique.push_back(s);
  }
  t.json()["subjects"] = unique;
  return t;
}

TEST(CompleteInRooms, FindsTheFullyBookedTimetableAndRefusesTheImpossibleOne) {
  struct Case {
    const char* name;
    bool extra;
    std::vector<std::pair<int, int>> leftOut;
    int periods;  // of the timetable found; 0 when there is none
  };
  const Case cases[] = {
      {"fully booked", false, {}, 25},
      // Classes 0 and 3, teachers 0 and 2 and rooms 0 and 4 get one free period each.
      {"two periods left out", false, {{0, 0}, {3, 4}}, 23},
      {"a free period for every class", false, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}, 20},
      {"one period too many", true, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Problem> p = parseProblem(latinSchool(c.extra, c.leftOut).text());
    ASSERT_TRUE(p) << p.error();
    Model model = buildModel(*p);
    Monitor monitor("", 10, nullptr);
    std::optional<std::vector<Block>> blocks = completeInRooms(model, {}, monitor, 1000000);
    if (c.periods == 0) {
      EXPECT_FALSE(blocks.has_value());
      continue;
    }
    ASSERT_TRUE(blocks.has_value());
    std::vector<ResultPlacement> placements = toPlacements(model, *blocks);
    EXPECT_TRUE(naiveCheck(*p, placements).empty());
    int periods = 0;
    for (const ResultPlacement& g : placements) {
      EXPECT_TRUE(g.room) << g.lesson;
      periods += static_cast<int>(g.length);
    }
    EXPECT_EQ(periods, c.periods);
  }
}

TEST(CompleteInRooms, KeepsPinnedPeriodsWhereThePeriodsAreNotAlike) {
  // A pin makes the periods unlike each other: the class's week is not reshuffled, and the
  // pinned period stays where it is.
  TestProblem t = latinSchool();
  t.pin("c0-s00", 0, 3);
  Result<Problem> p = parseProblem(t.text());
  ASSERT_TRUE(p);
  Model model = buildModel(*p);
  Monitor monitor("", 10, nullptr);
  int part = model.partsOfLesson[0][0];
  std::optional<std::vector<Block>> blocks = completeInRooms(model, {Block{part, 0, 3, 1, true, false}}, monitor, 1000000);
  ASSERT_TRUE(blocks.has_value());
  bool kept = false;
  for (const Block& b : *blocks) kept = kept || (b.part == part && b.day == 0 && b.period == 3 && b.fixed);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(naiveCheck(*p, toPlacements(model, *blocks)).empty());
}

TEST(CompleteInRooms, OnePeriodTooManyIsLeftOutWhereItAlsoRelievesTheFullRoom) {
  // A teacher and a room get 31 periods of 30: one period stays out, and when it is one of
  // that teacher's in that room nothing has to be held outside its room.
  Result<Problem> p = parseProblem(testing::fullyBookedSchool(7, 3, true).setting("timeLimit", 10).text());
  ASSERT_TRUE(p) << p.error();
  Monitor monitor("", p->timeLimitSeconds, nullptr);
  Outcome o = solveProblem(*p, monitor, defaultTunables());
  EXPECT_TRUE(naiveCheck(*p, o.placements).empty());
  EXPECT_EQ(o.status, "partial");
  ASSERT_EQ(o.unplaced.size(), 1u);
  EXPECT_EQ(o.unplaced[0].length, 1u);
  EXPECT_EQ(o.roomPeriodsOutside, 0);
  EXPECT_TRUE(o.provenMinimum);
}

}  // namespace
}  // namespace quorvel::solver
