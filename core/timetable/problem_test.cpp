/*
 * Pins down how a school document becomes the solver's problem: buildSolverProblem derives it,
 * problemText writes it as JSON text and problemFromJson reads it back. Most of these tests start
 * from tinySchool or testSchool, change a few members and look at the outcome, so the expected
 * positions depend on the order of the fixtures' lists. The JsonText tests cover the number and
 * string writers, and the DataSignature tests cover the UTF-16 hash and which edits must change
 * the signature that marks a timetable as stale.
 */
#include "core/timetable/problem.h"

#include <functional>

#include <gtest/gtest.h>

#include <limits>

#include "core/timetable/json_text.h"
#include "core/timetable/signature.h"
#include "core/timetable/test_school.h"

namespace quorvel {
namespace {

using testing::block;
using testing::testSchool;

// One active day out of two, one two-period shift, one of everything else.
SchoolDocument tinySchool() {
  SchoolDocument d;
  // Only index 1 is active, so Tuesday is day 0 of the problem; the day 1 in the teacher's entries
  // and in the fixed entry below comes out as 0.
  d.days = {{"Segunda-feira", false}, {"Terça-feira", true}, {"Quarta-feira", false},
            {"Quinta-feira", false}, {"Sexta-feira", false}, {"Sábado", false}};
  // 07:00 is minute 420, so two periods of 45 minutes with 5 between them run 420-465 and 470-515
  // in the expected text.
  d.shifts.push_back({"m", "Manhã", "07:00", 45, 5, 2, 0, 0});
  d.rooms.push_back({"lab", "Lab \"A\"", 2});
  Subject s;
  s.id = "fis", s.name = "Física", s.roomId = "lab", s.roomHours = 1, s.maxPerDay = 3, s.pref = "early";
  d.subjects = {s};
  d.plan.columns.push_back({"c8", 8, "", ""});
  // The lesson has no override, so its two hours come from this row, through the column for grade
  // 8.
  d.plan.rows.push_back({"fis", {{"c8", 2}}});
  SchoolClass c;
  c.id = "8A", c.name = "8.ª A", c.grade = 8, c.shiftId = "m";
  d.classes = {c};
  Teacher t;
  t.id = "rui", t.name = "Rui", t.maxPerDay = 4;
  // The first entry falls on the inactive Monday and is dropped. The second becomes [0,"m",0]; the
  // third keeps its day and shift, but its period is no number and is written as null.
  t.unavailable = {"0|m|1", "1|m|0", "1|m|x"};
  d.teachers = {t};
  Lesson l;
  l.id = "L1", l.classId = "8A", l.subjectId = "fis", l.teacherId = "rui";
  d.lessons = {l};
  d.fixed = {{"f1", "L1", 1, 1}};
  d.rules.timeLimit = 12.5;
  return d;
}

TEST(SolverProblem, WritesTheCompactTextMemberByMember) {
  // The comparison is by exact text, so the order of members and the absence of spaces are part of
  // the contract. Of the rules, tinySchool sets the time limit alone; the other settings expected
  // here are the document's defaults, and changing one of those breaks this test.
  EXPECT_EQ(problemText(buildSolverProblem(tinySchool())),
            R"({"days":["Terça-feira"],"shifts":[{"id":"m","name":"Manhã","periods":[{"start":420,"end":465},)"
            R"({"start":470,"end":515}]}],"subjects":[{"id":"fis","name":"Física","maxPerDay":3,"double":false,)"
            R"("room":"lab","pref":"early"}],"rooms":[{"id":"lab","name":"Lab \"A\"","capacity":2}],)"
            R"("classes":[{"id":"8A","name":"8.ª A","shift":"m"}],"teachers":[{"id":"rui","name":"Rui",)"
            R"("maxPerWeek":null,"maxPerDay":4,"unavailable":[[0,"m",0],[0,"m",null]]}],)"
            R"("lessons":[{"id":"L1","class":"8A","subject":"fis","teacher":"rui","hours":2,"roomHours":1}],)"
            R"("fixed":[{"lesson":"L1","day":0,"period":1}],"settings":{"maxPerDayDefault":2,)"
            R"("teacherMaxPerDay":7,"teacherMaxPerWeek":24,"maxGapConsecutive":10,"timeLimit":12.5,"seed":1}})");
}

