// The week grids: class, teacher, room, subject or area, and the free rooms of a day.
#include <algorithm>
#include <unordered_set>

#include "core/model/calendar.h"
#include "core/model/collate.h"
#include "core/reports/sheet_context.h"

namespace quorvel::sheets {

namespace {

// Only the frame is built here: headings and period rows. Callers must still fill `cells`, with
// one row per entry of `rows` and one column per active day, in the order of `columns`.
GridSection daySection(const Context& cx, const Shift& shift, std::string title) {
  GridSection section;
  section.title = std::move(title);
  section.columns = cx.activeDayNames;
  section.rows = cx.rowsOf(shift);
  return section;
}

// Used where a cell may hold several lessons at once, one line for each. The caller decides
// `conflict`, because what counts as too many depends on the sheet.
SheetCell listCell(std::vector<std::string> lines, std::optional<std::string> color, bool conflict) {
  SheetCell cell;
  cell.lines = std::move(lines);
  cell.color = std::move(color);
  cell.conflict = conflict;
  cell.list = true;
  return cell;
}

// A free cell carries its wording in `text` and leaves `lines` empty. The Free type sets it apart
// from a cell that was simply never filled.
SheetCell freeCell(std::string text) {
  SheetCell cell;
  cell.type = CellType::Free;
  cell.text = std::move(text);
  return cell;
}

}  // namespace

// Gives no sheet when the class is unknown or its shift cannot be found, since the shift supplies
// the rows of the grid. The caller must handle the empty result.
std::optional<ReportSheet> classSheet(const Context& cx, std::string_view classId) {
  const SchoolClass* schoolClass = cx.schoolClass(classId);
  if (!schoolClass) return std::nullopt;
  const Shift* shift = cx.shift(schoolClass->shiftId);
  if (!shift) return std::nullopt;

  const std::vector<const Placed*>& mine = cx.placedOfClass(classId);
  GridSection section = daySection(cx, *shift, "");
  // The callback only words and colours one block; where the block lands is left to fillGrid. An
  // empty teacher label or room name adds no line, so a cell has between one and three lines.
  section.cells = fillGrid(cx, static_cast<Whole>(section.rows.size()), mine, [&](const Placed& p) {
    std::vector<std::string> lines{subjectName(p.subject)};
    if (std::string t = teacherLabel(p.teacher, cx.options.teacherLabel); !t.empty()) lines.push_back(std::move(t));
    if (std::string r = cx.specialRoomName(p); !r.empty()) lines.push_back(std::move(r));
    return CellText{std::move(lines), cx.subjectColor(p.subject)};
  });

  ReportSheet sheet;
  sheet.kind = "grid";
  sheet.name = sheetName(schoolClass->name);
  sheet.title = "Horário da turma " + schoolClass->name;
  std::vector<std::string> subtitle{shift->name};
  // The room is trimmed before the test, so a room made of blanks counts as no room and adds
  // nothing to the subtitle.
  if (const std::string room = trimmedText(schoolClass->room); !room.empty()) subtitle.push_back("Sala: " + room);
  if (schoolClass->directorId) {
    // A director id that matches no teacher is passed over silently; the sheet is still produced
    // without that part of the subtitle.
    if (const Teacher* director = cx.teacher(*schoolClass->directorId)) {
      subtitle.push_back("Director(a) de turma: " + director->name);
    }
  }
  sheet.subtitle = joined(subtitle);
  sheet.paper = cx.paper("A4");
  sheet.orientation = "landscape";
  sheet.grid.push_back(std::move(section));
  // The notes start from the class's lessons, not from `mine`, because a lesson that was never
  // placed does not appear among the placed blocks.
  sheet.notes = unplacedNotes(cx, cx.lessonsOfClass(classId));
  return sheet;
}

// Makes one section for each shift in which the teacher has a block, in document order. Shifts
// have their own period rows, so their blocks cannot share one grid. Only an unknown teacher gives
// no sheet; one without lessons gets a sheet with a note.
std::optional<ReportSheet> teacherSheet(const Context& cx, std::string_view teacherId) {
  const Teacher* teacher = cx.teacher(teacherId);
  if (!teacher) return std::nullopt;

  const std::vector<const Placed*>& mine = cx.placedOfTeacher(teacherId);
  Whole total = 0;
  // Counts periods, not blocks: a double block and a single one give 2 + 1 = 3.
  for (const Placed* p : mine) total += p->placement->length;
  ReportSheet sheet;
  sheet.kind = "grid";
  for (const Shift& shift : cx.doc.shifts) {
    std::vector<const Placed*> inShift;
    for (const Placed* p : mine) {
      // A block has no shift of its own and takes that of its class, so a block without a class
      // goes into no section.
      if (p->schoolClass && p->schoolClass->shiftId == shift.id) inShift.push_back(p);
    }
    if (inShift.empty()) continue;
    GridSection section = daySection(cx, shift, shift.name);
    section.cells = fillGrid(cx, static_cast<Whole>(section.rows.size()), inShift, [&](const Placed& p) {
      std::vector<std::string> lines{className(p.schoolClass), subjectName(p.subject)};
      if (std::string r = cx.specialRoomName(p); !r.empty()) lines.push_back(std::move(r));
      return CellText{std::move(lines), cx.subjectColor(p.subject)};
    });
    sheet.grid.push_back(std::move(section));
  }

  sheet.name = sheetName(teacher->code.empty() ? teacher->name : teacher->code + " " + teacher->name);
  sheet.title = "Horário do(a) professor(a) " + teacher->name;
  std::vector<std::string> directed;
  // The link is stored on the class, so finding what a teacher directs means going through every
  // class. There may be several, and they are joined with commas.
  for (const SchoolClass& c : cx.doc.classes) {
    if (c.directorId && *c.directorId == teacherId) directed.push_back(c.name);
  }
  std::vector<std::string> subtitle;
  if (!teacher->code.empty()) subtitle.push_back("Código: " + teacher->code);
  subtitle.push_back(std::to_string(total) + " tempos por semana");
  if (!directed.empty()) subtitle.push_back("Director(a) de turma: " + joined(directed, ", "));
  sheet.subtitle = joined(subtitle);
  sheet.paper = cx.paper("A4");
  sheet.orientation = "landscape";
  // An empty grid means that no block fell into a shift. The fixed message then replaces the notes
  // on unplaced lessons.
  if (sheet.grid.empty()) {
    sheet.notes = {"Este professor não tem aulas no horário."};
  } else {
    sheet.notes = unplacedNotes(cx, cx.lessonsOfTeacher(teacherId));
  }
  return sheet;
}

// Shows one room over the week, a section per shift, asking the occupancy index for each period of
// each active day. Every cell ends up either free or as a list of its occupants.
ReportSheet roomSheet(const Context& cx, const RoomEntry& room) {
  const bool special = room.kind == "special";
  // Whatever label style is chosen, teachers appear by code here, except that "none" still hides
  // them.
  const std::string_view labelMode = cx.options.teacherLabel == "none" ? "none" : "code";
  ReportSheet sheet;
  sheet.kind = "grid";
  Whole free = 0;
  for (const Shift& shift : cx.doc.shifts) {
    // A special room is open to every class, so one class in the shift is enough to show it. An
    // ordinary room needs a class of the shift whose own room, once trimmed, has this name.
    const bool used = std::any_of(cx.doc.classes.begin(), cx.doc.classes.end(), [&](const SchoolClass& c) {
      return c.shiftId == shift.id && (special || trimBlanks(c.room) == room.name);
    });
    if (!used) continue;
    GridSection section = daySection(cx, shift, shift.name);
    section.cells.assign(section.rows.size(), std::vector<CellEntry>(cx.activeDays.size()));
    for (std::size_t r = 0; r < section.rows.size(); ++r) {
      for (std::size_t c = 0; c < cx.activeDays.size(); ++c) {
        const std::vector<RoomOccupant> occupants =
            cx.occupancy().roomOccupants(room, {cx.activeDays[c], shift.id, static_cast<Whole>(r)});
        if (occupants.empty()) {
          section.cells[r][c] = freeCell("Livre");
          // Free periods are added up over all sections, so a room free in the first period of two
          // shifts on the same day counts twice.
          ++free;
          continue;
        }
        std::vector<std::string> lines;
        for (const RoomOccupant& o : occupants) {
          const Lesson* lesson = cx.lesson(o.placement.lessonId);
          const Teacher* teacher = lesson->teacherId ? cx.teacher(*lesson->teacherId) : nullptr;
          lines.push_back(joined({className(cx.schoolClass(o.classId)), subjectShort(cx.subject(lesson->subjectId)),
                                  teacherLabel(teacher, labelMode)}));
        }
        std::optional<std::string> color;
        // Only a single occupant gives the cell a colour; with two or more, no one subject could
        // stand for the whole cell.
        if (occupants.size() == 1) color = cx.subjectColor(cx.subject(cx.lesson(occupants[0].placement.lessonId)->subjectId));
        // Sharing is a conflict only above the capacity: with a capacity of 2, two classes are
        // accepted and a third marks the cell.
        section.cells[r][c] =
            listCell(std::move(lines), std::move(color), static_cast<Whole>(occupants.size()) > room.capacity);
      }
    }
    sheet.grid.push_back(std::move(section));
  }
  sheet.name = sheetName(room.name);
  sheet.title = "Horário da sala: " + room.name;
  sheet.subtitle = joined({special ? "Lotação: " + std::to_string(room.capacity) + " turma(s) em simultâneo" : "Sala de aula",
                           std::to_string(free) + " tempo(s) livre(s) por semana"});
  sheet.paper = cx.paper("A4");
  sheet.orientation = "landscape";
  if (sheet.grid.empty()) sheet.notes = {"Nenhuma turma usa esta sala."};
  return sheet;
}

// Shows where the given subjects are taught across the school. One id gives a subject sheet with a
// single colour; several give an area sheet without colour, whose lines name the subject.
ReportSheet subjectSheet(const Context& cx, const std::vector<std::string>& subjectIds, std::string_view title) {
  const bool several = subjectIds.size() > 1;
  // The set holds views into `subjectIds` and is used only while that list is alive. It also means
  // that a block is counted once in `total`, even if an id were repeated.
  const std::unordered_set<std::string_view> wanted(subjectIds.begin(), subjectIds.end());
  Whole total = 0;
  for (const Placed& p : cx.placed) {
    if (wanted.count(p.lesson->subjectId)) total += p.placement->length;
  }
  std::optional<std::string> color;
  if (subjectIds.size() == 1) color = cx.subjectColor(cx.subject(subjectIds.front()));

  ReportSheet sheet;
  sheet.kind = "grid";
  for (const Shift& shift : cx.doc.shifts) {
    GridSection section = daySection(cx, shift, shift.name);
    section.cells.assign(section.rows.size(), std::vector<CellEntry>(cx.activeDays.size()));
    bool any = false;
    for (std::size_t r = 0; r < section.rows.size(); ++r) {
      for (std::size_t c = 0; c < cx.activeDays.size(); ++c) {
        const Slot slot{cx.activeDays[c], shift.id, static_cast<Whole>(r)};
        std::vector<RoomOccupant> occupants;
        for (const std::string& id : subjectIds) {
          for (RoomOccupant& o : cx.occupancy().subjectOccupants(id, slot)) occupants.push_back(std::move(o));
        }
        // Unlike the room sheet, a period without lessons keeps its default cell, since "free" has
        // no meaning for a subject.
        if (occupants.empty()) continue;
        // Occupants were gathered subject by subject. Sorting by class must be stable so that
        // lines of equal class keep the order of `subjectIds`.
        std::stable_sort(occupants.begin(), occupants.end(), [&](const RoomOccupant& a, const RoomOccupant& b) {
          return classBefore(cx.schoolClass(a.classId), cx.schoolClass(b.classId));
        });
        std::vector<std::string> lines;
        for (const RoomOccupant& o : occupants) {
          const Lesson* lesson = cx.lesson(o.placement.lessonId);
          const Teacher* teacher = lesson->teacherId ? cx.teacher(*lesson->teacherId) : nullptr;
          lines.push_back(joined({className(cx.schoolClass(o.classId)),
                                  several ? subjectShort(cx.subject(lesson->subjectId)) : std::string(),
                                  teacher ? teacherLabel(teacher, "code") : std::string()}));
        }
        // Several classes having the same subject at once is normal and no capacity applies, so
        // the conflict flag stays off.
        section.cells[r][c] = listCell(std::move(lines), color, false);
        any = true;
      }
    }
    if (any) sheet.grid.push_back(std::move(section));
  }
  sheet.name = sheetName(title);
  sheet.title = std::string(title);
  sheet.subtitle = std::to_string(total) + " tempos por semana na escola";
  sheet.paper = cx.paper("A4");
  sheet.orientation = "landscape";
  if (sheet.grid.empty()) sheet.notes = {"Sem aulas no horário."};
  return sheet;
}

// Here the columns are rooms, not days, and the day is fixed. Each shift has its own set of
// columns, because ordinary rooms appear only in the shifts whose classes use them.
ReportSheet freeRoomsSheet(const Context& cx, Whole day) {
  // A day outside the document's list leaves the name empty instead of reading past the end.
  const std::string dayName = day >= 0 && day < static_cast<Whole>(cx.doc.days.size())
                                  ? cx.doc.days[static_cast<std::size_t>(day)].name
                                  : std::string();
  const std::vector<RoomEntry> rooms = roomList(cx.doc);
  ReportSheet sheet;
  sheet.kind = "grid";
  bool wide = false;
  for (const Shift& shift : cx.doc.shifts) {
    std::unordered_set<std::string> classRooms;
    bool hasClass = false;
    for (const SchoolClass& c : cx.doc.classes) {
      if (c.shiftId != shift.id) continue;
      hasClass = true;
      if (std::string room = trimmedText(c.room); !room.empty()) classRooms.insert(std::move(room));
    }
    if (!hasClass) continue;
    std::vector<const RoomEntry*> here;
    for (const RoomEntry& r : rooms) {
      // The pointers lead into `rooms`, which must therefore stay unchanged until the sheet is
      // finished.
      if (r.kind == "special" || classRooms.count(r.name)) here.push_back(&r);
    }
    if (here.empty()) continue;
    GridSection section;
    section.title = shift.name;
    for (const RoomEntry* r : here) section.columns.push_back(r->name);
    section.rows = cx.rowsOf(shift);
    section.cells.assign(section.rows.size(), std::vector<CellEntry>(here.size()));
    for (std::size_t p = 0; p < section.rows.size(); ++p) {
      for (std::size_t k = 0; k < here.size(); ++k) {
        const std::vector<RoomOccupant> occupants =
            cx.occupancy().roomOccupants(*here[k], {day, shift.id, static_cast<Whole>(p)});
        // With a capacity of 3, one class leaves 2 and shows "Livre (2)", while no class shows
        // plain "Livre". At 0 the room is full and lists its classes; below 0 the same list is
        // marked as a conflict.
        const Whole remaining = here[k]->capacity - static_cast<Whole>(occupants.size());
        if (remaining > 0) {
          section.cells[p][k] =
              freeCell(occupants.empty() ? "Livre" : "Livre (" + std::to_string(remaining) + ")");
          continue;
        }
        std::vector<std::string> lines;
        for (const RoomOccupant& o : occupants) lines.push_back(className(cx.schoolClass(o.classId)));
        section.cells[p][k] = listCell(std::move(lines), std::nullopt, remaining < 0);
      }
    }
    // One section with more than 12 rooms is enough to ask for A3 for the whole sheet; exactly 12
    // still asks for A4.
    wide = wide || section.columns.size() > 12;
    sheet.grid.push_back(std::move(section));
  }
  sheet.name = sheetName("Salas livres " + dayName);
  sheet.title = "Salas livres — " + dayName;
  sheet.subtitle = "Ocupação das salas em cada tempo";
  sheet.paper = cx.paper(wide ? "A3" : "A4");
  sheet.orientation = "landscape";
  if (sheet.grid.empty()) {
    sheet.notes = {"Indique a sala de cada turma (página Turmas) e as salas especiais para obter este mapa."};
  }
  return sheet;
}

}  // namespace quorvel::sheets
