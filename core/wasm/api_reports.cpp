// The calls of the print page.
//
//   reports.sheets {selection, options, placements?} -> {sheets: [ReportSheet], label}
//   reports.sheetCount {selection, options}            -> {count, label}
//   reports.exportFileName {label, extension}          -> "Horário - … .pdf"
//   reports.choices {}                                  -> the lists the page's choice fields offer
#include <algorithm>
#include <cstdint>
#include <set>

#include "core/model/calendar.h"
#include "core/model/collate.h"
#include "core/model/study_plan.h"
#include "core/reports/queries.h"
#include "core/reports/sheets.h"
#include "core/wasm/api.h"
#include "core/wasm/api_document.h"
#include "core/wasm/api_reports.h"

namespace quorvel::api {

namespace {

using nlohmann::json;

// Turns the print page's choices into printable sheets and writes them as JSON. Arguments are read
// into a selection and options, sheetsFor builds the set through buildSheets or reuses the last
// one, and either the count or the full sheets are answered from it. The sheets are written as
// text by Writer, writeSheet and writeCell, while the smaller replies are JSON trees. The document
// comes from the shared documentStore(), so the calls fail with ApiFailure when no school is open.
// The last set lives in a static, and a reference to it holds until the next build.
[[noreturn]] void invalid(const char* call) { throw ApiFailure{std::string("Argumentos inválidos para ") + call}; }

// A missing key, a null value and a parent that is not an object all come back as the same static
// null, so lookups can be nested without checks and the reference stays valid. Callers take null
// to mean that the argument was not given.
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

// No placements given means the stored timetable's, or none if the school has no timetable. An
// empty array is a given list: it yields no lessons at all rather than the stored ones.
std::vector<Placement> placementsOf(const json& args, const SchoolDocument& doc, const char* call) {
  const json& given = member(args, "placements");
  if (given.is_null()) return doc.timetable ? doc.timetable->placements : std::vector<Placement>{};
  if (!given.is_array()) invalid(call);
  std::vector<Placement> out;
  for (const json& p : given) {
    const json& lesson = member(p, "lessonId");
    // Whole numbers are required here: a period of 2.0 or "2" fails the call, where get would
    // silently convert the first and throw something other than ApiFailure for the second.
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

// Options are read leniently: a value not recognised here keeps the default of SheetOptions
// instead of failing. A paper of null or "A5" leaves the default, and so does a teacherLabel of
// "name".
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

// Strict on texts, lists and the filter, lenient on numbers: a gender of 3 fails the call, while a
// grade or day that is not an integer counts as not given.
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

// The sheet list is the page's largest reply after every change (100 class sheets are some
// 360 kB), so it is written as text directly rather than built as a JSON tree first.
class Writer {
 public:
  std::string out;

  // Runs of characters that need no escape (nearly all of them) are copied whole.
  void text(std::string_view v) {
    out += '"';
    std::size_t from = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      // Unsigned, because the bytes of accented letters are 0x80 and above; as signed chars they
      // would be negative and pass for control characters.
      const unsigned char c = static_cast<unsigned char>(v[i]);
      if (c != '"' && c != '\\' && c >= 0x20) continue;
      out.append(v.data() + from, i - from);
      from = i + 1;
      if (c < 0x20) {
        static const char* hex = "0123456789abcdef";
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
      } else {
        out += '\\';
        out += static_cast<char>(c);
      }
    }
    out.append(v.data() + from, v.size() - from);
    out += '"';
  }
  void number(Whole v) { out += std::to_string(v); }
  void boolean(bool v) { out += v ? "true" : "false"; }
  void null() { out += "null"; }
  void optionalText(const std::optional<std::string>& v) { v ? text(*v) : null(); }
  // `"name":`, preceded by a comma unless it opens the object.
  void key(const char* name, bool first = false) {
    if (!first) out += ',';
    out += '"';
    out += name;
    out += "\":";
  }
  // Writes the brackets and commas itself; the callback must write exactly one value per item, or
  // the text is no longer valid JSON.
  template <typename List, typename Each>
  void array(const List& list, Each each) {
    out += '[';
    bool first = true;
    for (const auto& item : list) {
      if (!first) out += ',';
      first = false;
      each(item);
    }
    out += ']';
  }
  void texts(const std::vector<std::string>& list) {
    array(list, [&](const std::string& t) { text(t); });
  }
};

void writeCell(Writer& w, const CellEntry& entry) {
  // An empty entry is written as null so that it keeps its place in the row; cells are found by
  // index, not by name.
  if (!entry) return w.null();
  const SheetCell& c = *entry;
  w.out += '{';
  switch (c.type) {
    case CellType::Free:
      w.key("type", true), w.text("free");
      w.key("text"), w.text(c.text);
      break;
    case CellType::Cont:
      w.key("type", true), w.text("cont");
      w.key("color"), w.optionalText(c.color);
      w.key("last"), w.boolean(c.last);
      break;
    case CellType::Lesson:
      w.key("type", true), w.text("lesson");
      w.key("lines"), w.texts(c.lines);
      w.key("color"), w.optionalText(c.color);
      w.key("span"), w.number(c.span);
      // Written only when true, as is "list" below: a missing key stands for false and keeps the
      // ordinary cell short.
      if (c.conflict) w.key("conflict"), w.boolean(true);
      if (c.list) w.key("list"), w.boolean(true);
      break;
  }
  w.out += '}';
}

void writeSheet(Writer& w, const ReportSheet& sheet) {
  w.out += '{';
  w.key("kind", true), w.text(sheet.kind);
  w.key("name"), w.text(sheet.name);
  w.key("title"), w.text(sheet.title);
  w.key("subtitle"), w.text(sheet.subtitle);
  w.key("paper"), w.text(sheet.paper);
  w.key("orientation"), w.text(sheet.orientation);
  w.key("notes"), w.texts(sheet.notes);
  const auto cells = [&](const std::vector<CellEntry>& row) { w.array(row, [&](const CellEntry& c) { writeCell(w, c); }); };
  // The kind decides the keys that follow: grid and matrix sheets give sections, and every other
  // kind is written as a table with columns, rows and sumColumn.
  if (sheet.kind == "grid") {
    w.key("sections");
    w.array(sheet.grid, [&](const GridSection& s) {
      w.out += '{';
      w.key("title", true), w.text(s.title);
      w.key("columns"), w.texts(s.columns);
      w.key("rows");
      w.array(s.rows, [&](const PeriodRow& r) {
        w.out += '{';
        w.key("label", true), w.text(r.label);
        w.key("time"), w.text(r.time);
        w.key("breakAfter"), w.optionalText(r.breakAfter);
        w.out += '}';
      });
      w.key("cells"), w.array(s.cells, cells);
      w.out += '}';
    });
  } else if (sheet.kind == "matrix") {
    w.key("sections");
    w.array(sheet.matrix, [&](const MatrixSection& s) {
      w.out += '{';
      w.key("title", true), w.text(s.title);
      w.key("days"), w.texts(s.days);
      w.key("periods"), w.texts(s.periods);
      w.key("times"), w.texts(s.times);
      w.key("rows");
      w.array(s.rows, [&](const MatrixRow& r) {
        w.out += '{';
        w.key("label", true), w.text(r.label);
        w.key("cells"), cells(r.cells);
        w.out += '}';
      });
      w.out += '}';
    });
  } else {
    w.key("columns");
    w.array(sheet.columns, [&](const TableColumn& c) {
      w.out += '{';
      w.key("label", true), w.text(c.label);
      w.key("width"), w.number(c.width);
      w.key("align"), w.text(c.align);
      w.out += '}';
    });
    w.key("rows");
    w.array(sheet.rows, [&](const TableRow& r) {
      w.out += '{';
      w.key("style", true), w.text(r.style);
      w.key("cells");
      w.array(r.cells, [&](const TableValue& v) {
        if (const auto* t = std::get_if<std::string>(&v)) w.text(*t);
        else w.number(std::get<Whole>(v));
      });
      if (r.style != "normal") w.key("sumOf"), w.array(r.sumOf, [&](Whole p) { w.number(p); });
      w.out += '}';
    });
    w.key("sumColumn");
    sheet.sumColumn ? w.number(*sheet.sumColumn) : w.null();
  }
  w.out += '}';
}

// The page asks for the count after every change of what to print and for the sheets
// themselves only to preview or export them, with the same arguments: the last set built is
// kept for the version of the school and the arguments it came from. Sheets built from
// placements passed in are never kept.
struct BuiltSheets {
  // Compared as an address only. It stays null for a set that must not be reused, and no open
  // document can match null.
  const SchoolDocument* doc = nullptr;
  std::uint64_t revision = 0;
  std::string key;
  SheetSet set;
};

// Returns a reference to the static set, which the next build overwrites, so callers finish with
// it before calling again. Selection and options are read before the kept set is considered, so
// bad arguments fail the same way on each call.
const SheetSet& sheetsFor(const json& args, const char* call) {
  static BuiltSheets last;
  const SchoolDocument& doc = requireDocument(call);
  const PrintSelection selection = selectionOf(args, call);
  const SheetOptions options = optionsOf(args);
  const std::uint64_t revision = documentStore().revision();
  if (!member(args, "placements").is_null()) {
    // Clears doc along with the set, so the next call without placements finds no match and builds
    // afresh.
    last = BuiltSheets{};
    last.set = buildSheets(doc, placementsOf(args, doc, call), selection, options);
    return last.set;
  }
  // dump() writes object keys in sorted order, so the order in which the page sends them does not
  // matter, and missing options give the same key as null ones.
  std::string key = json{{"selection", member(args, "selection")}, {"options", member(args, "options")}}.dump();
  if (last.doc == &doc && last.revision == revision && last.key == key) return last.set;
  // Emptied first and labelled last: if buildSheets throws, doc is still null and a half-made
  // entry is not taken for a finished one.
  last = BuiltSheets{};
  last.set = buildSheets(doc, placementsOf(args, doc, call), selection, options);
  last.doc = &doc;
  last.revision = revision;
  last.key = std::move(key);
  return last.set;
}

std::string sheetsCall(std::string_view argsJson) {
  const char* call = "reports.sheets";
  const json args = json::parse(argsJson, nullptr, false);
  if (args.is_discarded()) invalid(call);
  const SheetSet& set = sheetsFor(args, call);
  Writer w;
  // 4096 bytes a sheet plus one spare block: 100 sheets reserve 413 696 bytes, more than the 360
  // kB such a reply takes, so it is written without regrowing the string.
  w.out.reserve(4096 * (set.sheets.size() + 1));
  w.out += '{';
  w.key("sheets", true), w.array(set.sheets, [&](const ReportSheet& sheet) { writeSheet(w, sheet); });
  w.key("label"), w.text(set.label);
  w.out += '}';
  // A member of a local object is not moved implicitly; without std::move the whole text would be
  // copied.
  return std::move(w.out);
}

json countCall(const json& args) {
  // Builds the full set just to count it, but leaves it kept, so a reports.sheets call that
  // follows with the same arguments only has to write it.
  const SheetSet& set = sheetsFor(args, "reports.sheetCount");
  return {{"count", set.sheets.size()}, {"label", set.label}};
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
  // Sets drop duplicates and sort, so grades and sections come out in ascending order. usedLevels
  // is only a filter for the loop below, which keeps the order of schoolLevels().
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
  // Pointers are sorted so that the teachers are not copied, and the stable sort keeps document
  // order between equal names.
  std::vector<const Teacher*> teachers;
  for (const Teacher& t : doc.teachers) teachers.push_back(&t);
  std::stable_sort(teachers.begin(), teachers.end(),
                   [](const Teacher* a, const Teacher* b) { return CollateLess{}(a->name, b->name); });
  json teacherList = json::array();
  for (const Teacher* t : teachers) teacherList.push_back({{"id", t->id}, {"code", t->code}, {"name", t->name}});
  json rooms = json::array();
  for (const RoomEntry& r : roomList(doc)) rooms.push_back({{"id", r.id}, {"name", r.name}, {"kind", r.kind}});
  std::set<std::string_view> taught;
  // Subjects without a lesson are left out of the choices; the rest keep the document's order.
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

void registerRawReportsApi(RawHandlerTable& table) { table["reports.sheets"] = sheetsCall; }

void registerReportsApi(HandlerTable& table) {
  table["reports.sheetCount"] = countCall;
  table["reports.exportFileName"] = fileNameCall;
  table["reports.choices"] = choicesCall;
}

}  // namespace quorvel::api
