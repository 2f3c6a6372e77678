// The timetabling problem as the solver sees it: the problem file read into flat,
// index-based records, with every default and limit already resolved.
//
// Reading is strict: a missing member or a value of the wrong type is an error with a
// Portuguese message, because a problem file we only half understand must not be solved.
//
//   Result<Problem> problem = parseProblem(text);
//   if (!problem) writeError(problem.error());
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model/result.h"

namespace quorvel::solver {

enum class Pref { kNone, kEarly, kLate };

struct PeriodTime {
  int start = 0;  // minutes since midnight
  int end = 0;
};

struct ProblemShift {
  std::string id;
  std::string name;
  std::vector<PeriodTime> periods;
  int offset = 0;  // first global period number of the shift (see Problem::slotsPerDay)
  // joinable[p]: periods p and p + 1 may form one double period (pause within the limit).
  std::vector<bool> joinable;
};

struct ProblemSubject {
  std::string id;
  std::string name;
  int maxPerDay = 0;  // resolved: the subject's own value or settings.maxPerDayDefault
  bool isDouble = false;
  int room = -1;  // index into Problem::rooms, -1 = the class's own room
  Pref pref = Pref::kNone;
};

struct ProblemRoom {
  std::string id;
  std::string name;
  int capacity = 1;
};

struct ProblemClass {
  std::string id;
  std::string name;
  int shift = 0;
};

struct ProblemTeacher {
  std::string id;
  std::string name;
  int maxPerWeek = 0;  // resolved with settings.teacherMaxPerWeek
  int maxPerDay = 0;   // resolved with settings.teacherMaxPerDay
  // unavailable[day * slotsPerDay + global period]
  std::vector<bool> unavailable;
};

struct ProblemLesson {
  std::string id;
  int classIndex = 0;
  int subject = 0;
  int teacher = -1;  // -1 = no teacher
  int hours = 1;
  int roomPeriods = 0;  // periods that belong in the subject's special room (0..hours)
  int dailyLimit = 1;   // max(subject maxPerDay, ceil(hours / days))
};

struct PinnedPeriod {
  std::string lessonId;
  int lesson = -1;  // -1 when the id names no lesson of the problem
  int day = 0;
  int period = 0;
};

struct Problem {
  std::vector<std::string> days;
  std::vector<ProblemShift> shifts;
  std::vector<ProblemSubject> subjects;
  std::vector<ProblemRoom> rooms;
  std::vector<ProblemClass> classes;
  std::vector<ProblemTeacher> teachers;
  std::vector<ProblemLesson> lessons;
  std::vector<PinnedPeriod> fixed;
  int maxGapConsecutive = 10;  // minutes
  double timeLimitSeconds = 60;
  std::int64_t seed = 1;
  // All shifts laid side by side: a global period number is shift offset + period.
  int slotsPerDay = 0;
  // The problem text as read, for the core's verification of the final answer.
  nlohmann::json raw;

  int dayCount() const { return static_cast<int>(days.size()); }
  const ProblemShift& shiftOf(const ProblemLesson& lesson) const {
    return shifts[classes[lesson.classIndex].shift];
  }
  // "{class name} / {subject name}", as the application labels a lesson.
  std::string lessonLabel(int lesson) const;
};

[[nodiscard]] Result<Problem> parseProblem(std::string_view text);

}  // namespace quorvel::solver
