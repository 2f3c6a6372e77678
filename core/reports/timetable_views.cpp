/*
 * Turns a school document and a list of placements into tables of text, colours and flags, ready
 * to be drawn: per teacher, room, subject or class, plus the general board, the free rooms and the
 * substitutes for an absent teacher. The views first build a Lookup, then follow each placement to
 * its lesson and class, whose shift decides the table or rows it belongs to. A block is spread
 * over the periods it covers, and whatever falls on a hidden day or outside the shift's periods is
 * dropped. Nothing is remembered between calls, and the pointers used inside lead into the
 * caller's document and placements, which must not change during a call.
 */
#include "core/reports/timetable_views.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/model/calendar.h"
#include "core/model/collate.h"
#include "core/model/study_plan.h"
#include "core/reports/queries.h"

namespace quorvel {

namespace {

// Stands in on a lesson tag whose subject cannot be found, so the tag still has a colour.
constexpr const char* kNoSubjectColour = "#777";
// Upper limit on the candidates listed for one period of substitution; the rest of the list is cut
// off.
constexpr std::size_t kShownSubstitutes = 12;

// Records by id, and the days and periods every view lays out.
struct Lookup {
  // Held by reference, and the maps below keep views and pointers into it. The document must
  // outlive the Lookup and must not have records added or removed meanwhile.
  const SchoolDocument& doc;
  std::unordered_map<std::string_view, const Lesson*> lessons;
  std::unordered_map<std::string_view, const SchoolClass*> classes;
  std::unordered_map<std::string_view, const Subject*> subjects;
  std::unordered_map<std::string_view, const Teacher*> teachers;
  std::unordered_map<std::string_view, const Shift*> shifts;
  // Indexes into `doc.days` of the days shown. The position in this list is the table column,
  // which differs from the day's index as soon as a day is left out.
  std::vector<int> days;

  // `emplace` does not replace an existing key, so if two records share an id, the first one in
  // the document is the one found.
  explicit Lookup(const SchoolDocument& d) : doc(d), days(activeDays(d)) {
    for (const Lesson& l : d.lessons) lessons.emplace(l.id, &l);
    for (const SchoolClass& c : d.classes) classes.emplace(c.id, &c);
    for (const Subject& s : d.subjects) subjects.emplace(s.id, &s);
    for (const Teacher& t : d.teachers) teachers.emplace(t.id, &t);
    for (const Shift& s : d.shifts) shifts.emplace(s.id, &s);
  }

  template <typename Map>
  static auto find(const Map& map, std::string_view id) -> typename Map::mapped_type {
    // An unknown id gives a null pointer and never adds an entry, so callers can test the result
    // and carry on.
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
  }
  const Lesson* lesson(std::string_view id) const { return find(lessons, id); }
  const SchoolClass* schoolClass(std::string_view id) const { return find(classes, id); }
  const Subject* subject(std::string_view id) const { return find(subjects, id); }
  // A lesson without a teacher and one whose teacher id is unknown both come out as null, so
  // callers need a single test.
  const Teacher* teacher(const std::optional<std::string>& id) const { return id ? find(teachers, *id) : nullptr; }
  const Shift* shift(std::string_view id) const { return find(shifts, id); }

  // Whether the block is held in its subject's special room (absent inRoom: yes), as
  // countsInRoom answers it, from the tables here instead of a search of the document.
  bool inSpecialRoom(const Lesson& l, const Placement& p) const {
    const Subject* s = subject(l.subjectId);
    // A true answer also guarantees that the subject exists and has a room id that is not empty.
    // Callers rely on this when they dereference `roomId` straight afterwards, so the check must
    // stay part of this test.
    return s && s->roomId && !s->roomId->empty() && p.inRoom.value_or(true);
  }

  // The class of a placement's lesson, when both exist.
  const SchoolClass* classOf(const Placement& p) const {
    const Lesson* l = lesson(p.lessonId);
    return l ? schoolClass(l->classId) : nullptr;
  }

