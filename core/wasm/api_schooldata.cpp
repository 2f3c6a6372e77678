// The calls of the school-data rules: calendar, study plan and loads, the new-school wizard,
// validation and Portuguese ordering. Calls about "the school" read the store's open document.
#include <algorithm>

#include "core/edit/store.h"
#include "core/model/calendar.h"
#include "core/model/collate.h"
#include "core/model/curriculum_template.h"
#include "core/model/new_school.h"
#include "core/model/study_plan.h"
#include "core/model/validation.h"
#include "core/wasm/api.h"
#include "core/wasm/api_document.h"

namespace quorvel::api {
namespace {

using nlohmann::json;

// Never returns, which lets wholeField end in a call to it without a return statement and lets the
// other readers use a value straight after its check.
[[noreturn]] void invalidArguments(const char* call) {
  throw ApiFailure{std::string("Argumentos inválidos para ") + call};
}

// For handlers that cannot answer without a school: a closed store ends the call with an error
// naming it. The reference points into the store's document, so use it within the call and do not
// keep it.
const SchoolDocument& openDocument(const char* call) {
  const SchoolDocument* doc = documentStore().document();
  if (doc == nullptr) throw ApiFailure{std::string("Não há nenhuma escola aberta (") + call + ")"};
  return *doc;
}

// Optional fields of an argument object: absent or null keeps the fallback; a value of the wrong
// kind is refused, so a typing slip in the interface shows at once.
std::string textField(const json& object, const char* name, std::string fallback, const char* call) {
  // The contains test has to come before the lookup, because operator[] on a const json object
  // must not be given an absent key. A parent that is not an object also yields the fallback, so
  // callers that need an object check that themselves.
  if (!object.is_object() || !object.contains(name) || object[name].is_null()) return fallback;
  if (!object[name].is_string()) invalidArguments(call);
  return object[name].get<std::string>();
}

// Accepts whole numbers as they are and floats cut towards zero, so 6.9 becomes 6 and -0.5 becomes
// 0. Text is refused even when it holds digits.
Whole wholeField(const json& object, const char* name, Whole fallback, const char* call) {
  if (!object.is_object() || !object.contains(name) || object[name].is_null()) return fallback;
  const json& value = object[name];
  if (value.is_number_integer()) return value.get<Whole>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The bounds are ±(2^53 - 1), the range in which a double holds each whole number exactly.
    // Testing them before the cast matters, since casting a double that does not fit the target
    // type is undefined; larger values go on to the refusal below.
    if (d >= -9007199254740991.0 && d <= 9007199254740991.0) return static_cast<Whole>(d);
  }
  invalidArguments(call);
}

bool boolField(const json& object, const char* name, bool fallback, const char* call) {
  if (!object.is_object() || !object.contains(name) || object[name].is_null()) return fallback;
  if (!object[name].is_boolean()) invalidArguments(call);
  return object[name].get<bool>();
}

// The index counts from 0 while the label is the one people read: index 3 is labelled "4.º tempo".
// Both times are sent twice, as text and as the minutes that the text was made from.
json periodsJson(const std::vector<PeriodSlot>& slots) {
  json list = json::array();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    list.push_back({{"index", i},
                    {"label", periodLabel(static_cast<Whole>(i))},
                    {"start", formatTime(slots[i].start)},
                    {"end", formatTime(slots[i].end)},
                    {"startMinutes", slots[i].start},
                    {"endMinutes", slots[i].end}});
  }
  return list;
}

