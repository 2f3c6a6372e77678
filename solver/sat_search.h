// Phase "cpsat": the SAT model solved with CaDiCaL, warm-started from the best heuristic
// timetable, minimising unplaced periods first and then the soft goals one after another.
//
//   CpsatOutcome cpsat = runCpsat(model, heuristic.blocks, tunables, monitor);
//   if (cpsat.improved) blocks = cpsat.blocks;
#pragma once

#include <vector>

#include "solver/heuristic.h"
#include "solver/state.h"

namespace quorvel::solver {

struct CpsatOutcome {
  bool improved = false;      // `blocks` is a timetable of this phase, at least as good
  std::vector<Block> blocks;
  bool provenMinimum = false;  // no timetable leaves fewer periods unplaced
  int minimumUnplaced = -1;    // the unplaced periods of the answer when proven
  int solutions = 0;
  bool settled = false;        // every soft goal reached a value proven best: nothing left
  std::vector<Issue> issues;   // the explanation of a proven shortfall
};

// Whether the optimising phase can do useful work within the search limit (monitor
// clock), building included, and in bounded memory.
[[nodiscard]] bool worthBuilding(const Model& model, const Tunables& tunables, std::int64_t limitMs);

[[nodiscard]] CpsatOutcome runCpsat(const Model& model, const std::vector<Block>& start,
                                    const Tunables& tunables, Monitor& monitor);

}  // namespace quorvel::solver