  // The names follow the order of `days`, so the name at position i heads column i of the cells.
  std::vector<std::string> dayNames() const {
    std::vector<std::string> names;
    for (int d : days) names.push_back(doc.days[static_cast<std::size_t>(d)].name);
    return names;
  }
};

// Falls back to the code when there is no short name, and to an empty text when there is no
// subject.
std::string subjectShort(const Subject* s) {
  if (!s) return "";
  return !s->shortName.empty() ? s->shortName : s->code;
}

// Row i stands for period i counted from 0, while its label counts from 1: the first row reads
// "1.º". Each row carries the full time span and also the start time alone.
std::vector<ViewRow> rowsOf(const Shift& shift) {
  std::vector<ViewRow> rows;
  const std::vector<PeriodSlot> slots = shiftPeriods(shift);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    rows.push_back({std::to_string(i + 1) + ".º", formatTime(slots[i].start) + "\u2013" + formatTime(slots[i].end),
                    formatTime(slots[i].start)});
  }
  return rows;
}

template <typename Cell>
std::vector<std::vector<Cell>> emptyCells(std::size_t rows, std::size_t columns) {
  // Rows come first, then columns. New cells are value-initialised, so numbers start at 0,
  // booleans at false and optionals empty.
  return std::vector<std::vector<Cell>>(rows, std::vector<Cell>(columns));
}

// Column of a document day among the active days; -1 when the day is not shown.
int columnOf(const Lookup& look, Whole day) {
  // With days 0, 2 and 4 shown, day 2 is in column 1 and day 1 gives -1.
  const auto it = std::find(look.days.begin(), look.days.end(), static_cast<int>(day));
  return it == look.days.end() ? -1 : static_cast<int>(it - look.days.begin());
}

// Calls visit(row, column) for every shown cell a placement covers within `rows` periods.
template <typename Visit>
void forCovered(const Lookup& look, const Placement& p, std::size_t rows, Visit visit) {
  const int column = columnOf(look, p.day);
  if (column < 0) return;
  for (Whole k = 0; k < p.length; ++k) {
    const Whole row = p.period + k;
    // Each period is tested on its own, so a block that runs past the end is clipped and not lost:
    // period 4 with length 3 in a shift of 6 rows visits rows 4 and 5 only.
    if (row >= 0 && static_cast<std::size_t>(row) < rows) visit(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
  }
}

// One table per shift holding at least one of `chosen` (by its class), each covered cell
// handed to visit(cell, placement, class) in the order of `chosen`.
template <typename Table, typename Visit>
std::vector<Table> tablesByShift(const Lookup& look, const std::vector<const Placement*>& chosen, Visit visit) {
  using Cell = typename decltype(Table::cells)::value_type::value_type;
  std::vector<Table> tables;
  // The whole of `chosen` is gone through again for each shift. That keeps both the document's
  // order of shifts and the given order of the blocks inside a cell.
  for (const Shift& shift : look.doc.shifts) {
    Table table;
    table.shiftName = shift.name;
    table.rows = rowsOf(shift);
    table.cells = emptyCells<Cell>(table.rows.size(), look.days.size());
    bool any = false;
    for (const Placement* p : chosen) {
      const SchoolClass* c = look.classOf(*p);
      // A placement whose lesson or class is missing has no shift and so appears in no table.
      if (!c || c->shiftId != shift.id) continue;
      // Set before the cells are visited, so a shift keeps its table even when its only block
      // falls on a day that is not shown.
      any = true;
      forCovered(look, *p, table.rows.size(),
                 [&](std::size_t row, std::size_t column) { visit(table.cells[row][column], *p, *c); });
    }
    if (any) tables.push_back(std::move(table));
  }
  return tables;
}

// The upper text is the subject's short name and the lower one is the caller's: the class on a
// teacher's table, the teacher on a class card.
LessonTag tagOf(const Subject* subject, std::string bottom) {
  return {subjectShort(subject), std::move(bottom), subject ? subject->color : kNoSubjectColour};
}

// The first `count` UTF-8 characters of a text.
std::string firstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size() && seen < count; ++seen) {
    // The first step takes the leading byte of a character and the loop takes the continuation
    // bytes, which have 10 as their top two bits. A two-byte letter thus moves `end` by 2 but
    // `seen` by 1, and the cut never splits a character of valid UTF-8.
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(text.substr(0, end));
}

// Who is in which room, for one shift, in one pass over the placements (roomOccupants asked
// cell by cell would scan them all for every cell). Keys: "special:{id}" or "class:{name}";
// values by document day and period, occupants in list order.
using RoomCells = std::unordered_map<std::string, std::vector<std::vector<std::vector<const Placement*>>>>;

// Special rooms are keyed by id and class rooms by name. The prefix keeps an id from matching a
// name with the same text. roomOccupancy builds its keys in the same form, so the two must change
// together.
std::string roomKey(const RoomEntry& room) { return (room.kind == "special" ? "special:" : "class:") + (room.kind == "special" ? room.id : room.name); }

RoomCells roomOccupancy(const Lookup& look, const std::vector<Placement>& placements, const Shift& shift) {
  RoomCells cells;
  // A negative period count is raised to 0 before the cast, which would otherwise turn it into an
  // enormous size.
  const std::size_t periods = static_cast<std::size_t>(std::max<Whole>(shift.periods, 0));
  const std::size_t days = look.doc.days.size();
  for (const Placement& p : placements) {
    const Lesson* l = look.lesson(p.lessonId);
    const SchoolClass* c = l ? look.schoolClass(l->classId) : nullptr;
    // The day is checked here because it is used as an index further down. Days are counted over
    // the whole document, not only the active ones.
    if (!c || c->shiftId != shift.id || p.day < 0 || static_cast<std::size_t>(p.day) >= days) continue;
    std::string key;
    // A block counts in exactly one room: the subject's special room if it is held there,
    // otherwise the class's own room. A class with a blank room puts its ordinary lessons in no
    // room at all.
    if (look.inSpecialRoom(*l, p)) {
      key = "special:" + *look.subject(l->subjectId)->roomId;
    } else {
      const std::string_view room = trimBlanks(c->room);
      if (room.empty()) continue;
      key = "class:" + std::string(room);
    }
    auto& grid = cells[key];
    // A grid is sized when the first block of its room arrives, so a room without blocks has no
    // key. occupantsAt reads a missing key as an empty room.
    if (grid.empty()) grid.assign(days, std::vector<std::vector<const Placement*>>(periods));
    for (Whole k = 0; k < p.length; ++k) {
      const Whole row = p.period + k;
      // The stored pointers lead into `placements`, so that list must outlive the map.
      if (row >= 0 && static_cast<std::size_t>(row) < periods) grid[static_cast<std::size_t>(p.day)][static_cast<std::size_t>(row)].push_back(&p);
    }
  }
  return cells;
}

const std::vector<const Placement*>& occupantsAt(const RoomCells& cells, const std::string& key, Whole day, std::size_t row) {
  // The result is a reference, so the empty answer needs an object that outlives the call; one
  // static list serves every miss.
  static const std::vector<const Placement*> none;
  const auto it = cells.find(key);
  if (it == cells.end()) return none;
  const auto& days = it->second;
  if (day < 0 || static_cast<std::size_t>(day) >= days.size() || row >= days[static_cast<std::size_t>(day)].size()) return none;
  return days[static_cast<std::size_t>(day)][row];
}

}  // namespace

