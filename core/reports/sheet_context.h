// What every sheet builder looks up, built once per call of a builder or of buildSheets.
// Private to the sheet builders.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/calendar.h"
#include "core/model/study_plan.h"
#include "core/reports/queries.h"
#include "core/reports/sheets.h"

namespace quorvel::sheets {

// A placement whose lesson exists, with the records it leads to (class and subject may be missing).
struct Placed {
  const Placement* placement;
  const Lesson* lesson;
  const SchoolClass* schoolClass;
  const Subject* subject;
  const Teacher* teacher;
};

class Context {
 public:
  Context(const SchoolDocument& doc, const std::vector<Placement>& placements, const SheetOptions& options);

  const SchoolDocument& doc;
  const std::vector<Placement>& placements;
  const SheetOptions& options;
  PlanIndex plan;
  std::vector<int> activeDays;
  std::vector<std::string> activeDayNames;
  std::vector<Placed> placed;  // list order, lessons that exist only

  // Who is in a room or has a subject at a slot; built on first use (only some sheets need it).
  const OccupancyIndex& occupancy() const;
  // The placements (list order) and the lessons (document order) of a class or a teacher.
  const std::vector<const Placed*>& placedOfClass(std::string_view classId) const;
  const std::vector<const Placed*>& placedOfTeacher(std::string_view teacherId) const;
  const std::vector<const Lesson*>& lessonsOfClass(std::string_view classId) const;
  const std::vector<const Lesson*>& lessonsOfTeacher(std::string_view teacherId) const;

  // periodRows of the shift, made once per call: many sheets share a few shifts.
  const std::vector<PeriodRow>& rowsOf(const Shift& shift) const;

  const Lesson* lesson(std::string_view id) const;
  const Room* room(std::string_view id) const;
  const Shift* shift(std::string_view id) const;
  const SchoolClass* schoolClass(std::string_view id) const { return plan.findClass(id); }
  const Subject* subject(std::string_view id) const { return plan.findSubject(id); }
  const Teacher* teacher(std::string_view id) const { return plan.findTeacher(id); }
  Whole shiftPosition(std::string_view shiftId) const;
  // Periods of the lesson already in the timetable.
  Whole placedPeriods(std::string_view lessonId) const;

  std::string paper(const char* kindDefault) const { return options.paper ? *options.paper : kindDefault; }
  std::optional<std::string> subjectColor(const Subject* subject) const;
  // The special room's name when the placement is held there; empty otherwise.
  std::string specialRoomName(const Placed& p) const;

 private:
  std::unordered_map<std::string_view, const Lesson*> lessons_;
  std::unordered_map<std::string_view, const Room*> rooms_;
  std::unordered_map<std::string_view, std::size_t> shifts_;
  std::vector<Whole> placedPeriods_;  // by lesson position; a repeated id counts on its first lesson
  std::unordered_map<std::string_view, std::vector<const Placed*>> placedByClass_, placedByTeacher_;
  std::unordered_map<std::string_view, std::vector<const Lesson*>> lessonsByClass_, lessonsByTeacher_;
  mutable std::unique_ptr<OccupancyIndex> occupancy_;
  mutable std::unordered_map<const Shift*, std::vector<PeriodRow>> rows_;
};

std::string subjectName(const Subject* subject);
std::string subjectShort(const Subject* subject);
std::string teacherLabel(const Teacher* teacher, std::string_view mode);
std::string className(const SchoolClass* schoolClass);
// Joined with " · ", empty items dropped.
std::string joined(const std::vector<std::string>& items, std::string_view separator = " · ");
// Grade first, then name in Portuguese order.
bool classBefore(const SchoolClass* a, const SchoolClass* b);
std::string trimmedText(std::string_view text);

// "Atenção — aulas ainda por colocar no horário: …." over the given lessons.
inline std::vector<std::string> unplacedNotes(const Context& cx, const std::vector<const Lesson*>& lessons) {
  std::vector<std::string> items;
  for (const Lesson* l : lessons) {
    const Lesson& lesson = *l;
    const Whole needed = cx.plan.lessonHours(lesson);
    if (needed <= 0) continue;
    const Whole have = cx.placedPeriods(lesson.id);
    if (have >= needed) continue;
    items.push_back(className(cx.schoolClass(lesson.classId)) + " — " + subjectName(cx.subject(lesson.subjectId)) +
                    ": " + std::to_string(needed - have) + " tempo(s)");
  }
  if (items.empty()) return {};
  return {"Atenção — aulas ainda por colocar no horário: " + joined(items, "; ") + "."};
}

// Describes one placement on a week grid: its lines and colour.
struct CellText {
  std::vector<std::string> lines;
  std::optional<std::string> color;
};

// The week grid of one shift for the given placements (a class's or a teacher's).
template <typename Describe>
std::vector<std::vector<CellEntry>> fillGrid(const Context& cx, Whole periods, const std::vector<const Placed*>& list,
                                             Describe describe) {
  const std::size_t columns = cx.activeDays.size();
  std::vector<std::vector<CellEntry>> cells(static_cast<std::size_t>(std::max<Whole>(periods, 0)),
                                            std::vector<CellEntry>(columns));
  for (std::size_t c = 0; c < columns; ++c) {
    std::vector<const Placed*> today;
    for (const Placed* p : list) {
      if (p->placement->day == cx.activeDays[c]) today.push_back(p);
    }
    std::stable_sort(today.begin(), today.end(),
                     [](const Placed* a, const Placed* b) { return a->placement->period < b->placement->period; });
    for (const Placed* p : today) {
      const CellText text = describe(*p);
      const Placement& g = *p->placement;
      for (Whole r = std::max<Whole>(g.period, 0); r < g.period + g.length && r < periods; ++r) {
        CellEntry& cell = cells[static_cast<std::size_t>(r)][c];
        if (cell) {
          SheetCell clash;
          if (cell->type == CellType::Lesson) clash.lines = cell->lines;
          clash.lines.insert(clash.lines.end(), text.lines.begin(), text.lines.end());
          clash.conflict = true;
          cell = std::move(clash);
        } else if (r == g.period) {
          SheetCell lesson;
          lesson.lines = text.lines;
          lesson.color = text.color;
          lesson.span = std::min(g.length, periods - r);
          cell = std::move(lesson);
        } else {
          SheetCell cont;
          cont.type = CellType::Cont;
          cont.color = text.color;
          cont.last = r == g.period + g.length - 1 || r == periods - 1;
          cell = std::move(cont);
        }
      }
    }
  }
  return cells;
}

}  // namespace quorvel::sheets
