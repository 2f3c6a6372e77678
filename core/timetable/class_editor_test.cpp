/*
 * Checks the class editor's view on the shared test school, changing one or two records per test
 * to reach each fallback, and checks the order of the class selector. Blocks come from the
 * placement list passed in, chips from what that list leaves unplaced.
 */
#include "core/timetable/class_editor.h"

#include <gtest/gtest.h>

#include "core/timetable/test_school.h"

namespace quorvel {
namespace {

using testing::block;
using testing::testSchool;

TEST(ClassEditorView, LaysOutTheActiveDaysAndThePeriodsOfTheClassShift) {
  SchoolDocument doc = testSchool();
  doc.shifts[1].periods = 5;
  const ClassEditorView view = classEditorView(doc, {}, "8C");
  ASSERT_TRUE(view.found);
  EXPECT_EQ(view.shiftName, "Tarde");
  ASSERT_EQ(view.days.size(), 5u);
  EXPECT_EQ(view.days[4].name, "Sexta-feira");
  ASSERT_EQ(view.periods.size(), 5u);
  EXPECT_EQ(view.periods[0].label, "1.º tempo");
  EXPECT_EQ(view.periods[0].times, "13:00–13:45");
  // 25 minutes of break after the third period.
  EXPECT_EQ(view.periods[3].times, "15:50–16:35");
}

TEST(ClassEditorView, BlocksCarryTheirLabelsAndSkipInactiveDays) {
  SchoolDocument doc = testSchool();
  doc.subjects[2].shortName = "Port.";
  doc.lessons[2].teacherId.reset();  // 8A-por without a teacher
  Placement locked = block("8A-mat", 1, 2);
  locked.locked = true;
  const std::vector<Placement> placements = {block("8B-mat", 0, 0), locked, block("8A-por", 2, 0, 2),
                                             block("8A-fis", 5, 0)};
  const ClassEditorView view = classEditorView(doc, placements, "8A");
  ASSERT_EQ(view.blocks.size(), 2u);  // 8B's block is not this class's; Saturday is inactive
  // The key joins lesson id, day and period, so moving a block changes its key.
  EXPECT_EQ(view.blocks[0].key, "8A-mat|1|2");
  EXPECT_TRUE(view.blocks[0].locked);
  EXPECT_EQ(view.blocks[0].title, "MAT");
  EXPECT_EQ(view.blocks[0].teacher, "Ana Lopes");
  EXPECT_EQ(view.blocks[0].color, "#111111");
  EXPECT_EQ(view.blocks[1].title, "Port. (2)");
  EXPECT_EQ(view.blocks[1].teacher, "");
  EXPECT_EQ(view.blocks[1].length, 2);

  // Nothing but the day's flag changes, and the Saturday block of 8A-fis appears.
  doc.days[5].active = true;
  EXPECT_EQ(classEditorView(doc, placements, "8A").blocks.size(), 3u);
}

TEST(ClassEditorView, ABlockOfAMissingSubjectIsGreyWithAQuestionMark) {
  SchoolDocument doc = testSchool();
  // Only the subject's id dangles; the lesson itself still resolves, so the block is kept and not
  // dropped.
  doc.lessons[0].subjectId = "gone";
  const ClassEditorView view = classEditorView(doc, {block("8A-mat", 0, 0)}, "8A");
  ASSERT_EQ(view.blocks.size(), 1u);
  EXPECT_EQ(view.blocks[0].title, "?");
  EXPECT_EQ(view.blocks[0].color, "#777");
}

TEST(ClassEditorView, ChipsAreTheClassMissingBlocksInLessonOrder) {
  SchoolDocument doc = testSchool();
  doc.subjects[0].shortName = "Mat";
  // 8A: mat 4 (one placed), fis 3 (all placed), por 4 in doubles (none placed).
  const std::vector<Placement> placements = {block("8A-mat", 0, 0), block("8A-fis", 0, 1), block("8A-fis", 1, 1),
                                             block("8A-fis", 2, 1), block("8B-mat", 0, 0)};
  const ClassEditorView view = classEditorView(doc, placements, "8A");
  // Missing counts periods, not blocks: 4 - 1 = 3 for mat, and 4 for por, which means two doubles.
  // A fully placed fis gives no chip, and 8B's mat does not reduce 8A's count.
  ASSERT_EQ(view.chips.size(), 2u);
  EXPECT_EQ(view.chips[0].lessonId, "8A-mat");
  EXPECT_EQ(view.chips[0].text, "Mat · ANA · faltam 3");
  EXPECT_EQ(view.chips[0].blockLength, 1);
  EXPECT_EQ(view.chips[1].text, "POR · EVA · faltam 4");
  EXPECT_EQ(view.chips[1].blockLength, 2);
}

// Two different failures give the same result: a class whose shift id matches nothing, and a class
// id that matches nothing.
TEST(ClassEditorView, AClassWithoutItsShiftHasNothingToDraw) {
  SchoolDocument doc = testSchool();
  doc.classes[0].shiftId = "noite";
  EXPECT_FALSE(classEditorView(doc, {}, "8A").found);
  EXPECT_FALSE(classEditorView(doc, {}, "9Z").found);
}

// Grade outranks name, so 8A in grade 9 goes last although digits sort before letters. Plain byte
// order would put "Ágata" after "Beta", since "Á" starts with a byte above the ASCII range.
TEST(ClassesInOrder, ByGradeThenByPortugueseName) {
  SchoolDocument doc = testSchool();
  doc.classes[0].grade = 9;
  doc.classes[1].name = "Ágata";
  doc.classes[2].name = "Beta";
  const std::vector<const SchoolClass*> order = classesInOrder(doc);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0]->name, "Ágata");
  EXPECT_EQ(order[1]->name, "Beta");
  EXPECT_EQ(order[2]->id, "8A");
}

}  // namespace
}  // namespace quorvel
