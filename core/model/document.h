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

  // Two logos are equal when their texts are; sharing one text is the quick case.
  bool operator==(const School& other) const {
    bool sameLogo = logo == other.logo || (logo && other.logo && *logo == *other.logo);
    return sameLogo && name == other.name && locality == other.locality && country == other.country &&
           year == other.year && primaryColor == other.primaryColor && accentColor == other.accentColor &&
           genderSeparation == other.genderSeparation &&
           genderSeparationFromGrade == other.genderSeparationFromGrade && signatures == other.signatures;
  }
};

struct Day {
  std::string name;
  bool active = false;

  bool operator==(const Day&) const = default;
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

  bool operator==(const Shift&) const = default;
};

struct Room {
  std::string id;
  std::string name;
  Whole capacity = 1;

  bool operator==(const Room&) const = default;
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

  bool operator==(const Subject&) const = default;
};

struct PlanColumn {
  std::string id;
  Whole grade = 0;
  std::string section;
  std::string source;

  bool operator==(const PlanColumn&) const = default;
};

// Column id -> weekly periods, in file order. A missing key, null and 0 all mean none.
using PlanHours = std::vector<std::pair<std::string, std::optional<Whole>>>;

struct PlanRow {
  std::string subjectId;
  PlanHours hours;

  bool operator==(const PlanRow&) const = default;
};

struct StudyPlan {
  std::vector<PlanColumn> columns;
  std::vector<PlanRow> rows;

  bool operator==(const StudyPlan&) const = default;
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

  bool operator==(const SchoolClass&) const = default;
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

  bool operator==(const Teacher&) const = default;
};

struct Lesson {
  std::string id;
  std::string classId;
  std::string subjectId;
  std::optional<std::string> teacherId;
  std::optional<Whole> hoursOverride;
  bool manual = false;

  bool operator==(const Lesson&) const = default;
};

struct FixedLesson {
  std::string id;
  std::string lessonId;
  Whole day = 0;     // 0..5 into days
  Whole period = 0;  // 0-based within the class's shift

  bool operator==(const FixedLesson&) const = default;
};

struct Rules {
  Whole maxPerDayDefault = 2;
  Whole teacherMaxPerDay = 7;
  Whole teacherMaxPerWeek = 24;
  Whole maxGapConsecutive = 10;
  double timeLimit = 60;
  Whole seed = 1;

  bool operator==(const Rules&) const = default;
};

struct Placement {
  std::string lessonId;
  Whole day = 0;     // 0..5 into days (not the active-day position)
  Whole period = 0;  // first period, 0-based within the class's shift
  Whole length = 1;  // 1 or 2
  bool locked = false;
  std::optional<bool> inRoom;  // absent: yes for a subject with a special room

  bool operator==(const Placement&) const = default;
};

struct UnplacedBlock {
  std::string lessonId;
  Whole length = 1;
  std::string message;

  bool operator==(const UnplacedBlock&) const = default;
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

  bool operator==(const Timetable&) const = default;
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

  bool operator==(const SchoolDocument&) const = default;
};

}  // namespace quorvel
