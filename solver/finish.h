// Finishing touches on the timetable about to be returned, all of them checked against
// the final assignment itself: free places still open are taken, room periods held outside
// go back into their room wherever it has space, and what stays outside or unplaced is
// explained.
//
//   fillOpenPlaces(a);        // not after a stop asked by the user
//   bringIntoRooms(a);
//   issues += outsideIssues(a);
//   unplaced = unplacedEntries(a);
#pragma once

#include <vector>

#include "core/timetable/result_import.h"
#include "solver/heuristic.h"
#include "solver/state.h"

namespace quorvel::solver {

// Places missing periods wherever they fit as the timetable stands (doubles first for
// double-period subjects), in the room when it has space, outside it otherwise.
void fillOpenPlaces(Assignment& a);

// Moves every block held outside its room (pinned ones too) into the room where the room
// has space at that time; what stays outside then finds the room full.
void bringIntoRooms(Assignment& a);

// One warning per lesson with room periods held outside its room.
[[nodiscard]] std::vector<Issue> outsideIssues(const Assignment& a);

// The periods still missing, lesson by lesson: a double-period subject's in blocks of two,
// the rest one by one; each with its reason.
[[nodiscard]] std::vector<ResultUnplaced> unplacedEntries(const Assignment& a);

}  // namespace quorvel::solver
