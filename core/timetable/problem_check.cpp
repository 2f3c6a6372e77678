#include "core/timetable/problem_check.h"

#include "core/timetable/problem.h"
#include "core/timetable/verify_model.h"

namespace quorvel {

std::vector<Conflict> verifyAgainstProblem(const nlohmann::json& problemJson,
                                           const std::vector<ResultPlacement>& placements) {
  const SolverProblem problem = problemFromJson(problemJson);
  const verify_internal::Model model = verify_internal::modelFromProblem(problem);
  std::vector<Placement> blocks;
  blocks.reserve(placements.size());
  for (const ResultPlacement& r : placements) {
    // The solver says explicitly whether a block is in the room; false is not "absent".
    blocks.push_back({r.lesson, r.day, r.period, r.length, r.fixed, r.room});
  }
  return verify_internal::checkPlacements(model, blocks);
}

}  // namespace quorvel
