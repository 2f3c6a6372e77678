/*
 * Completes an assignment by first fit and then describes what could not be solved. Missing
 * periods are placed one block at a time, blocks held outside are tried again in their rooms, and
 * the remainder becomes warnings and unplaced entries. The two reporting functions only read the
 * assignment, so they must run after the two that change it. Filling and reporting share one test
 * for doubles and one count of missing periods, which keeps their block sizes consistent.
 */
#include "solver/finish.h"

#include "solver/reasons.h"

namespace quorvel::solver {
namespace {

// Whether the lesson's periods may come as doubles at all in its shift and limits.
bool takesDoubles(const Model& m, int lesson) {
  // A double takes two periods of one day, so the lesson's and the teacher's daily limits must
  // each allow two. A negative teacher index skips the teacher's limit.
  const Problem& p = *m.problem;
  const ProblemLesson& l = p.lessons[lesson];
  if (!p.subjects[l.subject].isDouble || l.dailyLimit < 2) return false;
  if (l.teacher >= 0 && p.teachers[l.teacher].maxPerDay < 2) return false;
  for (bool joinable : p.shiftOf(l).joinable) {
    if (joinable) return true;
  }
  return false;
}

// Tries every period for one block of `length` periods of the lesson: its parts in order,
// in the room first.
bool placeSomewhere(Assignment& a, int lesson, int length) {
  const Model& m = a.model();
  // All parts are tried inside before any goes outside, and the second pass skips parts that need
  // no room.
  for (int outside = 0; outside < 2; ++outside) {
    for (int part : m.partsOfLesson[lesson]) {
      if (outside && !m.parts[part].inRoom) continue;
      if (m.parts[part].periods - a.placedOfPart(part) < length) continue;
      for (int d = 0; d < m.days; ++d) {
        for (int q = 0; q + length <= m.shiftPeriods(lesson); ++q) {
          if (a.fits(part, d, q, length, outside)) {
            a.place(part, d, q, length, false, outside);
            return true;
          }
        }
      }
    }
  }
  return false;
}

int missingOf(const Assignment& a, int lesson) {
  return a.model().problem->lessons[lesson].hours - a.placedOfLesson(lesson);
}

}  // namespace

void fillOpenPlaces(Assignment& a) {
  const Model& m = a.model();
  for (int lesson = 0; lesson < static_cast<int>(m.problem->lessons.size()); ++lesson) {
    if (takesDoubles(m, lesson)) {
      // Each call places at most one block. A double needs both periods missing from the same
      // part, so leftovers fall to the singles loop.
      while (missingOf(a, lesson) >= 2 && placeSomewhere(a, lesson, 2)) {}
    }
    while (missingOf(a, lesson) >= 1 && placeSomewhere(a, lesson, 1)) {}
  }
}

void bringIntoRooms(Assignment& a) {
  for (int id = 0; id < a.blockCount(); ++id) {
    if (!a.alive(id) || !a.block(id).outside) continue;
    const Block b = a.block(id);
    // The block must be lifted first, or its own periods would count against it in the fit test.
    a.remove(id);
    const bool inside = a.fits(b.part, b.day, b.period, b.length);
    a.place(b.part, b.day, b.period, b.length, b.fixed, !inside);
  }
}

std::vector<Issue> outsideIssues(const Assignment& a) {
  const Model& m = a.model();
  const Problem& p = *m.problem;
  std::vector<int> outside(p.lessons.size(), 0);
  for (const Block& b : a.liveBlocks()) {
    if (b.outside) outside[m.parts[b.part].lesson] += b.length;
  }
  std::vector<Issue> issues;
  for (int l = 0; l < static_cast<int>(p.lessons.size()); ++l) {
    if (outside[l] == 0) continue;
    const ProblemLesson& lesson = p.lessons[l];
    const ProblemSubject& subject = p.subjects[lesson.subject];
    issues.push_back({"warning", subject.name + " na turma " + p.classes[lesson.classIndex].name + ": " +
                                     std::to_string(outside[l]) + " tempo(s) fora da " + p.rooms[subject.room].name +
                                     ", que está cheia."});
  }
  return issues;
}

std::vector<ResultUnplaced> unplacedEntries(const Assignment& a) {
  const Model& m = a.model();
  const Problem& p = *m.problem;
  std::vector<ResultUnplaced> entries;
  for (int lesson = 0; lesson < static_cast<int>(p.lessons.size()); ++lesson) {
    int missing = missingOf(a, lesson);
    if (missing <= 0) continue;
    const int pair = takesDoubles(m, lesson) ? 2 : 1;
    // Five missing periods of a double subject become entries of 2, 2 and 1, with one reason
    // computed per length.
    for (int length : {pair, 1}) {
      if (missing < length) continue;
      const std::string why = unplacedReason(a, lesson, length);
      for (; missing >= length; missing -= length) entries.push_back({p.lessons[lesson].id, length, why});
    }
  }
  return entries;
}

}  // namespace quorvel::solver
