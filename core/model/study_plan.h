// The study plan and the lessons derived from it: which plan column a class follows, how many
// weekly periods a lesson is worth, how the lesson list follows the plan, and the weekly loads.
//
// Every count of periods in the system goes through lessonHours, so screens, validation, the
// solver problem and the printed sheets always agree.
//
//   LessonSync sync = syncLessons(doc);  doc.lessons = std::move(sync.lessons);
//   Whole load = classLoad(doc, doc.classes[0].id);
//
// For many look-ups on one document (validation, the solver problem, sheets) build a PlanIndex
// once: the free functions below scan the document on every call.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/document.h"

namespace quorvel {

// The first plan column, in stored order, whose grade is the class's grade and whose section is
// the class's section from grade 10 on (the empty section below grade 10); nullptr when none.
const PlanColumn* planColumnFor(const SchoolDocument& doc, const SchoolClass& schoolClass);

// Weekly periods of the subject for the class by the plan: the first row of the subject, its
// value for the class's column; 0 for no column, no row, a missing key or null.
Whole planHours(const SchoolDocument& doc, const SchoolClass& schoolClass,
                std::string_view subjectId);

// The lesson's effective weekly periods: its hoursOverride when set (also 0), else the plan's
// value for its class and subject; 0 when its class no longer exists.
Whole lessonHours(const SchoolDocument& doc, const Lesson& lesson);

// Sum of lessonHours over the lessons of the class / of the teacher.
Whole classLoad(const SchoolDocument& doc, std::string_view classId);
Whole teacherLoad(const SchoolDocument& doc, std::string_view teacherId);

// Keyed look-ups over one document, for callers that ask many times. It holds pointers into
// the document, which must outlive it and not change meanwhile.
class PlanIndex {
 public:
  explicit PlanIndex(const SchoolDocument& doc);

  const SchoolDocument& document() const { return *doc_; }
  const SchoolClass* findClass(std::string_view classId) const;
  const Subject* findSubject(std::string_view subjectId) const;
  const Teacher* findTeacher(std::string_view teacherId) const;
  const PlanColumn* columnFor(const SchoolClass& schoolClass) const;
  Whole planHours(const SchoolClass& schoolClass, std::string_view subjectId) const;
  Whole lessonHours(const Lesson& lesson) const;

  // Position of a plan row's subject among the distinct subjects of the rows, or -1.
  int rowSubjectIndex(std::string_view subjectId) const;
  std::size_t rowSubjectCount() const { return rowOfSubject_.size(); }
  std::size_t rowOfSubject(std::size_t rowSubject) const { return rowOfSubject_[rowSubject]; }
  // The class's position in the document, when it is one of its records.
  std::optional<std::size_t> positionOf(const SchoolClass& schoolClass) const;
  // Plan value of a distinct row subject in the column of the class at that position.
  Whole hoursAt(std::size_t classPosition, int rowSubject) const;

 private:
  const SchoolDocument* doc_;
  std::unordered_map<std::string_view, std::size_t> classes_;
  std::unordered_map<std::string_view, std::size_t> subjects_;
  std::unordered_map<std::string_view, std::size_t> teachers_;
  // Distinct subject of the plan rows -> its first row; values_ holds that row's value per
  // column position, so a look-up never scans a row's hours.
  std::unordered_map<std::string_view, int> rowSubjects_;
  std::vector<std::size_t> rowOfSubject_;
  std::vector<Whole> values_;             // rowSubject * columns + column position
  std::vector<int> classColumns_;         // by class position; -1 when no column applies
};

// How the plan grid shows a column: "10.ª B", or "7.ª" without a section.
std::string planColumnLabel(const PlanColumn& column);

// The columns in display order: by grade, then by section in Portuguese order. The stored
// order, which decides planColumnFor, is not changed.
std::vector<const PlanColumn*> sortedPlanColumns(const SchoolDocument& doc);

// The "Total semanal" of a column: the sum of every row's value for it.
Whole planColumnTotal(const SchoolDocument& doc, std::string_view columnId);

struct LessonSync {
  std::vector<Lesson> lessons;  // the new list; the caller stores it into the document
  Whole added = 0;
  Whole removed = 0;
};

// Brings the lessons in line with the plan: keeps a lesson whose class exists and which is
// wanted by the plan, manual, assigned to a teacher or overridden; drops the rest; appends one
// unassigned lesson for every wanted (class, subject) pair that had none. Changes nothing else.
LessonSync syncLessons(const SchoolDocument& doc);

// School levels: "P1" grades 1–3, "P2" 4–6, "S1" 7–9, "S2" 10 and above.
struct SchoolLevel {
  std::string_view code;
  Whole firstGrade;
  Whole lastGrade;
  std::string_view label;  // "Ensino Primário — 1.º ciclo (1.ª–3.ª)"
};
const std::vector<SchoolLevel>& schoolLevels();
std::string_view levelOfGrade(Whole grade);
// The level's label; the code itself when it names no level.
std::string levelLabel(std::string_view code);

// An empty or absent field does not restrict.
struct ClassFilter {
  std::string level;
  std::optional<Whole> grade;
  std::string section;
  std::string gender;  // "M", "F", "X"
};

// The classes matching every restricting field, by grade and then by name in Portuguese order.
// The pointers point into doc.
std::vector<const SchoolClass*> filterClasses(const SchoolDocument& doc, const ClassFilter& filter);

// "Ensino Secundário — 2.º ciclo (10.ª–12.ª) · Secção B"; "Todas as turmas" when nothing restricts.
std::string describeFilter(const ClassFilter& filter);

// The distinct trimmed non-empty subject areas, in Portuguese order.
std::vector<std::string> areaList(const SchoolDocument& doc);

// The identifiers, in subject order, of the subjects whose trimmed area is `area`.
std::vector<std::string> areaSubjectIds(const SchoolDocument& doc, std::string_view area);

}  // namespace quorvel
