#include "core/timetable/shared_model.h"

#include <memory>

#include <gtest/gtest.h>

#include "core/timetable/manual_ops.h"
#include "core/timetable/test_school.h"
#include "core/timetable/verify.h"

namespace quorvel {
namespace {

using testing::block;
using testing::testSchool;
using verify_internal::shareModelOf;
using verify_internal::sharedModelFor;

// Rui teaches 8A-fis and 8B-mat: the two blocks on Wednesday's 4th period clash.
SchoolDocument clashing() {
  SchoolDocument d = testSchool();
  d.lessons[3].teacherId = "rui";
  d.timetable = Timetable{};
  d.timetable->placements = {block("8A-fis", 2, 3), block("8B-mat", 2, 3)};
  return d;
}

TEST(SharedModel, ServesOnlyDocumentsWithTheSameData) {
  auto open = std::make_shared<const SchoolDocument>(clashing());
  shareModelOf(open);
  SchoolDocument moved = *open;
  moved.timetable->placements[1].day = 4;
  EXPECT_NE(sharedModelFor(moved), nullptr) << "placements are not part of the model";
  SchoolDocument teacherChanged = *open;
  teacherChanged.lessons[3].teacherId = "ana";
  EXPECT_EQ(sharedModelFor(teacherChanged), nullptr);
  SchoolDocument renamed = *open;
  renamed.teachers[1].name = "Rui Matsinhe";
  EXPECT_EQ(sharedModelFor(renamed), nullptr);
}

// Every check made while a model is shared must answer as with a model of its own document.
TEST(SharedModel, ChecksOfOtherDataAreNotMisled) {
  auto open = std::make_shared<const SchoolDocument>(clashing());
  shareModelOf(open);
  const std::vector<Placement>& placements = open->timetable->placements;
  ASSERT_EQ(verifyPlacements(*open, placements).size(), 1u);

  SchoolDocument teacherChanged = *open;
  teacherChanged.lessons[3].teacherId = "ana";
  EXPECT_TRUE(verifyPlacements(teacherChanged, placements).empty());
  EXPECT_TRUE(movePlacement(teacherChanged, {block("8A-fis", 2, 2), block("8B-mat", 2, 3)}, "8A-fis|2|2", 2, 3).ok);
  EXPECT_FALSE(movePlacement(*open, {block("8A-fis", 2, 2), block("8B-mat", 2, 3)}, "8A-fis|2|2", 2, 3).ok);

  SchoolDocument renamed = *open;
  renamed.teachers[1].name = "Rui Matsinhe";
  EXPECT_NE(verifyPlacements(renamed, placements).at(0).message.find("Rui Matsinhe"), std::string::npos);
}

// The shared model reads the version it was built from, which it keeps alive.
TEST(SharedModel, OutlivesTheCallersCopyOfTheVersion) {
  auto open = std::make_shared<const SchoolDocument>(clashing());
  const SchoolDocument copy = *open;
  shareModelOf(open);
  open.reset();
  ASSERT_NE(sharedModelFor(copy), nullptr);
  EXPECT_NE(verifyPlacements(copy, copy.timetable->placements).at(0).message.find("Rui Mate"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
