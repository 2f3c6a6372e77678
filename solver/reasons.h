// Why a block could not be placed, in words the director can act on.
//
// The reason is found by elimination over the lesson's possible periods: first those where
// the class is free, then those where the teacher is also free and available, then those
// with space in the special room, then those within the daily limits. The first filter
// that leaves nothing names the culprit.
//
//   std::string why = unplacedReason(assignment, part);
#pragma once

#include <string>

#include "solver/state.h"

namespace quorvel::solver {

[[nodiscard]] std::string unplacedReason(const Assignment& a, int part);

}  // namespace quorvel::solver
