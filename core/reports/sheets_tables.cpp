// The general board of many classes, the teaching-load distribution and the substitution form.
#include <algorithm>
#include <map>
#include <utility>
#include <unordered_map>
#include <unordered_set>

#include "core/model/calendar.h"
#include "core/model/collate.h"
#include "core/reports/sheet_context.h"

namespace quorvel::sheets {

// Builds one section per shift that has at least one of the chosen classes, with one row per
// class. A row's cells run day by day, so the cell for period t of the d-th active day sits at d *
// n + t. Ids that match no class are dropped, and the subtitle counts the classes found.
ReportSheet generalBoard(const Context& cx, const std::vector<std::string>& classIds, std::string_view title) {
  std::vector<const SchoolClass*> classes;
  for (const std::string& id : classIds) {
    if (const SchoolClass* c = cx.schoolClass(id)) classes.push_back(c);
  }
  std::stable_sort(classes.begin(), classes.end(), classBefore);
  // Holds views into classIds, which the caller keeps alive for the whole call. The keys of
  // byClass view the lessons' own strings in the same way.
  const std::unordered_set<std::string_view> listed(classIds.begin(), classIds.end());

  // The placements of each listed class, by day.
  std::unordered_map<std::string_view, std::map<Whole, std::vector<const Placed*>>> byClass;
  std::vector<const Subject*> legend;  // distinct subjects of the listed classes (nullptr: missing)
  std::unordered_set<const Subject*> inLegend;
  for (const Placed& p : cx.placed) {
    if (!listed.count(p.lesson->classId)) continue;
    byClass[p.lesson->classId][p.placement->day].push_back(&p);
    // insert() reports true only the first time a subject is met, so the legend gets each subject
    // once, however many blocks it has.
    if (inLegend.insert(p.subject).second) legend.push_back(p.subject);
  }

  ReportSheet sheet;
  sheet.kind = "matrix";
  for (const Shift& shift : cx.doc.shifts) {
    std::vector<const SchoolClass*> here;
    for (const SchoolClass* c : classes) {
      if (c->shiftId == shift.id) here.push_back(c);
    }
    if (here.empty()) continue;
    const std::vector<PeriodSlot> slots = shiftPeriods(shift);
    const Whole n = static_cast<Whole>(slots.size());
    MatrixSection section;
    section.title = shift.name;
    section.days = cx.activeDayNames;
    for (Whole t = 0; t < n; ++t) {
      section.periods.push_back(std::to_string(t + 1));
      section.times.push_back(formatTime(slots[static_cast<std::size_t>(t)].start));
    }
    for (const SchoolClass* c : here) {
      MatrixRow row;
      row.label = c->name;
      // A class without placements gets an empty map here, so its row still appears, filled with
      // empty cells.
      const auto& days = byClass[c->id];
      for (int day : cx.activeDays) {
        const auto found = days.find(day);
        for (Whole t = 0; t < n; ++t) {
          std::vector<const Placed*> covering;
          if (found != days.end()) {
            for (const Placed* p : found->second) {
              // The range is half open: a block at period 5 with length 2 covers 5 and 6. If the
              // shift has six periods, t stops at 5 and only that one is drawn.
              if (t >= p->placement->period && t < p->placement->period + p->placement->length) covering.push_back(p);
            }
          }
          // An empty cell must still be pushed, because readers find a period by its position in
          // the row.
          if (covering.empty()) {
            row.cells.emplace_back();
            continue;
          }
          SheetCell cell;
          // Two or more blocks of one class in the same period are a clash. The cell lists every
          // subject, in the order of cx.placed, and gets no colour and no span, since it belongs
          // to no single block.
          if (covering.size() > 1) {
            for (const Placed* p : covering) cell.lines.push_back(subjectShort(p->subject));
            cell.conflict = true;
            row.cells.push_back(std::move(cell));
            continue;
          }
          const Placed& p = *covering.front();
          const Placement& g = *p.placement;
          cell.color = cx.subjectColor(p.subject);
          // Past the block's first period the cell only continues the one before it. For a block
          // at period 0 with length 2 and n = 6, t = 1 equals min(2, 6) - 1, so it is also marked
          // as the last.
          if (t > g.period) {
            cell.type = CellType::Cont;
            cell.last = t == std::min(g.period + g.length, n) - 1;
          } else {
            cell.lines.push_back(subjectShort(p.subject));
            // Any mode except "none" prints the code, even a mode that asks for names elsewhere. A
            // teacher without a code adds no line.
            if (cx.options.teacherLabel != "none" && p.teacher && !p.teacher->code.empty()) {
              cell.lines.push_back(p.teacher->code);
            }
            // Cut at the end of the day so the span can't run into the next day's cells: length 2
            // at t = 5 with n = 6 gives min(2, 1) = 1.
            cell.span = std::min(g.length, n - t);
          }
          row.cells.push_back(std::move(cell));
        }
      }
      section.rows.push_back(std::move(row));
    }
    sheet.matrix.push_back(std::move(section));
  }

  std::stable_sort(legend.begin(), legend.end(),
                   [](const Subject* a, const Subject* b) { return CollateLess{}(subjectShort(a), subjectShort(b)); });
  std::vector<std::string> items;
  for (const Subject* s : legend) items.push_back(subjectShort(s) + " = " + subjectName(s));
  if (!items.empty()) sheet.notes = {"Legenda: " + joined(items, "; ") + "."};
  sheet.name = sheetName(title);
  sheet.title = std::string(title);
  sheet.subtitle = std::to_string(classes.size()) + " turma(s)";
  sheet.paper = cx.paper("A3");
  sheet.orientation = "landscape";
  return sheet;
}

// Works from the lessons and their weekly hours, not from placements, so the result is the same
// with an empty timetable. Each teacher gets one row per subject and then a subtotal; the school
// total closes the table.
ReportSheet distribution(const Context& cx) {
  ReportSheet sheet;
  sheet.kind = "table";
  sheet.name = "Distribuição de serviço";
  sheet.title = "Distribuição de serviço docente";
  sheet.subtitle = std::to_string(cx.doc.teachers.size()) + " professor(es) · " +
                   std::to_string(cx.doc.classes.size()) + " turma(s)";
  sheet.paper = cx.paper("A4");
  sheet.orientation = "portrait";
  // Zero-based index of "Tempos/sem." in the columns below. The hours must stay the fifth cell of
  // every row for the sums to match.
  sheet.sumColumn = 4;
  sheet.columns = {{"Professor(a)", 24, "left"},
                   {"Código", 8, "center"},
                   {"Disciplina", 22, "left"},
                   {"Turmas", 36, "left"},
                   {"Tempos/sem.", 10, "center"}};

  std::vector<const Teacher*> teachers;
  for (const Teacher& t : cx.doc.teachers) teachers.push_back(&t);
  std::stable_sort(teachers.begin(), teachers.end(),
                   [](const Teacher* a, const Teacher* b) { return CollateLess{}(a->name, b->name); });
  std::unordered_map<std::string_view, std::vector<const Lesson*>> lessonsOf;
  std::vector<const Lesson*> unassigned;
  for (const Lesson& l : cx.doc.lessons) {
    // Lessons worth no hours are dropped before grouping, so a teacher who has only such lessons
    // gets neither rows nor a subtotal, though the subtitle still counts them.
    if (cx.plan.lessonHours(l) <= 0) continue;
    if (l.teacherId) lessonsOf[*l.teacherId].push_back(&l);
    else unassigned.push_back(&l);
  }

  std::vector<Whole> subtotals;
  Whole school = 0;
  // Appends one group and its subtotal to the sheet and adds to the shared subtotals and school
  // total, so groups appear in the order of the calls. A null teacher stands for lessons without
  // one.
  auto addGroup = [&](const Teacher* teacher, const std::vector<const Lesson*>& lessons) {
    if (lessons.empty()) return;
    // Subjects in order of first appearance, then by name.
    std::vector<std::pair<std::string, std::vector<const Lesson*>>> bySubject;
    for (const Lesson* l : lessons) {
      auto it = std::find_if(bySubject.begin(), bySubject.end(), [&](const auto& s) { return s.first == l->subjectId; });
      if (it == bySubject.end()) bySubject.push_back({l->subjectId, {l}});
      else it->second.push_back(l);
    }
    std::stable_sort(bySubject.begin(), bySubject.end(), [&](const auto& a, const auto& b) {
      return CollateLess{}(subjectName(cx.subject(a.first)), subjectName(cx.subject(b.first)));
    });
    std::vector<Whole> rows;
    Whole groupTotal = 0;
    for (std::size_t k = 0; k < bySubject.size(); ++k) {
      const auto& [subjectId, group] = bySubject[k];
      std::vector<const SchoolClass*> classes;
      Whole hours = 0;
      for (const Lesson* l : group) {
        hours += cx.plan.lessonHours(*l);
        if (const SchoolClass* c = cx.schoolClass(l->classId)) classes.push_back(c);
      }
      std::stable_sort(classes.begin(), classes.end(), classBefore);
      std::vector<std::string> names;
      for (const SchoolClass* c : classes) names.push_back(c->name);
      TableRow row;
      // The teacher's name and code are printed only on the group's first row; the rows below
      // leave them blank.
      row.cells = {k == 0 ? (teacher ? teacher->name : "Sem professor atribuído") : "",
                   k == 0 && teacher ? teacher->code : "", subjectName(cx.subject(subjectId)), joined(names, ", "),
                   hours};
      // Taken before the push, when the size equals the index the new row is about to get.
      rows.push_back(static_cast<Whole>(sheet.rows.size()));
      sheet.rows.push_back(std::move(row));
      groupTotal += hours;
    }
    TableRow subtotal;
    subtotal.style = "subtotal";
    subtotal.cells = {"", "", "", "Total " + (teacher ? teacher->name : std::string("sem professor")), groupTotal};
    // The subtotal carries both the computed number and the indexes of the rows it adds up. These
    // are positions in sheet.rows, so inserting or reordering rows later would make them point at
    // the wrong ones.
    subtotal.sumOf = std::move(rows);
    subtotals.push_back(static_cast<Whole>(sheet.rows.size()));
    sheet.rows.push_back(std::move(subtotal));
    school += groupTotal;
  };
  for (const Teacher* t : teachers) {
    const auto it = lessonsOf.find(t->id);
    if (it != lessonsOf.end()) addGroup(t, it->second);
  }
  addGroup(nullptr, unassigned);

  TableRow total;
  total.style = "total";
  total.cells = {"", "", "", "Total da escola", school};
  // Adds the subtotal rows and not the detail rows, so no hours count twice. Three groups of one
  // row each put subtotals at 1, 3 and 5.
  total.sumOf = std::move(subtotals);
  sheet.rows.push_back(std::move(total));
  return sheet;
}

// Lists each period the absent teacher has on that day, with up to four free colleagues. An
// unknown teacher gives nullopt, while a known one without lessons gets a sheet with no rows and a
// note saying so.
std::optional<ReportSheet> substitutionSheet(const Context& cx, std::string_view teacherId, Whole day) {
  const Teacher* absent = cx.teacher(teacherId);
  if (!absent) return std::nullopt;
  // A day outside the document's list gives an empty name instead of reading past the vector.
  const std::string dayName = day >= 0 && day < static_cast<Whole>(cx.doc.days.size())
                                  ? cx.doc.days[static_cast<std::size_t>(day)].name
                                  : std::string();
  struct Entry {
    const Placed* placed;
    const Shift* shift;
    Whole period;
  };
  std::vector<Entry> entries;
  for (const Placed& p : cx.placed) {
    if (!p.lesson->teacherId || *p.lesson->teacherId != teacherId || p.placement->day != day) continue;
    // Without a class and its shift there are no period times to print, so the block is left out.
    const Shift* shift = p.schoolClass ? cx.shift(p.schoolClass->shiftId) : nullptr;
    if (!shift) continue;
    // A double becomes two entries, since each period may need a different substitute. The cap of
    // 64 keeps an oversized length from producing endless rows.
    for (Whole t = p.placement->period; t < p.placement->period + std::min<Whole>(p.placement->length, 64); ++t) {
      entries.push_back({&p, shift, t});
    }
  }
  // Period numbers compare only within a shift, so the shift's position decides first: the second
  // period of the morning comes before the first of the afternoon.
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    const Whole sa = cx.shiftPosition(a.shift->id), sb = cx.shiftPosition(b.shift->id);
    return sa != sb ? sa < sb : a.period < b.period;
  });

  ReportSheet sheet;
  sheet.kind = "table";
  for (const Entry& e : entries) {
    const std::vector<PeriodSlot> slots = shiftPeriods(*e.shift);
    const std::string time = e.period >= 0 && e.period < static_cast<Whole>(slots.size())
                                 ? formatTime(slots[static_cast<std::size_t>(e.period)].start) + "–" +
                                       formatTime(slots[static_cast<std::size_t>(e.period)].end)
                                 : std::string();
    std::vector<std::string> names;
    for (const SubstituteCandidate& c : freeTeachers(cx.doc, cx.placements, {day, e.shift->id, e.period}, teacherId)) {
      // Skipped candidates don't use up one of the four places. The names keep the order
      // freeTeachers returned.
      if (c.atDailyLimit) continue;
      if (const Teacher* t = cx.teacher(c.teacherId)) names.push_back(t->name);
      if (names.size() == 4) break;
    }
    TableRow row;
    row.cells = {e.shift->name + ", " + std::to_string(e.period + 1) + ".º",
                 time,
                 className(e.placed->schoolClass),
                 subjectName(e.placed->subject),
                 names.empty() ? "—" : joined(names, ", "),
                 "",
                 ""};
    sheet.rows.push_back(std::move(row));
  }
  sheet.name = sheetName("Subst " + (absent->code.empty() ? absent->name : absent->code) + " " + dayName);
  sheet.title = "Folha de substituições";
  sheet.subtitle = "Professor(a) ausente: " + absent->name + " · " + dayName + " · Data: ____/____/______";
  sheet.paper = cx.paper("A4");
  sheet.orientation = "landscape";
  sheet.notes = {sheet.rows.empty()
                     ? "Este professor não tem aulas neste dia."
                     : "Sugestões: primeiro quem já está na escola nesse turno (com aula no tempo ao lado), "
                       "excluindo quem já atingiu o máximo diário."};
  sheet.columns = {{"Tempo", 11, "left"},
                   {"Hora", 9, "center"},
                   {"Turma", 11, "left"},
                   {"Disciplina", 15, "left"},
                   {"Professores livres (sugestão)", 26, "left"},
                   {"Substituto(a)", 16, "left"},
                   {"Rubrica", 12, "left"}};
  return sheet;
}

}  // namespace quorvel::sheets
