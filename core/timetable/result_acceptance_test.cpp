/*
 * Holds acceptSolverResult to its promise that whatever it accepts can be stored in the school
 * file. The fixed cases take goodResult, damage one value in its JSON or in the parsed struct, and
 * expect the exact refusal; others show the largest values still taken and that a solver error
 * wins over damaged values. The last test damages results at random and sends each accepted
 * timetable through serialiseDocument and parseDocument, expecting an equal document back.
 */
#include "core/timetable/result_acceptance.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/document_format.h"
#include "core/timetable/test_school.h"

namespace quorvel {
namespace {

using nlohmann::json;

// A fixed import time, so that the timetables do not depend on the clock.
const auto kWhen = std::chrono::system_clock::time_point(std::chrono::milliseconds(1740824130000));

// Two placements the test school accepts, and one block left out.
json goodResult() {
  // Tests address these entries by position, as in /placements/1/length or /unplaced/0/length, so
  // keep two placements and one unplaced block. The block left out does not stop acceptance.
  return json::parse(R"({"status":"partial","stats":{"engine":"cpsat","seconds":1.5,"class_gaps":2},
      "placements":[{"lesson":"8A-mat","day":0,"period":0,"length":1,"fixed":false,"room":false},
                    {"lesson":"8A-fis","day":1,"period":2,"length":1,"fixed":true,"room":true}],
      "unplaced":[{"lesson":"8A-por","length":2,"message":"Não há tempo."}]})");
}

ResultAcceptance acceptText(const std::string& text) {
  Result<SolverResult> result = parseSolverResult(text);
  EXPECT_TRUE(result.ok()) << text;
  // EXPECT_TRUE does not stop the test, so a failed parse goes on with an empty result instead of
  // dereferencing one that is not there.
  return acceptSolverResult(testing::testSchool(), result.ok() ? *result : SolverResult{}, kWhen);
}

TEST(AcceptSolverResult, RefusesValuesTheSchoolFileCannotHold) {
  struct Case {
    const char* pointer;  // where goodResult() is damaged
    const char* value;    // the JSON text put there
    std::string why;      // what follows "tem dados inválidos (" in the refusal
  };
  // Lengths 0, -1 and 3 are whole but outside 1 to 2; 1.5, 0.25 and 2.5 are not whole; the others
  // lie beyond 2^53 - 1 in one direction or the other. The closest is 9007199254740992, just one
  // over the limit.
  const Case cases[] = {
      {"/placements/1/length", "0", "placements.1.length: Too small: expected number to be >=1"},
      {"/placements/1/length", "3", "placements.1.length: Too big: expected number to be <=2"},
      {"/placements/0/length", "-1", "placements.0.length: Too small: expected number to be >=1"},
      {"/placements/0/length", "1.5", "placements.0.length: Invalid input: expected int, received number"},
      {"/placements/0/length", "18446744073709551615",
       "placements.0.length: Too big: expected int to be <=9007199254740991"},
      {"/placements/0/day", "1e300", "placements.0.day: Too big: expected int to be <=9007199254740991"},
      {"/placements/0/period", "-1e300", "placements.0.period: Too small: expected int to be >=-9007199254740991"},
      {"/placements/0/period", "0.25", "placements.0.period: Invalid input: expected int, received number"},
      {"/stats/class_gaps", "1e16", "stats.class_gaps: Too big: expected int to be <=9007199254740991"},
      {"/stats/class_gaps", "9007199254740994", "stats.class_gaps: Too big: expected int to be <=9007199254740991"},
      {"/stats/class_gaps", "9007199254740992", "stats.class_gaps: Too big: expected int to be <=9007199254740991"},
      {"/stats/class_gaps", "1e300", "stats.class_gaps: Too big: expected int to be <=9007199254740991"},
      {"/stats/class_gaps", "-9223372036854775808",
       "stats.class_gaps: Too small: expected int to be >=-9007199254740991"},
      {"/stats/class_gaps", "2.5", "stats.class_gaps: Invalid input: expected int, received number"},
      {"/unplaced/0/length", "1e16", "unplaced.0.length: Too big: expected int to be <=9007199254740991"},
  };
  for (const Case& c : cases) {
    json damaged = goodResult();
    // The pointer replaces a single member of a new copy, so the place named in the refusal can
    // only be that one.
    damaged[json::json_pointer(c.pointer)] = json::parse(c.value);
    const ResultAcceptance decision = acceptText(damaged.dump());
    EXPECT_EQ(decision.outcome, ResultOutcome::Rejected) << c.pointer << " = " << c.value;
    EXPECT_EQ(decision.rejection, "O resultado do motor de cálculo tem dados inválidos (" + c.why + ").")
        << c.pointer << " = " << c.value;
    // No conflicts, because the refusal comes before the placements are verified.
    EXPECT_TRUE(decision.conflicts.empty());
  }
}

TEST(AcceptSolverResult, TakesWholeNumbersUpToTheFilesLimit) {
  json result = goodResult();
  result["stats"]["class_gaps"] = 9007199254740991;
  // A number written as 1.0 is whole and must be read as 1. The next line uses the lower limit,
  // which also shows that unplaced lengths may be negative.
  result["placements"][0]["length"] = 1.0;
  result["unplaced"][0]["length"] = -9007199254740991;
  const ResultAcceptance decision = acceptText(result.dump());
  ASSERT_EQ(decision.outcome, ResultOutcome::Accepted) << decision.rejection;
  EXPECT_EQ(decision.timetable.classGaps, 9007199254740991);
  EXPECT_EQ(decision.timetable.placements[0].length, 1);
  EXPECT_EQ(decision.timetable.unplaced[0].length, -9007199254740991);
}

TEST(AcceptSolverResult, ResultsBuiltInCodeAreHeldToTheSameLimits) {
  // The damage is done after parsing, so the parser has nothing to report and the checks on the
  // members themselves must refuse it.
  SolverResult result = *parseSolverResult(goodResult().dump());
  result.placements[1].length = 3;
  EXPECT_EQ(acceptSolverResult(testing::testSchool(), result, kWhen).rejection,
            "O resultado do motor de cálculo tem dados inválidos (placements.1.length: Too big: expected number "
            "to be <=2).");
  result = *parseSolverResult(goodResult().dump());
  // 2^60 fits the integer type but lies far above 2^53 - 1.
  result.unplaced[0].length = Whole{1} << 60;
  EXPECT_EQ(acceptSolverResult(testing::testSchool(), result, kWhen).rejection,
            "O resultado do motor de cálculo tem dados inválidos (unplaced.0.length: Too big: expected int to be "
            "<=9007199254740991).");
  result = *parseSolverResult(goodResult().dump());
  // JSON text cannot carry NaN, so this value can only be tried on a result built in code.
  result.stats.seconds = std::nan("");
  EXPECT_EQ(acceptSolverResult(testing::testSchool(), result, kWhen).outcome, ResultOutcome::Rejected);
}

TEST(AcceptSolverResult, TheSolversOwnErrorComesBeforeItsDamagedValues) {
  // Either the length of 3 or the class gaps of 1e300 would reject this result on its own; the
  // error status is looked at first, so the user reads the solver's message.
  const ResultAcceptance decision = acceptText(
      R"({"status":"error","issues":[{"level":"error","message":"Sem turmas."}],
          "placements":[{"lesson":"8A-mat","day":0,"period":0,"length":3}],"stats":{"class_gaps":1e300}})");
  EXPECT_EQ(decision.outcome, ResultOutcome::Error);
  EXPECT_EQ(decision.messages, std::vector<std::string>{"Sem turmas."});
}