// Only the first dot is removed, and before the cut, so that it does not use up one of the five
// characters: "Ed.Fís." becomes "EdFís." and then "EdFís".
std::string boardLabel(std::string_view label) {
  std::string text(label);
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) text.erase(dot, 1);
  return firstCharacters(text, 5);
}

TeacherView teacherView(const SchoolDocument& doc, const std::vector<Placement>& placements,
                        std::string_view teacherId) {
  const Lookup look(doc);
  TeacherView view;
  std::vector<const Placement*> own;
  for (const Placement& p : placements) {
    const Lesson* l = look.lesson(p.lessonId);
    if (l && l->teacherId && *l->teacherId == teacherId) {
      // The weekly load adds the full length of each of the teacher's placements, before any split
      // by shift or day.
      view.weekly += p.length;
      own.push_back(&p);
    }
  }
  view.tables = tablesByShift<TeacherTable>(look, own, [&](TeacherCell& cell, const Placement& p, const SchoolClass& c) {
    // The lesson can be dereferenced because `own` took only placements whose lesson was found.
    cell.tags.push_back(tagOf(look.subject(look.lesson(p.lessonId)->subjectId), c.name));
    // Evaluated again with each tag, so the second block to reach a cell turns the clash on.
    cell.clash = cell.tags.size() > 1;
  });
  return view;
}