// The wizard's entries, as the "Nova escola" window sends them:
// {name, locality, year, template, genderSeparation, genderSeparationFromGrade,
//  days: [6 × bool], shifts: [{name, start, periods} × 2], grades: [{grade, counts: [n] | [a, b, c], shift}]}
NewSchoolWizard wizardFromJson(const json& args, const char* call) {
  // Needed because the field readers take a non-object as "nothing given" and would build a
  // default school from it.
  if (!args.is_object()) invalidArguments(call);
  NewSchoolWizard wizard;
  NewSchoolSettings& s = wizard.settings;
  s.name = textField(args, "name", "", call);
  s.locality = textField(args, "locality", "", call);
  s.year = wholeField(args, "year", 0, call);
  s.templateKey = textField(args, "template", std::string(kNationalTemplate), call);
  // An unknown key is refused instead of being replaced by the national template, which would
  // silently create a school with another plan.
  if (s.templateKey != kNationalTemplate && s.templateKey != kBlankTemplate) invalidArguments(call);
  s.genderSeparation = boolField(args, "genderSeparation", false, call);
  s.genderSeparationFromGrade = wholeField(args, "genderSeparationFromGrade", 7, call);

  if (args.contains("days") && !args["days"].is_null()) {
    const json& days = args["days"];
    // The list must match the wizard's days one for one. A shorter list such as [true, false] is
    // refused, as it would leave unclear what the remaining days should be.
    if (!days.is_array() || days.size() != wizard.days.size()) invalidArguments(call);
    for (std::size_t i = 0; i < wizard.days.size(); ++i) {
      if (!days[i].is_boolean()) invalidArguments(call);
      wizard.days[i] = days[i].get<bool>();
    }
  }
  if (args.contains("shifts") && !args["shifts"].is_null()) {
    const json& shifts = args["shifts"];
    if (!shifts.is_array() || shifts.empty()) invalidArguments(call);
    // Collected apart and then put in place of the presets as a whole, so a field missing here
    // does not fall back to the preset shift: it becomes an empty text, or 1 for the periods. The
    // start is not parsed here; an unreadable one stays in the wizard and shows up in the preview.
    std::vector<WizardShift> entered;
    for (const json& shift : shifts) {
      if (!shift.is_object()) invalidArguments(call);
      entered.push_back({textField(shift, "name", "", call), textField(shift, "start", "", call),
                         wholeField(shift, "periods", 1, call)});
    }
    wizard.shifts = std::move(entered);
  }
  if (args.contains("grades") && !args["grades"].is_null()) {
    const json& grades = args["grades"];
    if (!grades.is_array()) invalidArguments(call);
    for (const json& entry : grades) {
      if (!entry.is_object()) invalidArguments(call);
      const Whole grade = wholeField(entry, "grade", 0, call);
      // This check protects the index below: grades 1 to 12 go to positions 0 to 11. An entry
      // without a grade reads as 0 and is refused too. If a grade is listed twice, the later entry
      // overwrites the counts it gives and also the shift.
      if (grade < 1 || grade > 12) invalidArguments(call);
      WizardGrade& target = wizard.grades[static_cast<std::size_t>(grade - 1)];
      const Whole shift = wholeField(entry, "shift", 0, call);
      // A negative shift must be caught before the cast, since -1 would turn into a huge unsigned
      // index. No upper limit is applied at this point.
      target.shift = shift < 0 ? 0 : static_cast<std::size_t>(shift);
      if (entry.contains("counts") && !entry["counts"].is_null()) {
        const json& counts = entry["counts"];
        // More counts than the grade has places for would write past the end. Fewer are fine, and
        // the places not given keep their presets.
        if (!counts.is_array() || counts.size() > target.counts.size()) invalidArguments(call);
        for (std::size_t i = 0; i < counts.size(); ++i) {
          if (!counts[i].is_number()) invalidArguments(call);
          target.counts[i] = counts[i].is_number_integer() ? counts[i].get<Whole>()
                                                           : static_cast<Whole>(counts[i].get<double>());
        }
      }
    }
  }
  // Has to come last, when all entries are in place. Callers should therefore read values back
  // from the returned wizard and not from the arguments.
  return clampWizard(std::move(wizard));
}

