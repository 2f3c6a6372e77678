#include "solver/reasons.h"

namespace quorvel::solver {

std::string unplacedReason(const Assignment& a, int part) {
  const Model& m = a.model();
  const Problem& p = *m.problem;
  const Part& pt = m.parts[part];
  const ProblemLesson& l = p.lessons[pt.lesson];
  const std::string label = p.lessonLabel(pt.lesson);
  const std::string& className = p.classes[l.classIndex].name;
  const int periods = m.shiftPeriods(pt.lesson);
  const int room = pt.inRoom ? p.subjects[l.subject].room : -1;
  const ProblemTeacher* t = l.teacher >= 0 ? &p.teachers[l.teacher] : nullptr;
  if (periods == 0) return label + ": o turno da turma não tem tempos.";
  // Funnel, from what the director can least change to what the search arranged.
  int classFree = 0, available = 0, roomFree = 0, teacherFree = 0, bothFree = 0, withinDay = 0;
  for (int d = 0; d < m.days; ++d) {
    for (int q = 0; q < periods; ++q) {
      int s = m.slot(pt.lesson, d, q);
      bool classOpen = a.classAt(l.classIndex, s) < 0;
      classFree += classOpen ? 1 : 0;
      if (t && t->unavailable[s]) continue;
      ++available;
      if (room >= 0 && a.roomUse(room, s) >= p.rooms[room].capacity) continue;
      ++roomFree;
      if (t && a.teacherAt(l.teacher, s) >= 0) continue;
      ++teacherFree;
      if (!classOpen) continue;
      ++bothFree;
      if (a.lessonDay(pt.lesson, d) >= l.dailyLimit) continue;
      ++withinDay;
    }
  }
  if (classFree == 0) return label + ": a turma " + className + " já não tem tempos livres na semana.";
  if (available == 0) return label + ": " + t->name + " está indisponível em todos os tempos do turno.";
  if (roomFree == 0) return label + ": a sala " + p.rooms[room].name + " está ocupada em todos os tempos possíveis.";
  if (teacherFree == 0) {
    return label + ": " + t->name + " já tem aulas ou está indisponível em todos os tempos possíveis.";
  }
  if (bothFree == 0) {
    return label + ": a turma " + className + " não tem tempos livres quando " +
           (t ? t->name : std::string("o professor")) + (room >= 0 ? " e a sala estão livres." : " está livre.");
  }
  if (withinDay == 0) {
    return label + ": nos dias ainda possíveis já tem o máximo de " + std::to_string(l.dailyLimit) +
           " tempos por dia.";
  }
  if (t) {
    return label + ": " + t->name + " já tem o máximo de " + std::to_string(t->maxPerDay) +
           " tempos por dia nos dias ainda possíveis.";
  }
  return label + ": não foi encontrado um tempo compatível com as restantes aulas.";
}

}  // namespace quorvel::solver