// Every room of the document gets a view, in document order, even when no block is held there; its
// list of tables is then empty.
std::vector<SpecialRoomView> specialRoomsView(const SchoolDocument& doc, const std::vector<Placement>& placements) {
  const Lookup look(doc);
  std::vector<SpecialRoomView> views;
  for (const Room& room : doc.rooms) {
    SpecialRoomView view;
    view.name = room.name;
    // The plural depends on the capacity: 1 gives "1 turma" and 2 gives "2 turmas".
    view.capacityLine = "(lotação " + std::to_string(room.capacity) + " turma" + (room.capacity > 1 ? "s" : "") + ")";
    std::vector<const Placement*> inRoom;
    for (const Placement& p : placements) {
      const Lesson* l = look.lesson(p.lessonId);
      const Subject* s = l ? look.subject(l->subjectId) : nullptr;
      // Matching the subject's room is not enough: a block whose `inRoom` is false is held
      // elsewhere and is left out by the second test.
      if (s && s->roomId == room.id && look.inSpecialRoom(*l, p)) inRoom.push_back(&p);
    }
    view.tables = tablesByShift<TextTable>(look, inRoom, [&](TextCell& cell, const Placement&, const SchoolClass& c) {
      cell.lines.push_back(c.name);
      // Counted as the lines arrive: with a capacity of 2, the third class in a cell sets the
      // flag.
      cell.over = static_cast<Whole>(cell.lines.size()) > room.capacity;
    });
    views.push_back(std::move(view));
  }
  return views;
}

// Lists only subjects that have at least one lesson, placed or not. The order is that of the
// document's subjects, not of the lessons.
std::vector<SubjectChoice> offeredSubjects(const SchoolDocument& doc) {
  std::unordered_set<std::string_view> used;
  for (const Lesson& l : doc.lessons) used.insert(l.subjectId);
  std::vector<SubjectChoice> out;
  for (const Subject& s : doc.subjects) {
    if (used.count(s.id)) out.push_back({s.id, s.code + " — " + s.name});
  }
  return out;
}

std::vector<AreaChoice> offeredAreas(const SchoolDocument& doc) {
  // Holds copies of the ids, not views, because the list returned by offeredSubjects is gone once
  // the loop ends.
  std::unordered_set<std::string> offered;
  for (const SubjectChoice& s : offeredSubjects(doc)) offered.insert(s.id);
  std::vector<AreaChoice> out;
  for (const std::string& area : areaList(doc)) {
    std::vector<std::string> ids = areaSubjectIds(doc, area);
    // One subject with lessons is enough to offer the area, but the choice then carries all the
    // area's subject ids, including those without lessons.
    if (std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return offered.count(id) > 0; })) {
      out.push_back({area, std::move(ids)});
    }
  }
  return out;
}

