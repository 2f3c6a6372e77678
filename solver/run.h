// One run of the solver program: read the problem, search, check, write the result.
//
//   int status = runSolver({input, output, stopFile}, [](const std::string& line) {
//     std::cerr << line << '\n';
//   });
#pragma once

#include <string>

#include "solver/monitor.h"
#include "solver/output.h"
#include "solver/problem.h"
#include "solver/tunables.h"

namespace quorvel::solver {

struct RunFiles {
  std::string input;
  std::string output;
  std::string stopFile;
};

// Both phases within the monitor's deadline; the answer has passed the final check.
[[nodiscard]] Outcome solveProblem(const Problem& problem, Monitor& monitor, const Tunables& tunables);

// The whole program after argument parsing. Returns the exit status: 0 when a timetable
// (complete or partial) was written, 1 otherwise.
int runSolver(const RunFiles& files, const Monitor::Sink& progress);

}  // namespace quorvel::solver
