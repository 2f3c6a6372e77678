// The teachers screen's edits and the availability grid's toggles, through the page's API.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/edit/screen_test_support.h"
#include "core/model/study_plan.h"
#include "core/model/validation.h"

namespace quorvel {
namespace {

using nlohmann::json;
using testing::ScreenStore;

// The action carries only its type, so each value read back is a default. Both limits start as
// null, which leaves the teacher without a personal limit, and plan.loads then reports the general
// 24.
TEST(TeacherScreenActions, ANewTeacherUsesTheGeneralRules) {
  ScreenStore store(testing::blankSchool());
  ASSERT_EQ(store.apply({{"type", "teacher.add"}}), std::nullopt);
  const json teacher = store.call("store.snapshot")["teachers"][0];
  EXPECT_EQ(teacher["name"], "Novo professor");
  EXPECT_EQ(teacher["code"], "");
  EXPECT_EQ(teacher["gender"], "");
  EXPECT_TRUE(teacher["maxPerWeek"].is_null());
  EXPECT_TRUE(teacher["maxPerDay"].is_null());
  EXPECT_EQ(teacher["unavailable"], json::array());
  EXPECT_EQ(store.call("plan.loads")["teachers"][0]["limit"], 24);
}

// One teacher.set edit. `refusal` is the message apply must return, nullopt when the edit is
// accepted; `stored` is what the snapshot must show afterwards, which for a refused edit is the
// teacher's starting value.
struct FieldCase {
  const char* field;
  json value;
  std::optional<std::string> refusal;
  json stored;
};

// Numbers outside a limit's range are accepted and moved to the nearest bound (70 becomes 60, 0
// becomes 1, 25 becomes 20), while an empty code or an unknown gender is refused. Null clears the
// weekly limit instead of being clamped or refused.
TEST(TeacherScreenActions, FieldsAreTrimmedUpperCasedClampedOrRefused) {
  const FieldCase cases[] = {
      {"code", " an ", std::nullopt, "AN"},
      {"code", "", "Obrigatório", "OLD"},
      {"maxPerWeek", 70, std::nullopt, 60},
      {"maxPerWeek", 0, std::nullopt, 1},
      {"maxPerWeek", nullptr, std::nullopt, nullptr},
      {"maxPerDay", 25, std::nullopt, 20},
      {"gender", "", std::nullopt, ""},
      {"gender", "X", "Acção inválida: teacher.set", "M"},
      {"phone", "+258 84 123 4567", std::nullopt, "+258 84 123 4567"},
  };
  for (const FieldCase& c : cases) {
    // A new school and store per case, so no edit is seen by the next one.
    SchoolDocument doc = testing::blankSchool();
    Teacher t;
    t.id = "t1";
    // The starting values differ from what each accepted edit must store, so an edit that did
    // nothing would fail.
    t.code = "OLD";
    t.gender = "M";
    t.maxPerWeek = 20;
    t.maxPerDay = 5;
    doc.teachers.push_back(t);
    ScreenStore store(doc);
    EXPECT_EQ(store.apply({{"type", "teacher.set"}, {"id", "t1"}, {"field", c.field}, {"value", c.value}}), c.refusal)
        << c.field;
    // Read after refused edits too: a refusal that had still changed the field would show here.
    EXPECT_EQ(store.call("store.snapshot")["teachers"][0][c.field], c.stored) << c.field << c.value.dump();
  }
}

json toggle(std::vector<std::string> keys) {
  return {{"type", "teacher.toggleUnavailable"}, {"id", "t1"}, {"keys", keys}};
}

// `before` is the teacher's stored list, `keys` the group sent in one action, and `after` the
// whole resulting list, compared element by element and so in order.
struct ToggleCase {
  std::vector<std::string> before;
  std::vector<std::string> keys;
  std::vector<std::string> after;
};

// A group is cleared only when all its keys are already marked; otherwise the missing ones are
// added. The order is by character, so "0|m|10" comes before "0|m|2" because '1' is less than '2'.
// A key sent twice in one group is marked once, not marked and then cleared.
TEST(TeacherScreenActions, TogglesKeepTheListSortedByCharacterCodeWithoutRepeats) {
  const std::vector<std::string> monday = {"0|m|0", "0|m|1", "0|m|2", "0|m|3", "0|m|4", "0|m|5"};
  const ToggleCase cases[] = {
      {{}, {"0|m|2"}, {"0|m|2"}},
      {{"0|m|2"}, {"0|m|2"}, {}},
      {{}, monday, monday},
      {monday, monday, {}},
      // three of six marked: the group marks the other three
      {{"0|m|0", "0|m|2", "0|m|4"}, monday, monday},
      {{"0|m|2"}, {"0|m|10"}, {"0|m|10", "0|m|2"}},
      // keys of an inactive Saturday stay
      {{"5|m|0"}, {"0|m|0"}, {"0|m|0", "5|m|0"}},
      {{}, {"1|m|0", "1|m|0"}, {"1|m|0"}},
  };
  for (const ToggleCase& c : cases) {
    SchoolDocument doc = testing::blankSchool();
    Teacher t;
    t.id = "t1";
    t.code = "AN";
    t.unavailable = c.before;
    doc.teachers.push_back(t);
    ScreenStore store(doc);
    ASSERT_EQ(store.apply(toggle(c.keys)), std::nullopt);
    EXPECT_EQ(store.doc().teachers[0].unavailable, c.after);
    // The whole group is a single undo step, even when it holds six keys.
    EXPECT_EQ(store.undoCount(), 1u);
  }
  ScreenStore store(testing::blankSchool());
  EXPECT_EQ(store.apply(toggle({})), "Acção inválida: teacher.toggleUnavailable");
}

TEST(TeacherScreenActions, DeletingATeacherFreesTheLessonsAndTheDirectorshipInOneStep) {
  SchoolDocument doc = testing::nationalSchool();
  Teacher t;
  t.id = "t1";
  t.code = "AN";
  t.name = "Ana";
  doc.teachers.push_back(t);
  // Caps the assignment at five lessons, the number that undo has to bring back at the end.
  int taught = 0;
  for (Lesson& l : doc.lessons)
    if (taught < 5 && l.classId == doc.classes[0].id) l.teacherId = "t1", ++taught;
  // A different class from the one taught, so the directorship has to be found on its own and not
  // through the lessons.
  doc.classes[1].directorId = "t1";
  ScreenStore store(doc);
  ASSERT_EQ(store.apply({{"type", "teacher.remove"}, {"id", "t1"}}), std::nullopt);
  EXPECT_TRUE(store.doc().teachers.empty());
  EXPECT_TRUE(std::none_of(store.doc().lessons.begin(), store.doc().lessons.end(),
                           [](const Lesson& l) { return l.teacherId.has_value(); }));
  EXPECT_EQ(store.doc().classes[1].directorId, std::nullopt);
  // The lessons themselves stay; they only lose their teacher.
  EXPECT_EQ(store.doc().lessons.size(), doc.lessons.size());
  EXPECT_EQ(store.undoCount(), 1u);
  // One undo must restore both kinds of reference, the directorship and the five lessons.
  store.undo();
  EXPECT_EQ(store.doc().classes[1].directorId, "t1");
  EXPECT_EQ(std::count_if(store.doc().lessons.begin(), store.doc().lessons.end(),
                          [](const Lesson& l) { return l.teacherId == "t1"; }),
            5);
}

// The assignment is accepted although it exceeds the limit: an overload is reported, not
// prevented. Ana has no maxPerWeek, so her 32 periods are measured against the general 24, both in
// plan.loads and in the validation message.
TEST(TeacherScreenActions, AnOverloadedTeacherIsReportedAgainstTheGeneralLimit) {
  SchoolDocument doc = testing::nationalSchool();
  Teacher t;
  t.id = "t1";
  t.code = "AN";
  t.name = "Ana";
  doc.teachers.push_back(t);
  ScreenStore store(doc);
  ASSERT_EQ(store.apply({{"type", "lessons.assignClass"}, {"classId", doc.classes[0].id}, {"teacherId", "t1"}}),
            std::nullopt);
  const json loads = store.call("plan.loads");
  EXPECT_EQ(loads["teachers"][0]["load"], 32);
  EXPECT_EQ(loads["teachers"][0]["limit"], 24);
  const auto issues = validateDocument(store.doc());
  EXPECT_TRUE(std::any_of(issues.begin(), issues.end(), [](const DataIssue& i) {
    return i.message == "Ana tem 32 tempos semanais (máximo 24).";
  }));
}

}  // namespace
}  // namespace quorvel
