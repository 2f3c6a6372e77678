// The sentence the timetable page shows while the solver runs, from its merged progress.
//
//   SolverProgress p;  mergeSolverProgress(p, R"({"phase":"cpsat","solutions":2})");
//   progressText(p);   // "A optimizar (CP-SAT) — 2 solução(ões) encontradas"
#pragma once

#include <string>

#include "core/timetable/result_import.h"

namespace quorvel {

[[nodiscard]] std::string progressText(const SolverProgress& progress);

}  // namespace quorvel
