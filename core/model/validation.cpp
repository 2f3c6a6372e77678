/*
 * Runs the validation rules over a document and gathers their findings in one list.
 * validateDocument works out the periods of the shifts, a lookup from shift id to position and a
 * PlanIndex once, then hands them to the check functions, which run in a fixed order and write to
 * a shared Findings. The periods list runs parallel to doc.shifts, so one position serves both.
 * Several maps use string views into the document as keys, so it must stay unchanged while the
 * checks run.
 */
#include "core/model/validation.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/model/calendar.h"
#include "core/model/collate.h"
#include "core/model/record_checks.h"
#include "core/model/study_plan.h"

namespace quorvel {
namespace {

// These keys must stay equal to those in dataPages, since a finding names its screen by this text
// alone.
constexpr std::string_view kEscola = "escola";
constexpr std::string_view kCalendario = "calendario";
constexpr std::string_view kDisciplinas = "disciplinas";
constexpr std::string_view kTurmas = "turmas";
constexpr std::string_view kProfessores = "professores";
constexpr std::string_view kAtribuicoes = "atribuicoes";

// Keeps findings in the order they are reported, which becomes the order of the result. take()
// moves the list out, so it belongs after the last report.
class Findings {
 public:
  void error(std::string_view page, std::string message) { add(IssueLevel::Error, page, std::move(message)); }
  void warning(std::string_view page, std::string message) { add(IssueLevel::Warning, page, std::move(message)); }
  std::vector<DataIssue> take() { return std::move(list_); }

