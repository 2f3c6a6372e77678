// Pinned periods: each one is a fixed single block of its lesson, or an issue saying why not.
#include <string>

#include "solver/heuristic.h"

namespace quorvel::solver {
namespace {

// Describes a pin for a warning, counting from 1, so period 0 reads as "1.º tempo". A day out of
// range is given by number, since such pins are reported through here too. The pin's lesson index
// must be valid, so placePins deals with negative ones first.
std::string where(const Problem& p, const PinnedPeriod& pin) {
  std::string day = pin.day >= 0 && pin.day < p.dayCount() ? p.days[pin.day] : "dia " + std::to_string(pin.day + 1);
  return p.lessonLabel(pin.lesson) + ", " + day + ", " + std::to_string(pin.period + 1) + ".º tempo";
}

}  // namespace

// Takes the pins in order, so when two clash the earlier one stays and the later becomes a
// warning. An accepted pin is placed at once, which lets the checks on later pins see it. A
// refused pin leaves the assignment as it was.
std::vector<PinnedBlock> placePins(Assignment& a, std::vector<Issue>& issues) {
  const Model& m = a.model();
  const Problem& p = *m.problem;
  std::vector<PinnedBlock> pinned;
  auto ignore = [&](const std::string& message) {
    issues.push_back({"warning", "Tempo fixo ignorado: " + message});
  };
  for (const PinnedPeriod& pin : p.fixed) {
    if (pin.lesson < 0) {
      ignore("a aula «" + pin.lessonId + "» não tem tempos semanais.");
      continue;
    }
    const ProblemLesson& lesson = p.lessons[pin.lesson];
    // Has to precede the slot, which is used below as an index into the teacher's unavailable
    // periods.
    if (pin.day < 0 || pin.day >= m.days || pin.period < 0 || pin.period >= m.shiftPeriods(pin.lesson)) {
      ignore(where(p, pin) + " fica fora do turno da turma.");
      continue;
    }
    int slot = m.slot(pin.lesson, pin.day, pin.period);
    int occupant = a.classAt(lesson.classIndex, slot);
    // Compares lessons rather than parts, as one lesson can have several; a repeat is dropped
    // without a warning.
    if (occupant >= 0 && m.parts[a.block(occupant).part].lesson == pin.lesson) continue;  // repeated pin
    if (occupant >= 0) {
      ignore(where(p, pin) + " coincide com outro tempo fixo da turma (" +
             p.lessonLabel(m.parts[a.block(occupant).part].lesson) + ").");
      continue;
    }
    if (lesson.teacher >= 0) {
      const ProblemTeacher& t = p.teachers[lesson.teacher];
      if (t.unavailable[slot]) {
        ignore(where(p, pin) + ": " + t.name + " está indisponível nesse tempo.");
        continue;
      }
      int other = a.teacherAt(lesson.teacher, slot);
      if (other >= 0) {
        ignore(where(p, pin) + ": " + t.name + " já tem um tempo fixo nesse tempo (" +
               p.lessonLabel(m.parts[a.block(other).part].lesson) + ").");
        continue;
      }
    }
    // The count does not yet include this pin: with 3 weekly hours, a fourth distinct pin finds 3
    // already placed and is refused.
    if (a.placedOfLesson(pin.lesson) >= lesson.hours) {
      ignore(where(p, pin) + ": a aula tem mais tempos fixos do que tempos semanais (" +
             std::to_string(lesson.hours) + ").");
      continue;
    }
    if (a.lessonDay(pin.lesson, pin.day) >= lesson.dailyLimit) {
      ignore(where(p, pin) + ": excede o máximo de " + std::to_string(lesson.dailyLimit) +
             " tempos da aula por dia.");
      continue;
    }
    if (lesson.teacher >= 0 &&
        a.teacherDay(lesson.teacher, pin.day) >= p.teachers[lesson.teacher].maxPerDay) {
      const ProblemTeacher& t = p.teachers[lesson.teacher];
      ignore(where(p, pin) + ": excede o máximo de " + std::to_string(t.maxPerDay) +
             " tempos por dia de " + t.name + ".");
      continue;
    }
    // The room part takes the pin when the room has space, then the ordinary part; when
    // the room is full, the room part is held outside it: a pin is a rule, the room a goal.
    int chosen = -1;
    bool outside = false;
    for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
      for (int part : m.partsOfLesson[pin.lesson]) {
        // The second pass runs only when no part fitted in the first, and holding a block outside
        // its room makes sense only for parts that have one.
        if (pass == 1 && !m.parts[part].inRoom) continue;
        if (a.fits(part, pin.day, pin.period, 1, pass == 1)) {
          chosen = part;
          outside = pass == 1;
          break;
        }
      }
    }
    // Covers refusals by fits that none of the checks above has explained.
    if (chosen < 0) {
      ignore(where(p, pin) + ": não foi possível mantê-lo.");
      continue;
    }
    a.place(chosen, pin.day, pin.period, 1, true, outside);
    pinned.push_back({chosen, pin.day, pin.period});
  }
  return pinned;
}

}  // namespace quorvel::solver
