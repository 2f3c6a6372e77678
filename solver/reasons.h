// Why periods of a lesson stayed without a place, in words the director can act on, and
// true of the timetable as it is returned.
//
// Every period of the class's shift is checked against that final timetable: the class has
// another lesson there, the teacher is unavailable or teaching elsewhere, the lesson or the
// teacher already has its daily maximum on that day. The reason names exactly the rules
// that block some period, and together they block all of them. When some period is not
// blocked at all, no rule explains the shortfall: the search ended before it got there,
// and the reason says so. Each reason starts with its lesson's label.
//
//   std::string why = unplacedReason(assignment, lesson, 2);  // a double left out
#pragma once

#include <string>

#include "solver/state.h"

namespace quorvel::solver {

// `periods`: the length of the block left out (1 or 2).
[[nodiscard]] std::string unplacedReason(const Assignment& a, int lesson, int periods);

}  // namespace quorvel::solver