// Works for one subject or a whole area. Each id should appear once in `subjectIds`: a repeated
// one would add its blocks to `chosen` twice, though `weekly` counts them once.
SubjectView subjectView(const SchoolDocument& doc, const std::vector<Placement>& placements,
                        const std::vector<std::string>& subjectIds, bool areaMode) {
  const Lookup look(doc);
  SubjectView view;
  std::unordered_map<std::string_view, std::vector<const Placement*>> bySubject;
  for (const Placement& p : placements) {
    const Lesson* l = look.lesson(p.lessonId);
    if (!l) continue;
    if (std::find(subjectIds.begin(), subjectIds.end(), l->subjectId) == subjectIds.end()) continue;
    view.weekly += p.length;
    bySubject[l->subjectId].push_back(&p);
  }
  // Subject by subject, so that each cell lists the selected subjects in turn.
  std::vector<const Placement*> chosen;
  for (const std::string& subjectId : subjectIds) {
    const auto found = bySubject.find(subjectId);
    if (found != bySubject.end()) chosen.insert(chosen.end(), found->second.begin(), found->second.end());
  }
  view.tables = tablesByShift<TextTable>(look, chosen, [&](TextCell& cell, const Placement& p, const SchoolClass& c) {
    const Lesson* lesson = look.lesson(p.lessonId);
    const Teacher* teacher = look.teacher(lesson->teacherId);
    std::string line = c.name;
    // With a single subject its name would repeat on every line, so it is added only in area mode.
    // A full line then reads like "10A · MAT · P01 · sala esp.".
    if (areaMode) line += " · " + subjectShort(look.subject(lesson->subjectId));
    line += " · " + (teacher ? teacher->code : std::string());
    if (look.inSpecialRoom(*lesson, p)) line += " · sala esp.";
    cell.lines.push_back(std::move(line));
  });
  return view;
}

// Lays out one row per class and, across, all periods of all shown days. The order of steps
// matters: cells are created and limited to the shift, conflicts are marked, lessons are written,
// and the warning sign goes in last.
Board generalBoard(const SchoolDocument& doc, const std::vector<Placement>& placements,
                   const std::vector<Conflict>& conflicts, const std::optional<std::vector<std::string>>& classIds) {
  const Lookup look(doc);
  Board board;
  board.days = look.dayNames();
  // Every row is as wide as the longest shift. With shifts of 6 and 5 periods each day takes 6
  // columns, and the sixth is `outside` for classes of the shorter shift.
  for (const Shift& s : doc.shifts) board.columns = std::max(board.columns, s.periods);
  const std::size_t perDay = static_cast<std::size_t>(board.columns);

  std::vector<const SchoolClass*> classes = filterClasses(doc, ClassFilter{});
  // An absent list keeps all classes, whereas a list that is present but empty removes them all.
  // The ids only narrow the selection; they do not change its order.
  if (classIds) {
    std::unordered_set<std::string_view> wanted(classIds->begin(), classIds->end());
    std::erase_if(classes, [&](const SchoolClass* c) { return !wanted.count(c->id); });
  }
  std::unordered_map<std::string_view, std::size_t> rowOf;
  for (const SchoolClass* c : classes) {
    const Shift* shift = look.shift(c->shiftId);
    // A class whose shift is unknown still gets a row, but with 0 periods all its cells are
    // outside and nothing is written to them.
    const Whole periods = shift ? shift->periods : 0;
    BoardRow row;
    row.classId = c->id;
    row.name = c->name;
    // The cells of a row are one flat list, day after day. With 6 periods per day, column 2 and
    // period 3 are at 2 * 6 + 3 = 15.
    row.cells.resize(look.days.size() * perDay);
    for (std::size_t d = 0; d < look.days.size(); ++d) {
      for (std::size_t s = 0; s < perDay; ++s) row.cells[d * perDay + s].outside = static_cast<Whole>(s) >= periods;
    }
    // The index is taken before the row is appended, when the size of the list equals the position
    // the row is about to get.
    rowOf.emplace(c->id, board.rows.size());
    board.rows.push_back(std::move(row));
  }
  // The cell of a row at a document day and period, or none when it is not on the board.
  const auto cellAt = [&](std::size_t row, Whole day, Whole period) -> BoardCell* {
    // The pointer leads into `board.rows`, so this may be used only once all rows have been added;
    // another row could move the cells.
    const int column = columnOf(look, day);
    if (column < 0 || period < 0 || static_cast<std::size_t>(period) >= perDay) return nullptr;
    return &board.rows[row].cells[static_cast<std::size_t>(column) * perDay + static_cast<std::size_t>(period)];
  };

  for (const Conflict& c : conflicts) {
    for (const ConflictCell& at : c.cells) {
      // A conflict cell without a class has no row on this board, and one whose class was filtered
      // out is skipped just below.
      if (!at.classId) continue;
      const auto r = rowOf.find(*at.classId);
      if (r == rowOf.end()) continue;
      if (BoardCell* cell = cellAt(r->second, at.day, at.period); cell && !cell->outside) cell->marked = true;
    }
  }

  // Later placements take the cell over; the last writer wins. A lesson's text and tooltip
  // are made once, however many cells it covers.
  struct Look {
    std::string text, color, tooltip;
  };
  std::unordered_map<const Lesson*, Look> looks;
  for (const Placement& p : placements) {
    const Lesson* l = look.lesson(p.lessonId);
    if (!l) continue;
    const auto r = rowOf.find(l->classId);
    if (r == rowOf.end()) continue;
    // `fresh` is true only for the first placement of a lesson. Later blocks of the same lesson
    // reuse the stored texts.
    auto [it, fresh] = looks.try_emplace(l);
    if (fresh) {
      const Subject* subject = look.subject(l->subjectId);
      const Teacher* teacher = look.teacher(l->teacherId);
      it->second.color = subject ? subject->color : "";
      it->second.text = boardLabel(subjectShort(subject));
      it->second.tooltip = (subject ? subject->name : std::string()) + " — " + (teacher ? teacher->name : "sem professor");
    }
    for (Whole k = 0; k < p.length; ++k) {
      BoardCell* cell = cellAt(r->second, p.day, p.period + k);
      if (!cell || cell->outside) continue;
      cell->color = it->second.color;
      cell->text = it->second.text;
      cell->tooltip = it->second.tooltip;
    }
  }
  for (BoardRow& row : board.rows) {
    for (BoardCell& cell : row.cells) {
      // The sign must wait until every lesson is written, since writing replaces the text. A
      // marked cell without a lesson shows the sign alone.
      if (cell.marked) cell.text = "⚠ " + cell.text;
    }
  }
  return board;
}

