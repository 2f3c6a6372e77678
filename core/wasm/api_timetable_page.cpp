// The calls that give the timetable page and its tabs what they draw, each answered from the
// open document and its stored timetable:
//
//   timetable.classes {}                 -> [{id, name}] by grade, then name
//   timetable.classEditor {classId}      -> {found, shiftName, days, periods, blocks, chips}
//   timetable.progressText {state}       -> the running panel's sentence for the merged progress
//   views.teacher {teacherId}            -> {days, weekly, tables}
//   views.specialRooms {}                -> [{name, capacityLine, tables}]
//   views.subjectChoices {}              -> {subjects: [{id, label}], areas: [{area, subjectIds}]}
//   views.subject {subjectIds, areaMode} -> {weekly, tables}
//   views.board {classIds?}              -> {days, columns, kinds, rows: [{classId, name, cells, marks?}]}
//   views.groups {filter, cards}         -> {options, classIds, description, cards?} (the board of
//                                           those classes: views.board {classIds})
//   views.room {roomId}                  -> {days, found, special, capacity, tables} (rooms: reports.rooms)
//   views.freeRooms {day, shiftId}       -> {rooms, rows, cells}
//   views.substitutions {teacherId, day} -> [{heading, candidates: [{text, style}]}]
#include <algorithm>
#include <set>
#include <unordered_map>

#include "core/edit/store.h"
#include "core/model/calendar.h"
#include "core/model/collate.h"
#include "core/model/study_plan.h"
#include "core/reports/queries.h"
#include "core/reports/timetable_views.h"
#include "core/timetable/class_editor.h"
#include "core/timetable/progress_text.h"
#include "core/wasm/api.h"