TEST(SolverProblem, MendsWhatOnlyAFileWrittenElsewhereCanHold) {
  // A removed special room: the subject is taught in the class's room, all its periods there.
  SchoolDocument d = tinySchool();
  d.rooms.clear();
  SolverProblem p = buildSolverProblem(d);
  EXPECT_EQ(p.subjects[0].room, std::nullopt);
  // The subject still carries roomId "lab" and roomHours 1; with no such room in the list, neither
  // may reach the problem.
  EXPECT_EQ(p.lessons[0].roomHours, std::nullopt);

  // The time limit within the range the editor keeps.
  for (const auto& [given, used] : {std::pair{2.5, 10.0}, std::pair{-4.0, 10.0}, std::pair{10.0, 10.0},
                                    std::pair{12.5, 12.5}, std::pair{3600.0, 3600.0}, std::pair{1e16, 3600.0},
                                    std::pair{std::numeric_limits<double>::quiet_NaN(), 10.0}}) {
    // Values are held to 10 through 3600: 2.5 rises to 10 and 1e16 falls to 3600. NaN needs its
    // own case because every ordering comparison with it is false, so a plain clamp could pass it
    // on.
    d.rules.timeLimit = given;
    EXPECT_EQ(buildSolverProblem(d).settings.timeLimit, used) << given;
  }
}

TEST(SolverProblem, DefaultMorningShiftPeriodsAndEmptyListsForUnusableShifts) {
  SchoolDocument d = testSchool();
  // A shift of zero-length periods stays in the list with no periods, so the other shift keeps its
  // position and classes can still name this one.
  d.shifts[1].duration = 0;
  const SolverProblem p = buildSolverProblem(d);
  ASSERT_EQ(p.shifts.size(), 2u);
  // Minutes since midnight. The gap is 5 minutes except after the third period, where the longer
  // break gives 565 to 590, a gap of 25.
  const std::vector<PeriodSlot> expected = {{420, 465}, {470, 515}, {520, 565}, {590, 635}, {640, 685}, {690, 735}};
  EXPECT_EQ(p.shifts[0].periods, expected);
  EXPECT_TRUE(p.shifts[1].periods.empty());
}

TEST(SolverProblem, RenumbersDaysToActivePositions) {
  SchoolDocument d = testSchool();
  d.days[1].active = false;  // Tuesday off: Wednesday becomes day number 1
  // Entries on Tuesday (1) and Saturday (5) vanish with their days. Wednesday, 2, becomes 1 and
  // Friday, 4, becomes 3.
  d.teachers[0].unavailable = {"1|m|0", "2|m|3", "4|t|5", "5|m|0"};
  // Same renumbering for pins: day 2 becomes 1, the one on day 1 is dropped, and day 4 becomes 3.
  // Periods are left as they are.
  d.fixed = {{"f1", "8A-mat", 2, 4}, {"f2", "8A-mat", 1, 0}, {"f3", "8A-mat", 4, 1}};
  const SolverProblem p = buildSolverProblem(d);
  EXPECT_EQ(p.days, (std::vector<std::string>{"Segunda-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira"}));
  ASSERT_EQ(p.teachers[0].unavailable.size(), 2u);
  EXPECT_EQ(p.teachers[0].unavailable[0].day, 1);
  EXPECT_EQ(p.teachers[0].unavailable[1].day, 3);
  EXPECT_EQ(*p.teachers[0].unavailable[1].shift, "t");
  ASSERT_EQ(p.fixed.size(), 2u);
  EXPECT_EQ(p.fixed[0].day, 1);
  EXPECT_EQ(p.fixed[0].period, 4);
  EXPECT_EQ(p.fixed[1].day, 3);
}

