// Why a block could not be placed, in words the director can act on.
//
// The reason is found by elimination over the lesson's possible periods, from what the
// director can least change to what the search arranged: a class with no free period at
// all; then the periods where the teacher is available, those with space in the special
// room, those where the teacher has no other class, those where the class is free too,
// and those within the daily limits. The first filter that leaves nothing names the culprit.
//
//   std::string why = unplacedReason(assignment, part);
#pragma once

#include <string>

#include "solver/state.h"

namespace quorvel::solver {

[[nodiscard]] std::string unplacedReason(const Assignment& a, int part);

}  // namespace quorvel::solver
