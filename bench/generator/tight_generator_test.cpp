/*
 * Checks the fully booked schools by adding up the weekly periods of their classes, teachers and
 * rooms and comparing them with known totals for each variant. A second test compares serialised
 * documents to show that the seed decides the school.
 */
#include "bench/generator/tight_generator.h"

#include <gtest/gtest.h>

#include <map>

#include "core/model/document_format.h"
#include "core/model/study_plan.h"
#include "core/model/validation.h"

namespace quorvel::bench {
namespace {

// Weekly periods of every class, teacher and room.
struct Loads {
  // Keyed by identifier. An entry appears only once a lesson adds to it, so a table's size tells
  // how many are in use.
  std::map<std::string, Whole> classes, teachers, rooms;
};

Loads loadsOf(const SchoolDocument& doc) {
  std::map<std::string, std::string> roomOf;
  // A lesson names no room here; its room is found through its subject.
  for (const Subject& s : doc.subjects) roomOf[s.id] = s.roomId.value_or("");
  Loads loads;
  for (const Lesson& l : doc.lessons) {
    Whole h = lessonHours(doc, l);
    loads.classes[l.classId] += h;
    // Needs a teacher on every lesson, which generateTightSchool sets.
    loads.teachers[*l.teacherId] += h;
    loads.rooms[roomOf[l.subjectId]] += h;
  }
  return loads;
}

TEST(TightGenerator, FullyBookedSchoolsFillEveryClassTeacherAndRoom) {
  struct Case {
    const char* key;
    Whole total;  // weekly periods of the school
    int over;     // how many of the class, teacher and room loads exceed 30
  };
  // H- drops 2 % of 240 periods (5, rounded); H+ gives one teacher and one room a 31st.
  for (const Case& c : {Case{"H8", 240, 0}, Case{"H-8", 235, 0}, Case{"H+8", 240, 2}, Case{"H4", 120, 0}}) {
    SCOPED_TRACE(c.key);
    const TightInfo* info = findTight(c.key);
    // Stops the test here, since info is dereferenced next.
    ASSERT_NE(info, nullptr);
    SchoolDocument doc = generateTightSchool(info->classes, info->variant, 7);
    for (const DataIssue& issue : validateDocument(doc)) {
      EXPECT_NE(issue.level, IssueLevel::Error) << issue.message;
    }
    ASSERT_EQ(doc.classes.size(), static_cast<std::size_t>(info->classes));
    ASSERT_EQ(doc.teachers.size(), doc.classes.size());
    ASSERT_EQ(doc.rooms.size(), doc.classes.size());
    Loads loads = loadsOf(doc);
    Whole total = 0;
    int over = 0;
    for (const auto* table : {&loads.classes, &loads.teachers, &loads.rooms}) {
      EXPECT_EQ(table->size(), doc.classes.size());
      for (const auto& [id, load] : *table) {
        // Holds for H8 and H4 only: H-8 has 235 periods, not a multiple of 30, and H+8 expects two
        // loads above 30.
        if (c.over == 0 && c.total % 30 == 0) EXPECT_EQ(load, 30) << id;
        EXPECT_LE(load, 31) << id;
        over += load > 30 ? 1 : 0;
      }
    }
    // The total comes from the classes alone, because each period appears once in all three
    // tables.
    for (const auto& [id, load] : loads.classes) {
      total += load;
      EXPECT_LE(load, 30) << id;  // a class never gets more than its week
    }
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(over, c.over);
    for (const Room& r : doc.rooms) EXPECT_EQ(r.capacity, 1);
  }
}

TEST(TightGenerator, SameSeedSameFileOtherSeedOtherSchool) {
  const std::string a = serialiseDocument(generateTightSchool(6, TightVariant::kFull, 1));
  EXPECT_EQ(a, serialiseDocument(generateTightSchool(6, TightVariant::kFull, 1)));
  EXPECT_NE(a, serialiseDocument(generateTightSchool(6, TightVariant::kFull, 2)));
  EXPECT_TRUE(parseDocument(a));
}

}  // namespace
}  // namespace quorvel::bench
