// The read-only views of the timetable page's tabs, computed whole so that the page only
// draws: the week of a teacher, of the special rooms, of a subject or area, the general board
// of all classes, class cards, one room's week, the free rooms of a day and the substitutes
// for an absent teacher. Each function builds its look-up tables once per call.
//
//   TeacherView t = teacherView(doc, doc.timetable->placements, "ana");
//   Board board = generalBoard(doc, placements, verifyPlacements(doc, placements), std::nullopt);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/document.h"
#include "core/timetable/verify.h"

namespace quorvel {

// A row of a weekly table: "{n}.º" and "{start}–{end}".
struct ViewRow {
  std::string number;
  std::string times;
  std::string start;
};

// The small coloured tag of a lesson: subject label above, class or teacher below.
struct LessonTag {
  std::string top;
  std::string bottom;
  std::string color;
};

struct TeacherCell {
  std::vector<LessonTag> tags;
  bool clash = false;  // more than one placement at once
};

struct WeekTable {
  std::string shiftName;
  std::vector<ViewRow> rows;
};

struct TeacherTable : WeekTable {
  std::vector<std::vector<TeacherCell>> cells;  // [row][active day]
};

struct TeacherView {
  Whole weekly = 0;  // periods of the teacher's placements
  std::vector<TeacherTable> tables;
};

struct TextCell {
  std::vector<std::string> lines;
  bool over = false;  // more classes than the room holds
};

struct TextTable : WeekTable {
  std::vector<std::vector<TextCell>> cells;
};

struct SpecialRoomView {
  std::string name;
  std::string capacityLine;  // "(lotação 2 turmas)"
  std::vector<TextTable> tables;  // none: "Sem aulas."
};

struct SubjectChoice {
  std::string id;
  std::string label;  // "{code} — {name}"
};

struct AreaChoice {
  std::string area;
  std::vector<std::string> subjectIds;
};

struct SubjectView {
  Whole weekly = 0;  // periods of the selected subjects' placements
  std::vector<TextTable> tables;
};

struct BoardCell {
  std::string text;   // "⚠ " when marked, then the short label
  std::string color;  // the subject's colour; empty when free
  bool outside = false;
  bool marked = false;
  std::string tooltip;  // "{subject} — {teacher}"; empty when free
};

struct BoardRow {
  std::string classId;
  std::string name;
  std::vector<BoardCell> cells;  // day-major, `columns` per active day
};

struct Board {
  std::vector<std::string> days;
  Whole columns = 1;  // P: the largest period count of all shifts, at least 1
  std::vector<BoardRow> rows;
};

struct ClassCard {
  bool found = false;
  std::string name;
  std::string detail;  // "· {shift}" and " · {room}"
  std::vector<ViewRow> rows;
  std::vector<std::string> days;
  std::vector<std::vector<std::optional<LessonTag>>> cells;
};

struct RoomCell {
  bool free = true;
  std::vector<std::string> lines;  // "{class} · {subject} · {teacher}"
  bool over = false;
  Whole spare = 0;  // special room with occupants and places left
};

struct RoomTable : WeekTable {
  Whole freeCount = 0;
  std::vector<std::vector<RoomCell>> cells;
};

struct RoomWeek {
  bool found = false;
  bool special = false;
  Whole capacity = 1;
  std::vector<RoomTable> tables;
};

struct FreeRoomsView {
  std::vector<std::string> rooms;
  std::vector<ViewRow> rows;
  std::vector<std::vector<TextCell>> cells;  // [row][room]; lines empty means free
  std::vector<std::vector<Whole>> remaining;  // [row][room]
  std::vector<std::vector<bool>> occupied;    // [row][room]
};

struct SubstituteBadge {
  std::string text;   // "{name} · {n} t", " (no limite)"
  std::string style;  // "limit" | "adjacent" | "present" | "away"
};

struct SubstitutionBlock {
  std::string heading;
  std::vector<SubstituteBadge> candidates;  // at most 12
};

[[nodiscard]] TeacherView teacherView(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                      std::string_view teacherId);

[[nodiscard]] std::vector<SpecialRoomView> specialRoomsView(const SchoolDocument& doc,
                                                            const std::vector<Placement>& placements);

// The subjects used by a lesson (document order) and the areas holding one of them.
[[nodiscard]] std::vector<SubjectChoice> offeredSubjects(const SchoolDocument& doc);
[[nodiscard]] std::vector<AreaChoice> offeredAreas(const SchoolDocument& doc);

// `subjectIds`: the chosen subject, or all subjects of the chosen area; `areaMode` adds the
// subject's label to every line.
[[nodiscard]] SubjectView subjectView(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                      const std::vector<std::string>& subjectIds, bool areaMode);

// `classIds`: only these classes; none means all. Rows by grade, then name.
[[nodiscard]] Board generalBoard(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                 const std::vector<Conflict>& conflicts,
                                 const std::optional<std::vector<std::string>>& classIds);

[[nodiscard]] ClassCard classCard(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                  std::string_view classId);

// `roomId` as roomList names it: a special room's id or "sala:{name}".
[[nodiscard]] RoomWeek roomWeek(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                std::string_view roomId);

[[nodiscard]] FreeRoomsView freeRooms(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                      Whole day, std::string_view shiftId);

// Empty when the teacher has no placement that day.
[[nodiscard]] std::vector<SubstitutionBlock> substitutions(const SchoolDocument& doc,
                                                           const std::vector<Placement>& placements,
                                                           std::string_view teacherId, Whole day);

// "Ed. Fís." -> "Ed Fí": the label without its first full stop, cut to 5 characters.
[[nodiscard]] std::string boardLabel(std::string_view label);

}  // namespace quorvel