TEST(SolverProblem, SaturdayInactiveDropsItsUnavailableEntries) {
  SchoolDocument d = testSchool();
  // Friday keeps number 4 since no day before it is inactive; the Saturday entry has no day to
  // refer to and goes.
  d.teachers[1].unavailable = {"4|m|0", "5|m|0"};
  const SolverProblem p = buildSolverProblem(d);
  EXPECT_EQ(p.days.size(), 5u);
  ASSERT_EQ(p.teachers[1].unavailable.size(), 1u);
  EXPECT_EQ(p.teachers[1].unavailable[0].day, 4);
  EXPECT_TRUE(p.teachers[0].unavailable.empty());
  EXPECT_TRUE(p.fixed.empty());
}

TEST(SolverProblem, PinnedPeriodsFromLocksAreDedupedAndFiltered) {
  SchoolDocument d = testSchool();
  d.fixed = {{"f1", "8A-por", 0, 4}};
  d.timetable = Timetable{};
  // A block of length 2 from period 3 covers periods 3 and 4, and a pin is made for each period.
  // Period 4 is already pinned by f1, so only period 3 is new.
  Placement lockedDouble = block("8A-por", 0, 3, 2);
  lockedDouble.locked = true;
  Placement lockedOnSaturday = block("8A-mat", 5, 0);
  lockedOnSaturday.locked = true;
  // The 8B-mat block is not locked and must add no pin; the Saturday one is locked, but on an
  // inactive day.
  d.timetable->placements = {block("8B-mat", 1, 1), lockedDouble, lockedOnSaturday};

  const SolverProblem kept = buildSolverProblem(d, {.keepLocked = true});
  ASSERT_EQ(kept.fixed.size(), 2u);
  // The document's own entry keeps its place; the lock adds only the period it lacked.
  EXPECT_EQ(kept.fixed[0].period, 4);
  EXPECT_EQ(kept.fixed[1].period, 3);
  EXPECT_EQ(kept.fixed[1].lesson, "8A-por");
  EXPECT_EQ(kept.fixed[1].day, 0);

  // Without keepLocked the timetable is ignored, but the document's own pins still travel.
  const SolverProblem fresh = buildSolverProblem(d, {.keepLocked = false});
  ASSERT_EQ(fresh.fixed.size(), 1u);
  EXPECT_EQ(fresh.fixed[0].period, 4);

  // With no timetable there are no locks to keep, so the option must make no difference to the
  // text.
  d.timetable.reset();
  EXPECT_EQ(problemText(buildSolverProblem(d, {.keepLocked = true})), problemText(buildSolverProblem(d)));
}

TEST(SolverProblem, LessonsWithoutPeriodsLeaveButTheirPinsStay) {
  SchoolDocument d = testSchool();
  // Zero periods takes 8A-mat out of the problem's lessons, so 8A-fis moves up to index 0 below.
  // The pin f1 still names 8A-mat and is expected to survive.
  d.lessons[0].hoursOverride = 0;  // 8A-mat
  d.lessons[1].teacherId.reset();  // 8A-fis
  d.subjects[0].roomHours = 2;     // no special room: roomHours must not travel
  d.subjects[1].roomHours = 1;
  d.fixed = {{"f1", "8A-mat", 0, 0}};
  const SolverProblem p = buildSolverProblem(d);
  ASSERT_EQ(p.lessons.size(), 8u);
  EXPECT_EQ(p.lessons[0].id, "8A-fis");
  EXPECT_EQ(p.lessons[0].teacherId, "");
  EXPECT_EQ(p.lessons[0].roomHours, 1);
  EXPECT_EQ(p.lessons[1].id, "8A-por");
  EXPECT_EQ(p.lessons[2].id, "8B-mat");
  EXPECT_FALSE(p.lessons[2].roomHours.has_value());
  // The override belongs to 8A-mat alone; 8B-mat still has its 4 periods.
  EXPECT_EQ(p.lessons[2].hours, 4);
  ASSERT_EQ(p.fixed.size(), 1u);
  EXPECT_EQ(p.fixed[0].lesson, "8A-mat");
  // A lesson without a teacher is written with an empty text, not with null or a missing member.
  EXPECT_NE(problemText(p).find(R"("teacher":"")"), std::string::npos);
}

