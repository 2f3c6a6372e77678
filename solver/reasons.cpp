/*
 * Explains in Portuguese why periods of a lesson have no place. unplacedReason walks the lesson's
 * shift through the week and tests each period against the current Assignment, collecting the
 * rules that block it. If some period is free of blocks, the text says that the search ended too
 * early; otherwise it lists the collected rules, joined by either.
 */
#include "solver/reasons.h"

#include <vector>

namespace quorvel::solver {
namespace {

// "a", "a ou b", "a, b ou c".
std::string either(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " ou " : ", ";
    out += items[i];
  }
  return out;
}

}  // namespace

std::string unplacedReason(const Assignment& a, int lesson, int periods) {
  const Model& m = a.model();
  const Problem& p = *m.problem;
  const ProblemLesson& l = p.lessons[lesson];
  // Null for a lesson without a teacher; the teacher rules below test it first, so their flags
  // stay false and t->name is not reached.
  const ProblemTeacher* t = l.teacher >= 0 ? &p.teachers[l.teacher] : nullptr;
  const int shiftPeriods = m.shiftPeriods(lesson);
  const bool one = periods == 1;
  // The application lists the reasons without their lessons: each one names its own.
  const std::string label = p.lessonLabel(lesson) + ": ";
  // Without this return the loops would find no rule, and the final sentence would end in an empty
  // list.
  if (shiftPeriods == 0) return label + "O turno da turma " + p.classes[l.classIndex].name + " não tem tempos.";

  // Which rules block each period of the week; a period no rule blocks is still open.
  bool classBusy = false, away = false, teacherBusy = false, lessonFull = false, teacherFull = false;
  bool open = false;
  for (int d = 0; d < m.days; ++d) {
    // Asks whether one more period would pass the limit: with a limit of 3, a day that holds 3 is
    // full.
    const bool lessonDayFull = a.lessonDay(lesson, d) + 1 > l.dailyLimit;
    const bool teacherDayFull = t && a.teacherDay(l.teacher, d) + 1 > t->maxPerDay;
    for (int q = 0; q < shiftPeriods; ++q) {
      const int s = m.slot(lesson, d, q);
      bool blocked = false;
      // Rules are tested without stopping at the first hit, so a period blocked twice sets both
      // flags.
      auto mark = [&](bool rule, bool& flag) {
        if (!rule) return;
        flag = true;
        blocked = true;
      };
      mark(a.classAt(l.classIndex, s) >= 0, classBusy);
      mark(t && t->unavailable[s], away);
      mark(t && a.teacherAt(l.teacher, s) >= 0, teacherBusy);
      mark(lessonDayFull, lessonFull);
      mark(teacherDayFull, teacherFull);
      open = open || !blocked;
    }
  }
  if (open) {
    return label + "O cálculo terminou antes de encontrar lugar para " +
           (one ? "esta aula" : "estas " + std::to_string(periods) + " aulas") + "; tente com mais tempo.";
  }
  std::vector<std::string> rules;
  if (classBusy) rules.push_back("a turma " + p.classes[l.classIndex].name + " tem outra aula");
  if (away) rules.push_back(t->name + " está indisponível");
  if (teacherBusy) rules.push_back(t->name + " dá aula noutra turma");
  if (lessonFull) {
    rules.push_back("a turma já tem nesse dia o máximo de " + std::to_string(l.dailyLimit) + " tempos desta disciplina");
  }
  if (teacherFull) rules.push_back(t->name + " já tem nesse dia o máximo de " + std::to_string(t->maxPerDay) + " tempos");
  // The rules are gathered over the whole week, so a single period may be blocked by just one of
  // those listed.
  return label + (one ? "Esta aula não cabe" : "Estas " + std::to_string(periods) + " aulas não cabem") +
         " em nenhum tempo do turno: em cada um, " + either(rules) + ".";
}

}  // namespace quorvel::solver