// The argument is ignored and exists only to fit the handler table; describeTemplates calls this
// directly to put the same list in its reply.
json levelsCall(const json&) {
  json list = json::array();
  for (const SchoolLevel& level : schoolLevels()) {
    list.push_back({{"code", level.code},
                    {"label", level.label},
                    {"firstGrade", level.firstGrade},
                    {"lastGrade", level.lastGrade}});
  }
  return list;
}

json describeTemplates(const json&) {
  json templates = json::array();
  for (const TemplateInfo& t : schoolTemplates()) templates.push_back({{"key", t.key}, {"label", t.label}});
  // A default wizard is the source of the presets shown, the same one wizardFromJson starts from.
  // What the page displays at first and what an omitted field means thus stay in agreement.
  const NewSchoolWizard defaults;
  json grades = json::array();
  for (Whole grade = 1; grade <= 12; ++grade) {
    json need = json::object();
    // Keyed by template, so the page can switch templates without another call: grade 9 has
    // need["MZ"] = 33, for example.
    for (const TemplateInfo& t : schoolTemplates()) need[std::string(t.key)] = templatePlanNeed(t.key, grade);
    const WizardGrade& preset = defaults.grades[static_cast<std::size_t>(grade - 1)];
    json counts = json::array();
    // Below grade 10 there are no sections and only the first count has a meaning, so grade 1
    // sends [0] and grade 12 sends [0, 0, 0]. The length must agree with the sections sent beside
    // it.
    for (std::size_t i = 0; i < (grade >= 10 ? preset.counts.size() : 1); ++i) counts.push_back(preset.counts[i]);
    grades.push_back({{"grade", grade},
                      {"label", gradeLabel(grade) + " classe"},
                      {"level", levelOfGrade(grade)},
                      {"sections", grade >= 10 ? json::array({"A", "B", "C"}) : json::array()},
                      {"need", need},
                      {"counts", counts},
                      {"shift", preset.shift}});
  }
  json shifts = json::array();
  for (const WizardShift& s : defaults.shifts) {
    shifts.push_back({{"name", s.name}, {"start", s.start}, {"periods", s.periods}});
  }
  json days = json::array();
  // Runs over the names but also reads defaults.days at the same index, so there must be at least
  // as many preset days as names.
  for (std::size_t i = 0; i < defaultDayNames().size(); ++i) {
    days.push_back({{"name", defaultDayNames()[i]}, {"active", defaults.days[i]}});
  }
  json sections = json::object();
  for (const char* key : {"A", "B", "C"}) sections[key] = sectionName(key);
  return {{"templates", templates},
          {"grades", grades},
          {"shifts", shifts},
          {"days", days},
          {"genderLabels", {{"M", genderLabel("M")}, {"F", genderLabel("F")}, {"X", genderLabel("X")}}},
          {"sectionNames", sections},
          {"maxPeriods", kWizardMaxPeriods},
          {"maxClasses", kWizardMaxClasses},
          {"genderSeparationFromGrade", defaults.settings.genderSeparationFromGrade},
          {"levels", levelsCall(json::object())}};
}

// Works on the arguments alone and leaves the store untouched, so it can be called while another
// school is open. Malformed arguments fail as they do in school.create, but a start time that
// cannot be read is reported through startValid, because the user may still be typing it.
json previewSchool(const json& args) {
  const NewSchoolWizard wizard = wizardFromJson(args, "school.preview");
  json shifts = json::array();
  for (const WizardShift& shift : wizard.shifts) {
    // An unreadable start leaves no slots, and the span is then null: "13h" gives startValid false
    // and no span. The periods sent back are those after clamping.
    const std::vector<PeriodSlot> slots = wizardShiftPreview(shift.start, shift.periods);
    shifts.push_back({{"startValid", parseTime(shift.start).has_value()},
                      {"periods", shift.periods},
                      {"span", slots.empty() ? json(nullptr) : json(formatSpan(slots))}});
  }
  json grades = json::array();
  for (Whole grade = 1; grade <= 12; ++grade) {
    const GradeNeed cell = wizardGradeNeed(wizard, grade);
    grades.push_back({{"grade", grade},
                      {"need", cell.need},
                      {"capacity", cell.capacity},
                      {"fits", cell.fits},
                      {"text", cell.text}});
  }
  const Whole count = wizardClassCount(wizard);
  return {{"classCount", count}, {"buttonLabel", createButtonLabel(count)}, {"shifts", shifts}, {"grades", grades}};
}

