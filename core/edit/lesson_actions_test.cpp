// The assignments screen's edits and its per-version figures, through the page's API.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/edit/action_args.h"
#include "core/edit/screen_test_support.h"
#include "core/model/collate.h"
#include "core/model/study_plan.h"
#include "core/model/validation.h"

namespace quorvel {
namespace {

using nlohmann::json;
using testing::ScreenStore;

// The code must exist in the school, because the result of the search is dereferenced without a
// test.
const Subject& subjectCoded(const SchoolDocument& doc, const std::string& code) {
  return *std::find_if(doc.subjects.begin(), doc.subjects.end(), [&](const Subject& s) { return s.code == code; });
}

// The same search for a document that may be changed. The reference is good only while
// doc.subjects is not resized.
Subject& subjectCodedForEdit(SchoolDocument& doc, const std::string& code) {
  return *std::find_if(doc.subjects.begin(), doc.subjects.end(), [&](const Subject& s) { return s.code == code; });
}

// Takes and returns the document by value so that calls can be nested to add several teachers. The
// gender is empty unless given, which the gender rule treats differently from a mismatch.
SchoolDocument withTeacher(SchoolDocument doc, const char* id, const char* gender = "") {
  Teacher t;
  t.id = id;
  t.code = id;
  t.name = std::string("Prof ") + id;
  t.gender = gender;
  doc.teachers.push_back(t);
  return doc;
}

TEST(AssignmentScreenActions, SynchronisingAPlanFollowingSchoolStillRecordsAStep) {
  ScreenStore store(testing::nationalSchool());
  // Zero on both sides shows that the lessons already match the plan, so the undo step below comes
  // from the action itself and not from a change.
  EXPECT_EQ(store.call("lessons.syncCounts"), (json{{"added", 0}, {"removed", 0}}));
  ASSERT_EQ(store.apply({{"type", "lessons.sync"}}), std::nullopt);
  EXPECT_EQ(store.undoCount(), 1u);
}

TEST(AssignmentScreenActions, SynchronisingCountsWhatItAddsAndRemoves) {
  SchoolDocument doc = testing::nationalSchool();
  doc.lessons.erase(doc.lessons.begin());                      // one missing
  // The stray lesson is neither manual nor assigned, and its subject is not in the plan, so
  // nothing gives synchronisation a reason to keep it.
  doc.lessons.push_back({"stray", doc.classes[0].id, "gone", std::nullopt, std::nullopt, false});  // one unwanted
  ScreenStore store(doc);
  // The two figures are counted apart. The number of lessons is the same as before the changes,
  // yet one is missing and one is unwanted.
  EXPECT_EQ(store.call("lessons.syncCounts"), (json{{"added", 1}, {"removed", 1}}));
  ASSERT_EQ(store.apply({{"type", "lessons.sync"}}), std::nullopt);
  EXPECT_EQ(store.call("lessons.syncCounts"), (json{{"added", 0}, {"removed", 0}}));
}

TEST(AssignmentScreenActions, MonodocencyAssignsEveryFreeLessonOfTheClassAlsoThoseWorthNothing) {
  SchoolDocument doc = withTeacher(withTeacher(testing::nationalSchool(), "T1"), "T2");
  const std::string cls = doc.classes[0].id;
  for (Lesson& l : doc.lessons)
    if (l.classId == cls) {
      l.hoursOverride = 0;  // worth nothing
      break;
    }
  // Tests whether an override is present, not its value, so the lesson just set to 0 is skipped
  // and T2 gets a different one.
  for (Lesson& l : doc.lessons)
    if (l.classId == cls && !l.hoursOverride) {
      l.teacherId = "T2";
      break;
    }
  ScreenStore store(doc);
  ASSERT_EQ(store.apply({{"type", "lessons.assignClass"}, {"classId", cls}, {"teacherId", "T1"}}), std::nullopt);
  int t1 = 0, t2 = 0, other = 0;
  for (const Lesson& l : store.doc().lessons) {
    if (l.classId != cls) {
      // Counts teachers in the other class, which must stay without any.
      other += l.teacherId.has_value();
      continue;
    }
    t1 += l.teacherId == "T1";
    t2 += l.teacherId == "T2";
  }
  // The class has 13 lessons: T1 gets 12, including the one worth nothing, and T2 keeps the one
  // already assigned.
  EXPECT_EQ(t1, 12);
  EXPECT_EQ(t2, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(store.undoCount(), 1u);
}

TEST(AssignmentScreenActions, AnOverrideOfZeroTakesTheLessonOutOfTheUnassignedCount) {
  ScreenStore store(testing::nationalSchool());
  const json before = store.call("assignments.rows");
  const std::string id = store.doc().lessons[0].id;
  ASSERT_EQ(store.apply({{"type", "lesson.set"}, {"id", id}, {"field", "hoursOverride"}, {"value", 0}}), std::nullopt);
  // The lesson had no teacher and still has none; it leaves the count because it is now worth 0
  // periods.
  EXPECT_EQ(store.call("assignments.rows")["unassigned"], before["unassigned"].get<int>() - 1);
  // The figures are listed in the order of doc.lessons, so position 0 belongs to the lesson being
  // edited.
  EXPECT_EQ(store.call("plan.loads")["lessonHours"][0], 0);
  ASSERT_EQ(store.apply({{"type", "lesson.set"}, {"id", id}, {"field", "hoursOverride"}, {"value", 55}}), std::nullopt);
  // 55 is above the limit, so it is stored as 40 and not refused.
  EXPECT_EQ(store.call("plan.loads")["lessonHours"][0], 40);
  ASSERT_EQ(store.apply({{"type", "lesson.set"}, {"id", id}, {"field", "hoursOverride"}, {"value", nullptr}}), std::nullopt);
  // Null removes the override, and the lesson goes back to the hours the plan gives it.
  EXPECT_EQ(store.call("plan.loads")["lessonHours"][0], store.call("plan.loads")["lessonPlanHours"][0]);
}

TEST(AssignmentScreenActions, AnExtraSubjectIsManualWorthOneAndRemovableWithoutQuestion) {
  SchoolDocument doc = testing::nationalSchool();
  const std::string cls = doc.classes[0].id;
  std::string bio;  // a subject the class does not have
  for (const Subject& s : doc.subjects)
    if (bio.empty() && std::none_of(doc.lessons.begin(), doc.lessons.end(),
                                    [&](const Lesson& l) { return l.classId == cls && l.subjectId == s.id; }))
      bio = s.id;
  ASSERT_FALSE(bio.empty());
  ScreenStore store(doc);
  ASSERT_EQ(store.apply({{"type", "lesson.addExtra"}, {"classId", cls}, {"subjectId", bio}}), std::nullopt);
  // Copied because the edits below replace the document and this lesson is needed until the end.
  const Lesson extra = store.doc().lessons.back();
  EXPECT_TRUE(extra.manual);
  EXPECT_EQ(extra.hoursOverride, 1);
  EXPECT_EQ(extra.teacherId, std::nullopt);
  EXPECT_EQ(store.apply({{"type", "lesson.addExtra"}, {"classId", cls}, {"subjectId", bio}}), "A turma já tem esta disciplina.");
  ASSERT_EQ(store.apply({{"type", "lessons.sync"}}), std::nullopt);
  EXPECT_EQ(store.doc().lessons.back().id, extra.id);  // synchronisation keeps it
  ASSERT_EQ(store.apply({{"type", "lesson.remove"}, {"id", extra.id}}), std::nullopt);
  // Back to the starting number: the refused second addition and the synchronisation left nothing
  // behind.
  EXPECT_EQ(store.doc().lessons.size(), doc.lessons.size());
}

TEST(AssignmentScreenActions, APlanLessonCanOnlyBeRemovedOnceThePlanGivesItNothing) {
  SchoolDocument doc = withTeacher(testing::nationalSchool(), "T1");
  const std::string cls = doc.classes[0].id;
  const std::string mat = subjectCoded(doc, "MAT").id;
  Lesson* lesson = nullptr;
  for (Lesson& l : doc.lessons)
    if (l.classId == cls && l.subjectId == mat) lesson = &l;
  // The teacher is what keeps the lesson when the plan drops to 0. Without one, the plan edit
  // could remove it before lesson.remove is tried.
  lesson->teacherId = "T1";
  doc.fixed.push_back({"f1", lesson->id, 0, 0});
  const std::string id = lesson->id;
  ScreenStore store(doc);
  // Refused while the grade 7 column still gives the subject periods.
  EXPECT_EQ(store.apply({{"type", "lesson.remove"}, {"id", id}}),
            "Esta atribuição segue o plano de estudos e não pode ser apagada aqui.");
  std::string seventh;
  for (const PlanColumn& c : store.doc().plan.columns)
    if (c.grade == 7) seventh = c.id;
  ASSERT_EQ(store.apply({{"type", "plan.setHours"}, {"subjectId", mat}, {"columnId", seventh}, {"value", 0}}), std::nullopt);
  // The cast is there because findById is given a list it could change; the lookup itself changes
  // nothing.
  ASSERT_TRUE(args::findById(const_cast<SchoolDocument&>(store.doc()).lessons, id));  // kept: it has a teacher
  ASSERT_EQ(store.apply({{"type", "lesson.remove"}, {"id", id}}), std::nullopt);
  // The pinned period f1 went with its lesson.
  EXPECT_TRUE(store.doc().fixed.empty());
}

TEST(AssignmentScreenActions, RowsAreInClassThenSubjectOrderWithTheGenderMarks) {
  // TF has a gender that will not match the class, and TN has none, so the two produce different
  // warnings.
  SchoolDocument doc = withTeacher(withTeacher(testing::nationalSchool(), "TF", "F"), "TN");
  doc.school.genderSeparation = true;
  doc.classes[0].gender = "M";
  // The cast is allowed because doc itself is not const.
  Subject& ef = const_cast<Subject&>(subjectCoded(doc, "EF"));
  ef.sameGenderTeacher = true;
  const std::string cls = doc.classes[0].id;
  // Warnings are keyed by the lesson's position in doc.lessons, written as text, so the index is
  // needed and not just the id.
  std::size_t efIndex = 0;
  for (std::size_t i = 0; i < doc.lessons.size(); ++i)
    if (doc.lessons[i].classId == cls && doc.lessons[i].subjectId == ef.id) efIndex = i;
  doc.lessons[efIndex].teacherId = "TF";
  ScreenStore store(doc);
  json rows = store.call("assignments.rows");
  EXPECT_EQ(rows["warnings"][std::to_string(efIndex)], "O professor não é do mesmo género da turma");
  // The other lessons have no teacher, so the gender rule has nothing to say about them.
  EXPECT_EQ(rows["warnings"].size(), 1u);
  bool mismatch = false;
  // The screen and the validation must agree: the mismatch in the rows has to appear among the
  // findings too.
  for (const DataIssue& issue : validateDocument(store.doc()))
    mismatch |= issue.message.find("não é do mesmo género da turma") != std::string::npos;
  EXPECT_TRUE(mismatch);

  ASSERT_EQ(store.apply({{"type", "lesson.set"}, {"id", doc.lessons[efIndex].id}, {"field", "teacherId"}, {"value", "TN"}}),
            std::nullopt);
  rows = store.call("assignments.rows");
  EXPECT_EQ(rows["warnings"][std::to_string(efIndex)], "Indique o género de Prof TN (regra: professor do mesmo género)");

  // Order: grade 7 before grade 10, and subject codes in order within a class.
  std::vector<std::string> seen;
  for (const json& i : rows["order"]) {
    const Lesson& l = store.doc().lessons[i.get<std::size_t>()];
    const SchoolClass& c = *std::find_if(store.doc().classes.begin(), store.doc().classes.end(),
                                         [&](const SchoolClass& k) { return k.id == l.classId; });
    // Adding 100 gives the grades three digits, so they sort as text in number order: "107" comes
    // before "110", while "7" would come after "10".
    for (const Subject& s : store.doc().subjects)
      if (s.id == l.subjectId) seen.push_back(std::to_string(c.grade + 100) + s.code);
  }
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // A row left out of the order would still leave it sorted, so the count is checked as well.
  EXPECT_EQ(seen.size(), store.doc().lessons.size());
}

// The table's order, by a plain comparison of the texts themselves, to check the ranked sort.
std::vector<std::size_t> naiveAssignmentOrder(const SchoolDocument& doc) {
  // Static, so that codeOf can return a reference to it after the call ends.
  static const std::string none;
  const auto classOf = [&](const Lesson& l) -> const SchoolClass* {
    for (const SchoolClass& c : doc.classes)
      if (c.id == l.classId) return &c;
    return nullptr;
  };
  const auto codeOf = [&](const Lesson& l) -> const std::string& {
    for (const Subject& s : doc.subjects)
      if (s.id == l.subjectId) return s.code;
    return none;
  };
  std::vector<std::size_t> order(doc.lessons.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const CollateLess less;
  // Lessons that compare equal keep their document order, so there is exactly one expected answer.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const SchoolClass* x = classOf(doc.lessons[a]);
    const SchoolClass* y = classOf(doc.lessons[b]);
    // A lesson whose class is gone counts as grade 0 and comes before the real grades.
    const Whole gx = x ? x->grade : 0;
    const Whole gy = y ? y->grade : 0;
    if (gx != gy) return gx < gy;
    const std::string& nx = x ? x->name : none;
    const std::string& ny = y ? y->name : none;
    // Subject codes decide only between lessons whose class names are identical.
    if (nx != ny) return less(nx, ny);
    return less(codeOf(doc.lessons[a]), codeOf(doc.lessons[b]));
  });
  return order;
}

TEST(AssignmentScreenActions, RowsFollowPortugueseOrderOfClassNamesAndCodesWithinAGrade) {
  SchoolDocument doc = testing::nationalSchool();
  // Classes of one grade under names that byte order would put elsewhere: accents, case, and
  // digits compared as characters; each with the lessons of the first class.
  const std::vector<std::string> names = {"Ângela", "ana", "Ana", "Bruno", "Álvaro", "A10", "A2", "árvore"};
  // Copies of the class and its lessons are used because the loop below adds to both lists, which
  // can move their elements and would break references or a running iteration.
  const SchoolClass model = doc.classes[0];
  std::vector<Lesson> modelLessons;
  for (const Lesson& l : doc.lessons)
    if (l.classId == model.id) modelLessons.push_back(l);
  ASSERT_FALSE(modelLessons.empty());
  for (std::size_t i = 0; i < names.size(); ++i) {
    SchoolClass c = model;
    c.id = "k" + std::to_string(i);
    // One shared grade, also that of an existing class, leaves the order to the names.
    c.grade = 10;
    c.name = names[i];
    doc.classes.push_back(c);
    for (Lesson l : modelLessons) {
      // The prefix keeps ids unique, as the same lessons are copied once for each name.
      l.id = c.id + "-" + l.id;
      l.classId = c.id;
      doc.lessons.push_back(l);
    }
  }
  // An accented lower-case code makes the order of the codes depend on the collation too. By bytes
  // it would come after the plain upper-case ones.
  subjectCodedForEdit(doc, "EF").code = "éf";
  doc.lessons.push_back({"orphan", "gone", doc.subjects[0].id, std::nullopt, std::nullopt, true});  // class removed
  doc.lessons.push_back({"nosubject", doc.classes[0].id, "gone", std::nullopt, std::nullopt, true});  // subject removed
  ScreenStore store(doc);
  const json rows = store.call("assignments.rows");
  // Compares the whole order, position by position, so a single pair swapped between the two sorts
  // fails the test.
  EXPECT_EQ(rows["order"].get<std::vector<std::size_t>>(), naiveAssignmentOrder(store.doc()));
  // The lesson of a removed class comes first (grade 0).
  EXPECT_EQ(store.doc().lessons[rows["order"][0].get<std::size_t>()].id, "orphan");
}

}  // namespace
}  // namespace quorvel