// Random and damaged results: whatever the acceptance lets through must be a timetable that
// the school file writes and reads back exactly, or the saved school would no longer open.
TEST(AcceptSolverResult, EveryAcceptedResultSurvivesTheSchoolFile) {
  // The seed is fixed so that a failure can be repeated, though the distribution may draw other
  // values with another standard library.
  std::mt19937_64 random(20261230);
  // Gives an index from 0 to n - 1. n must not be 0, since n - 1 would wrap round to the largest
  // size.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  // Gathered around the edges: 2^53 - 1 and its neighbours on both sides of zero, negative zero,
  // fractions, the smallest and largest doubles and the ends of the 64-bit integer ranges.
  const std::vector<json> numbers = {
      0, 1, 2, 3, -1, 1.0, 1.5, -0.0, 2.0, 9007199254740991, 9007199254740992, 9007199254740993,
      -9007199254740991, -9007199254740992, 1e16, 1e300, -1e300, 4.9e-324, 1.7976931348623157e308,
      std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max(), 123456.789};
  // Wrong types and awkward texts. The explicit length 3 keeps the zero character inside "a\0b",
  // which would otherwise end the string.
  const std::vector<json> others = {
      nullptr, true, false, "", "2", "Não há \"tempo\"\n\t\u00e7", std::string("a\0b", 3), "\U0001F600",
      json::array(), json::object(), json::array({1, 2})};
  // A number two times out of three, since most members worth damaging are numeric.
  auto anyValue = [&]() -> json { return pick(3) ? numbers[pick(numbers.size())] : others[pick(others.size())]; };
  const char* lessons[] = {"8A-mat", "8A-fis", "8A-por", "8B-mat", "8C-por", "nada", ""};
  const char* placementKeys[] = {"lesson", "day", "period", "length", "fixed", "room"};

  const SchoolDocument school = testing::testSchool();
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    json result = goodResult();
    // A few random blocks of the school, most of them plausible.
    for (std::size_t n = pick(3); n-- > 0;) {
      // Day 5 and length 0 are drawn too: the school has five active days, numbered 0 to 4, so
      // some of these blocks must be refused.
      result["placements"].push_back({{"lesson", lessons[pick(std::size(lessons))]},
                                      {"day", static_cast<int>(pick(6))},
                                      {"period", static_cast<int>(pick(7))},
                                      {"length", static_cast<int>(pick(3))},
                                      {"fixed", pick(2) == 0},
                                      {"room", pick(2) == 0}});
    }
    for (std::size_t n = pick(3); n-- > 0;) {
      result["unplaced"].push_back(
          {{"lesson", lessons[pick(std::size(lessons))]}, {"length", static_cast<int>(pick(3))}, {"message", "x"}});
    }
    // Then damage: replace or drop members anywhere.
    for (std::size_t n = pick(4); n-- > 0;) {
      // An earlier round of damage may have replaced stats or unplaced as a whole. Indexing a text
      // or a number by key would throw, and pick must not be called with 0, so the damage stops
      // there.
      if (!result["stats"].is_object() || !result["unplaced"].is_array() || result["unplaced"].empty()) break;
      switch (pick(6)) {
        case 0: result["stats"][pick(2) ? "class_gaps" : "seconds"] = anyValue(); break;
        case 1: result["stats"]["engine"] = anyValue(); break;
        case 2: {
          // The placements list itself is never replaced or emptied, so there is an object to pick
          // here.
          json& p = result["placements"][pick(result["placements"].size())];
          p[placementKeys[pick(std::size(placementKeys))]] = anyValue();
          break;
        }
        case 3: {
          json& p = result["placements"][pick(result["placements"].size())];
          // Erasing a key that an earlier step removed does nothing.
          p.erase(placementKeys[pick(std::size(placementKeys))]);
          break;
        }
        case 4: {
          json& u = result["unplaced"][pick(result["unplaced"].size())];
          // unplaced may by now be the array [1, 2], whose elements have no members to set.
          if (u.is_object()) u[pick(2) ? "length" : "message"] = anyValue();
          break;
        }
        default: result[pick(2) ? "stats" : "unplaced"] = anyValue(); break;
      }
    }
    std::string text = result.dump();
    // The length drawn is below the full size, so at least the closing brace is lost.
    if (pick(10) == 0) text = text.substr(0, pick(text.size()));  // cut short: not JSON at all
    Result<SolverResult> parsed = parseSolverResult(text);
    // Refusing is a valid answer to damage; the test is only about what gets accepted.
    if (!parsed) continue;
    ResultAcceptance decision = acceptSolverResult(school, *parsed, kWhen);
    if (decision.outcome != ResultOutcome::Accepted) continue;
    ++accepted;
    SchoolDocument doc = school;
    doc.timetable = std::move(decision.timetable);
    Result<SchoolDocument> again = parseDocument(serialiseDocument(doc));
    ASSERT_TRUE(again.ok()) << again.error() << "\nresult: " << text;
    // Reading back without an error is not enough: a value rounded or dropped on the way would
    // make the documents differ.
    ASSERT_EQ(*again, doc) << "result: " << text;
  }
  // Enough of the rounds must reach the file for the property to mean something.
  EXPECT_GT(accepted, 300);
}

}  // namespace
}  // namespace quorvel