json createSchoolCall(const json& args) {
  Result<SchoolDocument> doc = createSchool(wizardFromJson(args, "school.create"));
  // The error is thrown before the store is touched, so a school that could not be created leaves
  // the open one in place.
  if (!doc) throw ApiFailure{doc.error()};
  // Replaces whatever document is open. The nullopt stands for the file path: a new school has
  // none until it is saved, and the state returned shows a null path.
  documentStore().open(std::move(*doc), std::nullopt);
  return storeStateJson(documentStore());
}

// Does not go through openDocument: with no school open the reply is an empty list and not an
// error.
json issuesCall(const json&) {
  json list = json::array();
  for (const DataIssue& issue : openSchoolFindings().of(documentStore().current())) {
    list.push_back({{"level", issueLevelName(issue.level)}, {"page", issue.page}, {"message", issue.message}});
  }
  return list;
}

json pagesCall(const json&) {
  json list = json::array();
  for (const PageInfo& page : dataPages()) list.push_back({{"key", page.key}, {"label", page.label}});
  return list;
}

// {shiftId} names a shift of the open school; {shift: {start, duration, gap, periods,
// bigBreakAfter, bigBreakDuration}} previews settings that are still being typed.
json periodsCall(const json& args) {
  const char* call = "calendar.periods";
  if (!args.is_object()) invalidArguments(call);
  Shift shift;
  // A typed shift wins over shiftId and needs no open school. Numbers not yet entered count as 0,
  // so two periods of 40 minutes from 18:00 with a gap of 5 and no big break end at 19:25.
  if (args.contains("shift") && args["shift"].is_object()) {
    const json& s = args["shift"];
    shift.start = textField(s, "start", "", call);
    shift.duration = wholeField(s, "duration", 0, call);
    shift.gap = wholeField(s, "gap", 0, call);
    shift.periods = wholeField(s, "periods", 0, call);
    shift.bigBreakAfter = wholeField(s, "bigBreakAfter", 0, call);
    shift.bigBreakDuration = wholeField(s, "bigBreakDuration", 0, call);
  } else {
    const std::string id = textField(args, "shiftId", "", call);
    const Shift* found = findShift(openDocument(call), id);
    // An id that matches no shift gives the same empty reply as a shift without periods, while a
    // closed store is an error.
    if (found == nullptr) return {{"periods", json::array()}, {"span", nullptr}};
    // Copied, so both branches hand the same kind of local value to shiftPeriods.
    shift = *found;
  }
  const std::vector<PeriodSlot> slots = shiftPeriods(shift);
  return {{"periods", periodsJson(slots)}, {"span", slots.empty() ? json(nullptr) : json(formatSpan(slots))}};
}

// Every shift of the open school with its periods, and the active days, in one reply.
json calendarCall(const json&) {
  const SchoolDocument& doc = openDocument("calendar.week");
  json shifts = json::array();
  for (const Shift& shift : doc.shifts) {
    const std::vector<PeriodSlot> slots = shiftPeriods(shift);
    shifts.push_back({{"id", shift.id},
                      {"periods", periodsJson(slots)},
                      {"span", slots.empty() ? json(nullptr) : json(formatSpan(slots))}});
  }
  return {{"activeDays", activeDays(doc)}, {"shifts", shifts}};
}

