// Calendar arithmetic: times of day, the periods of a shift, active days and week capacity.
//
// Nothing in a school file stores the clock time of a single period; every screen, check and
// sheet derives them here from the shift's start, period length, gap and break settings.
//
//   std::vector<PeriodSlot> slots = shiftPeriods(doc.shifts[0]);   // 07:00–07:45, 07:50–08:35, …
//   std::string span = formatSpan(slots);                            // "07:00 – 12:15"
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/document.h"

namespace quorvel {

// One computed period: whole minutes since midnight, end = start + duration. Values may pass
// 1440 (a shift running past midnight is reported by the validation, not clipped here).
struct PeriodSlot {
  Whole start = 0;
  Whole end = 0;
  friend bool operator==(const PeriodSlot&, const PeriodSlot&) = default;
};

// Minutes since midnight (0..1439) for "H:MM" or "HH:MM" with blanks around it; nothing for
// anything else (7:5, 007:05, 07h05, 07:05:00, 24:00, 12:60).
std::optional<Whole> parseTime(std::string_view text);

// "HH:MM" with at least two digits each; 1440 and above are not wrapped (1475 → "24:35").
std::string formatTime(Whole minutes);

// The shift's periods in order; empty when its start is not a time, its duration is 0 or less,
// or it has fewer than one period.
std::vector<PeriodSlot> shiftPeriods(const Shift& shift);

// First start and last end joined by " – " (blank, en dash, blank); empty for no periods.
std::string formatSpan(const std::vector<PeriodSlot>& slots);

// Day indices (0..5 into doc.days) whose day is active, ascending. Position i is the active-day
// number the solver problem uses.
std::vector<int> activeDays(const SchoolDocument& doc);

// The first shift with this identifier, or nullptr.
const Shift* findShift(const SchoolDocument& doc, std::string_view shiftId);

// Periods per week the class's shift offers: active days × periods of the shift; 0 when the
// class has no existing shift or the shift is unusable.
Whole weekCapacity(const SchoolDocument& doc, const SchoolClass& schoolClass);

// The two shifts of a new school ("Manhã" 07:00 and "Tarde" 13:00, 6 periods of 45 minutes,
// gap 5, big break of 25 after period 3), each with a fresh identifier.
std::vector<Shift> defaultShifts();

// The shift a user adds on the calendar screen: "Noite", 18:00, 5 periods of 40 minutes, gap 5,
// no big break; with a fresh identifier.
Shift addedShift();

// The six day names of a new school, Monday to Saturday.
const std::vector<std::string>& defaultDayNames();

// Whether periods k and k + 1 (0-based) are consecutive: the gap between the end of k and the
// start of k + 1 is at most maxGapMinutes (rules.maxGapConsecutive). A double block may only
// occupy consecutive periods. False when k + 1 is not a period of the list.
bool periodsConsecutive(const std::vector<PeriodSlot>& slots, Whole k, Whole maxGapMinutes);

// Screens show periods 1-based: "{n}.º tempo" for the 0-based index.
std::string periodLabel(Whole periodIndex);

}  // namespace quorvel
