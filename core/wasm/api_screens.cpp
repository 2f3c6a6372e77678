// Calls the data screens make once per version of the open school: figures that would
// otherwise be recomputed per row.
#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    std::size_t className;  // rank of the class name in Portuguese order
    std::size_t code;       // rank of the subject code
  };
  static const std::string kNone;
  std::vector<const std::string*> classNames(doc.lessons.size());
  std::vector<const std::string*> codes(doc.lessons.size());
  std::vector<Whole> grades(doc.lessons.size());
  Whole unassigned = 0;
  json warnings = json::object();
  for (std::size_t i = 0; i < doc.lessons.size(); ++i) {
    const Lesson& lesson = doc.lessons[i];
    const SchoolClass* c = index.findClass(lesson.classId);
    const Subject* s = index.findSubject(lesson.subjectId);
    grades[i] = c ? c->grade : 0;
    classNames[i] = c ? &c->name : &kNone;
    codes[i] = s ? &s->code : &kNone;
    const bool noTeacher = !lesson.teacherId || lesson.teacherId->empty();
    if (noTeacher && index.lessonHours(lesson) > 0) ++unassigned;
    if (std::string warning = genderWarning(doc, index, lesson); !warning.empty()) warnings[std::to_string(i)] = warning;
  }
  // Collation is costly (in the web view every comparison asks the page's collator), so the
  // few distinct names and codes are put in order once and the lessons sorted by their ranks.
  const auto ranks = [](const std::vector<const std::string*>& texts) {
    std::vector<std::string_view> distinct;
    distinct.reserve(texts.size());
    for (const std::string* text : texts) distinct.emplace_back(*text);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::sort(distinct.begin(), distinct.end(), CollateLess{});
    std::unordered_map<std::string_view, std::size_t> rank;
    for (std::size_t i = 0; i < distinct.size(); ++i) rank.emplace(distinct[i], i);
    std::vector<std::size_t> result(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) result[i] = rank.at(*texts[i]);
    return result;
  };
  const std::vector<std::size_t> nameRanks = ranks(classNames);
  const std::vector<std::size_t> codeRanks = ranks(codes);
  std::vector<Key> keys(doc.lessons.size());
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = {grades[i], nameRanks[i], codeRanks[i]};
  std::vector<std::size_t> order(doc.lessons.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Key& x = keys[a];
    const Key& y = keys[b];
    if (x.grade != y.grade) return x.grade < y.grade;
    if (x.className != y.className) return x.className < y.className;
    return x.code < y.code;
  });
  return {{"order", order}, {"warnings", warnings}, {"unassigned", unassigned}};
}

}  // namespace

void registerDataScreensApi(HandlerTable& table) {
  table["lessons.syncCounts"] = syncCountsCall;
  table["assignments.rows"] = assignmentRowsCall;
}

}  // namespace quorvel::api
