// The assignments screen's edits.
//
//   {"type":"lessons.sync"}                      (an undo step even when nothing changes)
//   {"type":"lesson.set","id":"…","field":"teacherId","value":"…"}
//   {"type":"lesson.set","id":"…","field":"hoursOverride","value":0}
//   {"type":"lesson.addExtra","classId":"…","subjectId":"…"}
//   {"type":"lesson.remove","id":"…"}
//   {"type":"lessons.assignClass","classId":"…","teacherId":"…"}   ("Monodocência")
#include <algorithm>
#include <string>

#include "core/edit/action_args.h"
#include "core/edit/actions.h"
#include "core/model/ids.h"
#include "core/model/study_plan.h"

namespace quorvel {
namespace {

using nlohmann::json;

const char* kNoLesson = "Esta atribuição já não existe.";
const char* kNoTeacher = "Este professor já não existe.";
const char* kNoClass = "Esta turma já não existe.";

// There is nothing to read from the action, so this edit has no refusal.
std::optional<std::string> syncFromPlan(SchoolDocument& doc, const json&) {
  args::resyncLessons(doc);
  return std::nullopt;
}

std::optional<std::string> setLesson(SchoolDocument& doc, const json& action) {
  static const char* kType = "lesson.set";
  const auto id = args::text(action, "id");
  const auto field = args::text(action, "field");
  // A missing value is invalid, but null is let through because it clears the teacher or the
  // override.
  if (!id || !field || !action.contains("value")) return invalidActionMessage(kType);
  Lesson* lesson = args::findById(doc.lessons, *id);
  if (!lesson) return kNoLesson;
  if (*field == "hoursOverride") {
    // The outer optional says whether the value is valid, the inner one whether there is an
    // override. So null removes the override, 0 is kept as a real override, and 55 is clamped to
    // 40.
    const auto value = args::optionalWhole(action, "value", 0, 40);
    if (!value) return invalidActionMessage(kType);
    lesson->hoursOverride = *value;
  } else if (*field == "teacherId") {
    if (args::isNull(action, "value")) {
      lesson->teacherId.reset();
      return std::nullopt;
    }
    const auto teacher = args::text(action, "value");
    if (!teacher) return invalidActionMessage(kType);
    // Looked up before the assignment so that a lesson does not point at a teacher who is gone.
    if (!args::findById(doc.teachers, *teacher)) return kNoTeacher;
    lesson->teacherId = *teacher;
  } else {
    return invalidActionMessage(kType);
  }
  return std::nullopt;
}

std::optional<std::string> addExtra(SchoolDocument& doc, const json& action) {
  const auto classId = args::text(action, "classId");
  const auto subjectId = args::text(action, "subjectId");
  if (!classId || !subjectId) return invalidActionMessage("lesson.addExtra");
  if (!args::findById(doc.classes, *classId)) return kNoClass;
  if (!args::findById(doc.subjects, *subjectId)) return "Esta disciplina já não existe.";
  // A class has a subject at most once through this action, whether the existing lesson came from
  // the plan or was added as an extra.
  const bool has = std::any_of(doc.lessons.begin(), doc.lessons.end(),
                               [&](const Lesson& l) { return l.classId == *classId && l.subjectId == *subjectId; });
  if (has) return "A turma já tem esta disciplina.";
  // The extra starts with no teacher and an override of 1 period, since the plan may give the
  // subject none. The final true marks it as manual, which makes synchronisation keep it.
  doc.lessons.push_back(Lesson{newId(), *classId, *subjectId, std::nullopt, Whole{1}, true});
  return std::nullopt;
}

// Only an extra subject, or a lesson the plan no longer gives periods, can be removed here:
// any other would come back at the next synchronisation.
std::optional<std::string> removeLesson(SchoolDocument& doc, const json& action) {
  const auto id = args::text(action, "id");
  if (!id) return invalidActionMessage("lesson.remove");
  const Lesson* lesson = args::findById(doc.lessons, *id);
  if (!lesson) return kNoLesson;
  const SchoolClass* c = args::findById(doc.classes, lesson->classId);
  // The null test must come before planHours, which needs the class. A lesson whose class is gone
  // can therefore be removed here only if it is manual.
  const bool removable = lesson->manual || (c != nullptr && planHours(doc, *c, lesson->subjectId) == 0);
  if (!removable) return "Esta atribuição segue o plano de estudos e não pode ser apagada aqui.";
  // Also takes the lesson's pinned periods. The lesson pointer must not be used after this.
  args::removeLessonsWhere(doc, [&](const Lesson& l) { return l.id == *id; });
  return std::nullopt;
}

// Gives the teacher to the lessons of the class that have none, and leaves existing assignments
// alone. With 13 lessons, one already held by another teacher, 12 change. Lessons worth 0 periods
// are included, and a class with no free lesson is not an error.
std::optional<std::string> assignClass(SchoolDocument& doc, const json& action) {
  const auto classId = args::text(action, "classId");
  const auto teacherId = args::text(action, "teacherId");
  if (!classId || !teacherId) return invalidActionMessage("lessons.assignClass");
  if (!args::findById(doc.classes, *classId)) return kNoClass;
  if (!args::findById(doc.teachers, *teacherId)) return kNoTeacher;
  for (Lesson& lesson : doc.lessons)
    if (lesson.classId == *classId && (!lesson.teacherId || lesson.teacherId->empty())) lesson.teacherId = *teacherId;
  return std::nullopt;
}

}  // namespace

// The functions share one convention: nullopt for success, otherwise the text to show. The names
// here are the "type" values of the actions.
void registerLessonActions(ActionTable& table) {
  table.add("lessons.sync", syncFromPlan);
  table.add("lesson.set", setLesson);
  table.add("lesson.addExtra", addExtra);
  table.add("lesson.remove", removeLesson);
  table.add("lessons.assignClass", assignClass);
}

}  // namespace quorvel