// When the class or its shift cannot be found, the card comes back with `found` not set and
// nothing filled in, so callers should test that first.
ClassCard classCard(const SchoolDocument& doc, const std::vector<Placement>& placements, std::string_view classId) {
  const Lookup look(doc);
  ClassCard card;
  const SchoolClass* c = look.schoolClass(classId);
  const Shift* shift = c ? look.shift(c->shiftId) : nullptr;
  if (!shift) return card;
  card.found = true;
  card.name = c->name;
  card.detail = "· " + shift->name;
  if (!trimBlanks(c->room).empty()) card.detail += " · " + std::string(trimBlanks(c->room));
  card.rows = rowsOf(*shift);
  card.days = look.dayNames();
  card.cells = emptyCells<std::optional<LessonTag>>(card.rows.size(), look.days.size());
  for (const Placement& p : placements) {
    const Lesson* l = look.lesson(p.lessonId);
    if (!l || l->classId != classId) continue;
    const Teacher* teacher = look.teacher(l->teacherId);
    const LessonTag tag = tagOf(look.subject(l->subjectId), teacher ? teacher->name : "");
    forCovered(look, p, card.rows.size(), [&](std::size_t row, std::size_t column) {
      // The first placement in the list keeps the cell, the opposite of the general board, where
      // the last one wins.
      if (!card.cells[row][column]) card.cells[row][column] = tag;
    });
  }
  return card;
}

