// The calendar screen's edits through the page's API.
#include <gtest/gtest.h>

#include "core/edit/screen_test_support.h"
#include "core/model/calendar.h"
#include "core/model/validation.h"

namespace quorvel {
namespace {

using nlohmann::json;
using testing::ScreenStore;

// Leaves the value as raw JSON so that the cases can send numbers, text or null.
json setShift(const std::string& id, const char* field, json value) {
  return {{"type", "shift.set"}, {"id", id}, {"field", field}, {"value", std::move(value)}};
}

// An empty refusal means the edit is accepted. The stored text is checked in both outcomes, so a
// refused case lists the value the shift had before.
struct ShiftCase {
  const char* field;
  json value;
  std::optional<std::string> refusal;
  std::string stored;  // the shift's field afterwards, as text
};

// The last return answers for bigBreakDuration and for any name not listed above it, so a new
// field needs its own line.
std::string fieldText(const Shift& s, const std::string& field) {
  if (field == "name") return s.name;
  if (field == "start") return s.start;
  if (field == "duration") return std::to_string(s.duration);
  if (field == "gap") return std::to_string(s.gap);
  if (field == "periods") return std::to_string(s.periods);
  if (field == "bigBreakAfter") return std::to_string(s.bigBreakAfter);
  return std::to_string(s.bigBreakDuration);
}

// Numbers out of range are clamped, and text that does not fit is refused. The refused rows show
// what the first shift starts with: 45 minutes, 07:00 and the name Manhã. The row with 44.6 rounds
// to that same 45, so its undo step is what shows that the edit was accepted.
TEST(CalendarScreenActions, ShiftFieldsAreClampedTrimmedOrRefused) {
  const ShiftCase cases[] = {
      {"duration", 150, std::nullopt, "120"},
      {"duration", 5, std::nullopt, "10"},
      {"duration", 44.6, std::nullopt, "45"},
      {"periods", 0, std::nullopt, "1"},
      {"periods", 11, std::nullopt, "10"},
      {"gap", -3, std::nullopt, "0"},
      {"bigBreakAfter", 12, std::nullopt, "9"},
      {"bigBreakDuration", 500, std::nullopt, "120"},
      {"duration", nullptr, "Acção inválida: shift.set", "45"},
      {"start", " 7:30 ", std::nullopt, "7:30"},
      {"start", "7h30", "hh:mm", "07:00"},
      {"start", "24:00", "hh:mm", "07:00"},
      {"name", "  ", "Obrigatório", "Manhã"},
      {"name", "Manhã 🌅", std::nullopt, "Manhã 🌅"},
  };
  for (const ShiftCase& c : cases) {
    // A new store for each case makes the undo count exact: one step after an accepted edit, none
    // after a refusal.
    ScreenStore store(testing::nationalSchool());
    const std::string id = store.doc().shifts[0].id;
    EXPECT_EQ(store.apply(setShift(id, c.field, c.value)), c.refusal) << c.field << " " << c.value.dump();
    EXPECT_EQ(fieldText(store.doc().shifts[0], c.field), c.stored) << c.field << " " << c.value.dump();
    EXPECT_EQ(store.undoCount(), c.refusal ? 0u : 1u);
  }
}

// The new shift is expected last in the list, with its own id. Its hours, 18:00 to 21:40, run into
// the afternoon shift, and that is reported by validation rather than refused when the shift is
// added.
TEST(CalendarScreenActions, AnAddedShiftIsTheNightShiftAndOverlapsTheAfternoon) {
  ScreenStore store(testing::nationalSchool());
  ASSERT_EQ(store.apply({{"type", "shift.add"}}), std::nullopt);
  const Shift& night = store.doc().shifts.back();
  EXPECT_EQ(night.name, "Noite");
  EXPECT_EQ(formatSpan(shiftPeriods(night)), "18:00 – 21:40");
  EXPECT_NE(night.id, store.doc().shifts[0].id);
  bool overlap = false;
  for (const DataIssue& issue : validateDocument(store.doc()))
    overlap |= issue.message == "Os turnos Tarde e Noite sobrepõem-se.";
  EXPECT_TRUE(overlap);
}

// Covers both guards and the removal that passes between them. The morning shift is refused
// because of its classes; the afternoon shift, which has none, goes.
TEST(CalendarScreenActions, AShiftInUseOrTheOnlyOneCannotBeRemoved) {
  SchoolDocument doc = testing::nationalSchool();
  ScreenStore store(doc);
  const std::string morning = store.doc().shifts[0].id;  // both classes are in the morning
  const std::string afternoon = store.doc().shifts[1].id;
  EXPECT_EQ(store.apply({{"type", "shift.remove"}, {"id", morning}}), "Há turmas neste turno");
  ASSERT_EQ(store.apply({{"type", "shift.remove"}, {"id", afternoon}}), std::nullopt);
  EXPECT_EQ(store.doc().shifts.size(), 1u);

  SchoolDocument lone = testing::blankSchool();
  // Cutting the list to one shift reaches the guard for the only shift, which is checked before
  // the one for classes.
  lone.shifts.resize(1);
  ScreenStore single(lone);
  EXPECT_EQ(single.apply({{"type", "shift.remove"}, {"id", lone.shifts[0].id}}), "O único turno não pode ser apagado.");
}

TEST(CalendarScreenActions, RemovingAShiftKeepsTeachersUnavailablePeriods) {
  SchoolDocument doc = testing::blankSchool();
  Teacher t;
  t.id = "t1";
  t.code = "AN";
  // The middle part of the entry is the id of the shift about to be removed.
  t.unavailable = {"0|" + doc.shifts[1].id + "|2"};
  doc.teachers.push_back(t);
  ScreenStore store(doc);
  ASSERT_EQ(store.apply({{"type", "shift.remove"}, {"id", doc.shifts[1].id}}), std::nullopt);
  // The entry must still match the local copy, even though its shift has gone.
  EXPECT_EQ(store.doc().teachers[0].unavailable, t.unavailable);
}

// Days 0 to 5 are switched off one by one, which makes six undo steps. The school is then left
// without capacity, and validation puts the missing school days first in its list.
TEST(CalendarScreenActions, UntickingEveryDayLeavesNoCapacity) {
  ScreenStore store(testing::nationalSchool());
  for (int day = 0; day < 6; ++day)
    ASSERT_EQ(store.apply({{"type", "day.setActive"}, {"index", day}, {"active", false}}), std::nullopt);
  EXPECT_EQ(weekCapacity(store.doc(), store.doc().classes[0]), 0);
  EXPECT_EQ(validateDocument(store.doc())[0].message, "Não há nenhum dia lectivo activo.");
  // Six days have indexes 0 to 5, so 6 is the first one out of range. Its refusal adds no step,
  // and the count below stays at 6.
  EXPECT_EQ(store.apply({{"type", "day.setActive"}, {"index", 6}, {"active", true}}), "Acção inválida: day.setActive");
  EXPECT_EQ(store.undoCount(), 6u);
  // Steps are undone newest first: this one brings back day 5 and leaves day 4 off, and the next
  // restores day 4.
  store.undo();
  EXPECT_FALSE(store.doc().days[4].active);
  store.undo();
  EXPECT_TRUE(store.doc().days[4].active);
}

// The expected value is a double because timeLimit is one; the whole-number rules compare exactly
// as well.
struct RuleCase {
  const char* field;
  json value;
  double stored;
};

// The cases step past one end of a range and expect that end to be stored, such as 25 lessons a
// day becoming 20. The last one, 30.4, lies inside its range and shows rounding alone.
TEST(CalendarScreenActions, GeneralRulesAreBroughtIntoTheirRanges) {
  const RuleCase cases[] = {
      {"maxPerDayDefault", 0, 1},     {"maxPerDayDefault", 11, 10}, {"teacherMaxPerDay", 25, 20},
      {"teacherMaxPerWeek", 61, 60},  {"maxGapConsecutive", -1, 0}, {"timeLimit", 5, 10},
      {"timeLimit", 99999, 3600},     {"seed", 0, 1},               {"seed", 1234567, 999999},
      {"teacherMaxPerWeek", 30.4, 30},
  };
  for (const RuleCase& c : cases) {
    ScreenStore store(testing::blankSchool());
    ASSERT_EQ(store.apply({{"type", "rules.set"}, {"field", c.field}, {"value", c.value}}), std::nullopt);
    // Reading the rules back through the snapshot also checks that it uses the same field names as
    // the action.
    const json rules = store.call("store.snapshot")["rules"];
    EXPECT_EQ(rules[c.field].get<double>(), c.stored) << c.field << " " << c.value.dump();
  }
  ScreenStore store(testing::blankSchool());
  // Null is not a number, so it is refused rather than clamped to the lowest seed.
  EXPECT_EQ(store.apply({{"type", "rules.set"}, {"field", "seed"}, {"value", nullptr}}), "Acção inválida: rules.set");
}

}  // namespace
}  // namespace quorvel
