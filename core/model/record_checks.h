// Checks of the records themselves, beyond the rules of the verification page's table: a
// file changed outside the application can hold what the screens never produce, and the
// solver must never be the one to find it.
//
//   std::vector<DataIssue> issues = validateDocument(doc);   // ends with these findings
//   appendRecordChecks(doc, issues);
#pragma once

#include <vector>

#include "core/model/document.h"
#include "core/model/validation.h"

namespace quorvel {

// The range of rules.timeLimit the editor keeps and the solver is given.
inline constexpr double kMinTimeLimit = 10;
inline constexpr double kMaxTimeLimit = 3600;

// Appends, in this order:
//   errors for every record id used twice within shifts, rooms, subjects, classes, teachers
//   or lessons (each on the page where those records are kept);
//   errors for every lesson worth a negative number of periods (on the study plan's page
//   when the plan gives the number, on the assignments' page when the lesson overrides it);
//   warnings for every subject whose special room no longer exists (the solver then uses the
//   class's own room);
//   a warning when the time limit lies outside 10..3600 seconds (the solver is given the
//   nearer end).
void appendRecordChecks(const SchoolDocument& doc, std::vector<DataIssue>& issues);

}  // namespace quorvel
