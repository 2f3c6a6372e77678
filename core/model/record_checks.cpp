/*
 * Reads one document and appends its findings to the caller's list, leaving the document and the
 * findings already there unchanged. The five lists whose records have a name go through
 * repeatedIds first. Lessons have none, so a PlanIndex is built before them and lessonName puts
 * their text together from the class and subject it finds. The same index then gives the periods
 * of each lesson. The order of the blocks is the order of the findings, so moving one changes the
 * result.
 */
#include "core/model/record_checks.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/model/study_plan.h"

namespace quorvel {
namespace {

// The ids met more than once, each with the names of all its records, in the order of the
// id's second occurrence.
template <typename Record, typename Name>
void repeatedIds(const std::vector<Record>& records, Name name, std::string_view page, std::string_view label,
                 std::vector<DataIssue>& issues) {
  // The keys are views of the id strings inside records, so records must stay unchanged here. The
  // names are owned strings because name may build its text on the fly, as lessonName does.
  std::unordered_map<std::string_view, std::vector<std::string>> names;
  std::vector<std::string_view> order;
  for (const Record& record : records) {
    std::vector<std::string>& same = names[record.id];
    same.push_back(name(record));
    // Tested for exactly two, so an id enters order once: a third record with it only lengthens
    // the list of names. The separate vector is needed because the map iterates in no defined
    // order.
    if (same.size() == 2) order.push_back(record.id);
  }
  for (std::string_view id : order) {
    std::string list;
    for (const std::string& n : names[id]) list += (list.empty() ? "" : ", ") + n;
    issues.push_back({IssueLevel::Error, std::string(page),
                      std::string(label) + ": há registos com o mesmo identificador interno «" + std::string(id) +
                          "» (" + list + "). Apague-os e volte a criá-los."});
  }
}

// "12,5" for 12.5 and "5" for 5, as the screens write numbers.
std::string secondsText(double seconds) {
  char buffer[64];
  // %.15g drops trailing zeros and turns to an exponent only from 1e15 on, so 1e9 reads
  // "1000000000".
  std::snprintf(buffer, sizeof buffer, "%.15g", seconds);
  std::string text = buffer;
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

}  // namespace

void appendRecordChecks(const SchoolDocument& doc, std::vector<DataIssue>& issues) {
  repeatedIds(doc.shifts, [](const Shift& s) { return s.name; }, "calendario", "Turnos", issues);
  repeatedIds(doc.rooms, [](const Room& r) { return r.name; }, "disciplinas", "Salas especiais", issues);
  repeatedIds(doc.subjects, [](const Subject& s) { return s.name; }, "disciplinas", "Disciplinas", issues);
  repeatedIds(doc.classes, [](const SchoolClass& c) { return c.name; }, "turmas", "Turmas", issues);
  repeatedIds(doc.teachers, [](const Teacher& t) { return t.name; }, "professores", "Professores", issues);

  const PlanIndex index(doc);
  // An id that finds no record is shown as it stands, so a duplicate among dangling lessons still
  // gets a message.
  const auto lessonName = [&index](const Lesson& l) {
    const SchoolClass* c = index.findClass(l.classId);
    const Subject* s = index.findSubject(l.subjectId);
    return (s != nullptr ? s->name : l.subjectId) + " na turma " + (c != nullptr ? c->name : l.classId);
  };
  repeatedIds(doc.lessons, lessonName, "atribuicoes", "Atribuições", issues);

  for (const Lesson& lesson : doc.lessons) {
    // A lesson whose class or subject is not found is passed over, even with a negative override.
    if (index.findClass(lesson.classId) == nullptr || index.findSubject(lesson.subjectId) == nullptr) continue;
    const Whole hours = index.lessonHours(lesson);
    if (hours >= 0) continue;
    issues.push_back({IssueLevel::Error, lesson.hoursOverride ? "atribuicoes" : "plano",
                      lessonName(lesson) + ": " + std::to_string(hours) +
                          " tempos semanais; o número de tempos não pode ser negativo."});
  }

  std::unordered_set<std::string_view> rooms;
  for (const Room& r : doc.rooms) rooms.insert(r.id);
  for (const Subject& s : doc.subjects) {
    // An absent or empty room id means that no special room is asked for, and gives no finding.
    if (!s.roomId || s.roomId->empty() || rooms.contains(*s.roomId)) continue;
    issues.push_back({IssueLevel::Warning, "disciplinas",
                      "A disciplina " + s.name +
                          " indica uma sala especial que já não existe; as aulas serão dadas na sala da turma."});
  }

  const double limit = doc.rules.timeLimit;
  // The negated form also catches NaN, for which both comparisons are false; used is then 10,
  // since NaN > 3600 is false as well. A limit of 2.5 gives 10 and 1e9 gives 3600.
  if (!(limit >= kMinTimeLimit && limit <= kMaxTimeLimit)) {
    const double used = limit > kMaxTimeLimit ? kMaxTimeLimit : kMinTimeLimit;
    issues.push_back({IssueLevel::Warning, "calendario",
                      "O tempo máximo de cálculo (" + secondsText(limit) + " s) está fora do intervalo de 10 a 3600 "
                          "segundos; o cálculo usará " + secondsText(used) + " s."});
  }
}

}  // namespace quorvel
