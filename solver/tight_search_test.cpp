// The fully booked schools' own search, on small schools built from a hidden timetable
// (so one is known to exist) and on one that looks fine by every count but has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "solver/naive_check.h"
#include "solver/output.h"
#include "solver/problem.h"
#include "solver/test_problems.h"
#include "solver/tight_search.h"

namespace quorvel::solver {
namespace {

using testing::fullyBookedSchool;
using testing::TestProblem;

struct Solved {
  int periods = 0;     // placed, in or outside the room
  int inRoom = 0;      // room periods in their room
  int roomClashes = 0;
  std::vector<std::string> broken;
};

Solved solve(const Problem& p, const Model& model, const std::vector<Block>& hint, const Tunables& tunables,
             std::uint64_t seed, TightResult* raw = nullptr) {
  Monitor monitor("", 60, nullptr);
  TightResult r = tightSearch(model, hint, monitor, tunables, seed);
  Solved s;
  s.roomClashes = r.roomClashes;
  std::vector<ResultPlacement> placements = toPlacements(model, r.blocks);
  s.broken = naiveCheck(p, placements);
  for (const ResultPlacement& g : placements) {
    s.periods += static_cast<int>(g.length);
    s.inRoom += g.room ? static_cast<int>(g.length) : 0;
  }
  if (raw) *raw = std::move(r);
  return s;
}

// Lessons of the school whose hours drop by one, so that their class and teacher get a
// free period each (the room keeps one free too).
TestProblem withFreePeriods(TestProblem t, int lessons) {
  int done = 0;
  for (auto& l : t.json()["lessons"]) {
    if (done == lessons) break;
    if (l["hours"].get<int>() < 2) continue;
    l["hours"] = l["hours"].get<int>() - 1;
    ++done;
  }
  return t;
}

TEST(TightSearch, CompletesFullyBookedSchoolsWithEveryRoomPeriodInItsRoom) {
  struct Case {
    const char* name;
    TestProblem school;
    int periods;
  };
  const Case cases[] = {
      {"four classes", fullyBookedSchool(4, 1), 120},
      {"six classes", fullyBookedSchool(6, 2), 180},
      {"eight classes", fullyBookedSchool(8, 3), 240},
      {"seven classes, three free periods", withFreePeriods(fullyBookedSchool(7, 4), 3), 207},
  };
  // Single chains only, the default mix, and only steps over all the chains of two
  // periods; with the penalty on two clashes left as set, and without it; with the exact
  // share-outs of a few periods near the end, and without.
  struct Mix {
    int pairMoves, floorPenalty, sharePeriods;
  };
  const Tunables& d = defaultTunables();
  const Mix mixes[] = {{0, d.tightFloorPenalty, d.tightSharePeriods},
                       {d.tightPairMovesPerMille, d.tightFloorPenalty, d.tightSharePeriods},
                       {1000, d.tightFloorPenalty, d.tightSharePeriods},
                       {d.tightPairMovesPerMille, 0, d.tightSharePeriods},
                       {d.tightPairMovesPerMille, d.tightFloorPenalty, 0}};
  for (const Case& c : cases) {
    Result<Problem> p = parseProblem(c.school.text());
    ASSERT_TRUE(p) << p.error();
    Model model = buildModel(*p);
    ASSERT_TRUE(tightSearchApplies(model));
    for (const Mix& mix : mixes) {
      SCOPED_TRACE(std::string(c.name) + ", pair moves per mille " + std::to_string(mix.pairMoves) + ", floor penalty " +
                   std::to_string(mix.floorPenalty) + ", periods shared out " + std::to_string(mix.sharePeriods));
      Tunables tunables = d;
      tunables.tightPairMovesPerMille = mix.pairMoves;
      tunables.tightFloorPenalty = mix.floorPenalty;
      tunables.tightSharePeriods = mix.sharePeriods;
      Solved s = solve(*p, model, {}, tunables, 1);
      EXPECT_EQ(s.roomClashes, 0);
      EXPECT_TRUE(s.broken.empty()) << s.broken.front();
      EXPECT_EQ(s.periods, c.periods);
      EXPECT_EQ(s.inRoom, c.periods);
    }
  }
}

TEST(TightSearch, SharingOutAFewPeriodsExactlyGetsOutWhereTheChainsStopAtTwoClashes) {
  // A chain budget after which the chains alone leave two clashes on this school; sharing
  // out five periods with the clashes in them, at every step from two clashes on, leaves
  // none. One search, so that the two runs differ only in the share-outs.
  Result<Problem> p = parseProblem(fullyBookedSchool(8, 3).text());
  ASSERT_TRUE(p);
  Model model = buildModel(*p);
  Tunables tunables = defaultTunables();
  tunables.tightSearches = 1;
  tunables.tightStepsPerEdge = 10;
  tunables.tightShareEvery = 1;
  tunables.tightSharePeriods = 0;
  TightResult chainsOnly;
  EXPECT_EQ(solve(*p, model, {}, tunables, 1, &chainsOnly).roomClashes, 2);
  EXPECT_EQ(chainsOnly.shareCalls, 0);
  tunables.tightSharePeriods = 5;
  TightResult shared;
  Solved s = solve(*p, model, {}, tunables, 1, &shared);
  EXPECT_EQ(s.roomClashes, 0);
  EXPECT_TRUE(s.broken.empty()) << s.broken.front();
  EXPECT_EQ(s.inRoom, 240);
  EXPECT_EQ(shared.shareFound, 1);
  EXPECT_GT(shared.shareCalls, 1);
}

TEST(TightSearch, AShareOutKnownToHaveNoAnswerIsNotSearchedAgain) {
  // Sharing out at every step on the floor, the walk now and then asks again what it asked
  // a few steps before; each school still completes by a share-out.
  Tunables tunables = defaultTunables();
  tunables.tightSearches = 1;
  tunables.tightShareEvery = 1;
  std::int64_t calls = 0, searched = 0;
  for (unsigned seed : {1u, 2u, 3u}) {
    Result<Problem> p = parseProblem(fullyBookedSchool(10, seed).text());
    ASSERT_TRUE(p);
    Model model = buildModel(*p);
    TightResult r;
    Solved s = solve(*p, model, {}, tunables, 1, &r);
    EXPECT_EQ(s.roomClashes, 0) << seed;
    EXPECT_TRUE(s.broken.empty()) << s.broken.front();
    EXPECT_EQ(r.shareFound, 1) << seed;
    EXPECT_GE(r.shareSearched, r.shareFound) << seed;
    calls += r.shareCalls;
    searched += r.shareSearched;
  }
  EXPECT_LT(searched, calls);
}

TEST(TightSearch, SameSeedSameTimetable) {
  Result<Problem> p = parseProblem(fullyBookedSchool(6, 5).text());
  ASSERT_TRUE(p);
  Model model = buildModel(*p);
  Monitor first("", 60, nullptr), second("", 60, nullptr);
  TightResult a = tightSearch(model, {}, first, defaultTunables(), 9);
  TightResult b = tightSearch(model, {}, second, defaultTunables(), 9);
  ASSERT_EQ(a.blocks.size(), b.blocks.size());
  EXPECT_EQ(a.steps, b.steps);
  for (std::size_t i = 0; i < a.blocks.size(); ++i) {
    EXPECT_EQ(a.blocks[i].part, b.blocks[i].part);
    EXPECT_EQ(a.blocks[i].day, b.blocks[i].day);
    EXPECT_EQ(a.blocks[i].period, b.blocks[i].period);
  }
}

TEST(TightSearch, RoomsNobodyAsksForChangeNothing) {
  // A walk marks the rooms it meets in one word where there are at most 64 and lists them
  // where there are more: 60 rooms more, asked for by no lesson, give the same timetable
  // from the same seed.
  TestProblem few = fullyBookedSchool(10, 4);
  TestProblem many = fullyBookedSchool(10, 4);
  for (int i = 0; i < 60; ++i) many.room("x" + std::to_string(i));
  Result<Problem> p = parseProblem(few.text()), q = parseProblem(many.text());
  ASSERT_TRUE(p);
  ASSERT_TRUE(q);
  ASSERT_EQ(q->rooms.size(), p->rooms.size() + 60);
  Model pm = buildModel(*p), qm = buildModel(*q);
  Monitor first("", 60, nullptr), second("", 60, nullptr);
  TightResult a = tightSearch(pm, {}, first, defaultTunables(), 3);
  TightResult b = tightSearch(qm, {}, second, defaultTunables(), 3);
  EXPECT_EQ(a.roomClashes, 0);
  EXPECT_EQ(b.roomClashes, 0);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.shareCalls, b.shareCalls);
  ASSERT_EQ(a.blocks.size(), b.blocks.size());
  for (std::size_t i = 0; i < a.blocks.size(); ++i) {
    EXPECT_EQ(a.blocks[i].part, b.blocks[i].part);
    EXPECT_EQ(a.blocks[i].day, b.blocks[i].day);
    EXPECT_EQ(a.blocks[i].period, b.blocks[i].period);
  }
}

TEST(TightSearch, StartsFromAHintThatIsAlreadyATimetable) {
  Result<Problem> p = parseProblem(fullyBookedSchool(5, 6).text());
  ASSERT_TRUE(p);
  Model model = buildModel(*p);
  TightResult found;
  ASSERT_EQ(solve(*p, model, {}, defaultTunables(), 3, &found).roomClashes, 0);
  TightResult again;
  Solved s = solve(*p, model, found.blocks, defaultTunables(), 4, &again);
  EXPECT_EQ(s.roomClashes, 0);
  EXPECT_EQ(again.steps, 0);  // nothing to search: the hint is kept as it is
  ASSERT_EQ(again.blocks.size(), found.blocks.size());
  auto slots = [](std::vector<Block> blocks) {
    std::vector<std::pair<int, int>> out;
    for (const Block& b : blocks) out.push_back({b.part, b.day * 6 + b.period});
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(slots(again.blocks), slots(found.blocks));
}

TEST(TightSearch, SchoolWithoutTimetableKeepsItsClashesOutsideTheRooms) {
  // Two classes, teachers and rooms, every count exact: class 0 has (t0, r0) and (t1, r1),
  // class 1 has (t0, r1) and (t1, r0), fifteen periods each. Whatever class 0 takes, class 1
  // has only lessons that clash with it in the teacher or the room: no timetable exists.
  TestProblem t(5);
  t.shift("m", 6).setting("maxPerDayDefault", 6).setting("teacherMaxPerDay", 6).setting("teacherMaxPerWeek", 31);
  for (const char* k : {"0", "1"}) t.klass(std::string("c") + k, "m").teacher(std::string("t") + k).room(std::string("r") + k);
  const char* lessons[][3] = {{"c0", "t0", "r0"}, {"c0", "t1", "r1"}, {"c1", "t0", "r1"}, {"c1", "t1", "r0"}};
  for (const auto& l : lessons) {
    const std::string subject = std::string(l[1]) + l[2];
    t.subject(subject, false, std::string(l[2]), 6);
    t.lesson(std::string(l[0]) + subject, l[0], subject, l[1], 15);
  }
  Result<Problem> p = parseProblem(t.text());
  ASSERT_TRUE(p) << p.error();
  Model model = buildModel(*p);
  ASSERT_TRUE(tightSearchApplies(model));
  Tunables brief = defaultTunables();
  brief.tightStepsPerEdge = 200;
  Solved s = solve(*p, model, {}, brief, 1);
  EXPECT_GT(s.roomClashes, 0);
  EXPECT_TRUE(s.broken.empty()) << s.broken.front();
  EXPECT_EQ(s.periods, 60);
  EXPECT_EQ(s.periods - s.inRoom, s.roomClashes);

  // With all the chains it may try by default (tens of seconds of them here), it still
  // stops at its share of a one-second limit: the rounds between two looks at the clock
  // end, whatever the searches spend their work on.
  Monitor oneSecond("", 1, nullptr);
  const auto start = std::chrono::steady_clock::now();
  TightResult r = tightSearch(model, {}, oneSecond, defaultTunables(), 2);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
  EXPECT_GT(r.roomClashes, 0);
}

TEST(TightSearch, LooksInBothHalvesOfTheColourings) {
  // Three classes, teachers and rooms over one day of six periods. Trying every way to
  // share the lessons out into six periods finds exactly one timetable, and its periods'
  // class-to-teacher permutations have an odd number of odd signs. Chains never change that
  // product, so a search that starts from a colouring of the other half cannot reach the
  // timetable however long it runs; a second search starts in that other half.
  TestProblem t(1);
  t.shift("m", 6).setting("maxPerDayDefault", 6).setting("teacherMaxPerDay", 6).setting("teacherMaxPerWeek", 31);
  for (const char* k : {"0", "1", "2"}) t.klass(std::string("c") + k, "m").teacher(std::string("t") + k).room(std::string("r") + k);
  const int meetings[][4] = {{0, 0, 0, 2}, {0, 1, 0, 1}, {0, 1, 1, 1}, {0, 1, 2, 1}, {0, 2, 2, 1},
                             {1, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}, {1, 2, 1, 2}, {1, 2, 2, 1},
                             {2, 0, 0, 1}, {2, 0, 1, 2}, {2, 1, 2, 1}, {2, 2, 2, 2}};
  std::set<std::string> subjects;
  for (const auto& [c, teacher, room, periods] : meetings) {
    const std::string subject = "s" + std::to_string(teacher) + "-" + std::to_string(room);
    if (subjects.insert(subject).second) t.subject(subject, false, "r" + std::to_string(room), 6);
    t.lesson("c" + std::to_string(c) + "-" + subject, "c" + std::to_string(c), subject, "t" + std::to_string(teacher),
             periods);
  }
  Result<Problem> p = parseProblem(t.text());
  ASSERT_TRUE(p) << p.error();
  Model model = buildModel(*p);
  ASSERT_TRUE(tightSearchApplies(model));
  Tunables alone = defaultTunables();
  alone.tightSearches = 1;
  alone.tightStepsPerEdge = 2000;
  Tunables both = alone;
  both.tightSearches = 2;
  int stuckAlone = 0;
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE(seed);
    if (solve(*p, model, {}, alone, seed).roomClashes > 0) ++stuckAlone;
    Solved s = solve(*p, model, {}, both, seed);
    EXPECT_EQ(s.roomClashes, 0);
    EXPECT_TRUE(s.broken.empty()) << s.broken.front();
    EXPECT_EQ(s.inRoom, 18);
  }
  EXPECT_GT(stuckAlone, 0);  // some seeds do start in the half without the timetable
}

// The product over the periods of the signs of the class-to-teacher permutations, which
// no chain changes.
int half(const Problem& p, const Model& model, const std::vector<Block>& blocks) {
  const int periods = static_cast<int>(p.shifts[0].periods.size());
  std::map<int, std::map<int, int>> teacherOf;  // period of the week -> class -> teacher
  for (const Block& b : blocks) {
    const ProblemLesson& l = p.lessons[model.parts[b.part].lesson];
    teacherOf[b.day * periods + b.period][l.classIndex] = l.teacher;
  }
  int sign = 1;
  for (const auto& [slot, of] : teacherOf) {
    std::set<int> seen;
    for (const auto& [first, unused] : of) {
      int length = 0;
      for (int c = first; seen.insert(c).second; c = of.at(c)) ++length;
      if (length > 0 && length % 2 == 0) sign = -sign;
    }
  }
  return sign;
}

TEST(TightSearch, ASearchThatStartsAgainKeepsItsHalfAndItsBest) {
  // Hot schedules of a thousand chains keep one search above two clashes, so it starts
  // again after each. Its answer must still be a colouring of the half it began in (the
  // same as without fresh starts, from the same first colouring) and the best it met,
  // which is no worse than the best of its first schedule alone.
  TestProblem school = fullyBookedSchool(8, 5);
  Result<Problem> p = parseProblem(school.text());
  ASSERT_TRUE(p) << p.error();
  Model model = buildModel(*p);
  Tunables t = defaultTunables();
  t.tightSearches = 1;
  t.tightStepsPerEdge = 400;
  t.tightCoolingStepsPerEdge = 1;
  t.tightStartTemperature = t.tightEndTemperature = 300;
  t.tightSharePeriods = 0;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    t.tightRestartSchedules = 0;
    t.tightStepsPerEdge = 4;  // 960 chains: within the first schedule
    TightResult first;
    solve(*p, model, {}, t, seed, &first);
    t.tightStepsPerEdge = 400;
    TightResult plain;
    solve(*p, model, {}, t, seed, &plain);
    t.tightRestartSchedules = 1;
    TightResult restarted;
    Solved s = solve(*p, model, {}, t, seed, &restarted);
    EXPECT_GT(restarted.restarts, 10);
    EXPECT_EQ(plain.restarts, 0);
    EXPECT_TRUE(s.broken.empty()) << s.broken.front();
    EXPECT_EQ(s.periods, 240);
    EXPECT_EQ(half(*p, model, restarted.blocks), half(*p, model, plain.blocks));
    // The best is kept across fresh starts: no worse than the first schedule's.
    EXPECT_LE(restarted.roomClashes, first.roomClashes);
    EXPECT_EQ(240 - s.inRoom, restarted.roomClashes);
  }
}