TEST(SolverProblem, SameDocumentGivesByteIdenticalText) {
  const SchoolDocument d = testSchool();
  EXPECT_EQ(problemText(buildSolverProblem(d)), problemText(buildSolverProblem(d)));
  // The copy lives at other addresses, so an order that depended on pointers would show up here.
  const SchoolDocument copy = d;
  EXPECT_EQ(problemText(buildSolverProblem(d)), problemText(buildSolverProblem(copy)));
}

TEST(SolverProblem, ReadsBackWhatItWrites) {
  const SolverProblem p = buildSolverProblem(tinySchool());
  const std::string text = problemText(p);
  // Text to problem to text: a member that the reader lost or altered would change the rewritten
  // text.
  EXPECT_EQ(problemText(problemFromJson(nlohmann::json::parse(text))), text);
  // A malformed problem reads as an empty one rather than throwing.
  EXPECT_TRUE(problemFromJson(nlohmann::json::parse(R"({"days":3,"lessons":[{"hours":"x"}]})")).days.empty());
}

TEST(JsonText, NumbersAsJavaScriptWritesThem) {
  // JavaScript turns to exponents from 1e21 upwards and below 1e-6, so 0.000001 stays decimal
  // while 1e-7 does not. Positive exponents carry a plus sign, and the digits are the fewest that
  // read back as the same double.
  const std::vector<std::pair<double, std::string>> cases = {
      {60, "60"},          {12.5, "12.5"},   {0.1, "0.1"},        {-3, "-3"},     {0, "0"},
      {1e21, "1e+21"},     {1e-7, "1e-7"},   {0.000001, "0.000001"}, {123456789012.0, "123456789012"},
      {1.0 / 3, "0.3333333333333333"}, {2.5e-10, "2.5e-10"}, {1.5e300, "1.5e+300"}};
  for (const auto& [value, text] : cases) {
    std::string out;
    json_text::appendNumber(out, value);
    EXPECT_EQ(out, text) << value;
  }
  // JSON has no NaN; null is what JSON.stringify writes for it.
  std::string nan;
  json_text::appendNumber(nan, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(nan, "null");
}

TEST(JsonText, EscapesOnlyWhatMustBeEscaped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a/b", R"("a/b")"},
      {"S\xC3\xA1" "bado", "\"S\xC3\xA1" "bado\""},
      {"\"\\", R"("\"\\")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {"\xED\xA0\x80", R"("\ud800")"},
  };
  for (const auto& [text, quoted] : cases) {
    std::string out;
    json_text::appendString(out, text);
    EXPECT_EQ(out, quoted);
  }
}

TEST(DataSignature, HashesUtf16CodeUnits) {
  // For ASCII the code units equal the bytes. The á in the second text is two UTF-8 bytes but one
  // code unit, so hashing bytes would fail there.
  EXPECT_EQ(hex8(fnv1aUtf16("abc")), "1a47e90b");
  EXPECT_EQ(hex8(fnv1aUtf16("S\xC3\xA1" "bado")), "319a42d9");
  EXPECT_EQ(hex8(fnv1aUtf16("")), "811c9dc5");
  // A character beyond U+FFFF is its surrogate pair: the same as hashing the pair itself.
  EXPECT_EQ(fnv1aUtf16("\xF0\x9F\x98\x80"), fnv1aUtf16("\xED\xA0\xBD\xED\xB8\x80"));
}