// An unknown room id returns early without setting `found`. Ordinary and special rooms take the
// same path and differ only in which blocks count as held there.
RoomWeek roomWeek(const SchoolDocument& doc, const std::vector<Placement>& placements, std::string_view roomId) {
  const Lookup look(doc);
  RoomWeek week;
  const std::vector<RoomEntry> rooms = roomList(doc);
  const auto entry = std::find_if(rooms.begin(), rooms.end(), [&](const RoomEntry& r) { return r.id == roomId; });
  if (entry == rooms.end()) return week;
  week.found = true;
  week.special = entry->kind == "special";
  week.capacity = entry->capacity;

  // A table for each shift with a class that may use the room, then one pass over the
  // placements puts every block held there into its shift's table, in list order.
  std::unordered_map<std::string_view, std::size_t> tableOf;
  for (const Shift& shift : doc.shifts) {
    const bool used = std::any_of(doc.classes.begin(), doc.classes.end(), [&](const SchoolClass& c) {
      return c.shiftId == shift.id && (week.special || trimBlanks(c.room) == entry->name);
    });
    if (!used) continue;
    RoomTable table;
    table.shiftName = shift.name;
    table.rows = rowsOf(shift);
    table.cells = emptyCells<RoomCell>(table.rows.size(), look.days.size());
    // An index is stored instead of a pointer because `week.tables` is still growing and may move
    // its elements.
    tableOf.emplace(shift.id, week.tables.size());
    week.tables.push_back(std::move(table));
  }
  for (const Placement& p : placements) {
    const Lesson* l = look.lesson(p.lessonId);
    const SchoolClass* c = l ? look.schoolClass(l->classId) : nullptr;
    if (!c) continue;
    const auto t = tableOf.find(c->shiftId);
    if (t == tableOf.end()) continue;
    const bool inSpecial = look.inSpecialRoom(*l, p);
    // `inSpecial` has to be tested before `roomId` is dereferenced. For an ordinary room the test
    // is reversed: a class is in its own room only while the block is not held in a special one.
    const bool here = week.special ? inSpecial && *look.subject(l->subjectId)->roomId == entry->id
                                   : !inSpecial && trimBlanks(c->room) == entry->name;
    if (!here) continue;
    RoomTable& table = week.tables[t->second];
    const Teacher* teacher = look.teacher(l->teacherId);
    std::string line = c->name + " · " + subjectShort(look.subject(l->subjectId));
    if (teacher) line += " · " + teacher->name;
    forCovered(look, p, table.rows.size(), [&](std::size_t row, std::size_t column) { table.cells[row][column].lines.push_back(line); });
  }
  // Runs only after all blocks are placed, because the flags depend on the final number of lines
  // in each cell.
  for (RoomTable& table : week.tables) {
    for (auto& row : table.cells) {
      for (RoomCell& cell : row) {
        const Whole count = static_cast<Whole>(cell.lines.size());
        cell.free = count == 0;
        cell.over = count > entry->capacity;
        // Spare places are given only for a special room that is partly used: capacity 3 with one
        // class leaves 2. A free, full or ordinary room gives 0, so `free` has to be read
        // separately.
        cell.spare = week.special && count > 0 && count < entry->capacity ? entry->capacity - count : 0;
        if (cell.free) ++table.freeCount;
      }
    }
  }
  return week;
}

FreeRoomsView freeRooms(const SchoolDocument& doc, const std::vector<Placement>& placements, Whole day,
                        std::string_view shiftId) {
  const Lookup look(doc);
  FreeRoomsView view;
  const Shift* shift = look.shift(shiftId);
  if (!shift) return view;
  std::vector<RoomEntry> rooms;
  // The entries are copied because the list being looped over does not last. `view.rooms` and
  // `rooms` grow together, so k means the same room in both and in the cell columns.
  for (const RoomEntry& r : roomList(doc)) {
    const bool shown = r.kind == "special" || std::any_of(doc.classes.begin(), doc.classes.end(), [&](const SchoolClass& c) {
                         return c.shiftId == shiftId && trimBlanks(c.room) == r.name;
                       });
    if (shown) {
      view.rooms.push_back(r.name);
      rooms.push_back(r);
    }
  }
  view.rows = rowsOf(*shift);
  view.cells = emptyCells<TextCell>(view.rows.size(), rooms.size());
  view.remaining = emptyCells<Whole>(view.rows.size(), rooms.size());
  view.occupied = emptyCells<bool>(view.rows.size(), rooms.size());
  const RoomCells occupancy = roomOccupancy(look, placements, *shift);
  for (std::size_t row = 0; row < view.rows.size(); ++row) {
    for (std::size_t k = 0; k < rooms.size(); ++k) {
      // `day` is the document's day index, not a table column. A day out of range finds no
      // occupants, and every room then appears empty.
      const std::vector<const Placement*>& occupants = occupantsAt(occupancy, roomKey(rooms[k]), day, row);
      // classOf cannot be null here, since roomOccupancy kept only placements whose class was
      // found.
      for (const Placement* p : occupants) view.cells[row][k].lines.push_back(look.classOf(*p)->name);
      // Goes below zero when a room is overfull: capacity 1 with two classes gives -1. `occupied`
      // is kept apart because a remainder alone does not tell whether anyone is in the room.
      view.remaining[row][k] = rooms[k].capacity - static_cast<Whole>(occupants.size());
      view.occupied[row][k] = !occupants.empty();
    }
  }
  return view;
}

