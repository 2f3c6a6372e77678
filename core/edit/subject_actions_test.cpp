// The subjects and rooms screen's edits through the page's API.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/edit/screen_test_support.h"
#include "core/model/study_plan.h"
#include "core/model/validation.h"

namespace quorvel {
namespace {

using nlohmann::json;
using testing::ScreenStore;

// The code must exist in the document, because the search result is dereferenced directly. The
// reference points into doc and is good only as long as that document is.
const Subject& subjectCoded(const SchoolDocument& doc, const std::string& code) {
  return *std::find_if(doc.subjects.begin(), doc.subjects.end(), [&](const Subject& s) { return s.code == code; });
}

// Builds the bare action; ScreenStore's apply takes it in this form. The value is any JSON, so
// null and wrong types can be sent too.
json setSubject(const std::string& id, const char* field, json value) {
  return {{"type", "subject.set"}, {"id", id}, {"field", field}, {"value", std::move(value)}};
}

TEST(SubjectScreenActions, ANewSubjectHasTheScreensDefaults) {
  ScreenStore store(testing::blankSchool());
  ASSERT_EQ(store.apply({{"type", "subject.add"}}), std::nullopt);
  // The blank school has no subjects, so index 0 is the one just added.
  const json subject = store.call("store.snapshot")["subjects"][0];
  EXPECT_EQ(subject["code"], "");
  EXPECT_EQ(subject["name"], "Nova disciplina");
  EXPECT_EQ(subject["color"], "#6b3e1e");
  // Null means that the subject has no setting of its own, which differs from a stored 0.
  EXPECT_TRUE(subject["maxPerDay"].is_null());
  EXPECT_TRUE(subject["roomId"].is_null());
  EXPECT_TRUE(subject["roomHours"].is_null());
  EXPECT_EQ(subject["pref"], "none");
  EXPECT_EQ(subject["area"], "");
  EXPECT_EQ(subject["double"], false);
}

// One attempt to set a field. An empty refusal means the edit is accepted; for a refused edit,
// stored is the value the subject had before.
struct FieldCase {
  const char* field;
  json value;
  std::optional<std::string> refusal;
  json stored;  // the snapshot's value afterwards
};

TEST(SubjectScreenActions, FieldsAreTrimmedUpperCasedClampedOrRefused) {
  // The refused rows expect what the first subject already holds: code PORT, its own colour, pref
  // early and no room. The "ção" row needs upper-casing that goes beyond ASCII, and the long name
  // with an emoji shows that names are neither cut nor altered.
  const FieldCase cases[] = {
      {"code", "  mat ", std::nullopt, "MAT"},
      {"code", "ção", std::nullopt, "ÇÃO"},
      {"code", " \t", "Obrigatório", "PORT"},
      {"area", "   ", std::nullopt, ""},
      {"area", " Artes Visuais e Cénicas ", std::nullopt, "Artes Visuais e Cénicas"},
      {"name", std::string(5000, 'x') + "😀", std::nullopt, std::string(5000, 'x') + "😀"},
      {"maxPerDay", 0, std::nullopt, 1},
      {"maxPerDay", 17, std::nullopt, 10},
      {"maxPerDay", nullptr, std::nullopt, nullptr},
      {"roomHours", 45, std::nullopt, 40},
      {"roomHours", 0, std::nullopt, 0},
      {"color", "#ABCDEF", std::nullopt, "#ABCDEF"},
      {"color", "red", "A cor deve ter a forma #rrggbb.", "#8b5a2b"},
      {"pref", "late", std::nullopt, "late"},
      {"pref", "sometimes", "Acção inválida: subject.set", "early"},
      {"double", true, std::nullopt, true},
      {"roomId", "no-such-room", "Esta sala já não existe.", nullptr},
  };
  for (const FieldCase& c : cases) {
    // A new store for each row keeps one row's edit from changing what the next one expects.
    ScreenStore store(testing::nationalSchool(false));
    const std::string id = store.doc().subjects[0].id;  // PORT
    // The value is cut to 40 characters in the failure message because one row holds 5000.
    EXPECT_EQ(store.apply(setSubject(id, c.field, c.value)), c.refusal) << c.field << " " << c.value.dump().substr(0, 40);
    const std::string key = std::string(c.field) == "double" ? "double" : c.field;
    EXPECT_EQ(store.call("store.snapshot")["subjects"][0][key], c.stored) << c.field;
  }
}

TEST(SubjectScreenActions, DuplicateCodesInAnyCaseAreReported) {
  ScreenStore store(testing::nationalSchool(false));
  ASSERT_EQ(store.apply({{"type", "subject.add"}}), std::nullopt);
  // New subjects are appended, so back() is the one just added. Its code is stored as MAT and
  // collides with the existing subject; the edit is accepted all the same and the clash shows up
  // in validateDocument.
  ASSERT_EQ(store.apply(setSubject(store.doc().subjects.back().id, "code", " mat ")), std::nullopt);
  const auto issues = validateDocument(store.doc());
  EXPECT_TRUE(std::any_of(issues.begin(), issues.end(),
                          [](const DataIssue& i) { return i.message == "Código de disciplina repetido: MAT."; }));
}

TEST(SubjectScreenActions, ClearingTheRoomKeepsRoomHoursForTheNextChoice) {
  ScreenStore store(testing::nationalSchool(false));
  const Subject& ef = subjectCoded(store.doc(), "EF");
  // The id and the room are copied before the edits, because ef refers into the document as it was
  // at that moment.
  const std::string id = ef.id;
  const std::string room = *ef.roomId;
  ASSERT_EQ(store.apply(setSubject(id, "roomHours", 1)), std::nullopt);
  ASSERT_EQ(store.apply(setSubject(id, "roomId", nullptr)), std::nullopt);
  // The hours set while the room was chosen survive clearing it, so choosing a room again does not
  // need them retyped.
  EXPECT_EQ(subjectCoded(store.doc(), "EF").roomHours, 1);
  ASSERT_EQ(store.apply(setSubject(id, "roomId", room)), std::nullopt);
  EXPECT_EQ(subjectCoded(store.doc(), "EF").roomId, room);
}

TEST(SubjectScreenActions, DeletingASubjectTakesItsRowLessonsAndPinnedPeriodsInOneStep) {
  SchoolDocument doc = testing::nationalSchool();
  const std::string mat = subjectCoded(doc, "MAT").id;
  std::vector<std::string> matLessons;
  for (const Lesson& l : doc.lessons)
    if (l.subjectId == mat) matLessons.push_back(l.id);
  ASSERT_EQ(matLessons.size(), 2u);  // 7.ª A and 10.ª A
  // One fixed period belongs to a lesson that will go and the other to a lesson that must stay.
  // The second falls back to the last lesson in case the first one is MAT, so that only f1 may
  // disappear.
  doc.fixed.push_back({"f1", matLessons[0], 0, 0});
  doc.fixed.push_back({"f2", doc.lessons.front().subjectId == mat ? doc.lessons.back().id : doc.lessons.front().id, 1, 1});
  Timetable timetable;
  // Places one of the MAT lessons in the timetable, to show that deleting the subject does not
  // touch placements.
  timetable.placements.push_back({matLessons[0], 0, 0, 1, false, std::nullopt});
  doc.timetable = timetable;
  ScreenStore store(doc);
  const std::size_t lessonsBefore = store.doc().lessons.size();

  ASSERT_EQ(store.apply({{"type", "subject.remove"}, {"id", mat}}), std::nullopt);
  const SchoolDocument& after = store.doc();
  EXPECT_EQ(after.lessons.size(), lessonsBefore - 2);
  EXPECT_TRUE(std::none_of(after.plan.rows.begin(), after.plan.rows.end(), [&](const PlanRow& r) { return r.subjectId == mat; }));
  ASSERT_EQ(after.fixed.size(), 1u);
  EXPECT_EQ(after.fixed[0].id, "f2");
  EXPECT_EQ(after.timetable->placements.size(), 1u);  // left for the verification to name
  // The cascade over subject, plan row, lessons and fixed periods is a single history step, so the
  // one undo below must restore everything.
  EXPECT_EQ(store.undoCount(), 1u);

  store.undo();
  EXPECT_EQ(store.doc().lessons.size(), lessonsBefore);
  EXPECT_EQ(store.doc().fixed.size(), 2u);
  EXPECT_EQ(subjectCoded(store.doc(), "MAT").id, mat);
}

TEST(SubjectScreenActions, RoomsAreAddedClampedAndDeletedWithTheirSubjectsFreed) {
  ScreenStore store(testing::nationalSchool(false));
  ASSERT_EQ(store.apply({{"type", "room.add"}}), std::nullopt);
  // A copy, so the id stays usable while the edits that follow change the document.
  const Room added = store.doc().rooms.back();
  EXPECT_EQ(added.name, "Nova sala");
  EXPECT_EQ(added.capacity, 1);
  // Tries both ends of the capacity range: 80 is brought down to 50, and 0 is brought up to 1.
  ASSERT_EQ(store.apply({{"type", "room.set"}, {"id", added.id}, {"field", "capacity"}, {"value", 80}}), std::nullopt);
  EXPECT_EQ(store.doc().rooms.back().capacity, 50);
  ASSERT_EQ(store.apply({{"type", "room.set"}, {"id", added.id}, {"field", "capacity"}, {"value", 0}}), std::nullopt);
  EXPECT_EQ(store.doc().rooms.back().capacity, 1);

  const std::string field = *subjectCoded(store.doc(), "EF").roomId;
  // INF's room is noted to prove that removing EF's room frees only the subjects that used it.
  const std::optional<std::string> tic = subjectCoded(store.doc(), "INF").roomId;
  ASSERT_EQ(store.apply({{"type", "room.remove"}, {"id", field}}), std::nullopt);
  EXPECT_EQ(subjectCoded(store.doc(), "EF").roomId, std::nullopt);
  EXPECT_EQ(subjectCoded(store.doc(), "INF").roomId, tic);
  // Removing the same room again is refused, since its id is no longer in the list.
  EXPECT_EQ(store.apply({{"type", "room.remove"}, {"id", field}}), "Esta sala já não existe.");
}

}  // namespace
}  // namespace quorvel
