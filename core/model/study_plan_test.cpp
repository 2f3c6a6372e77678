/*
 * Pins down how a class finds its plan column, how lesson hours and loads follow from it, and how
 * the lesson list is brought into line with the plan. Most plan tests start from one small
 * document that the fixture rebuilds for each of them, then change it and ask again. The remaining
 * tests cover grade levels, class filters and subject areas on documents or values of their own.
 * The last test compares PlanIndex with the plain scanning functions on generated documents, so
 * both routes must change together.
 */
#include "core/model/study_plan.h"

#include <gtest/gtest.h>

#include "core/model/ids.h"

namespace quorvel {
namespace {

// A small plan: columns g8, g11A, g11B; subjects MAT, PORT, BIO; classes 8A, 8B (with a stray
// section), 11A, 11 without section.
class PlanFixture : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object and runs this before each TEST_F, so a test may change
  // doc freely without affecting the next one.
  void SetUp() override {
    doc.plan.columns = {{"g8", 8, "", ""}, {"g11A", 11, "A", ""}, {"g11B", 11, "B", ""}};
    // Having no hours is written in three ways here: a key that is absent, a null value and a
    // plain 0. The hour, sync and total tests rely on all three being present.
    doc.plan.rows = {
        {"mat", {{"g8", 4}, {"g11A", 3}, {"g11B", 5}}},
        {"port", {{"g8", 5}, {"g11A", std::nullopt}}},  // no g11B key at all
        {"bio", {{"g8", 0}, {"g11A", std::nullopt}, {"g11B", 3}}},
    };
    for (const char* id : {"mat", "port", "bio"}) {
      Subject s;
      s.id = id;
      s.code = id;
      doc.subjects.push_back(s);
    }
    addClass("c8a", "8.ª A", 8, "");
    addClass("c8b", "8.ª B", 8, "A");
    addClass("c11a", "11.ª A", 11, "A");
    addClass("c11", "11.ª X", 11, "");
  }

  void addClass(std::string id, std::string name, Whole grade, std::string section) {
    SchoolClass c;
    c.id = std::move(id);
    c.name = std::move(name);
    c.grade = grade;
    c.section = std::move(section);
    doc.classes.push_back(c);
  }

  // The id comes from the list size before the push, so the first lesson is "l0". The returned
  // reference points into doc.lessons and another addLesson may reallocate that vector, so finish
  // with it before adding the next lesson.
  Lesson& addLesson(std::string classId, std::string subjectId) {
    Lesson l;
    l.id = "l" + std::to_string(doc.lessons.size());
    l.classId = std::move(classId);
    l.subjectId = std::move(subjectId);
    doc.lessons.push_back(l);
    return doc.lessons.back();
  }

  // Positions follow SetUp: 0 is c8a, 1 is c8b, 2 is c11a and 3 is c11.
  const SchoolClass& cls(std::size_t i) const { return doc.classes[i]; }

