/*
 * Runs JSON literals through parsing and import on the small test school, then checks progress
 * merging and timestamps separately. The import gets a fixed time, so generatedAt can be compared
 * exactly.
 */
#include "core/timetable/result_import.h"

#include <gtest/gtest.h>

#include "core/timetable/signature.h"
#include "core/timetable/test_school.h"

namespace quorvel {
namespace {

using testing::testSchool;

const auto kWhen = std::chrono::system_clock::time_point(std::chrono::milliseconds(1740824130000));  // 2025-03-01T10:15:30Z

// Meant for texts that parse: ASSERT_TRUE cannot be used in a function returning a value, and
// EXPECT_TRUE records a failure without stopping before the dereference.
Timetable importText(const SchoolDocument& doc, const std::string& text) {
  Result<SolverResult> result = parseSolverResult(text);
  EXPECT_TRUE(result.ok());
  return importSolverResult(doc, *result, kWhen);
}

// With status alone given, the stats and lists show their fallbacks, while generatedAt and
// dataSignature come from the import's own arguments.
TEST(ImportSolverResult, BareResultImportsAsAnEmptyTimetable) {
  const SchoolDocument doc = testSchool();
  const Timetable t = importText(doc, R"({"status":"complete"})");
  EXPECT_EQ(t.generatedAt, "2025-03-01T10:15:30.000Z");
  EXPECT_EQ(t.engine, "");
  EXPECT_EQ(t.seconds, 0);
  EXPECT_FALSE(t.provenMinimum);
  EXPECT_FALSE(t.stoppedByUser);
  EXPECT_EQ(t.classGaps, 0);
  EXPECT_FALSE(t.edited.has_value());
  EXPECT_EQ(t.dataSignature, computeDataSignature(doc));
  EXPECT_TRUE(t.placements.empty());
  EXPECT_TRUE(t.unplaced.empty());
}

TEST(ImportSolverResult, StatsPlacementsAndUnplacedBlocks) {
  SchoolDocument doc = testSchool();
  doc.days[1].active = false;  // Tuesday off: day number 1 is Wednesday
  const Timetable t = importText(doc, R"({"status":"partial",
      "stats":{"engine":"cpsat","seconds":3.25,"minimum_unplaced_proven":1,"stopped_by_user":"",
               "class_gaps":4},
      "placements":[{"lesson":"8A-mat","day":1,"period":2,"length":2,"fixed":true,"room":true},
                    {"lesson":"8A-fis","day":0,"period":0,"length":1,"fixed":false},
                    {"lesson":"8A-fis","day":4,"period":0,"length":1,"fixed":false,"room":false}],
      "unplaced":[{"lesson":"8A-por","length":2,"message":"Sem tempo livre."}]})");
  EXPECT_EQ(t.engine, "cpsat");
  EXPECT_EQ(t.seconds, 3.25);
  // The solver may send a number as a flag: 1 reads as true.
  EXPECT_TRUE(t.provenMinimum);
  EXPECT_FALSE(t.stoppedByUser);
  EXPECT_EQ(t.classGaps, 4);
  ASSERT_EQ(t.placements.size(), 3u);
  EXPECT_EQ(t.placements[0].lessonId, "8A-mat");
  // Active days are now 0, 2, 3 and 4, so position 1 becomes document day 2.
  EXPECT_EQ(t.placements[0].day, 2);
  EXPECT_EQ(t.placements[0].period, 2);
  EXPECT_EQ(t.placements[0].length, 2);
  EXPECT_TRUE(t.placements[0].locked);
  EXPECT_EQ(t.placements[0].inRoom, true);
  // This placement has no "room" member, which reads as false.
  EXPECT_EQ(t.placements[1].inRoom, false);
  EXPECT_FALSE(t.placements[1].locked);
  // Day number 4 lies beyond the four active days: no document day, caught by the verification.
  EXPECT_EQ(t.placements[2].day, -1);
  ASSERT_EQ(t.unplaced.size(), 1u);
  EXPECT_EQ(t.unplaced[0].lessonId, "8A-por");
  EXPECT_EQ(t.unplaced[0].length, 2);
  EXPECT_EQ(t.unplaced[0].message, "Sem tempo livre.");
}

TEST(ImportSolverResult, RejectsTextThatIsNotAResultObject) {
  EXPECT_FALSE(parseSolverResult("not json").ok());
  // Valid JSON, but an array is not a result object.
  EXPECT_FALSE(parseSolverResult("[1,2]").ok());
  const Result<SolverResult> r = parseSolverResult(
      R"({"status":"error","issues":[{"level":"error","message":"Sem turmas."},{"level":"warning"}]})");
  // Parsing judges the shape of the text, not the outcome: a result whose status is "error" still
  // parses, and an issue without a message is kept with an empty one.
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->status, "error");
  ASSERT_EQ(r->issues.size(), 2u);
  EXPECT_EQ(r->issues[0].message, "Sem turmas.");
  EXPECT_EQ(r->issues[1].message, "");
}

// The second report names only phase and solutions, so the other three counts survive from the
// first. The third line is not JSON and changes nothing.
TEST(SolverProgress, ReportsMergeMemberByMember) {
  SolverProgress state;
  mergeSolverProgress(state, R"({"phase":"heuristic","attempt":2,"attempts":5,"unplaced":4})");
  mergeSolverProgress(state, R"({"phase":"cpsat","solutions":3})");
  mergeSolverProgress(state, "progress: 50%");
  EXPECT_EQ(state.phase, "cpsat");
  EXPECT_EQ(state.attempt, 2);
  EXPECT_EQ(state.attempts, 5);
  EXPECT_EQ(state.unplaced, 4);
  EXPECT_EQ(state.solutions, 3);
}

TEST(SolverProgress, CountsStayWholeNumbersTheDisplayCanShow) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; it rounds to 2^53 and is then cut to
  // 2^53 - 1. 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds.
  const std::pair<const char*, Whole> cases[] = {
      {"1e300", 9007199254740991},  {"9223372036854775808", 9007199254740991},
      {"9007199254740993", 9007199254740991}, {"-9223372036854775808", 0},
      {"-3", 0},  {"2.75", 2},  {"-0.5", 0},  {"12", 12},
  };
  for (const auto& [number, shown] : cases) {
    SolverProgress state;
    mergeSolverProgress(state, std::string(R"({"solutions":)") + number + R"(,"attempt":)" + number + "}");
    EXPECT_EQ(state.solutions, shown) << number;
    EXPECT_EQ(state.attempt, shown) << number;
  }
}

TEST(IsoTimestamp, UtcWithMilliseconds) {
  // Seven milliseconds must be padded to three digits, as .007.
  EXPECT_EQ(isoTimestamp(kWhen + std::chrono::milliseconds(7)), "2025-03-01T10:15:30.007Z");
  EXPECT_EQ(isoTimestamp(std::chrono::system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
}

}  // namespace
}  // namespace quorvel
