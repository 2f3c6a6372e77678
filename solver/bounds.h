// Counting bounds on the unplaced periods: a teacher, a class or a single lesson that needs
// more periods than it can possibly get.
//
// Idea: the pigeonhole counts every timetabler does by hand, kept apart from SAT because
// CDCL solvers are notoriously slow to refute pigeonhole formulas. Bounds of groups with
// disjoint lessons add up; when the search reaches their sum, the minimum is proven.
//
//   LowerBound bound = countingBound(model);
//   if (bound.total == unplaced) provenMinimum = true;
#pragma once

#include <string>
#include <vector>

#include "solver/state.h"

namespace quorvel::solver {

struct ShortGroup {
  int shortfall = 0;           // periods that cannot be placed, at least
  std::vector<int> lessons;    // the lessons concerned
  std::string message;         // names the teacher, class or lesson
};

struct LowerBound {
  int total = 0;                  // sum over `groups`
  std::vector<ShortGroup> groups;  // disjoint in lessons, largest first
};

[[nodiscard]] LowerBound countingBound(const Model& model);

// Room periods that must be held outside their room at least: per room and shift, the
// room periods wanted beyond the room's capacity times the shift's periods.
// `leaveOut[part]`: periods of a part not placed at all, which need no room.
[[nodiscard]] int outsideBound(const Model& model, const std::vector<int>& leaveOut = {});

}  // namespace quorvel::solver
