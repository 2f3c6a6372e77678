// The classes screen's edits through the page's API.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/edit/screen_test_support.h"
#include "core/model/calendar.h"
#include "core/model/study_plan.h"
#include "core/model/validation.h"

namespace quorvel {
namespace {

using nlohmann::json;
using testing::ScreenStore;

// Keeps document order, so a comparison also checks that the Masculino class comes before the
// Feminino one.
std::vector<std::string> classNames(const SchoolDocument& doc) {
  std::vector<std::string> names;
  for (const SchoolClass& c : doc.classes) names.push_back(c.name + "/" + c.gender + "/" + c.section);
  return names;
}

struct CreateCase {
  bool separation;
  Whole grade;
  const char* letter;
  const char* section;
  json gender;  // null: the automatic entry
  std::vector<std::string> made;  // name/gender/section
};

// Each row runs class.create on a school without classes, so the names found afterwards are
// exactly what the action made.
TEST(ClassScreenActions, NewClassesFollowTheGenderRuleOrTheChosenGender) {
  // The rows cover both sides of each rule: grade 8 separates by itself and grade 5 does not,
  // grade 11 keeps section B and grade 8 drops it, and grade 15 is clamped to 12 before its
  // section is judged.
  const CreateCase cases[] = {
      {false, 7, " b ", "", nullptr, {"7.ª B/X/"}},
      {false, 7, "b", "", "F", {"7.ª B/X/"}},  // without separation there is no gender choice
      {true, 8, "A", "", nullptr, {"8.ª A — Masculino/M/", "8.ª A — Feminino/F/"}},
      {true, 8, "A", "", "F", {"8.ª A — Feminino/F/"}},
      {true, 5, "A", "", nullptr, {"5.ª A/X/"}},
      {true, 5, "A", "", "M", {"5.ª A — Masculino/M/"}},
      {false, 11, "B2", "B", nullptr, {"11.ª B2/X/B"}},
      {false, 8, "A", "B", nullptr, {"8.ª A/X/"}},  // no section below grade 10
      {false, 15, "C", "c", nullptr, {"12.ª C/X/C"}},
  };
  for (const CreateCase& c : cases) {
    SchoolDocument doc = testing::nationalSchool(false);
    doc.school.genderSeparation = c.separation;
    ScreenStore store(doc);
    ASSERT_EQ(store.apply({{"type", "class.create"}, {"grade", c.grade}, {"letter", c.letter}, {"section", c.section},
                           {"shiftId", doc.shifts[0].id}, {"gender", c.gender}}),
              std::nullopt);
    EXPECT_EQ(classNames(store.doc()), c.made) << c.grade << c.letter << c.gender.dump();
    // A pair is still one edit: one undo takes both classes away.
    EXPECT_EQ(store.undoCount(), 1u);
  }
}

TEST(ClassScreenActions, ANewGradeSevenClassGetsOneLessonPerPlannedSubject) {
  SchoolDocument doc = testing::nationalSchool(false);
  ScreenStore store(doc);
  // The gender is left out altogether here, where the table above sends null; both mean the
  // automatic choice.
  ASSERT_EQ(store.apply({{"type", "class.create"}, {"grade", 7}, {"letter", "b"}, {"shiftId", doc.shifts[0].id}}),
            std::nullopt);
  const SchoolClass& made = store.doc().classes[0];
  EXPECT_EQ(made.name, "7.ª B");
  EXPECT_EQ(store.doc().lessons.size(), 13u);
  // The planned load of 32 periods is above the week's 30. Creating the class does not refuse
  // that.
  EXPECT_EQ(classLoad(store.doc(), made.id), 32);
  EXPECT_EQ(weekCapacity(store.doc(), made), 30);
}

TEST(ClassScreenActions, RefusesAnEmptyLetterOrAMissingShift) {
  ScreenStore store(testing::nationalSchool(false));
  EXPECT_EQ(store.apply({{"type", "class.create"}, {"grade", 7}, {"letter", "  "}, {"shiftId", store.doc().shifts[0].id}}),
            "Obrigatório");
  // The letter is valid this time, because an empty one would be refused before the shift is
  // looked up.
  EXPECT_EQ(store.apply({{"type", "class.create"}, {"grade", 7}, {"letter", "A"}, {"shiftId", "gone"}}),
            "Este turno já não existe.");
  EXPECT_TRUE(store.doc().classes.empty());
}

// The codes come back sorted, which the binary_search calls below rely on. A lesson whose subject
// is not in the document adds nothing to the list.
std::vector<std::string> codesOf(const SchoolDocument& doc, const std::string& classId) {
  std::vector<std::string> codes;
  for (const Lesson& l : doc.lessons) {
    if (l.classId != classId) continue;
    for (const Subject& s : doc.subjects)
      if (s.id == l.subjectId) codes.push_back(s.code);
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

TEST(ClassScreenActions, ChangingASectionBringsTheLessonsAlong) {
  ScreenStore store(testing::nationalSchool());
  // A copy, not a reference, so the id and name stay usable after the edits replace the document.
  const SchoolClass tenth = *std::find_if(store.doc().classes.begin(), store.doc().classes.end(),
                                          [](const SchoolClass& c) { return c.grade == 10; });
  const auto before = codesOf(store.doc(), tenth.id);
  ASSERT_EQ(store.apply({{"type", "class.set"}, {"id", tenth.id}, {"field", "section"}, {"value", "B"}}), std::nullopt);
  const auto after = codesOf(store.doc(), tenth.id);
  for (const char* code : {"BIO", "QUI", "FIS"})
    EXPECT_TRUE(std::binary_search(after.begin(), after.end(), std::string(code))) << code;
  // The three codes could have been there before the edit, so the lists are also compared to prove
  // that the section changed the lessons.
  EXPECT_NE(before, after);
  // The section and the lessons that follow it form a single undo step.
  EXPECT_EQ(store.undoCount(), 1u);

  // Emptying it leaves the class without a plan column: no lessons, two warnings.
  ASSERT_EQ(store.apply({{"type", "class.set"}, {"id", tenth.id}, {"field", "section"}, {"value", ""}}), std::nullopt);
  EXPECT_TRUE(codesOf(store.doc(), tenth.id).empty());
  int warnings = 0;
  // Each issue adds 1 when its message is one of the two expected, so 2 means one of each, unless
  // a message is repeated. The old name still fits because changing the section does not rename
  // the class.
  for (const DataIssue& issue : validateDocument(store.doc()))
    warnings += issue.message == "A turma " + tenth.name + " (2.º ciclo) não tem secção." ||
                issue.message == "Não há plano de estudos para a turma " + tenth.name + ".";
  EXPECT_EQ(warnings, 2);

  // The school has two classes, and the grade 7 one is picked without relying on their order. The
  // section is refused for its grade, even though "A" is a usable value for grade 10.
  const SchoolClass seventh = store.doc().classes[0].grade == 7 ? store.doc().classes[0] : store.doc().classes[1];
  EXPECT_EQ(store.apply({{"type", "class.set"}, {"id", seventh.id}, {"field", "section"}, {"value", "A"}}),
            "Só as turmas da 10.ª à 12.ª classe têm secção.");
}

struct FieldCase {
  const char* field;
  json value;
  std::optional<std::string> refusal;
};

// Pairs a value with the refusal it must give, nullopt meaning that the edit goes through. A null
// value is accepted for directorId, where it clears the director.
TEST(ClassScreenActions, FieldsRefuseWhatThePickersCannotChoose) {
  const FieldCase cases[] = {
      {"name", "  ", "Obrigatório"},
      {"name", "7.ª A 😀", std::nullopt},
      {"gender", "Q", "Acção inválida: class.set"},
      {"gender", "F", std::nullopt},
      {"shiftId", "gone", "Este turno já não existe."},
      {"directorId", "gone", "Este professor já não existe."},
      {"directorId", nullptr, std::nullopt},
      {"room", "Sala 12", std::nullopt},
  };
  for (const FieldCase& c : cases) {
    // A new store for each case keeps an accepted edit from changing what the next case sees.
    ScreenStore store(testing::nationalSchool());
    const std::string id = store.doc().classes[0].id;
    EXPECT_EQ(store.apply({{"type", "class.set"}, {"id", id}, {"field", c.field}, {"value", c.value}}), c.refusal)
        << c.field;
  }
}

TEST(ClassScreenActions, DeletingAClassTakesItsLessonsAndTheirPinnedPeriods) {
  SchoolDocument doc = testing::nationalSchool();
  const std::string gone = doc.classes[0].id;
  std::string pinned;
  std::string other;
  // The conditional picks which string to assign to, so each ends with the id of the last lesson
  // on its side: one of the class to delete, one of the other class.
  for (const Lesson& l : doc.lessons) (l.classId == gone ? pinned : other) = l.id;
  doc.fixed = {{"f1", pinned, 0, 0}, {"f2", other, 0, 1}};
  ScreenStore store(doc);
  const std::size_t lessons = store.doc().lessons.size();
  ASSERT_EQ(store.apply({{"type", "class.remove"}, {"id", gone}}), std::nullopt);
  EXPECT_EQ(store.doc().classes.size(), 1u);
  // The deleted class had 13 lessons, the same number a new grade 7 class gets.
  EXPECT_EQ(store.doc().lessons.size(), lessons - 13);
  ASSERT_EQ(store.doc().fixed.size(), 1u);
  // Only the pin on the other class's lesson is left; f1 went with its lesson.
  EXPECT_EQ(store.doc().fixed[0].id, "f2");
  // One undo is enough, since the class and its lessons were removed in one edit.
  store.undo();
  EXPECT_EQ(store.doc().lessons.size(), lessons);
}

}  // namespace
}  // namespace quorvel
