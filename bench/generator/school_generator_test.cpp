/*
 * Checks generated schools by their shape and by the limits their teachers and classes must
 * respect. Each test builds whole documents with generateSchool from fixed seeds and measures them
 * with the model's own functions for load, capacity and validation, so a failure repeats on every
 * run.
 */
#include "bench/generator/school_generator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/model/calendar.h"
#include "core/model/document_format.h"
#include "core/model/study_plan.h"
#include "core/model/validation.h"

namespace quorvel::bench {
namespace {

struct Expected {
  SchoolSize size;
  std::size_t classes;
  std::size_t shifts;
  bool saturday;
};

TEST(SchoolGenerator, EverySizeIsAValidSchoolOfItsShape) {
  const Expected cases[] = {
      {SchoolSize::kS, 12, 2, false}, {SchoolSize::kM, 24, 2, false}, {SchoolSize::kL, 60, 2, false},
      {SchoolSize::kXL, 120, 3, true}, {SchoolSize::kT, 24, 2, false}, {SchoolSize::kI, 24, 2, false},
  };
  for (const Expected& e : cases) {
    SchoolDocument doc = generateSchool(e.size, 1);
    EXPECT_EQ(doc.classes.size(), e.classes);
    EXPECT_EQ(doc.shifts.size(), e.shifts);
    EXPECT_EQ(doc.days[5].active, e.saturday);
    for (const DataIssue& issue : validateDocument(doc)) {
      // Only issues of level Error fail the test; a generated school may carry milder ones.
      EXPECT_NE(issue.level, IssueLevel::Error) << issue.message;
    }
    // Every lesson with weekly periods has a teacher, and every class's plan fits its shift.
    for (const Lesson& l : doc.lessons) {
      if (lessonHours(doc, l) > 0) EXPECT_TRUE(l.teacherId.has_value());
    }
    for (const SchoolClass& c : doc.classes) EXPECT_LE(classLoad(doc, c.id), weekCapacity(doc, c));
    EXPECT_FALSE(doc.fixed.empty());
  }
}

TEST(SchoolGenerator, SecondaryTeachersCarryEighteenToTwentySixPeriods) {
  SchoolDocument doc = generateSchool(SchoolSize::kL, 3);
  int twoShifts = 0;
  for (const Teacher& t : doc.teachers) {
    Whole load = teacherLoad(doc, t.id);
    EXPECT_LE(load, 27) << t.name;  // 26 plus a class meeting
    std::set<std::string> shifts;
    for (const Lesson& l : doc.lessons) {
      // A lesson without weekly periods must not make its teacher look active in that class's
      // shift.
      if (l.teacherId != t.id || lessonHours(doc, l) == 0) continue;
      for (const SchoolClass& c : doc.classes) {
        if (c.id == l.classId) shifts.insert(c.shiftId);
      }
    }
    twoShifts += shifts.size() > 1 ? 1 : 0;
  }
  EXPECT_GT(twoShifts, 0);
  // The last teacher of a subject may carry less; most are in the range.
  int inRange = 0;
  for (const Teacher& t : doc.teachers) inRange += teacherLoad(doc, t.id) >= 18 ? 1 : 0;
  // More than two thirds must reach 18: of 30 teachers, 21 pass (63 > 60) and 20 do not (60 > 60).
  EXPECT_GT(inRange * 3, static_cast<int>(doc.teachers.size()) * 2);
}

TEST(SchoolGenerator, SameSeedSameFileOtherSeedOtherSchool) {
  EXPECT_EQ(serialiseDocument(generateSchool(SchoolSize::kM, 5)), serialiseDocument(generateSchool(SchoolSize::kM, 5)));
  EXPECT_NE(serialiseDocument(generateSchool(SchoolSize::kM, 5)), serialiseDocument(generateSchool(SchoolSize::kM, 6)));
}

TEST(SchoolGenerator, TightAndInfeasibleVariantsRestrictTheirTeachers) {
  SchoolDocument tight = generateSchool(SchoolSize::kT, 1);
  int muchAway = 0;
  for (const Teacher& t : tight.teachers) muchAway += t.unavailable.size() >= 10 ? 1 : 0;
  // At least a third, less one teacher: of 30 teachers, 9 are enough (30 >= 30) and 8 are not
  // (27).
  EXPECT_GE(muchAway * 3 + 3, static_cast<int>(tight.teachers.size()));

  SchoolDocument infeasible = generateSchool(SchoolSize::kI, 1);
  int overloaded = 0;
  const Whole week = static_cast<Whole>(activeDays(infeasible).size()) * infeasible.shifts[0].periods;
  for (const Teacher& t : infeasible.teachers) {
    // Compares the load with the periods left once the unavailable ones are taken off. In a week
    // of 30 with 10 unavailable, a load of 21 counts as overloaded and 20 does not.
    if (teacherLoad(infeasible, t.id) > week - static_cast<Whole>(t.unavailable.size())) ++overloaded;
  }
  EXPECT_EQ(overloaded, 1);
}

}  // namespace
}  // namespace quorvel::bench
