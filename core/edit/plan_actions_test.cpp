// The study plan screen's edits through the page's API: every value, row and column change
// brings the lessons along in the same undo step.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/edit/screen_test_support.h"
#include "core/model/study_plan.h"

namespace quorvel {
namespace {

using nlohmann::json;
using testing::ScreenStore;

// Drives the plan edits through ScreenStore and checks the resulting document, the refusal texts
// and the undo count. The small finders return references into a document, so the tests copy the
// ids they need before they apply an edit. Most cases start from a national-template school with
// one class in grade 7 and one in 10 A, which makes lesson counts predictable; those on new rows
// and columns start from a blank school.
const Subject& subjectCoded(const SchoolDocument& doc, const std::string& code) {
  return *std::find_if(doc.subjects.begin(), doc.subjects.end(), [&](const Subject& s) { return s.code == code; });
}

// The section must match exactly, and its default of an empty string finds the columns that have
// none, such as grade 7.
const PlanColumn& columnOf(const SchoolDocument& doc, Whole grade, const std::string& section = "") {
  return *std::find_if(doc.plan.columns.begin(), doc.plan.columns.end(),
                       [&](const PlanColumn& c) { return c.grade == grade && c.section == section; });
}

std::size_t lessonsOf(const SchoolDocument& doc, const std::string& subjectId) {
  return static_cast<std::size_t>(
      std::count_if(doc.lessons.begin(), doc.lessons.end(), [&](const Lesson& l) { return l.subjectId == subjectId; }));
}

json setHours(const std::string& subject, const std::string& column, json value) {
  return {{"type", "plan.setHours"}, {"subjectId", subject}, {"columnId", column}, {"value", std::move(value)}};
}

// One value typed into the MAT cell of grade 7, with what the plan and the lessons must show
// afterwards.
struct HoursCase {
  json value;
  std::optional<Whole> stored;  // the row's value for the column
  std::size_t lessons;          // MAT lessons of the one grade-7 class
};

// Covers rounding (2.6 gives 3), the upper limit (45 gives 40) and the three ways to end without
// hours: 0, null and -4. Every case opens its own school, so no case sees the value left by
// another.
TEST(PlanScreenActions, ACellStoresPositiveValuesOrNullAndSynchronises) {
  const HoursCase cases[] = {
      {3, 3, 1}, {45, 40, 1}, {2.6, 3, 1}, {0, std::nullopt, 0}, {nullptr, std::nullopt, 0}, {-4, std::nullopt, 0},
  };
  for (const HoursCase& c : cases) {
    ScreenStore store(testing::nationalSchool());
    const std::string mat = subjectCoded(store.doc(), "MAT").id;
    const std::string seventh = columnOf(store.doc(), 7).id;
    ASSERT_EQ(store.apply(setHours(mat, seventh, c.value)), std::nullopt) << c.value.dump();
    const SchoolClass& cls = *std::find_if(store.doc().classes.begin(), store.doc().classes.end(),
                                           [](const SchoolClass& k) { return k.grade == 7; });
    // planHours gives a plain number, so a cell without a value is expected to read as 0.
    EXPECT_EQ(planHours(store.doc(), cls, mat), c.stored.value_or(0)) << c.value.dump();
    std::size_t matInSeventh = 0;
    // Each comparison adds 0 or 1, which counts the MAT lessons of this one class and leaves out
    // the one in grade 10.
    for (const Lesson& l : store.doc().lessons) matInSeventh += l.subjectId == mat && l.classId == cls.id;
    EXPECT_EQ(matInSeventh, c.lessons) << c.value.dump();
    // A count of one shows that the value and the lesson changes it caused are undone together.
    EXPECT_EQ(store.undoCount(), 1u);
  }
}

// A lesson with its own teacher outlives the hours that created it. The school has two MAT
// lessons, one per class, and both must remain after the grade 7 value is cleared and again after
// the whole row is removed.
TEST(PlanScreenActions, ZeroKeepsLessonsWithATeacherOverrideOrManualMark) {
  SchoolDocument doc = testing::nationalSchool();
  const std::string mat = subjectCoded(doc, "MAT").id;
  Teacher t;
  t.id = "t1";
  t.code = "AB";
  doc.teachers.push_back(t);
  // Set on the document before the store opens it, so the teacher is already there when the first
  // synchronisation runs.
  for (Lesson& l : doc.lessons)
    if (l.subjectId == mat) l.teacherId = "t1";
  ScreenStore store(doc);
  ASSERT_EQ(store.apply(setHours(mat, columnOf(store.doc(), 7).id, 0)), std::nullopt);
  EXPECT_EQ(lessonsOf(store.doc(), mat), 2u);
  ASSERT_EQ(store.apply({{"type", "plan.removeRow"}, {"subjectId", mat}}), std::nullopt);
  EXPECT_EQ(lessonsOf(store.doc(), mat), 2u);  // kept, worth 0 now
  for (const Lesson& l : store.doc().lessons)
    if (l.subjectId == mat) EXPECT_EQ(lessonHours(store.doc(), l), 0);
}

// A blank school has no subjects, so one is added first and is then the first in the list. The new
// row starts without hours, and a second row for the same subject is refused, as is one for an
// unknown id.
TEST(PlanScreenActions, AddingARowCreatesNoLessonsUntilAValueIsEntered) {
  ScreenStore store(testing::blankSchool());
  ASSERT_EQ(store.apply({{"type", "subject.add"}}), std::nullopt);
  const std::string subject = store.doc().subjects[0].id;
  ASSERT_EQ(store.apply({{"type", "plan.addRow"}, {"subjectId", subject}}), std::nullopt);
  EXPECT_EQ(store.doc().plan.rows.size(), 1u);
  EXPECT_TRUE(store.doc().plan.rows[0].hours.empty());
  EXPECT_EQ(store.apply({{"type", "plan.addRow"}, {"subjectId", subject}}), "Esta disciplina já está no plano.");
  EXPECT_EQ(store.apply({{"type", "plan.addRow"}, {"subjectId", "nope"}}), "Esta disciplina já não existe.");
}

// When a refusal is expected the test stops before the stored fields, so their 0 and empty string
// are fillers.
struct ColumnCase {
  json grade;
  json section;
  std::optional<std::string> refusal;
  Whole grade_stored;
  std::string section_stored;
};

TEST(PlanScreenActions, NewColumnsAreNormalisedAndUnique) {
  const ColumnCase cases[] = {
      {10, " b1 ", std::nullopt, 10, "B1"},
      {10, "", std::nullopt, 10, ""},
      {8, "A", std::nullopt, 8, ""},           // no section below grade 10
      {15, "d", std::nullopt, 12, "D"},        // grade brought into 1..12
      {10, "a", "A coluna 10.ª A já existe no plano.", 0, ""},
      {7, "", "A coluna 7.ª já existe no plano.", 0, ""},
  };
  for (const ColumnCase& c : cases) {
    SchoolDocument doc = testing::blankSchool();
    // With these two columns in place, grade 10 without a section is still new, because an empty
    // section differs from "A"; grade 10 with "a" and grade 7 are duplicates.
    doc.plan.columns = {{"c7", 7, "", "PCEP"}, {"c10a", 10, "A", "PCESG"}};
    ScreenStore store(doc);
    const std::size_t before = store.doc().plan.columns.size();
    EXPECT_EQ(store.apply({{"type", "plan.addColumn"}, {"grade", c.grade}, {"section", c.section}}), c.refusal);
    if (c.refusal) {
      EXPECT_EQ(store.doc().plan.columns.size(), before);
      continue;
    }
    // New columns are appended, so the last one is the one just added.
    const PlanColumn& added = store.doc().plan.columns.back();
    EXPECT_EQ(added.grade, c.grade_stored);
    EXPECT_EQ(added.section, c.section_stored);
    EXPECT_EQ(added.source, "Definido pela escola");
  }
}

// Removing the column must clear its key from every row and, through the synchronisation, all
// lessons of the grade 7 class, in one undo step.
TEST(PlanScreenActions, RemovingAColumnDropsItsKeysAndItsClassesPlanLessons) {
  ScreenStore store(testing::nationalSchool());
  const std::string seventh = columnOf(store.doc(), 7).id;
  const std::string seventhClass = std::find_if(store.doc().classes.begin(), store.doc().classes.end(),
                                                [](const SchoolClass& k) { return k.grade == 7; })->id;
  ASSERT_EQ(store.apply({{"type", "plan.removeColumn"}, {"id", seventh}}), std::nullopt);
  for (const PlanRow& row : store.doc().plan.rows)
    for (const auto& [key, value] : row.hours) EXPECT_NE(key, seventh);
  EXPECT_TRUE(std::none_of(store.doc().lessons.begin(), store.doc().lessons.end(),
                           [&](const Lesson& l) { return l.classId == seventhClass; }));
  EXPECT_EQ(store.undoCount(), 1u);
  store.undo();
  // The lessons of other classes are counted on the right-hand side, so equality means the grade 7
  // class has exactly its 13 lessons back.
  EXPECT_EQ(store.doc().lessons.size(), 13u + std::count_if(store.doc().lessons.begin(), store.doc().lessons.end(),
                                                            [&](const Lesson& l) { return l.classId != seventhClass; }));
}

// No class is needed here, since the totals come from the plan alone. The lists are compared in
// order, so a moved column fails the test as surely as a changed value.
TEST(PlanScreenActions, TheTemplateTotalsAreTheNationalOnes) {
  ScreenStore store(testing::nationalSchool(false));
  std::vector<Whole> totals;
  const json grid = store.call("plan.grid");
  for (const json& column : grid["columns"]) totals.push_back(column["total"].get<Whole>());
  EXPECT_EQ(totals, (std::vector<Whole>{28, 28, 28, 30, 30, 30, 32, 32, 33, 33, 32, 31, 33, 32, 31, 33, 32, 29}));
}

}  // namespace
}  // namespace quorvel