// Text that is not a time gives null, not an error: " 7:30 " is 450 and "24:00" is null. Only a
// value that is not text is refused.
json parseTimeCall(const json& args) {
  const std::optional<Whole> minutes = parseTime(textField(args, "text", "", "calendar.parseTime"));
  return minutes ? json(*minutes) : json(nullptr);
}

// Hours do not wrap at midnight: 1475 minutes, or 24 × 60 + 35, comes out as "24:35", though
// parseTime would not take 24:00 back.
json formatTimeCall(const json& args) { return formatTime(wholeField(args, "minutes", 0, "calendar.formatTime")); }

// Weekly loads of every class and teacher and the worth of every lesson, for the data screens:
// {classes: [{id, load, capacity, columnId}], teachers: [{id, load, limit}],
//  lessonHours: [n], lessonPlanHours: [n]} (the last two in the order of the lessons).
json loadsCall(const json&) {
  const SchoolDocument& doc = openDocument("plan.loads");
  // Built once, then used for the lookups of all lessons and classes below.
  const PlanIndex index(doc);
  // The keys are views of ids held by the document, which must stay unchanged for as long as these
  // maps are in use.
  std::unordered_map<std::string_view, Whole> classLoads;
  std::unordered_map<std::string_view, Whole> teacherLoads;
  // Two plain number lists in the order of doc.lessons: objects per lesson would cost more
  // to build and to read than the rules themselves.
  json lessonHours = json::array();
  json lessonPlanHours = json::array();
  for (const Lesson& lesson : doc.lessons) {
    const Whole hours = index.lessonHours(lesson);
    const SchoolClass* schoolClass = index.findClass(lesson.classId);
    lessonHours.push_back(hours);
    // Both lists get one entry per lesson, even when its class does not exist; skipping one would
    // shift the values of the lessons after it. The plan hours are then 0.
    lessonPlanHours.push_back(schoolClass == nullptr ? 0 : index.planHours(*schoolClass, lesson.subjectId));
    // Hours of an unknown class id are added up here but not sent, because the reply is built from
    // doc.classes. A lesson without a teacher counts for its class alone.
    classLoads[lesson.classId] += hours;
    if (lesson.teacherId) teacherLoads[*lesson.teacherId] += hours;
  }
  json classes = json::array();
  for (const SchoolClass& c : doc.classes) {
    const PlanColumn* column = index.columnFor(c);
    // Looking up with [] gives 0 for a class that has no lessons; the teachers' loads below work
    // the same way.
    classes.push_back({{"id", c.id},
                       {"load", classLoads[c.id]},
                       {"capacity", weekCapacity(doc, c)},
                       {"columnId", column == nullptr ? json(nullptr) : json(column->id)}});
  }
  json teachers = json::array();
  for (const Teacher& t : doc.teachers) {
    // The teacher's own weekly limit comes first, and the school-wide rule applies where none is
    // set.
    teachers.push_back({{"id", t.id},
                        {"load", teacherLoads[t.id]},
                        {"limit", t.maxPerWeek.value_or(doc.rules.teacherMaxPerWeek)}});
  }
  return {{"classes", classes},
          {"teachers", teachers},
          {"lessonHours", lessonHours},
          {"lessonPlanHours", lessonPlanHours}};
}

// The plan grid's columns in display order, with the header's label and two-line tooltip and
// the "Total semanal" figure: {columns: [{id, grade, section, label, tooltip, total}]}.
json planGridCall(const json&) {
  const SchoolDocument& doc = openDocument("plan.grid");
  json columns = json::array();
  for (const PlanColumn* column : sortedPlanColumns(doc)) {
    const std::string label = planColumnLabel(*column);
    const std::string_view section = sectionName(column->section);
    std::string tooltip = label;
    // A column without a section name shows only its label in the first row of the tooltip. The
    // second row is always there, with a dash when the source is empty.
    if (!section.empty()) tooltip += " — " + std::string(section);
    tooltip += "\nFonte: " + (column->source.empty() ? std::string("—") : column->source);
    columns.push_back({{"id", column->id},
                       {"grade", column->grade},
                       {"section", column->section},
                       {"label", label},
                       {"tooltip", tooltip},
                       {"total", planColumnTotal(doc, column->id)}});
  }
  return {{"columns", columns}};
}

