// The school document: every record a `.horario` file holds, as plain value types.
//
// A SchoolDocument is copied by value; the logo (a data URL of up to ~4 MB) is held
// behind an immutable shared pointer so that the undo history never copies it.
//
//   SchoolDocument doc = createDocument(...);          // or parseDocument(text)
//   doc.shifts[0].periods = 6;                         // plain fields, no setters
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

// Whole numbers of the file format may reach 2^53 - 1, so they are never narrowed.
using Whole = std::int64_t;

struct School {
  std::string name;
  std::string locality;
  std::string country;  // "MZ" or "blank", informative only
  Whole year = 0;
  // Data URL of the logo; null = no logo. Immutable and shared between versions.
  std::shared_ptr<const std::string> logo;
  std::string primaryColor = "#3d1c06";
  std::string accentColor = "#c9a25e";
  bool genderSeparation = false;
  Whole genderSeparationFromGrade = 7;
  std::vector<std::string> signatures;
};

struct Day {
  std::string name;
  bool active = false;
};

struct Shift {
  std::string id;
  std::string name;
  std::string start;  // HH:MM
  Whole duration = 0;  // minutes per period
  Whole gap = 0;       // minutes between periods
  Whole periods = 1;   // 1..12
  Whole bigBreakAfter = 0;  // 1-based period number; 0 = none
  Whole bigBreakDuration = 0;
};

struct Room {
  std::string id;
  std::string name;
  Whole capacity = 1;
};

struct Subject {
  std::string id;
  std::string code;
  std::string name;
  std::string shortName;  // file key "short"
  std::string color;
  std::optional<Whole> maxPerDay;
  bool isDouble = false;  // file key "double"
  std::optional<std::string> roomId;
  std::optional<Whole> roomHours;
  std::string area;
  std::string pref = "none";  // "none" | "early" | "late"
  bool sameGenderTeacher = false;
};

struct PlanColumn {
  std::string id;
  Whole grade = 0;
  std::string section;
  std::string source;
};

// Column id -> weekly periods, in file order. A missing key, null and 0 all mean none.
using PlanHours = std::vector<std::pair<std::string, std::optional<Whole>>>;

struct PlanRow {
  std::string subjectId;
  PlanHours hours;
};

struct StudyPlan {
  std::vector<PlanColumn> columns;
  std::vector<PlanRow> rows;
};

struct SchoolClass {
  std::string id;
  std::string name;
  Whole grade = 1;
  std::string section;
  std::string gender = "X";  // "M" | "F" | "X"
  std::string shiftId;
  std::string room;
  std::optional<std::string> directorId;
};

struct Teacher {
  std::string id;
  std::string code;
  std::string name;
  std::string gender;  // "M" | "F" | ""
  std::string phone;
  std::string subjects;
  std::optional<Whole> maxPerWeek;
  std::optional<Whole> maxPerDay;
  std::vector<std::string> unavailable;  // "day|shiftId|period", sorted, unique
};

struct Lesson {
  std::string id;
  std::string classId;
  std::string subjectId;
  std::optional<std::string> teacherId;
  std::optional<Whole> hoursOverride;
  bool manual = false;
};

struct FixedLesson {
  std::string id;
  std::string lessonId;
  Whole day = 0;     // 0..5 into days
  Whole period = 0;  // 0-based within the class's shift
};

struct Rules {
  Whole maxPerDayDefault = 2;
  Whole teacherMaxPerDay = 7;
  Whole teacherMaxPerWeek = 24;
  Whole maxGapConsecutive = 10;
  double timeLimit = 60;
  Whole seed = 1;
};

struct Placement {
  std::string lessonId;
  Whole day = 0;     // 0..5 into days (not the active-day position)
  Whole period = 0;  // first period, 0-based within the class's shift
  Whole length = 1;  // 1 or 2
  bool locked = false;
  std::optional<bool> inRoom;  // absent: yes for a subject with a special room
};

struct UnplacedBlock {
  std::string lessonId;
  Whole length = 1;
  std::string message;
};

struct Timetable {
  std::string generatedAt;  // ISO 8601 UTC with milliseconds
  std::string engine;
  double seconds = 0;
  bool provenMinimum = false;
  bool stoppedByUser = false;
  Whole classGaps = 0;
  std::optional<bool> edited;
  std::string dataSignature;  // eight lower-case hex digits
  std::vector<Placement> placements;
  std::vector<UnplacedBlock> unplaced;
};

struct SchoolDocument {
  std::string format = "quorvel";
  Whole version = 1;
  School school;
  std::vector<Day> days;  // exactly 6, Monday..Saturday
  std::vector<Shift> shifts;
  std::vector<Room> rooms;
  std::vector<Subject> subjects;
  StudyPlan plan;
  std::vector<SchoolClass> classes;
  std::vector<Teacher> teachers;
  std::vector<Lesson> lessons;
  std::vector<FixedLesson> fixed;
  Rules rules;
  std::optional<Timetable> timetable;
  // Whether the "timetable" key is written when there is no timetable (as null).
  bool timetableKey = true;
};

}  // namespace quorvel
