/*
 * Checks the calendar arithmetic against times written out by hand. Shifts come from the presets
 * or from shiftOf, shiftPeriods expands them, and describe turns the slots into text, so a failure
 * reads as clock times. Because describe relies on formatTime, a fault in formatting would also
 * show up in the period tests. The capacity test changes one document step by step, so the order
 * of its statements matters.
 */
#include "core/model/calendar.h"

#include <gtest/gtest.h>

#include "core/model/ids.h"

namespace quorvel {
namespace {

// `minutes` is nullopt for a text that must be refused.
struct TimeCase {
  std::string text;
  std::optional<Whole> minutes;
};

// The refused texts fail at different checks. "1230" has no colon and "7:5" has the wrong length,
// while "-1:30" and "7 :30" have the right shape and fail only because a character is not a digit.
// The two-byte Arabic-Indic digit also puts the colon at position 2, so only the digit check stops
// it.
TEST(ParseTime, AcceptsOnlyHoursColonTwoDigitMinutes) {
  const std::vector<TimeCase> cases = {
      {" 7:30 ", 450}, {"07:30", 450}, {"7:05", 425}, {"00:00", 0}, {"23:59", 1439},
      {"\t12:00\n", 720}, {"", std::nullopt}, {"   ", std::nullopt}, {"7:5", std::nullopt},
      {"007:05", std::nullopt}, {"07h05", std::nullopt}, {"07:05:00", std::nullopt},
      {"24:00", std::nullopt}, {"12:60", std::nullopt}, {"1230", std::nullopt},
      {"12:30 h", std::nullopt}, {":30", std::nullopt}, {"-1:30", std::nullopt},
      {"+7:30", std::nullopt}, {"7 :30", std::nullopt}, {"07:3a", std::nullopt},
      {"\xd9\xa1:30", std::nullopt},  // an Arabic-Indic digit is not a decimal digit here
  };
  for (const TimeCase& c : cases) {
    // The quotes make leading and trailing blanks visible in a failure.
    EXPECT_EQ(parseTime(c.text), c.minutes) << '"' << c.text << '"';
  }
}

// 1475 is 24 × 60 + 35, and 6000 minutes give 100 hours, so the hours may take more than two
// digits.
TEST(FormatTime, WritesTwoDigitsEachAndDoesNotWrap) {
  const std::vector<std::pair<Whole, std::string>> cases = {
      {0, "00:00"}, {725, "12:05"}, {1440, "24:00"}, {1475, "24:35"}, {9, "00:09"}, {600, "10:00"},
      {6000, "100:00"}};
  for (const auto& [minutes, text] : cases) EXPECT_EQ(formatTime(minutes), text) << minutes;
}

// The id and name are fixed because shiftPeriods reads neither of them.
Shift shiftOf(std::string start, Whole duration, Whole gap, Whole periods, Whole breakAfter,
              Whole breakDuration) {
  Shift s;
  s.id = "s";
  s.name = "T";
  s.start = std::move(start);
  s.duration = duration;
  s.gap = gap;
  s.periods = periods;
  s.bigBreakAfter = breakAfter;
  s.bigBreakDuration = breakDuration;
  return s;
}

// No slots give an empty text.
std::string describe(const std::vector<PeriodSlot>& slots) {
  std::string text;
  for (const PeriodSlot& slot : slots) {
    if (!text.empty()) text += ", ";
    text += formatTime(slot.start) + "-" + formatTime(slot.end);
  }
  return text;
}

// In the morning shift the third period ends at 09:25 and the 25-minute break puts the fourth at
// 09:50, where the usual gap would give 09:30. The night shift has no break, so its periods start
// every 45 minutes.
TEST(ShiftPeriods, DefaultShiftsAndTheAddedNightShift) {
  const std::vector<Shift> shifts = defaultShifts();
  ASSERT_EQ(shifts.size(), 2u);
  EXPECT_EQ(describe(shiftPeriods(shifts[0])),
            "07:00-07:45, 07:50-08:35, 08:40-09:25, 09:50-10:35, 10:40-11:25, 11:30-12:15");
  EXPECT_EQ(describe(shiftPeriods(shifts[1])),
            "13:00-13:45, 13:50-14:35, 14:40-15:25, 15:50-16:35, 16:40-17:25, 17:30-18:15");
  EXPECT_EQ(describe(shiftPeriods(addedShift())),
            "18:00-18:40, 18:45-19:25, 19:30-20:10, 20:15-20:55, 21:00-21:40");
  EXPECT_EQ(formatSpan(shiftPeriods(shifts[0])), "07:00 \u2013 12:15");
}

// Each call must create new identifiers, so neither two shifts of one list nor the same preset
// from two calls may share one.
TEST(ShiftPeriods, DefaultShiftRecordsHaveFreshIdsAndPresets) {
  const std::vector<Shift> a = defaultShifts();
  const std::vector<Shift> b = defaultShifts();
  EXPECT_TRUE(isUuidV4(a[0].id));
  EXPECT_NE(a[0].id, a[1].id);
  EXPECT_NE(a[0].id, b[0].id);
  EXPECT_EQ(a[0].name, "Manhã");
  EXPECT_EQ(a[1].name, "Tarde");
  EXPECT_EQ(a[1].start, "13:00");
  const Shift night = addedShift();
  EXPECT_EQ(night.name, "Noite");
  EXPECT_EQ(night.bigBreakAfter, 0);
  EXPECT_TRUE(isUuidV4(night.id));
}

TEST(ShiftPeriods, BreakPlacementAndUnusableShifts) {
  // One period: no gap or break matters.
  EXPECT_EQ(describe(shiftPeriods(shiftOf("08:00", 45, 5, 1, 1, 25))), "08:00-08:45");
  // A break after the last period adds nothing inside the day.
  EXPECT_EQ(shiftPeriods(shiftOf("07:00", 45, 5, 3, 3, 25)),
            shiftPeriods(shiftOf("07:00", 45, 5, 3, 0, 25)));
  // A break after period 9 is never reached in a shift of three periods.
  EXPECT_EQ(shiftPeriods(shiftOf("07:00", 45, 5, 3, 9, 25)),
            shiftPeriods(shiftOf("07:00", 45, 5, 3, 0, 25)));
  // The break replaces the gap after period 1; it is not added to it.
  EXPECT_EQ(describe(shiftPeriods(shiftOf("07:00", 45, 5, 3, 1, 30))),
            "07:00-07:45, 08:15-09:00, 09:05-09:50");
  // A negative gap from a file is not clipped: periods overlap.
  EXPECT_EQ(describe(shiftPeriods(shiftOf("07:00", 45, -10, 2, 0, 0))), "07:00-07:45, 07:35-08:20");
  // Past midnight is not clipped either.
  EXPECT_EQ(describe(shiftPeriods(shiftOf("23:30", 45, 5, 2, 0, 0))), "23:30-24:15, 24:20-25:05");
  // Four separate reasons for an empty list: zero duration, negative duration, an unreadable start
  // and no periods.
  EXPECT_TRUE(shiftPeriods(shiftOf("07:00", 0, 5, 6, 3, 25)).empty());
  EXPECT_TRUE(shiftPeriods(shiftOf("07:00", -5, 5, 6, 3, 25)).empty());
  EXPECT_TRUE(shiftPeriods(shiftOf("7h00", 45, 5, 6, 3, 25)).empty());
  EXPECT_TRUE(shiftPeriods(shiftOf("07:00", 45, 5, 0, 0, 0)).empty());
  EXPECT_EQ(formatSpan({}), "");
}

// A school with Monday to Friday active and Saturday inactive. The second shift differs only in
// its zero duration, which leaves it without periods. Both ids are replaced because shiftOf gives
// each shift the same one, and findShift returns the first match.
SchoolDocument weekFixture() {
  SchoolDocument doc;
  for (std::size_t i = 0; i < defaultDayNames().size(); ++i) {
    doc.days.push_back({defaultDayNames()[i], i < 5});
  }
  doc.shifts = {shiftOf("07:00", 45, 5, 6, 3, 25), shiftOf("07:00", 0, 5, 6, 3, 25)};
  doc.shifts[0].id = "morning";
  doc.shifts[1].id = "broken";
  return doc;
}

TEST(ActiveDaysAndCapacity, FollowTheActiveDaysAndTheShift) {
  SchoolDocument doc = weekFixture();
  EXPECT_EQ(activeDays(doc), (std::vector<int>{0, 1, 2, 3, 4}));
  SchoolClass c;
  c.shiftId = "morning";
  // Five active days times six periods.
  EXPECT_EQ(weekCapacity(doc, c), 30);
  doc.days[5].active = true;
  EXPECT_EQ(weekCapacity(doc, c), 36);
  doc.days[0].active = false;
  doc.days[2].active = false;
  // The indices are places in doc.days, so the remaining days keep their numbers when others are
  // switched off. Four days of six periods then give 24.
  EXPECT_EQ(activeDays(doc), (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(weekCapacity(doc, c), 24);
  // "broken" is found but offers no periods, while "gone" is not found at all; both must give 0.
  c.shiftId = "broken";
  EXPECT_EQ(weekCapacity(doc, c), 0);
  c.shiftId = "gone";
  EXPECT_EQ(weekCapacity(doc, c), 0);
  for (Day& day : doc.days) day.active = false;
  EXPECT_TRUE(activeDays(doc).empty());
}

TEST(PeriodsConsecutive, TheBigBreakSeparatesDoubleBlocks) {
  const std::vector<PeriodSlot> slots = shiftPeriods(defaultShifts()[0]);
  std::vector<bool> joined;
  for (Whole k = 0; k < 6; ++k) joined.push_back(periodsConsecutive(slots, k, 10));
  // With a limit of 10 the 5-minute gaps join periods. Index 2 is false because 25 minutes lie
  // between 09:25 and 09:50, and index 5 because no period follows it.
  EXPECT_EQ(joined, (std::vector<bool>{true, true, false, true, true, false}));
  // The limit is inclusive: a 25-minute break joins periods when the limit is 25.
  EXPECT_TRUE(periodsConsecutive(slots, 2, 25));
  EXPECT_FALSE(periodsConsecutive(slots, 2, 24));
  // Indices outside the list answer false and must not read past it.
  EXPECT_FALSE(periodsConsecutive(slots, -1, 10));
  EXPECT_FALSE(periodsConsecutive({}, 0, 10));
}

TEST(PeriodLabel, IsOneBased) {
  EXPECT_EQ(periodLabel(0), "1.º tempo");
  EXPECT_EQ(periodLabel(5), "6.º tempo");
}

}  // namespace
}  // namespace quorvel
