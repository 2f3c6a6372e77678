// Placement verification: every rule a timetable must keep, checked against the document.
//
// The application trusts no timetable it did not check itself: solver results, the stored
// timetable and every manual edit go through verifyPlacements. An empty list means acceptable.
//
//   std::vector<Conflict> conflicts = verifyPlacements(doc, doc.timetable->placements);
//   if (!conflicts.empty()) show(conflicts.front().message);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/document.h"

namespace quorvel {

// A cell of the grid a conflict points at; period -1 stands for the whole day.
struct ConflictCell {
  std::optional<std::string> classId;
  std::optional<std::string> teacherId;
  Whole day = 0;     // document day index
  Whole period = 0;  // 0-based period of the class's shift, or -1
};

struct Conflict {
  std::string code;  // unknown, day, period, double, room_flag, class, teacher, unavailable,
                     // room, daymax, teacherday, excess, room_excess
  std::string message;
  std::vector<ConflictCell> cells;
};

[[nodiscard]] std::vector<Conflict> verifyPlacements(const SchoolDocument& doc,
                                                     const std::vector<Placement>& placements);

// "{lessonId}|{day}|{period}": how the editor names one block.
[[nodiscard]] std::string placementKey(const Placement& placement);

// Whether the placement lies on that document day and covers that period.
[[nodiscard]] bool occupiesPeriod(const Placement& placement, Whole day, Whole period);

// Whether the block takes place in its subject's special room (an absent inRoom means yes).
[[nodiscard]] bool countsInRoom(const SchoolDocument& doc, const Placement& placement);

// How many of the lesson's weekly periods belong in its subject's special room.
[[nodiscard]] Whole roomPeriodsNeeded(const SchoolDocument& doc, const Lesson& lesson);

struct PlacementTotals {
  Whole placed = 0;  // periods of placements whose lesson exists
  Whole total = 0;   // weekly periods of the lessons that have a teacher
};
[[nodiscard]] PlacementTotals placementTotals(const SchoolDocument& doc,
                                              const std::vector<Placement>& placements);

struct MissingBlock {
  std::string lessonId;
  Whole missing = 0;      // weekly periods not yet in the timetable, at least 1
  Whole blockLength = 1;  // the block offered for manual placement: 1 or 2
};
[[nodiscard]] std::vector<MissingBlock> missingBlocks(const SchoolDocument& doc,
                                                      const std::vector<Placement>& placements);

}  // namespace quorvel