 private:
  void add(IssueLevel level, std::string_view page, std::string message) {
    list_.push_back({level, std::string(page), std::move(message)});
  }
  std::vector<DataIssue> list_;
};

std::string str(Whole value) { return std::to_string(value); }

// Keys met a second time, once each, in the order of their second occurrence.
template <typename Record, typename Field>
std::vector<std::string> repeatedKeys(const std::vector<Record>& records, Field field) {
  // A key is reported when its count reaches exactly 2, so a third occurrence adds nothing: keys
  // a, b, b, a, b give b, a. The result holds comparison keys, not the text as entered, and the
  // messages show them in that form.
  std::unordered_map<std::string, int> seen;
  std::vector<std::string> repeated;
  for (const Record& record : records) {
    std::string key = comparisonKey(field(record));
    // Records without a key are not repeats of one another; missing codes get their own message in
    // checkCodesAndNames.
    if (key.empty()) continue;
    // Indexing with an lvalue copies the key into the map, so moving it out afterwards leaves the
    // count intact.
    if (++seen[key] == 2) repeated.push_back(std::move(key));
  }
  return repeated;
}

// Periods that merely touch do not overlap: 420–465 and 465–510 fail 465 < 465. For 465–510 and
// 500–545 both comparisons hold, so the result is true. An empty list overlaps nothing.
bool overlap(const std::vector<PeriodSlot>& a, const std::vector<PeriodSlot>& b) {
  for (const PeriodSlot& x : a) {
    for (const PeriodSlot& y : b) {
      if (x.start < y.end && y.start < x.end) return true;
    }
  }
  return false;
}

void checkShifts(const SchoolDocument& doc, const std::vector<std::vector<PeriodSlot>>& periods,
                 Findings& out) {
  for (std::size_t i = 0; i < doc.shifts.size(); ++i) {
    const Shift& shift = doc.shifts[i];
    // The chain gives a shift at most one of these errors, and its order matters: back() is
    // reached only when there is at least one period.
    if (!parseTime(shift.start)) {
      out.error(kCalendario, "Turno " + shift.name + ": hora de início inválida.");
    } else if (periods[i].empty()) {
      out.error(kCalendario, "Turno " + shift.name + ": configuração inválida.");
    } else if (periods[i].back().end > 1440) {
      out.error(kCalendario, "Turno " + shift.name + ": termina depois da meia-noite.");
    }
    // A break needs a period after it: with 6 periods, 5 is accepted and 6 brings the warning. A
    // value of 0 is exempt.
    if (shift.bigBreakAfter > 0 && shift.bigBreakAfter >= shift.periods) {
      out.warning(kCalendario, "Turno " + shift.name + ": o intervalo maior está depois do último tempo.");
    }
  }
  for (std::size_t i = 0; i < doc.shifts.size(); ++i) {
    // Starting at i + 1 compares each pair of shifts once and no shift with itself.
    for (std::size_t j = i + 1; j < doc.shifts.size(); ++j) {
      if (overlap(periods[i], periods[j])) {
        out.error(kCalendario,
                  "Os turnos " + doc.shifts[i].name + " e " + doc.shifts[j].name + " sobrepõem-se.");
      }
    }
  }
}

void checkCodesAndNames(const SchoolDocument& doc, Findings& out) {
  for (const std::string& code : repeatedKeys(doc.subjects, [](const Subject& s) { return s.code; })) {
    out.error(kDisciplinas, "Código de disciplina repetido: " + code + ".");
  }
  for (const std::string& code : repeatedKeys(doc.teachers, [](const Teacher& t) { return t.code; })) {
    out.error(kProfessores, "Código de professor repetido: " + code + ".");
  }
  for (const std::string& name : repeatedKeys(doc.classes, [](const SchoolClass& c) { return c.name; })) {
    out.error(kTurmas, "Nome de turma repetido: " + name + ".");
  }
  for (const Subject& subject : doc.subjects) {
    // A code made only of blanks counts as missing.
    if (trimBlanks(subject.code).empty()) {
      out.error(kDisciplinas, "A disciplina \"" + subject.name + "\" não tem código.");
    }
  }
  for (const Teacher& teacher : doc.teachers) {
    if (trimBlanks(teacher.code).empty()) {
      out.error(kProfessores, "O professor \"" + teacher.name + "\" não tem código.");
    }
  }
}

void checkClasses(const SchoolDocument& doc, const PlanIndex& index,
                  const std::vector<std::vector<PeriodSlot>>& periods,
                  const std::unordered_map<std::string_view, std::size_t>& shiftById, Findings& out) {
  // One pass over the lessons gives every class's load.
  std::unordered_map<std::string_view, Whole> loads;
  loads.reserve(doc.classes.size());
  // Hours of lessons whose class no longer exists are added under that id too, but no class looks
  // them up.
  for (const Lesson& lesson : doc.lessons) loads[lesson.classId] += index.lessonHours(lesson);
  const Whole days = static_cast<Whole>(activeDays(doc).size());

  for (const SchoolClass& c : doc.classes) {
    const auto shift = shiftById.find(c.shiftId);
    if (shift == shiftById.end()) out.error(kTurmas, "A turma " + c.name + " não tem turno.");
    if (c.grade >= 10 && c.section.empty()) {
      out.warning(kTurmas, "A turma " + c.name + " (2.º ciclo) não tem secção.");
    }
    if (index.columnFor(c) == nullptr) {
      out.warning(kTurmas, "Não há plano de estudos para a turma " + c.name + ".");
    }
    // Five days of 6 periods give 30: a load of 30 passes and 31 is an error. A class without a
    // shift has capacity 0, so if it has any hours it gets this error besides the one about the
    // shift.
    const Whole capacity =
        shift == shiftById.end() ? 0 : days * static_cast<Whole>(periods[shift->second].size());
    const auto load = loads.find(c.id);
    const Whole classLoadValue = load == loads.end() ? 0 : load->second;
    if (classLoadValue > capacity) {
      out.error(kTurmas, "A turma " + c.name + " tem " + str(classLoadValue) +
                             " tempos semanais, mas o turno só oferece " + str(capacity) + ".");
    }
  }

  // Classes sharing a shift and an own room, grouped in the order of their first class.
  std::vector<std::vector<const SchoolClass*>> groups;
  // Maps to a position in groups, not a pointer, because groups may reallocate as it grows.
  std::unordered_map<std::string, std::size_t> groupOf;
  for (const SchoolClass& c : doc.classes) {
    std::string room = comparisonKey(c.room);
    if (room.empty()) continue;
    // The separator keeps the two parts apart; without it, shift "a" with room "bc" and shift "ab"
    // with room "c" would share a key.
    std::string key = c.shiftId + '\x1f' + room;
    // groups.size() is the position the new group will take. If the key is already known, emplace
    // ignores it and returns the existing entry.
    auto [it, inserted] = groupOf.emplace(std::move(key), groups.size());
    if (inserted) groups.emplace_back();
    groups[it->second].push_back(&c);
  }
  for (const auto& group : groups) {
    if (group.size() < 2) continue;
    std::string names;
    for (const SchoolClass* c : group) {
      if (!names.empty()) names += ", ";
      names += c->name;
    }
    // Classes whose shift does not exist are grouped as well, so the lookup may fail, and the name
    // is then left empty. The room is shown as the group's first class has it, trimmed.
    const auto shift = shiftById.find(group.front()->shiftId);
    const std::string shiftName = shift == shiftById.end() ? std::string() : doc.shifts[shift->second].name;
    out.warning(kTurmas, "As turmas " + names + " (turno " + shiftName + ") têm a mesma sala (" +
                             std::string(trimBlanks(group.front()->room)) +
                             "), mas não podem estar lá ao mesmo tempo. Indique uma sala diferente para "
                             "cada turma.");
  }
}

// A lesson stops at its first finding, so this loop reports at most one for it. The order carries
// the later steps: class and subject must be found before their names are used, and the teacher
// before the gender is compared.
void checkLessons(const SchoolDocument& doc, const PlanIndex& index, Findings& out) {
  for (const Lesson& lesson : doc.lessons) {
    const SchoolClass* c = index.findClass(lesson.classId);
    const Subject* subject = index.findSubject(lesson.subjectId);
    if (c == nullptr || subject == nullptr) {
      out.error(kAtribuicoes, "Há uma atribuição de turma ou disciplina inexistente.");
      continue;
    }
    if (index.lessonHours(lesson) <= 0) continue;  // neither placed nor in need of a teacher
    if (!lesson.teacherId || lesson.teacherId->empty()) {
      out.error(kAtribuicoes, "Falta o professor de " + subject->name + " na turma " + c->name + ".");
      continue;
    }
    const Teacher* teacher = index.findTeacher(*lesson.teacherId);
    if (teacher == nullptr) {
      out.error(kAtribuicoes,
                "O professor de " + subject->name + " na turma " + c->name + " já não existe.");
      continue;
    }
    // The gender rule applies only if the school separates genders, the subject asks for it and
    // the class is not mixed ("X"). A teacher with no gender entered gets a warning, as a mismatch
    // is not yet established.
    if (!doc.school.genderSeparation || !subject->sameGenderTeacher || c->gender == "X") continue;
    if (teacher->gender.empty()) {
      out.warning(kAtribuicoes, subject->name + " exige professor do mesmo género: indique o género de " +
                                    teacher->name + ".");
    } else if (teacher->gender != c->gender) {
      out.error(kAtribuicoes, subject->name + " na turma " + c->name + ": o professor " + teacher->name +
                                  " não é do mesmo género da turma.");
    }
  }

  // Pairs sorted side by side: each run of two or more equal pairs is one repeated subject.
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  pairs.reserve(doc.lessons.size());
  for (const Lesson& lesson : doc.lessons) pairs.emplace_back(lesson.classId, lesson.subjectId);
  std::sort(pairs.begin(), pairs.end());
  Whole repeated = 0;
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    // Counts a run at its second element only. For a, a, a, b, b it counts at i = 1 and i = 4,
    // giving 2; at i = 2 the pair before also matches. The i < 2 test keeps i - 2 from going below
    // the start.
    if (pairs[i] == pairs[i - 1] && (i < 2 || pairs[i - 1] != pairs[i - 2])) ++repeated;
  }
  if (repeated > 0) {
    out.error(kAtribuicoes, "Há " + str(repeated) + " disciplina(s) repetida(s) na mesma turma.");
  }
}

// Sums the hours per teacher in one pass, then compares in document order. A teacher's own
// maximum, even 0, takes precedence over the general rule, and a load equal to the limit is
// accepted.
void checkTeacherLoads(const SchoolDocument& doc, const PlanIndex& index, Findings& out) {
  std::unordered_map<std::string_view, Whole> loads;
  loads.reserve(doc.teachers.size());
  for (const Lesson& lesson : doc.lessons) {
    if (lesson.teacherId) loads[*lesson.teacherId] += index.lessonHours(lesson);
  }
  for (const Teacher& teacher : doc.teachers) {
    const auto load = loads.find(teacher.id);
    const Whole value = load == loads.end() ? 0 : load->second;
    const Whole limit = teacher.maxPerWeek.value_or(doc.rules.teacherMaxPerWeek);
    if (value > limit) {
      out.warning(kProfessores, teacher.name + " tem " + str(value) + " tempos semanais (máximo " +
                                    str(limit) + ").");
    }
  }
}

}  // namespace

