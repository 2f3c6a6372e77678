// A deliberately plain checker of every rule a returned timetable must keep, written
// straight from the rules with string-keyed maps and no shared code with the search.
// Tests compare the incremental occupancy with it; the solver runs it on its own answer.
//
//   std::vector<std::string> broken = naiveCheck(problem, placements);
//   EXPECT_TRUE(broken.empty());
#pragma once

#include <string>
#include <vector>

#include "core/timetable/result_import.h"
#include "solver/problem.h"

namespace quorvel::solver {

[[nodiscard]] std::vector<std::string> naiveCheck(const Problem& problem,
                                                  const std::vector<ResultPlacement>& placements);

}  // namespace quorvel::solver
