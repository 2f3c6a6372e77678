// The calls of the print page.
//
//   reports.sheets {selection, options, placements?} -> {sheets: [ReportSheet], label}
//   reports.exportFileName {label, extension}          -> "Horário - … .pdf"
//   reports.choices {}                                  -> the lists the page's choice fields offer
#include <algorithm>
#include <set>

#include "core/model/calendar.h"
#include "core/model/collate.h"
#include "core/model/study_plan.h"
#include "core/reports/queries.h"
#include "core/reports/sheets.h"
#include "core/wasm/api.h"
#include "core/wasm/api_document.h"

namespace quorvel::api {

namespace {

using nlohmann::json;

[[noreturn]] void invalid(const char* call) { throw ApiFailure{std::string("Argumentos inválidos para ") + call}; }

const json& member(const json& object, const char* name) {
  static const json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(name);
  return it == object.end() ? kNull : *it;
}

std::optional<std::string> optionalText(const json& object, const char* name, const char* call) {
  const json& v = member(object, name);
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) invalid(call);
  return v.get<std::string>();
}

std::vector<std::string> textList(const json& object, const char* name, const char* call) {
  const json& v = member(object, name);
  std::vector<std::string> out;
  if (v.is_null()) return out;
  if (!v.is_array()) invalid(call);
  for (const json& item : v) {
    if (!item.is_string()) invalid(call);
    out.push_back(item.get<std::string>());
  }
  return out;
}

const SchoolDocument& requireDocument(const char* call) {
  const SchoolDocument* doc = documentStore().document();
  if (!doc) throw ApiFailure{std::string("Nenhuma escola aberta para ") + call};
  return *doc;
}

std::vector<Placement> placementsOf(const json& args, const SchoolDocument& doc, const char* call) {
  const json& given = member(args, "placements");
  if (given.is_null()) return doc.timetable ? doc.timetable->placements : std::vector<Placement>{};
  if (!given.is_array()) invalid(call);
  std::vector<Placement> out;
  for (const json& p : given) {
    const json& lesson = member(p, "lessonId");
    if (!lesson.is_string() || !member(p, "day").is_number_integer() || !member(p, "period").is_number_integer() ||
        !member(p, "length").is_number_integer()) {
      invalid(call);
    }
    Placement placement;
    placement.lessonId = lesson.get<std::string>();
    placement.day = member(p, "day").get<Whole>();
    placement.period = member(p, "period").get<Whole>();
    placement.length = member(p, "length").get<Whole>();
    if (member(p, "inRoom").is_boolean()) placement.inRoom = member(p, "inRoom").get<bool>();
    out.push_back(std::move(placement));
  }
  return out;
}

SheetOptions optionsOf(const json& args) {
  const json& o = member(args, "options");
  SheetOptions options;
  if (member(o, "color").is_boolean()) options.color = member(o, "color").get<bool>();
  const json& label = member(o, "teacherLabel");
  if (label == "code" || label == "none") options.teacherLabel = label.get<std::string>();
  const json& paper = member(o, "paper");
  if (paper == "A4" || paper == "A3") options.paper = paper.get<std::string>();
  return options;
}

PrintSelection selectionOf(const json& args, const char* call) {
  const json& s = member(args, "selection");
  if (!s.is_object()) invalid(call);
  PrintSelection selection;
  if (auto kind = optionalText(s, "kind", call)) selection.kind = *kind;
  const json& f = member(s, "filter");
  if (!f.is_null() && !f.is_object()) invalid(call);
  selection.filter.level = optionalText(f, "level", call).value_or("");
  if (member(f, "grade").is_number_integer()) selection.filter.grade = member(f, "grade").get<Whole>();
  selection.filter.section = optionalText(f, "section", call).value_or("");
  selection.filter.gender = optionalText(f, "gender", call).value_or("");
  selection.classIds = textList(s, "classIds", call);
  selection.teacherIds = textList(s, "teacherIds", call);
  selection.roomIds = textList(s, "roomIds", call);
  if (auto mode = optionalText(s, "subjectMode", call)) selection.subjectMode = *mode;
  selection.subjectId = optionalText(s, "subjectId", call);
  selection.area = optionalText(s, "area", call);
  selection.teacherId = optionalText(s, "teacherId", call);
  if (member(s, "day").is_number_integer()) selection.day = member(s, "day").get<Whole>();
  return selection;
}

json cellJson(const CellEntry& entry) {
  if (!entry) return nullptr;
  const SheetCell& c = *entry;
  const json color = c.color ? json(*c.color) : json(nullptr);
  switch (c.type) {
    case CellType::Free:
      return {{"type", "free"}, {"text", c.text}};
    case CellType::Cont:
      return {{"type", "cont"}, {"color", color}, {"last", c.last}};
    case CellType::Lesson:
      break;
  }
  json out = {{"type", "lesson"}, {"lines", c.lines}, {"color", color}, {"span", c.span}};
  if (c.conflict) out["conflict"] = true;
  if (c.list) out["list"] = true;
  return out;
}

json cellsJson(const std::vector<CellEntry>& cells) {
  json out = json::array();
  for (const CellEntry& c : cells) out.push_back(cellJson(c));
  return out;
}

json sheetJson(const ReportSheet& sheet) {
  json out = {{"kind", sheet.kind},   {"name", sheet.name},   {"title", sheet.title},
              {"subtitle", sheet.subtitle}, {"paper", sheet.paper}, {"orientation", sheet.orientation},
              {"notes", sheet.notes}};
  json sections = json::array();
  if (sheet.kind == "grid") {
    for (const GridSection& s : sheet.grid) {
      json rows = json::array();
      for (const PeriodRow& r : s.rows) {
        rows.push_back({{"label", r.label}, {"time", r.time}, {"breakAfter", r.breakAfter ? json(*r.breakAfter) : json(nullptr)}});
      }
      json cells = json::array();
      for (const auto& row : s.cells) cells.push_back(cellsJson(row));
      sections.push_back({{"title", s.title}, {"columns", s.columns}, {"rows", rows}, {"cells", cells}});
    }
    out["sections"] = std::move(sections);
  } else if (sheet.kind == "matrix") {
    for (const MatrixSection& s : sheet.matrix) {
      json rows = json::array();
      for (const MatrixRow& r : s.rows) rows.push_back({{"label", r.label}, {"cells", cellsJson(r.cells)}});
      sections.push_back({{"title", s.title}, {"days", s.days}, {"periods", s.periods}, {"times", s.times}, {"rows", rows}});
    }
    out["sections"] = std::move(sections);
  } else {
    json columns = json::array();
    for (const TableColumn& c : sheet.columns) columns.push_back({{"label", c.label}, {"width", c.width}, {"align", c.align}});
    json rows = json::array();
    for (const TableRow& r : sheet.rows) {
      json cells = json::array();
      for (const TableValue& v : r.cells) {
        if (const auto* text = std::get_if<std::string>(&v)) cells.push_back(*text);
        else cells.push_back(std::get<Whole>(v));
      }
      json row = {{"style", r.style}, {"cells", cells}};
      if (r.style != "normal") row["sumOf"] = r.sumOf;
      rows.push_back(std::move(row));
    }
    out["columns"] = std::move(columns);
    out["rows"] = std::move(rows);
    out["sumColumn"] = sheet.sumColumn ? json(*sheet.sumColumn) : json(nullptr);
  }
  return out;
}

json sheetsCall(const json& args) {
  const char* call = "reports.sheets";
  const SchoolDocument& doc = requireDocument(call);
  const PrintSelection selection = selectionOf(args, call);
  const SheetSet set = buildSheets(doc, placementsOf(args, doc, call), selection, optionsOf(args));
  json sheets = json::array();
  for (const ReportSheet& sheet : set.sheets) sheets.push_back(sheetJson(sheet));
  return {{"sheets", std::move(sheets)}, {"label", set.label}};
}

json fileNameCall(const json& args) {
  const char* call = "reports.exportFileName";
  const SchoolDocument& doc = requireDocument(call);
  const json& label = member(args, "label");
  const json& extension = member(args, "extension");
  if (!label.is_string() || !extension.is_string()) invalid(call);
  return exportFileName(doc, label.get<std::string>(), extension.get<std::string>());
}

// What the print page's choice fields list, in the orders they show.
json choicesCall(const json&) {
  const SchoolDocument& doc = requireDocument("reports.choices");
  std::set<std::string_view> usedLevels;
  std::set<Whole> grades;
  std::set<std::string> sections;
  for (const SchoolClass& c : doc.classes) {
    usedLevels.insert(levelOfGrade(c.grade));
    grades.insert(c.grade);
    if (!c.section.empty()) sections.insert(c.section);
  }
  json levels = json::array();
  for (const SchoolLevel& level : schoolLevels()) {
    if (usedLevels.count(level.code)) levels.push_back({{"code", level.code}, {"label", level.label}});
  }
  std::vector<const Teacher*> teachers;
  for (const Teacher& t : doc.teachers) teachers.push_back(&t);
  std::stable_sort(teachers.begin(), teachers.end(),
                   [](const Teacher* a, const Teacher* b) { return CollateLess{}(a->name, b->name); });
  json teacherList = json::array();
  for (const Teacher* t : teachers) teacherList.push_back({{"id", t->id}, {"code", t->code}, {"name", t->name}});
  json rooms = json::array();
  for (const RoomEntry& r : roomList(doc)) rooms.push_back({{"id", r.id}, {"name", r.name}, {"kind", r.kind}});
  std::set<std::string_view> taught;
  for (const Lesson& l : doc.lessons) taught.insert(l.subjectId);
  json subjects = json::array();
  for (const Subject& s : doc.subjects) {
    if (taught.count(s.id)) subjects.push_back({{"id", s.id}, {"code", s.code}, {"name", s.name}});
  }
  json days = json::array();
  for (int d : activeDays(doc)) days.push_back({{"day", d}, {"name", doc.days[static_cast<std::size_t>(d)].name}});
  return {{"levels", levels},   {"grades", grades},     {"sections", sections},
          {"teachers", teacherList}, {"rooms", rooms}, {"subjects", subjects},
          {"areas", areaList(doc)}, {"days", days}};
}

}  // namespace

void registerReportsApi(HandlerTable& table) {
  table["reports.sheets"] = sheetsCall;
  table["reports.exportFileName"] = fileNameCall;
  table["reports.choices"] = choicesCall;
}

}  // namespace quorvel::api