std::string_view issueLevelName(IssueLevel level) {
  return level == IssueLevel::Error ? "error" : "warning";
}

const std::vector<PageInfo>& dataPages() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<PageInfo> pages = {
      {"escola", "Escola"},           {"calendario", "Calendário"}, {"disciplinas", "Disciplinas"},
      {"plano", "Plano de estudos"},  {"turmas", "Turmas"},         {"professores", "Professores"},
      {"atribuicoes", "Atribuições"},
  };
  return pages;
}

std::vector<DataIssue> validateDocument(const SchoolDocument& doc) {
  Findings out;
  if (trimBlanks(doc.school.name).empty()) out.error(kEscola, "Falta o nome da escola.");
  // With no active day the class capacities are 0 as well, so each class with hours is also
  // reported by checkClasses.
  if (activeDays(doc).empty()) out.error(kCalendario, "Não há nenhum dia lectivo activo.");

  std::vector<std::vector<PeriodSlot>> periods;
  periods.reserve(doc.shifts.size());
  std::unordered_map<std::string_view, std::size_t> shiftById;
  for (std::size_t i = 0; i < doc.shifts.size(); ++i) {
    // An entry is pushed for each shift, even one with no usable periods or a repeated id, so that
    // positions keep matching doc.shifts.
    periods.push_back(shiftPeriods(doc.shifts[i]));
    shiftById.emplace(doc.shifts[i].id, i);  // the first shift of an id, as findShift
  }

  checkShifts(doc, periods, out);
  checkCodesAndNames(doc, out);
  const PlanIndex index(doc);
  checkClasses(doc, index, periods, shiftById, out);
  checkLessons(doc, index, out);
  checkTeacherLoads(doc, index, out);
  // The record checks append to the plain list, so the list is taken out first and their findings
  // follow all the others.
  std::vector<DataIssue> issues = out.take();
  appendRecordChecks(doc, issues);
  return issues;
}

}  // namespace quorvel