  SchoolDocument doc;
};

TEST_F(PlanFixture, ColumnFollowsGradeAndSectionFromGradeTen) {
  EXPECT_EQ(planColumnFor(doc, cls(0))->id, "g8");
  EXPECT_EQ(planColumnFor(doc, cls(1))->id, "g8");  // stray section below grade 10 is ignored
  EXPECT_EQ(planColumnFor(doc, cls(2))->id, "g11A");
  EXPECT_EQ(planColumnFor(doc, cls(3)), nullptr);   // grade 11 without section has no column
  // The new column goes directly behind g8, giving two equal matches for grade 8. Erasing the
  // front one below shows that position decides, since g8bis then takes over.
  doc.plan.columns.insert(doc.plan.columns.begin() + 1, PlanColumn{"g8bis", 8, "", ""});
  EXPECT_EQ(planColumnFor(doc, cls(0))->id, "g8");  // the first in stored order wins
  doc.plan.columns.erase(doc.plan.columns.begin());
  EXPECT_EQ(planColumnFor(doc, cls(0))->id, "g8bis");
}

// The same section "A" is ignored at grade 9 and decisive at grade 10. From there an empty section
// matches the column without one, but an unknown section such as "a" does not fall back to that
// column.
TEST(PlanColumnFor, SectionsCountFromGradeTen) {
  SchoolDocument doc;
  doc.plan.columns = {{"g9", 9, "", ""}, {"g10", 10, "", ""}, {"g10A", 10, "A", ""}};
  SchoolClass c;
  c.section = "A";
  c.grade = 9;
  EXPECT_EQ(planColumnFor(doc, c)->id, "g9");
  c.grade = 10;
  EXPECT_EQ(planColumnFor(doc, c)->id, "g10A");
  c.section = "";
  EXPECT_EQ(planColumnFor(doc, c)->id, "g10");
  c.section = "a";  // sections are matched exactly
  EXPECT_EQ(planColumnFor(doc, c), nullptr);
}

TEST_F(PlanFixture, PlanHoursTreatsMissingNullAndZeroAsNone) {
  struct Case {
    std::size_t cls;
    std::string subject;
    Whole hours;
  };
  // Class 1 has the stray section and still reads 4 from g8. Class 3 has no column, so even "mat"
  // gives 0, and "none" has no row at all.
  const std::vector<Case> cases = {
      {0, "mat", 4}, {0, "port", 5}, {0, "bio", 0},  {1, "mat", 4},  {2, "mat", 3},
      {2, "port", 0}, {2, "bio", 0}, {3, "mat", 0},  {0, "none", 0},
  };
  // The index is built from the plan as it stands here and is not asked again once the extra row
  // is added below.
  const PlanIndex index(doc);
  for (const Case& c : cases) {
    EXPECT_EQ(planHours(doc, cls(c.cls), c.subject), c.hours) << c.cls << ' ' << c.subject;
    EXPECT_EQ(index.planHours(cls(c.cls), c.subject), c.hours) << c.cls << ' ' << c.subject;
  }
  // Only the first row of a subject counts.
  doc.plan.rows.push_back({"mat", {{"g8", 9}}});
  // The result would be 9 if the last row won and 13 if the rows were summed.
  EXPECT_EQ(planHours(doc, cls(0), "mat"), 4);
}

TEST_F(PlanFixture, LessonHoursOverrideAndMissingClass) {
  Lesson& lesson = addLesson("c8a", "mat");
  EXPECT_EQ(lessonHours(doc, lesson), 4);
  // An override of 0 is a value, not an absence: it replaces the plan's 4. Only reset() brings the
  // plan's hours back.
  lesson.hoursOverride = 0;
  EXPECT_EQ(lessonHours(doc, lesson), 0);
  lesson.hoursOverride = 7;
  EXPECT_EQ(lessonHours(doc, lesson), 7);
  lesson.hoursOverride.reset();
  EXPECT_EQ(lessonHours(doc, lesson), 4);
  // Without its class the lesson has no column to read from, so the plan gives 0 hours even though
  // "mat" still has a row.
  lesson.classId = "gone";
  EXPECT_EQ(lessonHours(doc, lesson), 0);
  lesson.hoursOverride = 2;  // an override still counts for a lesson of a lost class
  EXPECT_EQ(lessonHours(doc, lesson), 2);
  EXPECT_EQ(PlanIndex(doc).lessonHours(lesson), 2);
}

TEST_F(PlanFixture, LoadsSumLessonHoursPerClassAndPerTeacher) {
  addLesson("c8a", "mat").teacherId = "t1";
  addLesson("c8a", "port");                        // no teacher: counts for the class only
  addLesson("c11a", "mat").teacherId = "t1";
  addLesson("c11a", "bio").hoursOverride = 2;
  addLesson("gone", "mat").teacherId = "t1";       // lost class, no override: 0
  // Holding this reference across two statements works because no further lesson is added after
  // it.
  Lesson& extra = addLesson("c8b", "bio");
  extra.teacherId = "t2";
  extra.hoursOverride = 1;
  // c8a has 4 + 5 = 9. c11a has 3 from the plan plus the override of 2, which counts although the
  // plan holds null for bio. Teacher t1 gets 4 + 3 + 0 = 7.
  EXPECT_EQ(classLoad(doc, "c8a"), 9);
  EXPECT_EQ(classLoad(doc, "c11a"), 5);
  EXPECT_EQ(classLoad(doc, "c11"), 0);
  EXPECT_EQ(teacherLoad(doc, "t1"), 7);
  EXPECT_EQ(teacherLoad(doc, "t2"), 1);
  // Lessons without a teacher are not gathered under the empty id. Here c8a/port and c11a/bio
  // would otherwise add up to 7.
  EXPECT_EQ(teacherLoad(doc, ""), 0);
}

// Reduces lessons to "class/subject" so that one comparison checks both content and order. Ids are
// left out because those of new lessons are generated and cannot be written down in advance.
std::vector<std::string> pairs(const std::vector<Lesson>& lessons) {
  std::vector<std::string> out;
  for (const Lesson& l : lessons) out.push_back(l.classId + "/" + l.subjectId);
  return out;
}

TEST_F(PlanFixture, SyncAddsWantedPairsInClassThenPlanOrder) {
  // Class c11 has no column and therefore gets no lesson. Bio is missing throughout because it is
  // 0 in g8 and null in g11A; its 3 hours in g11B reach no class, as none has section B.
  const LessonSync sync = syncLessons(doc);
  EXPECT_EQ(pairs(sync.lessons),
            (std::vector<std::string>{"c8a/mat", "c8a/port", "c8b/mat", "c8b/port", "c11a/mat"}));
  EXPECT_EQ(sync.added, 5);
  EXPECT_EQ(sync.removed, 0);
  for (const Lesson& l : sync.lessons) {
    EXPECT_TRUE(isUuidV4(l.id));
    // The optional fields stay unset, so a new lesson takes its hours from the plan and a later
    // sync may drop it when the plan no longer wants it.
    EXPECT_FALSE(l.teacherId.has_value());
    EXPECT_FALSE(l.hoursOverride.has_value());
    EXPECT_FALSE(l.manual);
  }
  // A second run changes nothing.
  doc.lessons = sync.lessons;
  const LessonSync again = syncLessons(doc);
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.removed, 0);
  // ASSERT stops the test on a size mismatch, which keeps the indexing in the loop within both
  // lists. Comparing ids shows that the lessons themselves are kept, not replaced by new ones for
  // the same pairs.
  ASSERT_EQ(again.lessons.size(), sync.lessons.size());
  for (std::size_t i = 0; i < again.lessons.size(); ++i) EXPECT_EQ(again.lessons[i].id, sync.lessons[i].id);
}

