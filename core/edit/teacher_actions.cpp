// The teachers screen's edits and the availability grid's toggles.
//
//   {"type":"teacher.add"}
//   {"type":"teacher.set","id":"…","field":"maxPerWeek","value":null}   (the general rule)
//   {"type":"teacher.remove","id":"…"}     (lessons lose their teacher, classes their director)
//   {"type":"teacher.toggleUnavailable","id":"…","keys":["0|m|0","0|m|1"]}
#include <algorithm>
#include <set>
#include <string>

#include "core/edit/action_args.h"
#include "core/edit/actions.h"
#include "core/model/collate.h"
#include "core/model/ids.h"

namespace quorvel {
namespace {

using nlohmann::json;

const char* kNoTeacher = "Este professor já não existe.";

// Only the id and the name are filled in. The code stays at its default until the user sets one.
std::optional<std::string> addTeacher(SchoolDocument& doc, const json&) {
  Teacher teacher;
  teacher.id = newId();
  teacher.name = "Novo professor";
  doc.teachers.push_back(std::move(teacher));
  return std::nullopt;
}

std::optional<std::string> setTeacher(SchoolDocument& doc, const json& action) {
  static const char* kType = "teacher.set";
  const auto id = args::text(action, "id");
  const auto field = args::text(action, "field");
  // A missing value is refused, while an explicit null is let through because it clears the
  // teacher's own limit.
  if (!id || !field || !action.contains("value")) return invalidActionMessage(kType);
  Teacher* teacher = args::findById(doc.teachers, *id);
  if (!teacher) return kNoTeacher;
  if (*field == "maxPerWeek" || *field == "maxPerDay") {
    const bool weekly = *field == "maxPerWeek";
    // An empty result means an invalid value, and a null inside a valid result removes the limit
    // so that the general rule applies. Numbers are clamped to 1 to 60 per week or 1 to 20 per
    // day, so 75 per week becomes 60.
    const auto value = args::optionalWhole(action, "value", 1, weekly ? 60 : 20);
    if (!value) return invalidActionMessage(kType);
    (weekly ? teacher->maxPerWeek : teacher->maxPerDay) = *value;
    return std::nullopt;
  }
  const auto value = args::text(action, "value");
  if (!value) return invalidActionMessage(kType);
  if (*field == "code") {
    // The same rule as for subject codes: " ana " is stored as ANA, and blanks alone are refused.
    const std::string code = upperCase(trimBlanks(*value));
    if (code.empty()) return "Obrigatório";
    teacher->code = code;
  } else if (*field == "name") {
    teacher->name = *value;
  } else if (*field == "gender") {
    // The match is exact: a lower-case "m" is refused, while an empty text is accepted.
    if (*value != "M" && *value != "F" && !value->empty()) return invalidActionMessage(kType);
    teacher->gender = *value;
  } else if (*field == "phone") {
    teacher->phone = *value;
  } else if (*field == "subjects") {
    // Stored as one free text, not as a list of subject ids, so deleting a subject does not change
    // it.
    teacher->subjects = *value;
  } else {
    return invalidActionMessage(kType);
  }
  return std::nullopt;
}

std::optional<std::string> removeTeacher(SchoolDocument& doc, const json& action) {
  const auto id = args::text(action, "id");
  if (!id) return invalidActionMessage("teacher.remove");
  if (!args::findById(doc.teachers, *id)) return kNoTeacher;
  std::erase_if(doc.teachers, [&](const Teacher& t) { return t.id == *id; });
  // Lessons and classes outlive the teacher, unlike the lessons of a deleted subject. Only their
  // references are cleared, so no id is left pointing at a teacher who is gone.
  for (Lesson& lesson : doc.lessons)
    if (lesson.teacherId == *id) lesson.teacherId.reset();
  for (SchoolClass& c : doc.classes)
    if (c.directorId == *id) c.directorId.reset();
  return std::nullopt;
}

// One cell or a day's column of one shift: the group is taken away when every key of it is
// marked, and added otherwise. The list stays without repeats, in character-code order.
std::optional<std::string> toggleUnavailable(SchoolDocument& doc, const json& action) {
  static const char* kType = "teacher.toggleUnavailable";
  const auto id = args::text(action, "id");
  auto keys = action.find("keys");
  // An empty list is refused because "every key is marked" would be true for it, and an edit that
  // changes nothing would be recorded.
  if (!id || keys == action.end() || !keys->is_array() || keys->empty()) return invalidActionMessage(kType);
  std::set<std::string> group;
  // All keys are checked before the teacher is touched, so one bad key refuses the whole group. A
  // key only has to be a non-empty text; its parts are not examined here.
  for (const json& key : *keys) {
    if (!key.is_string() || key.get_ref<const std::string&>().empty()) return invalidActionMessage(kType);
    group.insert(key.get<std::string>());
  }
  Teacher* teacher = args::findById(doc.teachers, *id);
  if (!teacher) return kNoTeacher;
  std::set<std::string> marked(teacher->unavailable.begin(), teacher->unavailable.end());
  // Decided once, before the loop starts changing the marks. With only "0|m|0" marked, sending
  // "0|m|0" and "0|m|1" marks both, and sending them again clears both. Marks outside the group
  // stay as they are.
  const bool all = std::all_of(group.begin(), group.end(), [&](const std::string& k) { return marked.count(k) > 0; });
  for (const std::string& key : group) {
    if (all) marked.erase(key);
    else marked.insert(key);
  }
  // std::set orders std::string by char_traits<char>::compare, i.e. by byte value: "0|m|10"
  // before "0|m|2", as the file keeps them.
  teacher->unavailable.assign(marked.begin(), marked.end());
  return std::nullopt;
}

}  // namespace

// Each name must equal the "type" the screen sends, since the table finds the function by it.
void registerTeacherActions(ActionTable& table) {
  table.add("teacher.add", addTeacher);
  table.add("teacher.set", setTeacher);
  table.add("teacher.remove", removeTeacher);
  table.add("teacher.toggleUnavailable", toggleUnavailable);
}

}  // namespace quorvel
