/*
 * Checks parseProblem from outside, on JSON text built with TestProblem. oneClass supplies a small
 * valid problem whose values hit several edge cases: the first test reads the resolved records,
 * the second adds pins, and the table of bad cases damages one place at a time and compares the
 * whole message. The last test feeds text that never gets as far as a problem object.
 */
#include "solver/problem.h"

#include <gtest/gtest.h>

#include "solver/test_problems.h"

namespace quorvel::solver {
namespace {

using testing::TestProblem;

TestProblem oneClass() {
  TestProblem t;
  t.shift("m", 6, 3).subject("mat", true).subject("bio", false, "lab", 1).room("lab", 2);
  // Of these entries only the first counts: day 7 lies outside the 5 days, shift x does not exist,
  // period 9 is past the shift's 6 periods, and a null period is skipped.
  t.klass("c1", "m").teacher("t1", nlohmann::json::array({{1, "m", 2}, {7, "m", 0}, {0, "x", 0}, {0, "m", 9}, {2, "m", nullptr}}));
  // The 11 periods of l1 do not fit in 5 days at 2 a day, and the roomHours of 5 exceeds the 3
  // periods of l2.
  t.lesson("l1", "c1", "mat", "t1", 11).lesson("l2", "c1", "bio", "t1", 3, 5);
  return t;
}

TEST(ProblemReader, ResolvesDefaultsLimitsAndSlots) {
  Result<Problem> p = parseProblem(oneClass().text());
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->dayCount(), 5);
  EXPECT_EQ(p->slotsPerDay, 6);
  // The break after the 3rd period is 25 minutes, beyond the 10 allowed inside a double.
  EXPECT_EQ(p->shifts[0].joinable, (std::vector<bool>{true, true, false, true, true, false}));
  EXPECT_EQ(p->subjects[0].maxPerDay, 2);
  EXPECT_EQ(p->subjects[1].room, 0);
  EXPECT_EQ(p->teachers[0].maxPerDay, 7);
  EXPECT_EQ(p->teachers[0].maxPerWeek, 24);
  // 11 weekly periods over 5 days lift the daily limit of 2 to 3.
  EXPECT_EQ(p->lessons[0].dailyLimit, 3);
  // Three periods over 5 days round up to 1, which does not exceed the subject's own limit of 1.
  EXPECT_EQ(p->lessons[1].dailyLimit, 1);
  // roomHours beyond the weekly periods is limited to them; no room means none.
  EXPECT_EQ(p->lessons[1].roomPeriods, 3);
  EXPECT_EQ(p->lessons[0].roomPeriods, 0);
  // Only the entry inside the week and the shift restricts anything.
  int marked = 0;
  for (bool b : p->teachers[0].unavailable) marked += b ? 1 : 0;
  EXPECT_EQ(marked, 1);
  // The count alone would not show which flag was set; this pins it to day 1, period 2.
  EXPECT_TRUE(p->teachers[0].unavailable[1 * 6 + 2]);
}

TEST(ProblemReader, PinsOfUnknownLessonsAreKeptForTheIssueList) {
  TestProblem t = oneClass();
  t.pin("ghost", 0, 0).pin("l1", 1, 1);
  Result<Problem> p = parseProblem(t.text());
  ASSERT_TRUE(p) << p.error();
  // The unknown pin keeps its place, so the list stays in file order.
  ASSERT_EQ(p->fixed.size(), 2u);
  EXPECT_EQ(p->fixed[0].lesson, -1);
  EXPECT_EQ(p->fixed[1].lesson, 0);
}

struct BadCase {
  const char* what;
  std::function<void(nlohmann::json&)> spoil;
  const char* message;
};

TEST(ProblemReader, RejectsMalformedProblemsWithPortugueseMessages) {
  const BadCase cases[] = {
      {"missing lessons", [](nlohmann::json& j) { j.erase("lessons"); }, "Problema inválido: falta o campo «lessons»."},
      {"hours as text", [](nlohmann::json& j) { j["lessons"][0]["hours"] = "3"; },
       "Problema inválido: o campo «lessons[0].hours» tem um valor inesperado."},
      {"zero hours", [](nlohmann::json& j) { j["lessons"][0]["hours"] = 0; },
       "Problema inválido: o campo «lessons[0].hours» tem um valor inesperado."},
      {"unknown class", [](nlohmann::json& j) { j["lessons"][1]["class"] = "zz"; },
       "Problema inválido: a aula «l2» refere a turma inexistente «zz»."},
      {"unknown shift", [](nlohmann::json& j) { j["classes"][0]["shift"] = "n"; },
       "Problema inválido: a turma «Turma c1» refere o turno inexistente «n»."},
      {"bad pref", [](nlohmann::json& j) { j["subjects"][0]["pref"] = "soon"; },
       "Problema inválido: o campo «subjects[0].pref» tem um valor inesperado."},
      {"missing setting", [](nlohmann::json& j) { j["settings"].erase("seed"); },
       "Problema inválido: falta o campo «settings.seed»."},
      {"no days", [](nlohmann::json& j) { j["days"] = nlohmann::json::array(); },
       "Problema inválido: não há dias lectivos."},
      {"bad unavailable", [](nlohmann::json& j) { j["teachers"][0]["unavailable"][0] = {1, 2}; },
       "Problema inválido: o campo «teachers[0].unavailable[0]» tem um valor inesperado."},
      {"duplicate lesson", [](nlohmann::json& j) { j["lessons"][1]["id"] = "l1"; },
       "Problema inválido: a aula «l1» aparece duas vezes."},
  };
  for (const BadCase& c : cases) {
    // Each case starts from a fresh problem, so the damage of one cannot cause the message of
    // another.
    nlohmann::json j = oneClass().json();
    c.spoil(j);
    Result<Problem> p = parseProblem(j.dump());
    ASSERT_FALSE(p) << c.what;
    EXPECT_EQ(p.error(), c.message) << c.what;
  }
}

TEST(ProblemReader, RejectsTextThatIsNotAProblemObject) {
  // Cut off inside an array. The empty text below is malformed JSON too, while the array in the
  // last check parses but is not an object.
  EXPECT_EQ(parseProblem("{\"days\": [").error(), "O ficheiro do problema não é JSON válido.");
  EXPECT_EQ(parseProblem("").error(), "O ficheiro do problema não é JSON válido.");
  EXPECT_EQ(parseProblem("[1,2]").error(), "O ficheiro do problema não tem o formato esperado.");
}

}  // namespace
}  // namespace quorvel::solver