// The lessons get ids l0 to l8 in the order added. Two of the pairs occur twice with different
// outcomes, which shows that each lesson is judged by what it holds itself, not by its pair.
TEST_F(PlanFixture, SyncKeepsAndDropsByTheFourReasons) {
  addLesson("c8a", "bio");                          // 0 in the plan, nothing else: dropped
  addLesson("c8a", "bio").manual = true;            // manual: kept
  addLesson("c8b", "bio").teacherId = "t";          // teacher: kept
  addLesson("c8b", "bio").teacherId = "";           // empty teacher is no teacher: dropped
  addLesson("c11a", "bio").hoursOverride = 0;       // override, even 0: kept
  addLesson("gone", "mat").manual = true;           // lost class: dropped even when manual
  Lesson& lost = addLesson("gone", "mat");
  lost.teacherId = "t";
  lost.hoursOverride = 3;                           // lost class: dropped whatever it holds
  addLesson("c8a", "deleted").teacherId = "t";      // deleted subject with teacher: kept
  addLesson("c8a", "mat");                          // wanted: kept, no new lesson for c8a/mat
  const LessonSync sync = syncLessons(doc);
  // The four dropped are l0, l3, l5 and l6. The five kept come first in their stored order, and
  // the four pairs still wanted follow in class and plan order, so l1 ends up at 0 and l8 at 4.
  EXPECT_EQ(sync.removed, 4);
  EXPECT_EQ(pairs(sync.lessons),
            (std::vector<std::string>{"c8a/bio", "c8b/bio", "c11a/bio", "c8a/deleted", "c8a/mat",
                                      "c8a/port", "c8b/mat", "c8b/port", "c11a/mat"}));
  EXPECT_EQ(sync.lessons[0].id, "l1");
  EXPECT_EQ(sync.lessons[4].id, "l8");
  EXPECT_EQ(sync.added, 4);
  EXPECT_TRUE(doc.lessons.size() == 9u) << "the document is not changed";
}

