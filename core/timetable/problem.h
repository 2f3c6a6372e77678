// The solver problem: the flat extract of a school document that quorvel-solver reads.
//
// Days are renumbered to positions among the active days and every lesson's weekly load is
// worked out; members keep a fixed order because the data signature hashes the text.
//
//   SolverProblem problem = buildSolverProblem(doc, {.keepLocked = true});
//   std::string text = problemText(problem);   // compact JSON, as sent to the solver
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model/calendar.h"
#include "core/model/document.h"

namespace quorvel {

struct ProblemShift {
  std::string id;
  std::string name;
  std::vector<PeriodSlot> periods;  // empty when the shift is unusable
};

struct ProblemSubject {
  std::string id;
  std::string name;
  std::optional<Whole> maxPerDay;  // null: settings.maxPerDayDefault
  bool isDouble = false;           // key "double"
  std::optional<std::string> room;  // special room id; null: the class's own room
  std::string pref;                 // "none" | "early" | "late"
};

struct ProblemRoom {
  std::string id;
  std::string name;
  Whole capacity = 1;
};

struct ProblemClass {
  std::string id;
  std::string name;
  std::string shift;
};

// One unavailable period of a teacher. Parts of a stored entry that do not read as what they
// should be are kept as null, so that the text still says what the file said.
struct ProblemUnavailable {
  Whole day = 0;  // day number
  std::optional<std::string> shift;
  std::optional<Whole> period;
};

struct ProblemTeacher {
  std::string id;
  std::string name;
  std::optional<Whole> maxPerWeek;  // null: settings.teacherMaxPerWeek
  std::optional<Whole> maxPerDay;   // null: settings.teacherMaxPerDay
  std::vector<ProblemUnavailable> unavailable;
};

struct ProblemLesson {
  std::string id;
  std::string classId;    // key "class"
  std::string subjectId;  // key "subject"
  std::string teacherId;  // key "teacher"; "" when the lesson has none
  Whole hours = 0;
  std::optional<Whole> roomHours;  // null: all of them (when the subject has a room)
};

struct ProblemPin {
  std::string lesson;
  Whole day = 0;  // day number
  Whole period = 0;
};

struct ProblemSettings {
  Whole maxPerDayDefault = 0;
  Whole teacherMaxPerDay = 0;
  Whole teacherMaxPerWeek = 0;
  Whole maxGapConsecutive = 0;
  double timeLimit = 0;  // seconds, may carry a fraction
  Whole seed = 0;
};

struct SolverProblem {
  std::vector<std::string> days;
  std::vector<ProblemShift> shifts;
  std::vector<ProblemSubject> subjects;
  std::vector<ProblemRoom> rooms;
  std::vector<ProblemClass> classes;
  std::vector<ProblemTeacher> teachers;
  std::vector<ProblemLesson> lessons;
  std::vector<ProblemPin> fixed;
  ProblemSettings settings;
};

// The time limit the solver is given: a document's rules.timeLimit outside 10..3600 seconds
// (only a file written elsewhere can hold one) is brought to the nearer end.
[[nodiscard]] double solverTimeLimit(double seconds);

struct ProblemOptions {
  bool keepLocked = false;  // pin the periods of the locked placements too
};

// Reads only the document: the same document always gives the same problem.
[[nodiscard]] SolverProblem buildSolverProblem(const SchoolDocument& doc,
                                               ProblemOptions options = {});

// Compact JSON: no blanks, members in the format's order.
[[nodiscard]] std::string problemText(const SolverProblem& problem);

// Reads a problem back (the solver's side). Members missing or of the wrong type read as
// empty, 0 or null; nothing throws.
[[nodiscard]] SolverProblem problemFromJson(const nlohmann::json& value);

}  // namespace quorvel
