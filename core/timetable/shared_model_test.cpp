/*
 * Checks which documents are given the shared model, that checks of other documents are not
 * answered from it, and that edits made with it agree with edits made without. The kept model is
 * process-wide and outlasts a test, so each test first shares the document it is about.
 */
#include "core/timetable/shared_model.h"

#include <functional>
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
  // Lessons are added class by class, three to a class, so index 3 is 8B's first, "8B-mat".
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
  // A name alone makes the data different, because the messages of the checks quote it.
  EXPECT_EQ(sharedModelFor(renamed), nullptr);
}

// Every check made while a model is shared must answer as with a model of its own document.
TEST(SharedModel, ChecksOfOtherDataAreNotMisled) {
  auto open = std::make_shared<const SchoolDocument>(clashing());
  shareModelOf(open);
  const std::vector<Placement>& placements = open->timetable->placements;
  // Rui in two classes at the same time is the one violation.
  ASSERT_EQ(verifyPlacements(*open, placements).size(), 1u);

  SchoolDocument teacherChanged = *open;
  teacherChanged.lessons[3].teacherId = "ana";
  // With Ana teaching 8B-mat again, the same two blocks no longer share a teacher.
  EXPECT_TRUE(verifyPlacements(teacherChanged, placements).empty());
  // A key reads lesson|day|period, so "8A-fis|2|2" is the block one period before 8B-mat. Moving
  // it to period 3 puts both at the same time: allowed when the teachers differ, refused in the
  // open school, where Rui has both.
  EXPECT_TRUE(movePlacement(teacherChanged, {block("8A-fis", 2, 2), block("8B-mat", 2, 3)}, "8A-fis|2|2", 2, 3).ok);
  EXPECT_FALSE(movePlacement(*open, {block("8A-fis", 2, 2), block("8B-mat", 2, 3)}, "8A-fis|2|2", 2, 3).ok);

  SchoolDocument renamed = *open;
  renamed.teachers[1].name = "Rui Matsinhe";
  // A model left over from the open school would say "Rui Mate" here.
  EXPECT_NE(verifyPlacements(renamed, placements).at(0).message.find("Rui Matsinhe"), std::string::npos);
}

// The shared model reads the version it was built from, which it keeps alive.
TEST(SharedModel, OutlivesTheCallersCopyOfTheVersion) {
  auto open = std::make_shared<const SchoolDocument>(clashing());
  const SchoolDocument copy = *open;
  shareModelOf(open);
  // Drops the test's only pointer to the version. The copy is a separate object, so the model can
  // read the teacher's name below only if the cache still holds the original.
  open.reset();
  ASSERT_NE(sharedModelFor(copy), nullptr);
  EXPECT_NE(verifyPlacements(copy, copy.timetable->placements).at(0).message.find("Rui Mate"), std::string::npos);
}

// Flattens a target map to one text per cell, with its verdict and reason, so that two maps
// compare as a whole and a failure prints the cells.
std::vector<std::string> cells(const TargetMap& map) {
  std::vector<std::string> out;
  for (const auto& [cell, state] : map) out.push_back(cell + (state.ok ? " sim" : " não ") + state.reason.value_or(""));
  return out;
}

// The work kept between a target map and the edit that follows must answer exactly as work
// done afresh: the same steps on a school whose name differs (so it shares nothing) agree.
TEST(SharedModel, EditsAfterATargetMapAnswerAsAFreshCheck) {
  SchoolDocument base = clashing();
  // The last block is two periods long and takes periods 0 and 1 of day 3.
  base.timetable->placements = {block("8A-mat", 0, 0), block("8A-fis", 2, 3), block("8B-mat", 2, 3),
                                block("8B-fis", 1, 1), block("8A-por", 3, 0, 2)};
  auto open = std::make_shared<const SchoolDocument>(base);
  shareModelOf(open);
  SchoolDocument apart = base;
  apart.school.name = "Outra escola";
  ASSERT_EQ(sharedModelFor(apart), nullptr);

  const std::vector<int> days = {0, 1, 2, 3, 4};
  // Two running lists, one per school: each step starts from what the previous one returned on its
  // own side.
  std::vector<Placement> shared = base.timetable->placements;
  std::vector<Placement> fresh = shared;
  struct Step {
    const char* name;
    std::function<EditResult(const SchoolDocument&, const std::vector<Placement>&)> edit;
    DragItem chosen;
  };
  // Keys name where a block stands when its step begins, so the order matters: the first step
  // takes 8A-mat from day 0, period 0 to day 4, period 5, and the swap then addresses it as
  // "8A-mat|4|5". The item without a key stands for a block not yet placed.
  const Step steps[] = {
      {"a move into a free period", [](auto& d, auto& p) { return movePlacement(d, p, "8A-mat|0|0", 4, 5); },
       {"8A-mat|0|0", "8A-mat", 1}},
      {"a move onto the clash, refused", [](auto& d, auto& p) { return movePlacement(d, p, "8B-fis|1|1", 2, 3); },
       {"8B-fis|1|1", "8B-fis", 1}},
      {"a swap", [](auto& d, auto& p) { return movePlacement(d, p, "8A-mat|4|5", 2, 3); }, {"8A-mat|4|5", "8A-mat", 1}},
      {"a missing block placed", [](auto& d, auto& p) { return placeMissingBlock(d, p, "8C-mat", 1, 0, 0); },
       {std::nullopt, "8C-mat", 1}},
      {"the double block moved", [](auto& d, auto& p) { return movePlacement(d, p, "8A-por|3|0", 4, 0); },
       {"8A-por|3|0", "8A-por", 2}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // The map is asked for before the edit on the same list, the order in which work kept from the
    // one could serve the other.
    EXPECT_EQ(cells(candidateTargets(*open, shared, step.chosen, days, 6)),
              cells(candidateTargets(apart, fresh, step.chosen, days, 6)));
    const EditResult a = step.edit(*open, shared);
    const EditResult b = step.edit(apart, fresh);
    EXPECT_EQ(a.ok, b.ok);
    EXPECT_EQ(a.reason, b.reason);
    EXPECT_EQ(a.placements, b.placements);
    shared = a.placements;
    fresh = b.placements;
  }
}

}  // namespace
}  // namespace quorvel