TEST_F(PlanFixture, SettingAPlanValueToZeroDropsOnlyUnassignedLessons) {
  doc.lessons = syncLessons(doc).lessons;
  doc.lessons[0].teacherId = "t";  // c8a/mat
  // Row 0 is mat. The binding is by reference, so the assignment changes the plan itself, and only
  // for g8: c11a/mat keeps its 3 hours and stays wanted.
  for (auto& [id, value] : doc.plan.rows[0].hours) {
    if (id == "g8") value = std::nullopt;
  }
  const LessonSync sync = syncLessons(doc);
  EXPECT_EQ(sync.removed, 1);  // c8b/mat
  EXPECT_EQ(sync.added, 0);
  EXPECT_EQ(pairs(sync.lessons), (std::vector<std::string>{"c8a/mat", "c8a/port", "c8b/port", "c11a/mat"}));
  doc.lessons = sync.lessons;
  EXPECT_EQ(lessonHours(doc, doc.lessons[0]), 0);  // kept for its teacher, worth nothing
}

TEST_F(PlanFixture, ColumnsShowSortedWithTheirTotals) {
  doc.plan.columns.push_back({"g11", 11, "", ""});
  doc.plan.columns.push_back({"g2", 2, "", ""});
  std::vector<std::string> ids;
  for (const PlanColumn* column : sortedPlanColumns(doc)) ids.push_back(column->id);
  // Grades compare as numbers, so g2 and g8 come before g11, which plain text order would put
  // first. Within grade 11 the empty section precedes A and B.
  EXPECT_EQ(ids, (std::vector<std::string>{"g2", "g8", "g11", "g11A", "g11B"}));
  // g8 sums 4 + 5 + 0 = 9. In g11B the missing port key adds nothing, giving 5 + 3 = 8, and g2
  // appears in no row, so its total is 0.
  EXPECT_EQ(planColumnTotal(doc, "g8"), 9);
  EXPECT_EQ(planColumnTotal(doc, "g11A"), 3);
  EXPECT_EQ(planColumnTotal(doc, "g11B"), 8);
  EXPECT_EQ(planColumnTotal(doc, "g2"), 0);
  EXPECT_EQ(doc.plan.columns[0].id, "g8") << "the stored order stays";
}

// The document lists no subjects, yet a lesson results: the sync goes by the plan rows and makes
// one lesson for a class and subject pair however many rows name it.
TEST(SyncLessons, DuplicatePlanRowsGiveOneLesson) {
  SchoolDocument doc;
  doc.plan.columns = {{"g7", 7, "", ""}};
  doc.plan.rows = {{"mat", {{"g7", 4}}}, {"mat", {{"g7", 2}}}};
  SchoolClass c;
  c.id = "c";
  c.grade = 7;
  doc.classes.push_back(c);
  EXPECT_EQ(syncLessons(doc).lessons.size(), 1u);
}

