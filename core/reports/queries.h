// Read-only questions about a timetable: which rooms exist, who is in a room or has a subject
// at a given time, and which teachers could stand in for an absent one.
//
// Each call builds its look-up tables once, so callers may ask once per cell of a sheet.
//
//   for (const RoomEntry& room : roomList(doc)) { ... roomOccupants(doc, placements, room, slot) ... }
//   std::vector<SubstituteCandidate> best = freeTeachers(doc, placements, slot, "ana");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/document.h"

namespace quorvel {

struct RoomEntry {
  std::string kind;  // "special" | "class"
  std::string id;    // the room's id, or "sala:{name}" for a class room
  std::string name;
  Whole capacity = 1;
};

// A place in the week: document day index, shift, 0-based period of that shift.
struct Slot {
  Whole day = 0;
  std::string shiftId;
  Whole period = 0;
};

struct RoomOccupant {
  Placement placement;
  std::string classId;
};

struct SubstituteCandidate {
  std::string teacherId;
  Whole lessonsToday = 0;       // periods already taught that day, over all shifts
  bool presentInShift = false;  // teaches that day in the slot's shift
  bool adjacent = false;        // teaches the period just before or after, same shift
  bool atDailyLimit = false;
};

// Special rooms in document order, then the distinct trimmed class room texts in Portuguese
// order with digit runs compared by value.
[[nodiscard]] std::vector<RoomEntry> roomList(const SchoolDocument& doc);

[[nodiscard]] std::vector<RoomOccupant> roomOccupants(const SchoolDocument& doc,
                                                      const std::vector<Placement>& placements,
                                                      const RoomEntry& room, const Slot& slot);

[[nodiscard]] std::vector<RoomOccupant> subjectOccupants(const SchoolDocument& doc,
                                                         const std::vector<Placement>& placements,
                                                         std::string_view subjectId, const Slot& slot);

// The same answers as roomOccupants and subjectOccupants for many slots of one timetable: the
// look-up tables and the placements by day and period are built once. It keeps pointers into
// the document and the list, which must outlive it unchanged.
class OccupancyIndex {
 public:
  OccupancyIndex(const SchoolDocument& doc, const std::vector<Placement>& placements);
  [[nodiscard]] std::vector<RoomOccupant> roomOccupants(const RoomEntry& room, const Slot& slot) const;
  [[nodiscard]] std::vector<RoomOccupant> subjectOccupants(std::string_view subjectId, const Slot& slot) const;

 private:
  struct Tables;
  const std::vector<Placement>* placements_;
  std::shared_ptr<const Tables> tables_;
};

// Free teachers, best first: teaching the neighbouring period, then already in the shift,
// then the rest, and those at their daily limit last; fewer periods that day first.
[[nodiscard]] std::vector<SubstituteCandidate> freeTeachers(const SchoolDocument& doc,
                                                            const std::vector<Placement>& placements,
                                                            const Slot& slot,
                                                            std::optional<std::string_view> absentTeacherId);

}  // namespace quorvel