TEST(TightSearch, FreePeriodsOfClassesFallWithAnyTeachersFreePeriods) {
  // A week of thirty periods. c0 has t1 for 29 periods in r0, c1 has t0 for 29 in r1, and
  // c2 has t2 all week: one period in r0, one in r1, 28 in r2. r0 and r1 are full, so c2
  // must take its r0 period while c0 is free and its r1 period while c1 is free: the two
  // classes are free at different times, c0 together with t1 and c1 with t0. A search that
  // tied each class's free period to a teacher of its own choosing (c0 with t0, c1 with t1)
  // would have them free at the same time, and could never finish.
  TestProblem t(5);
  t.shift("m", 6).setting("maxPerDayDefault", 6).setting("teacherMaxPerDay", 6).setting("teacherMaxPerWeek", 31);
  for (const char* k : {"0", "1", "2"}) t.klass(std::string("c") + k, "m").teacher(std::string("t") + k).room(std::string("r") + k);
  const char* lessons[][4] = {{"c0", "t1", "r0", "29"}, {"c1", "t0", "r1", "29"},
                              {"c2", "t2", "r0", "1"}, {"c2", "t2", "r1", "1"}, {"c2", "t2", "r2", "28"}};
  for (const auto& l : lessons) {
    const std::string subject = std::string(l[0]) + l[2];
    t.subject(subject, false, std::string(l[2]), 6);
    t.lesson(std::string(l[0]) + l[1] + l[2], l[0], subject, l[1], std::stoi(l[3]));
  }
  Result<Problem> p = parseProblem(t.text());
  ASSERT_TRUE(p) << p.error();
  Model model = buildModel(*p);
  ASSERT_TRUE(tightSearchApplies(model));
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    Solved s = solve(*p, model, {}, defaultTunables(), seed);
    EXPECT_EQ(s.roomClashes, 0);
    EXPECT_TRUE(s.broken.empty()) << s.broken.front();
    EXPECT_EQ(s.inRoom, 88);
  }
}