TEST(SchoolLevels, GradesMapToLevels) {
  // Grades 0 and 13 lie outside 1 to 12 and fall to the nearest level instead of giving an empty
  // one. An unknown level key comes back unchanged as its own label.
  const std::vector<std::pair<Whole, std::string>> cases = {
      {0, "P1"}, {1, "P1"}, {3, "P1"}, {4, "P2"}, {6, "P2"}, {7, "S1"}, {9, "S1"}, {10, "S2"}, {12, "S2"}, {13, "S2"}};
  for (const auto& [grade, level] : cases) EXPECT_EQ(levelOfGrade(grade), level) << grade;
  EXPECT_EQ(levelLabel("S1"), "Ensino Secundário — 1.º ciclo (7.ª–9.ª)");
  EXPECT_EQ(levelLabel("Z9"), "Z9");
}

TEST(DescribeFilter, JoinsRestrictingFieldsInOrder) {
  // The filter fields are level, grade, section and gender, in that order. An empty string or
  // nullopt restricts nothing and adds no text, so the separator stands only between parts that
  // are present.
  const std::vector<std::pair<ClassFilter, std::string>> cases = {
      {{}, "Todas as turmas"},
      {{"", 7, "", "F"}, "7.ª classe · Turmas femininas"},
      {{"S2", std::nullopt, "B", ""}, "Ensino Secundário — 2.º ciclo (10.ª–12.ª) · Secção B"},
      {{"P1", 2, "C", "M"}, "Ensino Primário — 1.º ciclo (1.ª–3.ª) · 2.ª classe · Secção C · Turmas masculinas"},
      {{"", std::nullopt, "", "X"}, "Turmas mistas"},
  };
  for (const auto& [filter, text] : cases) EXPECT_EQ(describeFilter(filter), text);
}

TEST(FilterClasses, MatchesEveryRestrictingFieldAndSortsByGradeThenName) {
  SchoolDocument doc;
  const auto add = [&](std::string name, Whole grade, std::string section, std::string gender) {
    SchoolClass c;
    c.id = name;
    c.name = name;
    c.grade = grade;
    c.section = section;
    c.gender = gender;
    doc.classes.push_back(c);
  };
  add("A2", 10, "A", "X");
  add("A10", 10, "A", "F");
  add("b1", 10, "B", "X");
  add("Á1", 10, "B", "M");
  add("7.ª B", 7, "", "X");
  add("7.ª A", 7, "", "F");
  add("1.ª A", 1, "", "X");
  const auto names = [&](const ClassFilter& f) {
    std::vector<std::string> out;
    for (const SchoolClass* c : filterClasses(doc, f)) out.push_back(c->name);
    return out;
  };
  // Names sort as text with the accent disregarded: "Á1" comes before "A10", and "A10" before "A2"
  // because digits are compared one by one, not as numbers.
  EXPECT_EQ(names({}), (std::vector<std::string>{"1.ª A", "7.ª A", "7.ª B", "Á1", "A10", "A2", "b1"}));
  EXPECT_EQ(names({"S2", std::nullopt, "", ""}), (std::vector<std::string>{"Á1", "A10", "A2", "b1"}));
  EXPECT_EQ(names({"", 10, "A", ""}), (std::vector<std::string>{"A10", "A2"}));
  EXPECT_EQ(names({"", std::nullopt, "", "F"}), (std::vector<std::string>{"7.ª A", "A10"}));
  // Grade 10 belongs to S2, so no class can meet both conditions; the fields must all hold
  // together.
  EXPECT_EQ(names({"S1", 10, "", ""}), (std::vector<std::string>{}));
}

