// The classes screen's edits: new classes (one, or a Masculino/Feminino pair), their fields,
// and deletion with the class's lessons.
//
//   {"type":"class.create","grade":7,"letter":"b","section":"","shiftId":"…","gender":null}
//   {"type":"class.set","id":"…","field":"section","value":"B"}   (the lessons follow)
//   {"type":"class.remove","id":"…"}
#include <algorithm>
#include <string>

#include "core/edit/action_args.h"
#include "core/edit/actions.h"
#include "core/model/collate.h"
#include "core/model/new_school.h"

namespace quorvel {
namespace {

using nlohmann::json;

const char* kNoClass = "Esta turma já não existe.";
const char* kNoShift = "Este turno já não existe.";
const char* kNoTeacher = "Este professor já não existe.";

// The match is exact: "m" or an empty text is refused, and "X" is the value for a class of no
// single gender.
bool isGender(std::string_view g) { return g == "M" || g == "F" || g == "X"; }

// gender null (or absent) is the automatic choice: a pair from the school's separation grade on.
std::optional<std::string> createClasses(SchoolDocument& doc, const json& action) {
  static const char* kType = "class.create";
  const auto grade = args::whole(action, "grade");
  const auto letter = args::text(action, "letter");
  const auto shiftId = args::text(action, "shiftId");
  // A missing grade, letter or shiftId makes the action invalid, while a missing section only
  // counts as empty.
  if (!grade || !letter || !shiftId) return invalidActionMessage(kType);
  const auto section = args::text(action, "section").value_or("");
  const std::string cleanLetter = upperCase(trimBlanks(*letter));
  if (cleanLetter.empty()) return "Obrigatório";
  if (!args::findById(doc.shifts, *shiftId)) return kNoShift;
  // Grades are pulled into range instead of refused: 15 becomes 12. The section rule below reads
  // the clamped grade, so grade 15 with section "c" ends as grade 12, section "C".
  const Whole g = args::clamp(*grade, 1, 12);
  const std::string cleanSection = g >= 10 ? upperCase(trimBlanks(section)) : std::string();

  std::vector<SchoolClass> made;
  const auto gender = args::text(action, "gender");
  // This is the last refusal. The document is not touched before it, so a refused action leaves no
  // half-made class behind.
  if (gender && !isGender(*gender)) return invalidActionMessage(kType);
  // A chosen gender counts only in a school that separates genders. Elsewhere "F" is accepted but
  // has no effect, and grade 7 "b" still gives "7.ª B" with gender X.
  if (gender && doc.school.genderSeparation) {
    made = makeClasses(doc, g, cleanLetter, cleanSection, *shiftId);
    // Grade 8 can come back as a Masculino/Feminino pair and grade 5 as a single class. Keeping
    // one entry gives both the same shape before its gender and name are overwritten.
    made.resize(1);
    made[0].gender = *gender;
    // The name carries the gender, so it is rebuilt too: grade 5 with "M" turns "5.ª A" into "5.ª
    // A — Masculino".
    made[0].name = className(g, cleanLetter, *gender);
  } else {
    made = makeClasses(doc, g, cleanLetter, cleanSection, *shiftId);
  }
  for (SchoolClass& c : made) doc.classes.push_back(std::move(c));
  // Must follow the push_back loop, since the new classes get their lessons from this call.
  args::resyncLessons(doc);
  return std::nullopt;
}

std::optional<std::string> setClass(SchoolDocument& doc, const json& action) {
  static const char* kType = "class.set";
  const auto id = args::text(action, "id");
  const auto field = args::text(action, "field");
  if (!id || !field || !action.contains("value")) return invalidActionMessage(kType);
  SchoolClass* c = args::findById(doc.classes, *id);
  if (!c) return kNoClass;
  // The director is handled apart because it is the one field where null is a valid value, meaning
  // no director. The fields further down need a text.
  if (*field == "directorId") {
    if (args::isNull(action, "value")) {
      c->directorId.reset();
      return std::nullopt;
    }
    const auto teacher = args::text(action, "value");
    if (!teacher) return invalidActionMessage(kType);
    if (!args::findById(doc.teachers, *teacher)) return kNoTeacher;
    c->directorId = *teacher;
    return std::nullopt;
  }
  const auto value = args::text(action, "value");
  if (!value) return invalidActionMessage(kType);
  if (*field == "name") {
    // Blanks only decide the refusal; an accepted name is stored exactly as typed.
    if (args::isBlank(*value)) return "Obrigatório";
    c->name = *value;
  } else if (*field == "room") {
    c->room = *value;
  } else if (*field == "gender") {
    if (!isGender(*value)) return invalidActionMessage(kType);
    c->gender = *value;
  } else if (*field == "shiftId") {
    if (!args::findById(doc.shifts, *value)) return kNoShift;
    c->shiftId = *value;
  } else if (*field == "section") {
    if (c->grade < 10) return "Só as turmas da 10.ª à 12.ª classe têm secção.";
    c->section = upperCase(trimBlanks(*value));
    // The section helps pick the plan column, so the lessons are matched again within the same
    // edit. An empty section leaves a class of grade 10 or above without plan lessons.
    args::resyncLessons(doc);
  } else {
    return invalidActionMessage(kType);
  }
  return std::nullopt;
}

std::optional<std::string> removeClass(SchoolDocument& doc, const json& action) {
  const auto id = args::text(action, "id");
  if (!id) return invalidActionMessage("class.remove");
  if (!args::findById(doc.classes, *id)) return kNoClass;
  std::erase_if(doc.classes, [&](const SchoolClass& c) { return c.id == *id; });
  // Pinned periods of these lessons go with them. The id comes from the action, so it is still
  // good after the class is erased.
  args::removeLessonsWhere(doc, [&](const Lesson& l) { return l.classId == *id; });
  return std::nullopt;
}

}  // namespace

// Each function returns nullopt when the edit went through, or the text of the refusal.
void registerClassActions(ActionTable& table) {
  table.add("class.create", createClasses);
  table.add("class.set", setClass);
  table.add("class.remove", removeClass);
}

}  // namespace quorvel
