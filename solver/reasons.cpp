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
  int classFree = 0, teacherFree = 0, roomFree = 0, dailyFree = 0, unavailable = 0;
  for (int d = 0; d < m.days; ++d) {
    for (int q = 0; q < periods; ++q) {
      int s = m.slot(pt.lesson, d, q);
      if (a.classAt(l.classIndex, s) >= 0) continue;
      ++classFree;
      if (l.teacher >= 0) {
        if (p.teachers[l.teacher].unavailable[s]) { ++unavailable; continue; }
        if (a.teacherAt(l.teacher, s) >= 0) continue;
      }
      ++teacherFree;
      if (room >= 0 && a.roomUse(room, s) >= p.rooms[room].capacity) continue;
      ++roomFree;
      if (a.lessonDay(pt.lesson, d) >= l.dailyLimit) continue;
      ++dailyFree;
    }
  }
  if (periods == 0) return label + ": o turno da turma não tem tempos.";
  if (classFree == 0) return label + ": a turma " + className + " já não tem tempos livres na semana.";
  if (teacherFree == 0) {
    const ProblemTeacher& t = p.teachers[l.teacher];
    if (unavailable == classFree) {
      return label + ": " + t.name + " está indisponível em todos os tempos livres da turma " + className + ".";
    }
    return label + ": " + t.name + " tem outras aulas ou está indisponível em todos os tempos livres da turma " +
           className + ".";
  }
  if (roomFree == 0) {
    return label + ": a sala " + p.rooms[room].name + " está ocupada em todos os tempos possíveis.";
  }
  if (dailyFree == 0) {
    return label + ": nos dias ainda possíveis já tem o máximo de " + std::to_string(l.dailyLimit) +
           " tempos por dia.";
  }
  if (l.teacher >= 0) {
    const ProblemTeacher& t = p.teachers[l.teacher];
    return label + ": " + t.name + " já tem o máximo de " + std::to_string(t.maxPerDay) +
           " tempos por dia nos dias ainda possíveis.";
  }
  return label + ": não foi encontrado um tempo compatível com as restantes aulas.";
}

}  // namespace quorvel::solver