TEST(Areas, DistinctTrimmedSortedAndTheirSubjects) {
  SchoolDocument doc;
  const auto add = [&](std::string id, std::string area) {
    Subject s;
    s.id = id;
    s.area = area;
    doc.subjects.push_back(s);
  };
  add("a", " Artes Visuais e Cénicas");
  add("b", "Artes Visuais e Cénicas");
  add("c", "");
  add("d", "Outras actividades");
  add("e", "Actividades Práticas e Tecnológicas ");
  add("f", "   ");
  // Subjects a and b differ only by a leading blank and give one area, while c and f, empty or all
  // blanks, give none. The lookups below match the trimmed text too, so both a and b are found.
  EXPECT_EQ(areaList(doc), (std::vector<std::string>{"Actividades Práticas e Tecnológicas",
                                                      "Artes Visuais e Cénicas", "Outras actividades"}));
  EXPECT_EQ(areaSubjectIds(doc, "Artes Visuais e Cénicas"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(areaSubjectIds(doc, "Actividades Práticas e Tecnológicas"), (std::vector<std::string>{"e"}));
  EXPECT_TRUE(areaSubjectIds(doc, "Nada").empty());
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The index must answer exactly as the plain scans do, on plans with duplicate rows, missing
// keys, nulls, stray sections and lessons of lost classes.
TEST(PlanIndex, AgreesWithThePlainScansOnRandomPlans) {
  // The fixed start value makes each run draw the same sequence, so a failing round can be
  // repeated. Adding, removing or reordering a call to next changes all documents drawn after it.
  std::uint32_t state = 12345;
  const auto next = [&](std::uint32_t bound) {
    // Unsigned 32-bit arithmetic wraps by definition. The low 8 bits are shifted away because in
    // such a generator they repeat after short cycles.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  };
  const std::vector<std::string> sections = {"", "A", "B"};
  for (int round = 0; round < 200; ++round) {
    SchoolDocument doc;
    const std::uint32_t columns = next(5);
    for (std::uint32_t i = 0; i < columns; ++i) {
      // Braces evaluate their elements from left to right, so grade and section are drawn in a
      // fixed order. Grades run from 9 to 11, on both sides of the point where sections start to
      // count.
      doc.plan.columns.push_back({"col" + std::to_string(i), 9 + static_cast<Whole>(next(3)), sections[next(3)], ""});
    }
    const std::uint32_t rows = next(6);
    for (std::uint32_t r = 0; r < rows; ++r) {
      // Up to five rows share four subject ids, which makes duplicate rows common. The hour keys
      // reach col5 while columns end at col3 at the latest, so some keys name no column.
      PlanRow row{"s" + std::to_string(next(4)), {}};
      for (std::uint32_t k = next(6); k > 0; --k) {
        const std::uint32_t v = next(5);
        row.hours.emplace_back("col" + std::to_string(next(6)), v == 0 ? std::nullopt : std::optional<Whole>(v));
      }
      doc.plan.rows.push_back(row);
    }
    for (std::uint32_t c = next(5); c > 0; --c) {
      SchoolClass k;
      k.id = "c" + std::to_string(next(5));
      k.grade = 9 + static_cast<Whole>(next(3));
      k.section = sections[next(3)];
      doc.classes.push_back(k);
    }
    for (std::uint32_t l = next(8); l > 0; --l) {
      Lesson lesson;
      lesson.id = "l" + std::to_string(l);
      // Class ids stop at c4, so c5 is a lost class in each round, and other ids may be lost as
      // well.
      lesson.classId = "c" + std::to_string(next(6));
      lesson.subjectId = "s" + std::to_string(next(5));
      if (next(4) == 0) lesson.hoursOverride = next(3);
      if (next(3) == 0) lesson.teacherId = "t";
      doc.lessons.push_back(lesson);
    }
    const PlanIndex index(doc);
    for (const SchoolClass& c : doc.classes) {
      // This compares pointers: both routes must return the very same stored column, or both null.
      // An equal-looking duplicate would not pass.
      EXPECT_EQ(index.columnFor(c), planColumnFor(doc, c));
      // s4 has no row in any round, so the answer for an unknown subject is checked too.
      for (int s = 0; s < 5; ++s) {
        const std::string subject = "s" + std::to_string(s);
        EXPECT_EQ(index.planHours(c, subject), planHours(doc, c, subject)) << round;
      }
    }
    for (const Lesson& lesson : doc.lessons) EXPECT_EQ(index.lessonHours(lesson), lessonHours(doc, lesson)) << round;
  }
}

}  // namespace
}  // namespace quorvel
