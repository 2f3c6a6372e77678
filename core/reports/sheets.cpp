// The shared pieces of the sheet builders, the names and the dispatcher of the print page.
#include "core/reports/sheets.h"

#include <algorithm>
#include <unordered_set>

#include "core/model/calendar.h"
#include "core/model/collate.h"
#include "core/reports/sheet_context.h"
#include "core/timetable/verify.h"

namespace quorvel {

namespace sheets {

// Keeps references to all three arguments, and the maps are keyed by views of the ids inside the
// document. The arguments must therefore outlive the Context, and the document must not change
// meanwhile.
Context::Context(const SchoolDocument& d, const std::vector<Placement>& list, const SheetOptions& o)
    : doc(d), placements(list), options(o), plan(d), activeDays(quorvel::activeDays(d)) {
  // Parallel to activeDays: the same position in both lists means the same day, while the day
  // number itself indexes doc.days.
  for (int day : activeDays) activeDayNames.push_back(doc.days[static_cast<std::size_t>(day)].name);
  // Each lesson's records are found once; a placement then reaches them through its lesson.
  struct Records {
    const SchoolClass* schoolClass;
    const Subject* subject;
    const Teacher* teacher;
    // Points at a list held by placedByClass_. An unordered_map does not move its values when it
    // grows, so the address holds while later lessons add keys.
    std::vector<const Placed*>* ofClass;
    std::vector<const Placed*>* ofTeacher;
  };
  std::vector<Records> records(doc.lessons.size());
  lessons_.reserve(doc.lessons.size());
  for (std::size_t i = 0; i < doc.lessons.size(); ++i) {
    const Lesson& l = doc.lessons[i];
    // emplace leaves an existing key alone, so with a repeated id the first lesson is the one
    // lesson() finds. The later ones still appear in the lists by class and by teacher.
    lessons_.emplace(l.id, &l);
    lessonsByClass_[l.classId].push_back(&l);
    Records& r = records[i];
    r.schoolClass = schoolClass(l.classId);
    r.subject = subject(l.subjectId);
    r.teacher = l.teacherId ? teacher(*l.teacherId) : nullptr;
    // The [] creates an empty list when the class has none yet, so ofClass is never null;
    // ofTeacher stays null for a lesson without a teacher.
    r.ofClass = &placedByClass_[l.classId];
    r.ofTeacher = nullptr;
    if (l.teacherId) {
      lessonsByTeacher_[*l.teacherId].push_back(&l);
      r.ofTeacher = &placedByTeacher_[*l.teacherId];
    }
  }
  for (const Room& r : doc.rooms) rooms_.emplace(r.id, &r);
  // Stores the position instead of a pointer because shiftPosition needs it for ordering; shift()
  // gets the record back from it.
  for (std::size_t i = 0; i < doc.shifts.size(); ++i) shifts_.emplace(doc.shifts[i].id, i);
  placedPeriods_.assign(doc.lessons.size(), 0);
  placed.reserve(placements.size());
  for (const Placement& p : placements) {
    const Lesson* l = lesson(p.lessonId);
    // A placement whose lesson is gone is dropped here, so code that walks placed can use the
    // lesson pointer without a check.
    if (!l) continue;
    // lesson() returns a pointer into doc.lessons, so the subtraction gives its position, which is
    // also the index into records and placedPeriods_.
    const std::size_t at = static_cast<std::size_t>(l - doc.lessons.data());
    const Records& r = records[at];
    placed.push_back({&p, l, r.schoolClass, r.subject, r.teacher});
    // Adds periods, not blocks: a double and a single block of one lesson make 3.
    placedPeriods_[at] += p.length;
  }
  // After the list is complete: the pointers into it stay valid (and so do the lists a
  // map holds, whatever it inserts later).
  for (const Placed& p : placed) {
    const Records& r = records[static_cast<std::size_t>(p.lesson - doc.lessons.data())];
    r.ofClass->push_back(&p);
    if (r.ofTeacher) r.ofTeacher->push_back(&p);
  }
}

namespace {
// Returns a reference in both cases, so an unknown id needs its own lasting empty list; a local
// one would be gone on return. Using find also keeps a look-up from adding keys.
template <typename Map>
const typename Map::mapped_type& listOf(const Map& map, std::string_view id) {
  static const typename Map::mapped_type none;
  const auto it = map.find(id);
  return it == map.end() ? none : it->second;
}
}  // namespace

// The key is the address of the shift, not its id: pass shifts of the document, not a short-lived
// copy whose address could be reused. The reference stays valid while other shifts are added. This
// cache and occupancy() fill in const methods without a lock, so one Context belongs to one thread
// at a time.
const std::vector<PeriodRow>& Context::rowsOf(const Shift& shift) const {
  auto it = rows_.find(&shift);
  if (it == rows_.end()) it = rows_.emplace(&shift, periodRows(shift)).first;
  return it->second;
}

const OccupancyIndex& Context::occupancy() const {
  if (!occupancy_) occupancy_ = std::make_unique<OccupancyIndex>(doc, placements);
  return *occupancy_;
}

const std::vector<const Placed*>& Context::placedOfClass(std::string_view id) const { return listOf(placedByClass_, id); }
const std::vector<const Placed*>& Context::placedOfTeacher(std::string_view id) const { return listOf(placedByTeacher_, id); }
const std::vector<const Lesson*>& Context::lessonsOfClass(std::string_view id) const { return listOf(lessonsByClass_, id); }
const std::vector<const Lesson*>& Context::lessonsOfTeacher(std::string_view id) const { return listOf(lessonsByTeacher_, id); }

const Lesson* Context::lesson(std::string_view id) const {
  const auto it = lessons_.find(id);
  return it == lessons_.end() ? nullptr : it->second;
}

const Room* Context::room(std::string_view id) const {
  const auto it = rooms_.find(id);
  return it == rooms_.end() ? nullptr : it->second;
}

const Shift* Context::shift(std::string_view id) const {
  const auto it = shifts_.find(id);
  return it == shifts_.end() ? nullptr : &doc.shifts[it->second];
}

// An unknown shift gets the position after the last one, so it sorts behind the real shifts: with
// two shifts, 2.
Whole Context::shiftPosition(std::string_view id) const {
  const auto it = shifts_.find(id);
  return it == shifts_.end() ? static_cast<Whole>(doc.shifts.size()) : static_cast<Whole>(it->second);
}

// An unknown lesson counts 0. Lessons that repeat an id all get the total of the first, as the
// placements were counted there.
Whole Context::placedPeriods(std::string_view lessonId) const {
  const Lesson* l = lesson(lessonId);
  return l ? placedPeriods_[static_cast<std::size_t>(l - doc.lessons.data())] : 0;
}

// No colour when the option is off, the subject is missing or its colour is empty, so callers need
// not look at options.color themselves.
std::optional<std::string> Context::subjectColor(const Subject* s) const {
  if (!options.color || !s || s->color.empty()) return std::nullopt;
  return s->color;
}

std::string Context::specialRoomName(const Placed& p) const {
  if (!p.subject || !p.subject->roomId || p.subject->roomId->empty()) return {};
  // An unset inRoom counts as held in the special room; only an explicit false sends the class
  // elsewhere.
  if (!p.placement->inRoom.value_or(true)) return {};
  const Room* r = room(*p.subject->roomId);
  return r ? r->name : std::string();
}

std::string subjectName(const Subject* s) { return s ? s->name : "?"; }

// Falls back from the short name to the code and then to "?"; the full name is not used, even when
// both are empty.
std::string subjectShort(const Subject* s) {
  if (!s) return "?";
  if (!s->shortName.empty()) return s->shortName;
  if (!s->code.empty()) return s->code;
  return "?";
}

std::string teacherLabel(const Teacher* t, std::string_view mode) {
  if (!t || mode == "none") return {};
  // A teacher without a code is shown by name, so the label does not vanish. A mode other than
  // "none" and "code" also gives the name.
  if (mode == "code") return t->code.empty() ? t->name : t->code;
  return t->name;
}

std::string className(const SchoolClass* c) { return c ? c->name : std::string(); }

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const std::string& item : items) {
    if (item.empty()) continue;
    // The separator depends on what has been written, not on the item's position, so a dropped
    // first item leaves no stray one: {"", "Ana", "", "Lab"} gives "Ana · Lab".
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// Both pointers must be set; a caller that sorts classes has to leave out missing ones first.
bool classBefore(const SchoolClass* a, const SchoolClass* b) {
  if (a->grade != b->grade) return a->grade < b->grade;
  return CollateLess{}(a->name, b->name);
}

std::string trimmedText(std::string_view text) { return std::string(trimBlanks(text)); }

}  // namespace sheets

std::vector<PeriodRow> periodRows(const Shift& shift) {
  const std::vector<PeriodSlot> slots = shiftPeriods(shift);
  std::vector<PeriodRow> rows;
  rows.reserve(slots.size());
  for (std::size_t k = 0; k < slots.size(); ++k) {
    PeriodRow row{std::to_string(k + 1) + ".º", formatTime(slots[k].start) + "–" + formatTime(slots[k].end), {}};
    // bigBreakAfter counts from 1 and k from 0. The strip needs a following period to know when
    // the break ends: with 5 periods, a value of 3 puts it on the third row, while 0 or 5 gives
    // none.
    if (shift.bigBreakAfter > 0 && static_cast<Whole>(k + 1) == shift.bigBreakAfter && k + 1 < slots.size()) {
      row.breakAfter = "Intervalo " + formatTime(slots[k].end) + "–" + formatTime(slots[k + 1].start);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Runs of white space (also no-break spaces) become one space; both ends are trimmed.
std::string collapseBlanks(std::string_view text) {
  std::string out;
  bool pendingSpace = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // In UTF-8 the no-break space is the pair C2 A0. Both bytes are tested because C2 also starts
    // other characters, such as the "º" of C2 BA, which must be copied whole.
    const bool noBreak = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0;
    if (isBlank(c) || noBreak) {
      if (noBreak) ++i;
      // A space is only noted here and written before the next visible character. Leading blanks
      // are dropped because out is still empty, trailing ones because nothing follows: "  8 \t A "
      // becomes "8 A".
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out += static_cast<char>(c);
  }
  return out;
}

// The first `count` characters (code points) of a UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size() && seen < count; ++seen) {
    // Steps over the lead byte, then over the continuation bytes (10xxxxxx), so the cut never
    // splits a character: one character of "Área" is 2 bytes.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(text.substr(0, i));
}

// Works byte by byte, so `characters` must be ASCII; such bytes do not occur inside a multi-byte
// UTF-8 character.
std::string replaceAny(std::string_view text, std::string_view characters) {
  std::string out(text);
  for (char& c : out) {
    if (characters.find(c) != std::string_view::npos) c = '-';
  }
  return out;
}

}  // namespace

std::string sheetName(std::string_view text) {
  // The cut comes last, so blanks that collapse do not use up the 31 characters. "Turma: 8/A"
  // becomes "Turma- 8-A".
  std::string name = firstCharacters(collapseBlanks(replaceAny(text, "[]:*?/\\")), 31);
  return name.empty() ? "Folha" : name;
}

std::string exportFileName(const SchoolDocument& doc, std::string_view label, std::string_view extension) {
  const std::string form =
      "Horário - " + std::string(label) + " - " + doc.school.name + " " + std::to_string(doc.school.year);
  // The extension is added after the cut, so a long school name cannot push it out. It is not
  // cleaned itself and is passed without its dot.
  std::string name = firstCharacters(collapseBlanks(replaceAny(form, "\\/:*?\"<>|")), 150);
  return name + "." + std::string(extension);
}

namespace sheets {
// Builders over a shared context (sheets_week.cpp, sheets_tables.cpp).
std::optional<ReportSheet> classSheet(const Context& cx, std::string_view classId);
// The parameters must match the definitions exactly: a different list would declare another
// overload, and the program would fail to link.
std::optional<ReportSheet> teacherSheet(const Context& cx, std::string_view teacherId);
ReportSheet roomSheet(const Context& cx, const RoomEntry& room);
ReportSheet subjectSheet(const Context& cx, const std::vector<std::string>& subjectIds, std::string_view title);
ReportSheet freeRoomsSheet(const Context& cx, Whole day);
ReportSheet generalBoard(const Context& cx, const std::vector<std::string>& classIds, std::string_view title);
ReportSheet distribution(const Context& cx);
std::optional<ReportSheet> substitutionSheet(const Context& cx, std::string_view teacherId, Whole day);
}  // namespace sheets

using sheets::Context;

std::optional<ReportSheet> buildClassSheet(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                           std::string_view classId, const SheetOptions& options) {
  // The temporary Context lives until the sheet has been returned. A builder must therefore copy
  // what it needs into the ReportSheet and keep no pointer into the Context; the same holds for
  // the wrappers below.
  return sheets::classSheet(Context(doc, placements, options), classId);
}

std::optional<ReportSheet> buildTeacherSheet(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                             std::string_view teacherId, const SheetOptions& options) {
  return sheets::teacherSheet(Context(doc, placements, options), teacherId);
}

ReportSheet buildRoomSheet(const SchoolDocument& doc, const std::vector<Placement>& placements,
                           const RoomEntry& room, const SheetOptions& options) {
  return sheets::roomSheet(Context(doc, placements, options), room);
}

ReportSheet buildSubjectSheet(const SchoolDocument& doc, const std::vector<Placement>& placements,
                              const std::vector<std::string>& subjectIds, std::string_view title,
                              const SheetOptions& options) {
  return sheets::subjectSheet(Context(doc, placements, options), subjectIds, title);
}

ReportSheet buildGeneralBoard(const SchoolDocument& doc, const std::vector<Placement>& placements,
                              const std::vector<std::string>& classIds, std::string_view title,
                              const SheetOptions& options) {
  return sheets::generalBoard(Context(doc, placements, options), classIds, title);
}

ReportSheet buildDistribution(const SchoolDocument& doc, const SheetOptions& options) {
  // With no placements, placed stays empty and placedPeriods gives 0 for every lesson.
  const std::vector<Placement> none;
  return sheets::distribution(Context(doc, none, options));
}

std::optional<ReportSheet> buildSubstitutionSheet(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                                  std::string_view teacherId, Whole day, const SheetOptions& options) {
  return sheets::substitutionSheet(Context(doc, placements, options), teacherId, day);
}

ReportSheet buildFreeRoomsSheet(const SchoolDocument& doc, const std::vector<Placement>& placements, Whole day,
                                const SheetOptions& options) {
  return sheets::freeRoomsSheet(Context(doc, placements, options), day);
}

namespace {

std::string dayName(const SchoolDocument& doc, Whole day) {
  // A day outside the document gives an empty name instead of reading past the list; the day may
  // come straight from the selection.
  return day >= 0 && day < static_cast<Whole>(doc.days.size()) ? doc.days[static_cast<std::size_t>(day)].name
                                                                 : std::string();
}

// An empty list contains nothing, so callers for whom "no ids" means "all" must test for that
// first.
bool listed(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

SheetSet classSheets(const Context& cx, const PrintSelection& s) {
  SheetSet set;
  std::vector<const SchoolClass*> chosen;
  for (const SchoolClass* c : filterClasses(cx.doc, s.filter)) {
    // The ids narrow the filter and do not replace it: a class listed in classIds but outside the
    // filter gets no sheet.
    if (s.classIds.empty() || listed(s.classIds, c->id)) chosen.push_back(c);
  }
  for (const SchoolClass* c : chosen) {
    if (auto sheet = sheets::classSheet(cx, c->id)) set.sheets.push_back(std::move(*sheet));
  }
  set.label = chosen.size() == 1 ? "Turma " + chosen.front()->name : "Turmas " + describeFilter(s.filter);
  return set;
}

SheetSet teacherSheets(const Context& cx, const PrintSelection& s) {
  std::vector<const Teacher*> teachers;
  for (const Teacher& t : cx.doc.teachers) teachers.push_back(&t);
  // Sorts pointers and leaves the document alone; teachers with equal names keep their document
  // order. The sheets follow this order, not that of teacherIds.
  std::stable_sort(teachers.begin(), teachers.end(),
                   [](const Teacher* a, const Teacher* b) { return CollateLess{}(a->name, b->name); });
  std::unordered_set<std::string_view> teaching;
  // Walks placements, not lessons: a teacher whose lessons are all still unplaced is not in the
  // set.
  for (const sheets::Placed& p : cx.placed) {
    if (p.lesson->teacherId) teaching.insert(*p.lesson->teacherId);
  }
  std::vector<const Teacher*> chosen;
  for (const Teacher* t : teachers) {
    // Without chosen ids only teachers with something in the timetable get a sheet; a teacher
    // asked for by id is taken even with an empty week.
    if (s.teacherIds.empty() ? teaching.count(t->id) > 0 : listed(s.teacherIds, t->id)) chosen.push_back(t);
  }
  SheetSet set;
  for (const Teacher* t : chosen) {
    if (auto sheet = sheets::teacherSheet(cx, t->id)) set.sheets.push_back(std::move(*sheet));
  }
  set.label = chosen.size() == 1 ? "Professor " + chosen.front()->name : "Professores";
  return set;
}

SheetSet roomSheets(const Context& cx, const PrintSelection& s) {
  std::vector<RoomEntry> rooms;
  for (RoomEntry& r : roomList(cx.doc)) {
    // The ids are those roomList makes, so a class room is chosen as "sala:Sala 2", not by its
    // bare name.
    if (s.roomIds.empty() || listed(s.roomIds, r.id)) rooms.push_back(std::move(r));
  }
  SheetSet set;
  for (const RoomEntry& r : rooms) set.sheets.push_back(sheets::roomSheet(cx, r));
  set.label = rooms.size() == 1 ? "Sala " + rooms.front().name : "Salas";
  return set;
}

SheetSet boardSheets(const Context& cx, const PrintSelection& s) {
  const std::string description = describeFilter(s.filter);
  const std::string title =
      description == "Todas as turmas" ? "Quadro geral das turmas" : "Quadro geral — " + description;
  SheetSet set;
  std::vector<std::string> ids;
  for (const SchoolClass* c : filterClasses(cx.doc, s.filter)) ids.push_back(c->id);
  // A filter that matches no class gives no sheet, but the label is still set.
  if (!ids.empty()) set.sheets.push_back(sheets::generalBoard(cx, ids, title));
  set.label = title;
  return set;
}

SheetSet subjectSheets(const Context& cx, const PrintSelection& s) {
  SheetSet set;
  if (s.subjectMode == "area") {
    // Without an area, or below without a known subject, the set comes back with no sheets and an
    // empty label.
    if (!s.area) return set;
    set.sheets.push_back(
        sheets::subjectSheet(cx, areaSubjectIds(cx.doc, *s.area), "Horário da área: " + *s.area));
    set.label = "Área " + *s.area;
    return set;
  }
  const Subject* subject = s.subjectId ? cx.subject(*s.subjectId) : nullptr;
  if (!subject) return set;
  // A list of one id, so a single subject and a whole area go through the same builder.
  set.sheets.push_back(sheets::subjectSheet(cx, {subject->id}, "Horário da disciplina: " + subject->name));
  set.label = "Disciplina " + subject->name;
  return set;
}

SheetSet substitutionSheets(const Context& cx, const PrintSelection& s) {
  SheetSet set;
  // Both choices are needed; until the teacher and the day are set, the result is empty.
  if (!s.teacherId || !s.day) return set;
  if (auto sheet = sheets::substitutionSheet(cx, *s.teacherId, *s.day)) set.sheets.push_back(std::move(*sheet));
  const Teacher* t = cx.teacher(*s.teacherId);
  // The teacher may be unknown. The name is then empty and two spaces meet in the label, which
  // exportFileName collapses to one.
  set.label = "Substituições " + (t ? t->name : std::string()) + " " + dayName(cx.doc, *s.day);
  return set;
}

SheetSet freeRoomSheets(const Context& cx, const PrintSelection& s) {
  SheetSet set;
  // A chosen day gets its sheet even if it is not among the active days; without one, there is a
  // sheet for each active day.
  if (s.day) {
    set.sheets.push_back(sheets::freeRoomsSheet(cx, *s.day));
    set.label = "Salas livres " + dayName(cx.doc, *s.day);
  } else {
    for (int day : cx.activeDays) set.sheets.push_back(sheets::freeRoomsSheet(cx, day));
    set.label = "Salas livres";
  }
  return set;
}

}  // namespace

SheetSet buildSheets(const SchoolDocument& doc, const std::vector<Placement>& placements,
                     const PrintSelection& selection, const SheetOptions& options) {
  // One Context serves all sheets of the call, so the look-up tables, the period rows and the
  // occupancy index are built at most once, however many classes or rooms are printed.
  const Context cx(doc, placements, options);
  const std::string& kind = selection.kind;
  if (kind == "turmas") return classSheets(cx, selection);
  if (kind == "professores") return teacherSheets(cx, selection);
  if (kind == "salas") return roomSheets(cx, selection);
  if (kind == "geral") return boardSheets(cx, selection);
  if (kind == "disciplina") return subjectSheets(cx, selection);
  // The braces fill SheetSet in the order of its fields: first the list with one sheet, then the
  // label.
  if (kind == "distribuicao") return {{sheets::distribution(cx)}, "Distribuição de serviço"};
  if (kind == "substituicoes") return substitutionSheets(cx, selection);
  if (kind == "salasLivres") return freeRoomSheets(cx, selection);
  // The kinds match exactly, case included; an unknown one gives an empty set, not an error.
  return {};
}

}  // namespace quorvel
