/*
 * Recounts a timetable from nothing and returns one short text for each breach it finds, or an
 * empty list. The first loop walks the placements period by period, reports clashes and adds up
 * lengths; the later loops hold those sums against the limits of lessons and teachers. Periods
 * that are missing are no breach, only those in excess, so a partial timetable can pass.
 */
#include "solver/naive_check.h"

#include <map>

namespace quorvel::solver {

std::vector<std::string> naiveCheck(const Problem& p, const std::vector<ResultPlacement>& placements) {
  std::vector<std::string> broken;
  std::map<std::string, int> lessonById;
  for (std::size_t i = 0; i < p.lessons.size(); ++i) lessonById[p.lessons[i].id] = static_cast<int>(i);
  std::map<std::string, int> classTaken, teacherTaken, roomUse, lessonDay, teacherDay, lessonTotal, lessonRoom;
  for (const ResultPlacement& g : placements) {
    auto found = lessonById.find(g.lesson);
    if (found == lessonById.end()) {
      broken.push_back("unknown lesson " + g.lesson);
      continue;
    }
    const ProblemLesson& l = p.lessons[found->second];
    const ProblemClass& c = p.classes[l.classIndex];
    const ProblemShift& s = p.shifts[c.shift];
    std::string where = g.lesson + "@" + std::to_string(g.day) + "/" + std::to_string(g.period);
    if (g.day < 0 || g.day >= p.dayCount()) broken.push_back("day " + where);
    if (g.length < 1 || g.length > 2) broken.push_back("length " + where);
    // Past this point the period indexes the shift's list, so a placement that runs off it is
    // dropped here and adds nothing to the sums below.
    if (g.period < 0 || g.period + g.length > static_cast<Whole>(s.periods.size())) {
      broken.push_back("period " + where);
      continue;
    }
    if (g.length == 2 && s.periods[g.period + 1].start - s.periods[g.period].end > p.maxGapConsecutive) {
      broken.push_back("double " + where);
    }
    int room = p.subjects[l.subject].room;
    if (g.room && room < 0) broken.push_back("room flag " + where);
    for (Whole i = g.period; i < g.period + g.length; ++i) {
      std::string dp = std::to_string(g.day) + "|" + std::to_string(i);
      // The count is read before it grows: the first placement sees 0 and passes, the second sees
      // 1 and is reported.
      if (classTaken[c.id + "|" + dp]++ > 0) broken.push_back("class " + where);
      if (l.teacher >= 0) {
        const ProblemTeacher& t = p.teachers[l.teacher];
        // The shift is part of the key because period 0 of one shift and period 0 of another are
        // different slots for the teacher.
        std::string key = t.id + "|" + std::to_string(g.day) + "|" + s.id + "|" + std::to_string(i);
        if (teacherTaken[key]++ > 0) broken.push_back("teacher " + where);
        // A day out of range was reported above but not skipped, so it is tested again before it
        // indexes the table.
        if (g.day >= 0 && g.day < p.dayCount() && t.unavailable[g.day * p.slotsPerDay + s.offset + i]) {
          broken.push_back("unavailable " + where);
        }
      }
      if (g.room && room >= 0) {
        std::string key = p.rooms[room].id + "|" + std::to_string(g.day) + "|" + s.id + "|" + std::to_string(i);
        if (++roomUse[key] > p.rooms[room].capacity) broken.push_back("room " + where);
      }
    }
    lessonDay[l.id + "|" + std::to_string(g.day)] += static_cast<int>(g.length);
    if (l.teacher >= 0) teacherDay[p.teachers[l.teacher].id + "|" + std::to_string(g.day)] += static_cast<int>(g.length);
    lessonTotal[l.id] += static_cast<int>(g.length);
    if (g.room && room >= 0) lessonRoom[l.id] += static_cast<int>(g.length);
  }
  for (const ProblemLesson& l : p.lessons) {
    for (int d = 0; d < p.dayCount(); ++d) {
      // A lookup with find() leaves the map as it is, where the brackets would add an entry for
      // every lesson and day.
      auto it = lessonDay.find(l.id + "|" + std::to_string(d));
      if (it != lessonDay.end() && it->second > l.dailyLimit) broken.push_back("daymax " + l.id);
    }
    if (lessonTotal[l.id] > l.hours) broken.push_back("excess " + l.id);
    if (lessonRoom[l.id] > l.roomPeriods) broken.push_back("room_excess " + l.id);
  }
  for (const ProblemTeacher& t : p.teachers) {
    for (int d = 0; d < p.dayCount(); ++d) {
      auto it = teacherDay.find(t.id + "|" + std::to_string(d));
      if (it != teacherDay.end() && it->second > t.maxPerDay) broken.push_back("teacherday " + t.id);
    }
  }
  return broken;
}

}  // namespace quorvel::solver