TEST(TightSearch, AppliesOnlyWhereClassesAndTeachersAreFullyBookedAndPeriodsAlike) {
  struct Case {
    const char* name;
    TestProblem school;
    bool applies;
  };
  TestProblem away = fullyBookedSchool(4, 7);
  away.json()["teachers"][0]["unavailable"] = nlohmann::json::array({nlohmann::json::array({0, "m", 0})});
  TestProblem noTeacher = fullyBookedSchool(4, 7);
  noTeacher.json()["lessons"][0]["teacher"] = "";
  TestProblem pinned = fullyBookedSchool(4, 7);
  pinned.pin(pinned.json()["lessons"][0]["id"].get<std::string>(), 0, 0);
  TestProblem limited = fullyBookedSchool(4, 7);
  limited.setting("teacherMaxPerDay", 5);
  TestProblem twoShifts = fullyBookedSchool(4, 7);
  twoShifts.shift("t", 6);
  twoShifts.json()["classes"][3]["shift"] = "t";
  const Case cases[] = {
      {"fully booked", fullyBookedSchool(4, 7), true},
      {"a few free periods", withFreePeriods(fullyBookedSchool(6, 7), 4), true},
      {"many free periods", withFreePeriods(fullyBookedSchool(4, 7), 14), false},
      {"one period too many", fullyBookedSchool(4, 7, true), false},
      {"a pinned period", pinned, false},
      {"a teacher away", away, false},
      {"a lesson without teacher", noTeacher, false},
      {"a daily maximum that bites", limited, false},
      {"two shifts", twoShifts, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Problem> p = parseProblem(c.school.text());
    ASSERT_TRUE(p) << p.error();
    Model model = buildModel(*p);
    EXPECT_EQ(tightSearchApplies(model), c.applies);
  }
}

TEST(TightSearch, OnePeriodTooManyIsFullyBookedOnceAPeriodOfTheOverloadedTeacherInTheFullRoomIsLeftOut) {
  for (unsigned seed : {3u, 8u}) {
    SCOPED_TRACE(seed);
    Result<Problem> p = parseProblem(fullyBookedSchool(6, seed, true).text());
    ASSERT_TRUE(p) << p.error();
    Model model = buildModel(*p);
    ASSERT_FALSE(tightSearchApplies(model));
    std::vector<int> teacherLoad(p->teachers.size(), 0), roomLoad(p->rooms.size(), 0);
    for (const ProblemLesson& l : p->lessons) {
      teacherLoad[l.teacher] += l.hours;
      roomLoad[p->subjects[l.subject].room] += l.roomPeriods;
    }
    std::vector<int> leaveOut(model.parts.size(), 0);
    for (std::size_t part = 0; part < model.parts.size(); ++part) {
      const ProblemLesson& l = p->lessons[model.parts[part].lesson];
      if (teacherLoad[l.teacher] > 30 && roomLoad[p->subjects[l.subject].room] > 30) {
        leaveOut[part] = 1;
        break;
      }
    }
    ASSERT_EQ(std::count(leaveOut.begin(), leaveOut.end(), 1), 1);
    // A period of the overloaded teacher in another room leaves the room one period too full.
    std::vector<int> wrong(model.parts.size(), 0);
    for (std::size_t part = 0; part < model.parts.size(); ++part) {
      const ProblemLesson& l = p->lessons[model.parts[part].lesson];
      if (teacherLoad[l.teacher] > 30 && roomLoad[p->subjects[l.subject].room] <= 30) {
        wrong[part] = 1;
        break;
      }
    }
    EXPECT_FALSE(tightSearchApplies(model, wrong));
    ASSERT_TRUE(tightSearchApplies(model, leaveOut));

    Monitor monitor("", 60, nullptr);
    TightResult r = tightSearch(model, {}, monitor, defaultTunables(), 1, leaveOut);
    EXPECT_EQ(r.roomClashes, 0);
    std::vector<ResultPlacement> placements = toPlacements(model, r.blocks);
    std::vector<std::string> broken = naiveCheck(*p, placements);
    EXPECT_TRUE(broken.empty()) << broken.front();
    int placed = 0, inRoom = 0;
    for (const ResultPlacement& g : placements) {
      placed += static_cast<int>(g.length);
      inRoom += g.room ? static_cast<int>(g.length) : 0;
    }
    EXPECT_EQ(placed, 6 * 30 - 1);  // the moved period keeps the total; one is left out
    EXPECT_EQ(inRoom, placed);
  }
}

}  // namespace
}  // namespace quorvel::solver