namespace quorvel::api {

namespace {

using nlohmann::json;

// Shared guard of the calls that cannot answer without a school: it throws ApiFailure with the
// call's name at the end of the message. What it returns is a reference to the store's own
// document, not a copy, so the handlers read the current state directly.
const SchoolDocument& openSchool(const char* call) {
  const SchoolDocument* doc = documentStore().document();
  if (!doc) throw ApiFailure{std::string("Nenhuma escola aberta para ") + call};
  return *doc;
}

// Reads a required text argument. The checks run in this order because contains and the const
// operator[] may only be relied on once the value is known to be an object that has the member. An
// empty string passes; a missing member, null or a number is refused.
std::string textMember(const json& args, const char* name, const char* call) {
  if (!args.is_object() || !args.contains(name) || !args[name].is_string()) {
    throw ApiFailure{std::string("Argumentos inválidos para ") + call};
  }
  return args[name].get<std::string>();
}

// Gives the views a placement list even before a timetable is stored. Both sides of the
// conditional are lvalues of the same type, so nothing is copied; the empty list is static because
// the returned reference must outlive this function.
const std::vector<Placement>& storedPlacements(const SchoolDocument& doc) {
  static const std::vector<Placement> none;
  return doc.timetable ? doc.timetable->placements : none;
}

// Unlike the other handlers that read the school, this one answers an empty list when no school is
// open instead of failing, which is why it asks the store directly and not through openSchool.
json classes(const json&) {
  json out = json::array();
  const SchoolDocument* doc = documentStore().document();
  if (!doc) return out;
  for (const SchoolClass* c : classesInOrder(*doc)) out.push_back({{"id", c->id}, {"name", c->name}});
  return out;
}

json classEditor(const json& args) {
  const char* call = "timetable.classEditor";
  const SchoolDocument& doc = openSchool(call);
  // A missing classId throws here before any view is built. An id that matches no class is not a
  // failure: the answer comes back with found set to false.
  const ClassEditorView view = classEditorView(doc, storedPlacements(doc), textMember(args, "classId", call));
  json days = json::array();
  for (const EditorDay& d : view.days) days.push_back({{"index", d.index}, {"name", d.name}});
  json periods = json::array();
  for (const EditorPeriod& p : view.periods) periods.push_back({{"label", p.label}, {"times", p.times}});
  json blocks = json::array();
  for (const EditorBlock& b : view.blocks) {
    // The key names a block by lesson, day and period, as in "8A-fis|1|2". The edit actions take
    // the same key, so the page can hand it back unchanged.
    blocks.push_back({{"key", b.key},
                      {"lessonId", b.lessonId},
                      {"day", b.day},
                      {"period", b.period},
                      {"length", b.length},
                      {"locked", b.locked},
                      {"title", b.title},
                      {"teacher", b.teacher},
                      {"color", b.color}});
  }
  json chips = json::array();
  for (const EditorChip& c : view.chips) {
    // A chip stands for periods of a lesson still to be placed: a lesson of four weekly periods
    // with one placed has 3 missing.
    chips.push_back({{"lessonId", c.lessonId},
                     {"blockLength", c.blockLength},
                     {"missing", c.missing},
                     {"text", c.text},
                     {"color", c.color}});
  }
  return {{"found", view.found}, {"shiftName", view.shiftName}, {"days", std::move(days)},
          {"periods", std::move(periods)}, {"blocks", std::move(blocks)}, {"chips", std::move(chips)}};
}

// Needs no open school. A missing state, or one that is not an object, leaves the default
// progress, whose sentence is the one for preparing the data.
json progressTextCall(const json& args) {
  SolverProgress progress;
  if (args.is_object() && args.contains("state") && args["state"].is_object()) {
    // The merge takes text, so the state object is serialised again before it is folded into the
    // fresh progress.
    mergeSolverProgress(progress, args["state"].dump());
  }
  return progressText(progress);
}

// The row headings in one shape for the teacher, room, text and class card tables, so the page can
// draw them all the same way.
json rowsJson(const std::vector<ViewRow>& rows) {
  json out = json::array();
  for (const ViewRow& r : rows) out.push_back({{"number", r.number}, {"times", r.times}, {"start", r.start}});
  return out;
}

json tagJson(const LessonTag& t) { return {{"top", t.top}, {"bottom", t.bottom}, {"color", t.color}}; }

// Shared by the special rooms and subject views. The nesting of cells follows the view's own: the
// outer list runs in step with rows, and each inner list is one line of the table.
json textTablesJson(const std::vector<TextTable>& tables) {
  json out = json::array();
  for (const TextTable& t : tables) {
    json cells = json::array();
    for (const auto& row : t.cells) {
      json line = json::array();
      for (const TextCell& c : row) line.push_back({{"lines", c.lines}, {"over", c.over}});
      cells.push_back(std::move(line));
    }
    out.push_back({{"shiftName", t.shiftName}, {"rows", rowsJson(t.rows)}, {"cells", std::move(cells)}});
  }
  return out;
}

// The active days with their index in the school's full list of days. The index travels with the
// name because a column's position and a day's index differ as soon as an earlier day is inactive;
// calls that take a day expect the index.
json dayNames(const SchoolDocument& doc) {
  json out = json::array();
  for (int d : activeDays(doc)) out.push_back({{"index", d}, {"name", doc.days[static_cast<std::size_t>(d)].name}});
  return out;
}

// Reads a required whole number. The JSON value 1 passes, while 1.0, "1" and true are refused.
// Only the type is checked here, not the range.
Whole wholeMember(const json& args, const char* name, const char* call) {
  if (!args.is_object() || !args.contains(name) || !args[name].is_number_integer()) {
    throw ApiFailure{std::string("Argumentos inválidos para ") + call};
  }
  return args[name].get<Whole>();
}

// Reads a required list of texts, keeping its order and any duplicates. An empty list is valid,
// but a single element that is not text refuses the whole call, so no caller works with part of a
// list.
std::vector<std::string> textList(const json& args, const char* name, const char* call) {
  if (!args.is_object() || !args.contains(name) || !args[name].is_array()) {
    throw ApiFailure{std::string("Argumentos inválidos para ") + call};
  }
  std::vector<std::string> out;
  for (const json& v : args[name]) {
    if (!v.is_string()) throw ApiFailure{std::string("Argumentos inválidos para ") + call};
    out.push_back(v.get<std::string>());
  }
  return out;
}

// The tables are indexed by period first and then by day: a lesson on day 1 in period 2 sits at
// cells[2][1].
json teacherCall(const json& args) {
  const char* call = "views.teacher";
  const SchoolDocument& doc = openSchool(call);
  const TeacherView view = teacherView(doc, storedPlacements(doc), textMember(args, "teacherId", call));
  json tables = json::array();
  for (const TeacherTable& t : view.tables) {
    json cells = json::array();
    for (const auto& row : t.cells) {
      json line = json::array();
      for (const TeacherCell& c : row) {
        // The tags are a list because a cell can hold more than one lesson; clash goes beside them
        // as a flag of the whole cell.
        json tags = json::array();
        for (const LessonTag& tag : c.tags) tags.push_back(tagJson(tag));
        line.push_back({{"tags", std::move(tags)}, {"clash", c.clash}});
      }
      cells.push_back(std::move(line));
    }
    tables.push_back({{"shiftName", t.shiftName}, {"rows", rowsJson(t.rows)}, {"cells", std::move(cells)}});
  }
  return {{"days", dayNames(doc)}, {"weekly", view.weekly}, {"tables", std::move(tables)}};
}

json specialRoomsCall(const json&) {
  const SchoolDocument& doc = openSchool("views.specialRooms");
  json rooms = json::array();
  for (const SpecialRoomView& r : specialRoomsView(doc, storedPlacements(doc))) {
    rooms.push_back({{"name", r.name}, {"capacityLine", r.capacityLine}, {"tables", textTablesJson(r.tables)}});
  }
  // The rooms come wrapped in an object beside the day names, which serve as column headings for
  // the tables of every room.
  return {{"days", dayNames(doc)}, {"rooms", std::move(rooms)}};
}

json subjectChoicesCall(const json&) {
  const SchoolDocument& doc = openSchool("views.subjectChoices");
  json subjects = json::array();
  for (const SubjectChoice& s : offeredSubjects(doc)) subjects.push_back({{"id", s.id}, {"label", s.label}});
  json areas = json::array();
  // An area carries the ids of its subjects, the same kind of list that views.subject takes as
  // subjectIds.
  for (const AreaChoice& a : offeredAreas(doc)) areas.push_back({{"area", a.area}, {"subjectIds", a.subjectIds}});
  return {{"subjects", std::move(subjects)}, {"areas", std::move(areas)}};
}

json subjectCall(const json& args) {
  const char* call = "views.subject";
  const SchoolDocument& doc = openSchool(call);
  // areaMode is optional: when absent or not a boolean it counts as false. The type test must come
  // before get<bool>, which throws on other types. subjectIds, by contrast, is required.
  const bool areaMode = args.is_object() && args.contains("areaMode") && args["areaMode"].is_boolean() && args["areaMode"].get<bool>();
  const SubjectView view = subjectView(doc, storedPlacements(doc), textList(args, "subjectIds", call), areaMode);
  return {{"days", dayNames(doc)}, {"weekly", view.weekly}, {"tables", textTablesJson(view.tables)}};
}

// Compact: the board of a large school has thousands of cells but few distinct ones. Each
// distinct look (text, colour, tooltip) is listed once in "kinds"; a cell is -1 outside the
// class's shift, 0 when blank, or its look's position plus one; "marks" lists the positions
// of a row's cells in conflict.
json boardJson(const Board& board) {
  json kinds = json::array();
  // Maps a look to the number its cells carry, which is its position in kinds plus one, since 0
  // and -1 are taken by blank and outside cells.
  std::unordered_map<std::string, int> kindOf;
  json rows = json::array();
  for (const BoardRow& r : board.rows) {
    std::vector<int> cells;
    cells.reserve(r.cells.size());
    std::vector<int> marks;
    for (std::size_t i = 0; i < r.cells.size(); ++i) {
      const BoardCell& c = r.cells[i];
      // Marks are noted before the early exits below, so a conflict in a cell that is outside the
      // shift or blank is still listed.
      if (c.marked) marks.push_back(static_cast<int>(i));
      // Outside is tested before blank, since a cell outside the shift may have no content either
      // and would otherwise be sent as 0. Each path adds exactly one number, which keeps cells in
      // step with the board's columns.
      if (c.outside) {
        cells.push_back(-1);
        continue;
      }
      if (c.text.empty() && c.color.empty() && c.tooltip.empty()) {
        cells.push_back(0);
        continue;
      }
      // The separator keeps different looks apart: text "A" with colour "BC" and text "AB" with
      // colour "C" would give the same key if simply joined.
      const std::string key = c.text + '\x1f' + c.color + '\x1f' + c.tooltip;
      // The number is worked out before the look is added: the first look gets 1, the second 2.
      // For a look already known try_emplace keeps the old number, so kinds grows only when fresh
      // is true, and the page finds the look at kinds[number - 1].
      auto [it, fresh] = kindOf.try_emplace(key, static_cast<int>(kinds.size()) + 1);
      if (fresh) kinds.push_back({{"t", c.text}, {"c", c.color}, {"h", c.tooltip}});
      cells.push_back(it->second);
    }
    json row = {{"classId", r.classId}, {"name", r.name}, {"cells", std::move(cells)}};
    // Left out when the row has no conflict, so a reader must test for the member before using it.
    if (!marks.empty()) row["marks"] = std::move(marks);
    rows.push_back(std::move(row));
  }
  // A row's cells run through the days one after another, with columns giving the periods per day:
  // with seven columns, day 2, period 0 is cell 2 * 7 + 0 = 14.
  return {{"days", board.days}, {"columns", board.columns}, {"kinds", std::move(kinds)}, {"rows", std::move(rows)}};
}

// Keeps "no choice made" apart from "no classes chosen": an absent or null member gives nullopt,
// an empty list gives an empty vector. A member of another type is refused by textList.
std::optional<std::vector<std::string>> classIdsArg(const json& args, const char* call) {
  if (!args.is_object() || !args.contains("classIds") || args["classIds"].is_null()) return std::nullopt;
  return textList(args, "classIds", call);
}

json boardCall(const json& args) {
  const char* call = "views.board";
  const SchoolDocument& doc = openSchool(call);
  const std::vector<Placement>& placements = storedPlacements(doc);
  // The conflicts are worked out anew from the stored placements on every call, and the board gets
  // the same placements that were checked, so the two cannot disagree.
  return boardJson(generalBoard(doc, placements, verifyPlacements(doc, placements), classIdsArg(args, call)));
}

json classCardJson(const ClassCard& card) {
  json cells = json::array();
  for (const auto& row : card.cells) {
    json line = json::array();
    // A blank cell is sent as null to keep its place in the line. The explicit json(nullptr) gives
    // both branches of the conditional the same type.
    for (const std::optional<LessonTag>& tag : row) line.push_back(tag ? tagJson(*tag) : json(nullptr));
    cells.push_back(std::move(line));
  }
  return {{"name", card.name}, {"detail", card.detail}, {"rows", rowsJson(card.rows)}, {"days", card.days},
          {"cells", std::move(cells)}};
}

// The choices the groups tab offers: levels with classes, grades, sections when some class has
// one, genders when the school separates classes by gender.
json groupOptions(const SchoolDocument& doc) {
  json levels = json::array();
  // Walking the levels and not the classes keeps the order of schoolLevels and lists each level at
  // most once, however many classes belong to it.
  for (const SchoolLevel& level : schoolLevels()) {
    const bool used = std::any_of(doc.classes.begin(), doc.classes.end(),
                                  [&](const SchoolClass& c) { return levelOfGrade(c.grade) == level.code; });
    if (used) levels.push_back({{"value", level.code}, {"label", level.label}});
  }
  // Sets drop repeats and sort. Grades are kept as numbers so that 9 comes before 10, which text
  // order would reverse.
  std::set<Whole> grades;
  std::set<std::string> sections;
  for (const SchoolClass& c : doc.classes) {
    grades.insert(c.grade);
    if (!c.section.empty()) sections.insert(c.section);
  }
  json gradeList = json::array();
  // The value stays a number, since the filter accepts grade only as a whole number; the label is
  // for display, such as "8.ª" for 8.
  for (Whole g : grades) gradeList.push_back({{"value", g}, {"label", std::to_string(g) + ".ª"}});
  // Sections is an empty list when no class has one. Genders is only a yes or no taken from the
  // school's setting, not a list of choices.
  return {{"levels", std::move(levels)},
          {"grades", std::move(gradeList)},
          {"sections", sections},
          {"genders", doc.school.genderSeparation}};
}

json groupsCall(const json& args) {
  const char* call = "views.groups";
  const SchoolDocument& doc = openSchool(call);
  ClassFilter filter;
  // One branch is a temporary, so the conditional yields a copy of the filter or an empty object,
  // and binding it to a const reference keeps that copy alive to the end of the function.
  const json& f = args.is_object() && args.contains("filter") && args["filter"].is_object() ? args["filter"] : json::object();
  // Each criterion is optional and stands alone. One that is missing or of the wrong type is
  // skipped, not refused, and so does not narrow the choice: a grade sent as "9" has no effect.
  if (f.contains("level") && f["level"].is_string()) filter.level = f["level"].get<std::string>();
  if (f.contains("grade") && f["grade"].is_number_integer()) filter.grade = f["grade"].get<Whole>();
  if (f.contains("section") && f["section"].is_string()) filter.section = f["section"].get<std::string>();
  if (f.contains("gender") && f["gender"].is_string()) filter.gender = f["gender"].get<std::string>();
  std::vector<std::string> ids;
  for (const SchoolClass* c : filterClasses(doc, filter)) ids.push_back(c->id);
  json out = {{"options", groupOptions(doc)}, {"classIds", ids}, {"description", describeFilter(filter)}};
  const std::vector<Placement>& placements = storedPlacements(doc);
  // Cards are built only on request, because each one means another pass through classCard;
  // without them the answer still has the options, ids and description.
  const bool cards = args.is_object() && args.contains("cards") && args["cards"].is_boolean() && args["cards"].get<bool>();
  if (cards) {
    json list = json::array();
    for (const std::string& id : ids) {
      const ClassCard card = classCard(doc, placements, id);
      // A class without a card is skipped, so cards can be shorter than classIds. Each entry
      // therefore carries its classId, and the two lists must not be matched by position.
      if (!card.found) continue;
      json entry = classCardJson(card);
      entry["classId"] = id;
      list.push_back(std::move(entry));
    }
    out["cards"] = std::move(list);
  }
  return out;
}

json roomCall(const json& args) {
  const char* call = "views.room";
  const SchoolDocument& doc = openSchool(call);
  // roomId is optional here, unlike teacherId in views.teacher: when it is missing or not text, an
  // empty id goes to roomWeek, and the answer still has its usual shape, with found telling the
  // outcome.
  std::string roomId = args.is_object() && args.contains("roomId") && args["roomId"].is_string()
                           ? args["roomId"].get<std::string>() : std::string();
  const RoomWeek week = roomWeek(doc, storedPlacements(doc), roomId);
  json tables = json::array();
  for (const RoomTable& t : week.tables) {
    json cells = json::array();
    for (const auto& row : t.cells) {
      json line = json::array();
      for (const RoomCell& c : row) {
        line.push_back({{"free", c.free}, {"lines", c.lines}, {"over", c.over}, {"spare", c.spare}});
      }
      cells.push_back(std::move(line));
    }
    // At this level free is the table's freeCount; the free inside a cell belongs to that one
    // cell.
    tables.push_back({{"shiftName", t.shiftName}, {"free", t.freeCount}, {"rows", rowsJson(t.rows)}, {"cells", std::move(cells)}});
  }
  return {{"days", dayNames(doc)}, {"found", week.found}, {"special", week.special},
          {"capacity", week.capacity}, {"tables", std::move(tables)}};
}

json freeRoomsCall(const json& args) {
  const char* call = "views.freeRooms";
  const SchoolDocument& doc = openSchool(call);
  // Both day and shiftId are required, so a call without either fails before the rooms are looked
  // at.
  const FreeRoomsView view =
      freeRooms(doc, storedPlacements(doc), wholeMember(args, "day", call), textMember(args, "shiftId", call));
  json rows = json::array();
  // Cells, remaining and occupied are parallel grids read as [row][room]. Each must have a line
  // for every row and an entry for every room, since the loops take their bounds from rows and
  // rooms alone.
  for (std::size_t r = 0; r < view.rows.size(); ++r) {
    json cells = json::array();
    for (std::size_t k = 0; k < view.rooms.size(); ++k) {
      cells.push_back({{"names", view.cells[r][k].lines}, {"remaining", view.remaining[r][k]},
                       {"occupied", view.occupied[r][k]}});
    }
    // Joins the period's number and start into one heading: "3.º" and "08:40" give "3.º 08:40".
    rows.push_back({{"label", view.rows[r].number + " " + view.rows[r].start}, {"cells", std::move(cells)}});
  }
  // All shifts of the school are sent, not just the one asked for, so the page can offer the
  // others from the same answer.
  json shifts = json::array();
  for (const Shift& s : doc.shifts) shifts.push_back({{"id", s.id}, {"name", s.name}});
  return {{"days", dayNames(doc)}, {"shifts", std::move(shifts)}, {"rooms", view.rooms}, {"rows", std::move(rows)}};
}

json substitutionsCall(const json& args) {
  const char* call = "views.substitutions";
  const SchoolDocument& doc = openSchool(call);
  json blocks = json::array();
  // Each block pairs a heading with its candidates. A teacher with one lesson that day gets one
  // block, whose heading names the shift, period, class and subject.
  for (const SubstitutionBlock& b : substitutions(doc, storedPlacements(doc), textMember(args, "teacherId", call),
                                                  wholeMember(args, "day", call))) {
    json candidates = json::array();
    for (const SubstituteBadge& c : b.candidates) candidates.push_back({{"text", c.text}, {"style", c.style}});
    blocks.push_back({{"heading", b.heading}, {"candidates", std::move(candidates)}});
  }
  return blocks;
}

}  // namespace

// The handlers above are local to this file, so this table is the only way to reach them. The
// names are what the page sends and must match its calls exactly; assigning by name means a
// repeated name would replace the earlier handler.
void registerTimetablePageApi(HandlerTable& table) {
  table["timetable.classes"] = classes;
  table["timetable.classEditor"] = classEditor;
  table["timetable.progressText"] = progressTextCall;
  table["views.teacher"] = teacherCall;
  table["views.specialRooms"] = specialRoomsCall;
  table["views.subjectChoices"] = subjectChoicesCall;
  table["views.subject"] = subjectCall;
  table["views.board"] = boardCall;
  table["views.groups"] = groupsCall;
  table["views.room"] = roomCall;
  table["views.freeRooms"] = freeRoomsCall;
  table["views.substitutions"] = substitutionsCall;
}

}  // namespace quorvel::api
