/*
 * Checks the status sentence by merging JSON progress reports into a SolverProgress and comparing
 * what progressText makes of it.
 */
#include "core/timetable/progress_text.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(ProgressText, FollowsThePhaseAndTheCountsPresent) {
  // No phase and an unhandled phase share the fallback sentence. A zero attempt or solution count
  // hides its part, while zero unplaced blocks are still written.
  const struct {
    const char* lines;
    const char* text;
  } cases[] = {
      {"", "A preparar os dados…"},
      {R"({"phase":"presolve"})", "A preparar os dados…"},
      {R"({"phase":"heuristic"})", "A construir o horário"},
      {R"({"phase":"heuristic","attempt":2,"attempts":8})", "A construir o horário — tentativa 2 de 8"},
      {R"({"phase":"heuristic","attempt":0,"attempts":8,"unplaced":3})", "A construir o horário, 3 bloco(s) por colocar"},
      {R"({"phase":"heuristic","unplaced":0})", "A construir o horário, 0 bloco(s) por colocar"},
      {R"({"phase":"heuristic","attempt":3,"attempts":5,"unplaced":1})",
       "A construir o horário — tentativa 3 de 5, 1 bloco(s) por colocar"},
      {R"({"phase":"cpsat","solutions":0})", "A optimizar (CP-SAT)"},
      {R"({"phase":"cpsat","solutions":4})", "A optimizar (CP-SAT) — 4 solução(ões) encontradas"},
  };
  for (const auto& c : cases) {
    // New for each case, so that nothing merged for one reaches the next.
    SolverProgress p;
    mergeSolverProgress(p, c.lines);
    EXPECT_EQ(progressText(p), c.text) << c.lines;
  }
}

TEST(ProgressText, LaterReportsKeepEarlierCounts) {
  SolverProgress p;
  mergeSolverProgress(p, R"({"phase":"heuristic","attempt":4,"attempts":4,"unplaced":2})");
  // The new phase switches the sentence to the solutions; the attempt and unplaced counts belong
  // to the heuristic wording alone.
  mergeSolverProgress(p, R"({"phase":"cpsat","solutions":1})");
  EXPECT_EQ(progressText(p), "A optimizar (CP-SAT) — 1 solução(ões) encontradas");
}

}  // namespace
}  // namespace quorvel
