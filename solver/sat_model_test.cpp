// The SAT formula against the plain checker and the heuristic, on random small schools.
#include "solver/sat_model.h"

#include <gtest/gtest.h>

#include <random>

#include "solver/heuristic.h"
#include "solver/naive_check.h"
#include "solver/output.h"
#include "solver/test_problems.h"

namespace quorvel::solver {
namespace {

using testing::TestProblem;

// Two shifts, a shared room, tight daily limits and random absences and loads.
std::string randomSchool(std::mt19937& rng) {
  TestProblem t(2 + static_cast<int>(rng() % 2));
  t.shift("m", 3 + static_cast<int>(rng() % 2), 2).shift("t", 3, 0, 800);
  t.subject("a", true).subject("b", false, "r").subject("c", false, {}, 1).room("r", 1);
  t.klass("c1", "m").klass("c2", "m").klass("c3", "t");
  for (const char* name : {"t1", "t2", "t3"}) {
    nlohmann::json away = nlohmann::json::array();
    for (int i = static_cast<int>(rng() % 3); i > 0; --i) {
      away.push_back({static_cast<int>(rng() % 2), rng() % 2 ? "m" : "t", static_cast<int>(rng() % 3)});
    }
    t.teacher(name, away, rng() % 3 == 0 ? std::optional<int>(2) : std::nullopt);
  }
  const char* teachers[] = {"t1", "t2", "t3"};
  int id = 0;
  for (const char* cls : {"c1", "c2", "c3"}) {
    for (const char* subject : {"a", "b", "c"}) {
      int hours = 1 + static_cast<int>(rng() % 3);
      std::optional<int> roomHours;
      if (std::string(subject) == "b" && rng() % 2) roomHours = static_cast<int>(rng() % 2);
      t.lesson("l" + std::to_string(id++), cls, subject, teachers[rng() % 3], hours, roomHours);
    }
  }
  if (rng() % 2) t.pin("l0", 0, 0);
  return t.text();
}

TEST(SatModel, SolutionsKeepEveryRuleAndAgreeWithTheHeuristic) {
  std::mt19937 rng(5);
  int complete = 0, refuted = 0;
  for (int round = 0; round < 60; ++round) {
    Result<Problem> problem = parseProblem(randomSchool(rng));
    ASSERT_TRUE(problem) << problem.error();
    Model model = buildModel(*problem);
    Monitor monitor("", 5, nullptr);
    std::vector<Issue> issues;
    HeuristicOutcome h = runHeuristic(model, defaultTunables(), monitor, round, 500, issues);
    ASSERT_TRUE(naiveCheck(*problem, toPlacements(model, h.blocks)).empty());

    std::vector<Block> pins;
    for (const Block& b : h.blocks) {
      if (b.fixed) pins.push_back(b);
    }
    SatModel sat(model, pins, nullptr);
    ASSERT_TRUE(sat.built());
    // Any solution at all must pass the checker and keep the pins.
    ASSERT_EQ(sat.solve({}, nullptr), 10);
    std::vector<Block> any = sat.extract();
    EXPECT_TRUE(naiveCheck(*problem, toPlacements(model, any)).empty()) << "round " << round;
    for (const Block& pin : pins) {
      bool kept = false;
      for (const Block& b : any) kept = kept || (b.part == pin.part && b.day == pin.day && b.period == pin.period);
      EXPECT_TRUE(kept) << "round " << round;
    }
    // Asking for everything: satisfiable exactly when some complete timetable exists, so a
    // complete heuristic answer forbids a refutation.
    std::vector<int> everything;
    for (const auto& atLeast : sat.placedAtLeast()) {
      if (!atLeast.empty()) everything.push_back(atLeast.back());
    }
    int status = sat.solve(everything, nullptr);
    if (h.unplaced == 0) EXPECT_EQ(status, 10) << "round " << round;
    if (status == 10) {
      std::vector<Block> full = sat.extract();
      EXPECT_TRUE(naiveCheck(*problem, toPlacements(model, full)).empty()) << "round " << round;
      EXPECT_EQ(softProfile(model, full).unplaced, 0) << "round " << round;
      ++complete;
    } else {
      ++refuted;
    }
  }
  // The generator must produce both kinds, or the agreement means little.
  EXPECT_GT(complete, 5);
  EXPECT_GT(refuted, 5);
}

}  // namespace
}  // namespace quorvel::solver
