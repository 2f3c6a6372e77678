// Calls the data screens make once per version of the open school: figures that would
// otherwise be recomputed per row.
#include <algorithm>
#include <numeric>

#include "core/edit/store.h"
#include "core/model/collate.h"
#include "core/model/study_plan.h"
#include "core/wasm/api.h"

namespace quorvel::api {
namespace {

using nlohmann::json;

const SchoolDocument& openDocument(const char* call) {
  const SchoolDocument* doc = documentStore().document();
  if (doc == nullptr) throw ApiFailure{std::string("Não há nenhuma escola aberta (") + call + ")"};
  return *doc;
}

// What "Actualizar a partir do plano" would add and remove, for its notification.
json syncCountsCall(const json&) {
  const LessonSync sync = syncLessons(openDocument("lessons.syncCounts"));
  return {{"added", sync.added}, {"removed", sync.removed}};
}

// The gender mark of the teacher picker, or an empty text.
std::string genderWarning(const SchoolDocument& doc, const PlanIndex& index, const Lesson& lesson) {
  if (!doc.school.genderSeparation || !lesson.teacherId) return {};
  const Subject* subject = index.findSubject(lesson.subjectId);
  const SchoolClass* schoolClass = index.findClass(lesson.classId);
  const Teacher* teacher = index.findTeacher(*lesson.teacherId);
  if (!subject || !subject->sameGenderTeacher || !schoolClass || schoolClass->gender == "X" || !teacher) return {};
  if (teacher->gender.empty())
    return "Indique o género de " + teacher->name + " (regra: professor do mesmo género)";
  if (teacher->gender != schoolClass->gender) return "O professor não é do mesmo género da turma";
  return {};
}

// The assignments table: the lessons' positions in display order (class grade, class name,
// subject code), the gender marks, and the count of the "Sem professor" button.
// {order: [i], warnings: {i: text}, unassigned: n}
json assignmentRowsCall(const json&) {
  const SchoolDocument& doc = openDocument("assignments.rows");
  const PlanIndex index(doc);
  struct Key {
    Whole grade;
    const std::string* className;
    const std::string* code;
  };
  static const std::string kNone;
  std::vector<Key> keys;
  keys.reserve(doc.lessons.size());
  Whole unassigned = 0;
  json warnings = json::object();
  for (std::size_t i = 0; i < doc.lessons.size(); ++i) {
    const Lesson& lesson = doc.lessons[i];
    const SchoolClass* c = index.findClass(lesson.classId);
    const Subject* s = index.findSubject(lesson.subjectId);
    keys.push_back({c ? c->grade : 0, c ? &c->name : &kNone, s ? &s->code : &kNone});
    const bool noTeacher = !lesson.teacherId || lesson.teacherId->empty();
    if (noTeacher && index.lessonHours(lesson) > 0) ++unassigned;
    if (std::string warning = genderWarning(doc, index, lesson); !warning.empty()) warnings[std::to_string(i)] = warning;
  }
  std::vector<std::size_t> order(doc.lessons.size());
  std::iota(order.begin(), order.end(), 0);
  const CollateLess less;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Key& x = keys[a];
    const Key& y = keys[b];
    if (x.grade != y.grade) return x.grade < y.grade;
    if (*x.className != *y.className) {
      if (less(*x.className, *y.className)) return true;
      if (less(*y.className, *x.className)) return false;
    }
    return less(*x.code, *y.code);
  });
  return {{"order", order}, {"warnings", warnings}, {"unassigned", unassigned}};
}

}  // namespace

void registerDataScreensApi(HandlerTable& table) {
  table["lessons.syncCounts"] = syncCountsCall;
  table["assignments.rows"] = assignmentRowsCall;
}

}  // namespace quorvel::api