TEST(DataSignature, TellsWhichChangesMakeATimetableStale) {
  // An edit of the test school, and whether the signature must differ after it.
  struct Case {
    const char* change;
    std::function<void(SchoolDocument&)> apply;
    bool stale;
  };
  // The signature is not simply a hash of the problem text: the time limit and the seed are
  // written into the problem, yet changing them must leave an existing timetable valid.
  const std::vector<Case> cases = {
      {"subject colour", [](SchoolDocument& d) { d.subjects[0].color = "#ff0000"; }, false},
      {"subject code and short name", [](SchoolDocument& d) { d.subjects[0].code = "X", d.subjects[0].shortName = "x"; }, false},
      {"teacher code", [](SchoolDocument& d) { d.teachers[0].code = "ZZ"; }, false},
      {"school identity", [](SchoolDocument& d) { d.school.name = "Escola Nova", d.school.year = 2031; }, false},
      {"class gender and room text", [](SchoolDocument& d) { d.classes[0].gender = "F", d.classes[0].room = "B2"; }, false},
      {"time limit and seed", [](SchoolDocument& d) { d.rules.timeLimit = 300, d.rules.seed = 77; }, false},
      {"locks and moves", [](SchoolDocument& d) {
         // If placements or locks counted, locking a block would make the timetable that holds it
         // stale.
         d.timetable = Timetable{};
         Placement p = block("8A-mat", 0, 0);
         p.locked = true;
         d.timetable->placements = {p};
       }, false},
      {"a lesson with no weekly periods", [](SchoolDocument& d) {
         // With zero periods this lesson never enters the problem, so adding it changes nothing
         // for the solver.
         Lesson l;
         l.id = "extra", l.classId = "8A", l.subjectId = "mat", l.hoursOverride = 0;
         d.lessons.push_back(l);
       }, false},
      {"class renamed", [](SchoolDocument& d) { d.classes[0].name = "8.ª A"; }, true},
      {"teacher unavailable", [](SchoolDocument& d) { d.teachers[0].unavailable = {"0|m|0"}; }, true},
      {"Saturday active", [](SchoolDocument& d) { d.days[5].active = true; }, true},
      {"day renamed", [](SchoolDocument& d) { d.days[0].name = "Seg"; }, true},
      {"shift break", [](SchoolDocument& d) { d.shifts[0].bigBreakDuration = 30; }, true},
      {"subject double flag", [](SchoolDocument& d) { d.subjects[0].isDouble = true; }, true},
      {"subject room", [](SchoolDocument& d) { d.subjects[0].roomId = "lab"; }, true},
      {"subject preference", [](SchoolDocument& d) { d.subjects[0].pref = "late"; }, true},
      {"room capacity", [](SchoolDocument& d) { d.rooms[0].capacity = 2; }, true},
      {"class shift", [](SchoolDocument& d) { d.classes[0].shiftId = "t"; }, true},
      {"teacher limit", [](SchoolDocument& d) { d.teachers[0].maxPerWeek = 20; }, true},
      {"lesson teacher", [](SchoolDocument& d) { d.lessons[0].teacherId = "eva"; }, true},
      {"lesson periods by override", [](SchoolDocument& d) { d.lessons[0].hoursOverride = 5; }, true},
      {"plan value", [](SchoolDocument& d) { d.plan.rows[0].hours[0].second = 5; }, true},
      {"room periods", [](SchoolDocument& d) { d.subjects[1].roomHours = 2; }, true},
      {"pinned period", [](SchoolDocument& d) { d.fixed = {{"f", "8A-mat", 0, 0}}; }, true},
      {"rule", [](SchoolDocument& d) { d.rules.maxGapConsecutive = 30; }, true},
  };
  const SchoolDocument base = testSchool();
  const std::string before = computeDataSignature(base);
  ASSERT_EQ(before.size(), 8u);
  for (const Case& c : cases) {
    // A new copy for each case keeps the edits from adding up.
    SchoolDocument changed = base;
    c.apply(changed);
    // Fails both ways: when a harmless edit changes the signature and when a relevant one does
    // not.
    EXPECT_EQ(computeDataSignature(changed) != before, c.stale) << c.change;
  }
}

}  // namespace
}  // namespace quorvel