ClassFilter filterFromJson(const json& args, const char* call) {
  // Takes the fields either under "filter" or directly in the arguments, so {"grade": 7} and
  // {"filter": {"grade": 7}} mean the same. A null filter leaves the fields empty.
  const json filter = args.is_object() && args.contains("filter") ? args["filter"] : args;
  ClassFilter f;
  f.level = textField(filter, "level", "", call);
  // Set only when a grade was sent, so that "no grade chosen" is not mistaken for a grade 0.
  if (filter.is_object() && filter.contains("grade") && !filter["grade"].is_null()) {
    f.grade = wholeField(filter, "grade", 0, call);
  }
  f.section = textField(filter, "section", "", call);
  f.gender = textField(filter, "gender", "", call);
  return f;
}

// The ids and the description come from one parsed filter and so cannot disagree.
json filterCall(const json& args) {
  const ClassFilter filter = filterFromJson(args, "classes.filter");
  json ids = json::array();
  for (const SchoolClass* c : filterClasses(openDocument("classes.filter"), filter)) ids.push_back(c->id);
  return {{"classIds", ids}, {"description", describeFilter(filter)}};
}

// Needs no open school, as the text depends on the filter alone.
json describeFilterCall(const json& args) { return describeFilter(filterFromJson(args, "classes.describeFilter")); }


json areasCall(const json&) {
  const SchoolDocument& doc = openDocument("plan.areas");
  json list = json::array();
  for (const std::string& area : areaList(doc)) {
    list.push_back({{"area", area}, {"subjectIds", areaSubjectIds(doc, area)}});
  }
  return list;
}

// {items: [text], numeric?: bool} → the items in Portuguese order, for lists the interface
// builds itself (pickers, search results).
json sortCall(const json& args) {
  if (!args.is_object() || !args.contains("items") || !args["items"].is_array()) invalidArguments("text.sort");
  std::vector<std::string> items;
  // One item that is not text refuses the whole list, as dropping it would return fewer items than
  // were sent.
  for (const json& item : args["items"]) {
    if (!item.is_string()) invalidArguments("text.sort");
    items.push_back(item.get<std::string>());
  }
  // Numeric puts "Sala 2" before "Sala 10"; as characters, the 1 of "10" would come first.
  const Digits digits = boolField(args, "numeric", false, "text.sort") ? Digits::Numeric : Digits::AsCharacters;
  // Stable, so items that compare as equal keep the order they were sent in.
  std::stable_sort(items.begin(), items.end(), CollateLess{digits});
  return items;
}

}  // namespace

// These names are what the page calls by, and the handlers repeat them in their error messages, so
// a renamed call has to change in both places. Assigning a name that is already in the table
// replaces its handler.
void registerSchoolDataApi(HandlerTable& table) {
  table["validation.issues"] = issuesCall;
  table["validation.pages"] = pagesCall;
  table["template.describe"] = describeTemplates;
  table["school.preview"] = previewSchool;
  table["school.create"] = createSchoolCall;
  table["calendar.periods"] = periodsCall;
  table["calendar.week"] = calendarCall;
  table["calendar.parseTime"] = parseTimeCall;
  table["calendar.formatTime"] = formatTimeCall;
  table["plan.loads"] = loadsCall;
  table["plan.grid"] = planGridCall;
  table["plan.levels"] = levelsCall;
  table["plan.areas"] = areasCall;
  table["classes.filter"] = filterCall;
  table["classes.describeFilter"] = describeFilterCall;
  table["text.sort"] = sortCall;
}

}  // namespace quorvel::api
