// The last word before the result is written: the timetable is checked by rules that share
// no code with the search, and any block they object to is taken out.
//
//   blocks = keepAcceptable(model, std::move(blocks));
#pragma once

#include <string>
#include <vector>

#include "core/timetable/result_import.h"
#include "solver/state.h"

namespace quorvel::solver {

// The broken rules of a result placement list, as the application would see them.
[[nodiscard]] std::vector<std::string> brokenRules(const Problem& problem,
                                                   const std::vector<ResultPlacement>& placements);

// The blocks unchanged when they pass; otherwise the largest prefix-greedy subset that does.
[[nodiscard]] std::vector<Block> keepAcceptable(const Model& model, std::vector<Block> blocks);

}  // namespace quorvel::solver
