#include "solver/final_check.h"

#include "core/timetable/problem_check.h"
#include "solver/naive_check.h"
#include "solver/output.h"

namespace quorvel::solver {

std::vector<std::string> brokenRules(const Problem& problem, const std::vector<ResultPlacement>& placements) {
  // The application's own verification decides; our plain checker is a second opinion
  // that shares no code with it or with the search.
  std::vector<std::string> broken;
  for (const Conflict& c : verifyAgainstProblem(problem.raw, placements)) broken.push_back(c.code + ": " + c.message);
  for (std::string& s : naiveCheck(problem, placements)) broken.push_back(std::move(s));
  return broken;
}

std::vector<Block> keepAcceptable(const Model& model, std::vector<Block> blocks) {
  const Problem& p = *model.problem;
  if (brokenRules(p, toPlacements(model, blocks)).empty()) return blocks;
  // Should never happen; if it does, rather a shorter timetable than a rejected one.
  std::vector<Block> kept;
  for (const Block& b : blocks) {
    kept.push_back(b);
    if (!brokenRules(p, toPlacements(model, kept)).empty()) kept.pop_back();
  }
  return kept;
}

}  // namespace quorvel::solver
