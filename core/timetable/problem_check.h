// The verification, asked in the solver's own terms: a problem and the blocks it would return.
//
// quorvel-solver links the core and calls this before it writes a result, so that it never
// hands back a timetable the application would reject. It applies the very rules of
// verifyPlacements (same code, same codes and messages); days are day numbers of the
// problem (positions among its `days`), and cells carry them as such.
//
//   nlohmann::json problem = nlohmann::json::parse(problemText);
//   std::vector<Conflict> conflicts = verifyAgainstProblem(problem, placements);
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "core/timetable/result_import.h"
#include "core/timetable/verify.h"

namespace quorvel {

// Members missing from the problem or of the wrong type read as empty lists, empty texts,
// null or 0, so a malformed problem never throws; it only yields more conflicts.
[[nodiscard]] std::vector<Conflict> verifyAgainstProblem(
    const nlohmann::json& problem, const std::vector<ResultPlacement>& placements);

}  // namespace quorvel