// Makes one block for each period the teacher has on that day, with the colleagues who could take
// it.
std::vector<SubstitutionBlock> substitutions(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                             std::string_view teacherId, Whole day) {
  const Lookup look(doc);
  std::vector<const Placement*> own;
  for (const Placement& p : placements) {
    if (p.day != day) continue;
    const Lesson* l = look.lesson(p.lessonId);
    if (!l || !l->teacherId || *l->teacherId != teacherId) continue;
    const SchoolClass* c = look.schoolClass(l->classId);
    // Requiring the lesson, class and shift here is what lets the second loop dereference all
    // three without testing again.
    if (!c || !look.shift(c->shiftId)) continue;
    own.push_back(&p);
  }
  // Orders by period number, whichever shift the block belongs to. Placements with the same period
  // stay in list order.
  std::stable_sort(own.begin(), own.end(), [](const Placement* a, const Placement* b) { return a->period < b->period; });

  std::vector<SubstitutionBlock> blocks;
  for (const Placement* p : own) {
    const Lesson* l = look.lesson(p->lessonId);
    const SchoolClass* c = look.schoolClass(l->classId);
    const Shift* shift = look.shift(c->shiftId);
    const Subject* subject = look.subject(l->subjectId);
    const std::vector<PeriodSlot> slots = shiftPeriods(*shift);
    // A long block is split into its periods, because a colleague free for the first may be busy
    // in the second.
    for (Whole k = 0; k < p->length; ++k) {
      const Whole period = p->period + k;
      SubstitutionBlock block;
      std::string times;
      // A period outside the shift has no times, and the heading then shows an empty pair of
      // brackets.
      if (period >= 0 && static_cast<std::size_t>(period) < slots.size()) {
        const PeriodSlot& slot = slots[static_cast<std::size_t>(period)];
        times = formatTime(slot.start) + "\u2013" + formatTime(slot.end);
      }
      block.heading = shift->name + ", " + periodLabel(period) + " (" + times + ") — " + c->name + ", " +
                      (subject ? subject->name : std::string());
      for (const SubstituteCandidate& candidate : freeTeachers(doc, placements, {day, shift->id, period}, teacherId)) {
        // The first 12 are kept in the order freeTeachers gives them; nothing is sorted again
        // here.
        if (block.candidates.size() == kShownSubstitutes) break;
        const Teacher* t = look.teacher(candidate.teacherId);
        SubstituteBadge badge;
        // When no teacher record matches the candidate, the id is shown in place of the name.
        badge.text = (t ? t->name : candidate.teacherId) + " · " + std::to_string(candidate.lessonsToday) + " t";
        if (candidate.atDailyLimit) badge.text += " (no limite)";
        // The first matching condition wins, so a candidate who is both at the daily limit and
        // adjacent is styled "limit". "away" is left for those who meet none of the three.
        badge.style = candidate.atDailyLimit ? "limit"
                      : candidate.adjacent   ? "adjacent"
                      : candidate.presentInShift ? "present"
                                                 : "away";
        block.candidates.push_back(std::move(badge));
      }
      blocks.push_back(std::move(block));
    }
  }
  return blocks;
}

}  // namespace quorvel
