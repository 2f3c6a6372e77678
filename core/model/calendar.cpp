/*
 * Converts between clock text and whole minutes since midnight, and derives a shift's periods from
 * its settings. The start text is parsed first, the periods are then laid out one after another
 * from it, and spans, week capacity and the double-block check all work on that list of slots.
 * Slots are computed again on each call, so a changed shift takes effect at once. Bad input gives
 * an empty or zero result instead of an error: an unreadable start yields no slots, and so a
 * capacity of 0.
 */
#include "core/model/calendar.h"

#include "core/model/collate.h"
#include "core/model/ids.h"

namespace quorvel {
namespace {

constexpr Whole kMaxShiftPeriods = 100;

// Accepts just the ten ASCII digits, whatever the locale, which is what makes subtracting '0' in
// parseTime valid.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Expects a value of 0 or more, so formatTime takes the sign off first. Values of 100 and above
// are written in full.
void appendTwoDigits(std::string& out, Whole value) {
  if (value < 10) out += '0';
  out += std::to_string(value);
}

// The five numbers share one type, so the compiler will not notice two of them swapped at a call.
Shift makeShift(std::string name, std::string start, Whole duration, Whole gap, Whole periods,
                Whole bigBreakAfter, Whole bigBreakDuration) {
  Shift shift;
  shift.id = newId();
  shift.name = std::move(name);
  shift.start = std::move(start);
  shift.duration = duration;
  shift.gap = gap;
  shift.periods = periods;
  shift.bigBreakAfter = bigBreakAfter;
  shift.bigBreakDuration = bigBreakDuration;
  return shift;
}

}  // namespace

std::optional<Whole> parseTime(std::string_view text) {
  text = trimBlanks(text);
  const std::size_t colon = text.find(':');
  // Without a colon `colon` is npos, which fails here too, before it is used in the sums below.
  if (colon != 1 && colon != 2) return std::nullopt;
  // Exactly two characters must follow the colon, which also keeps the two minute reads below in
  // range.
  if (text.size() != colon + 3) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != colon && !isDigit(text[i])) return std::nullopt;
  }
  Whole hours = 0;
  for (std::size_t i = 0; i < colon; ++i) hours = hours * 10 + (text[i] - '0');
  const Whole minutes = (text[colon + 1] - '0') * 10 + (text[colon + 2] - '0');
  if (hours > 23 || minutes > 59) return std::nullopt;
  return hours * 60 + minutes;
}

std::string formatTime(Whole minutes) {
  std::string out;
  // Only a file with a negative gap can bring a period before midnight; keep the sign visible
  // rather than printing a wrapped-looking time.
  if (minutes < 0) {
    // With the sign written first, -5 comes out as "-00:05".
    out += '-';
    minutes = -minutes;
  }
  appendTwoDigits(out, minutes / 60);
  out += ':';
  appendTwoDigits(out, minutes % 60);
  return out;
}

std::vector<PeriodSlot> shiftPeriods(const Shift& shift) {
  std::vector<PeriodSlot> slots;
  const std::optional<Whole> start = parseTime(shift.start);
  if (!start || shift.duration <= 0 || shift.periods < 1) return slots;
  // The file format bounds periods to 1..12; a record built in code is bounded here as well,
  // so that a stray value can neither allocate millions of slots nor overflow the running time.
  const Whole count = shift.periods > kMaxShiftPeriods ? kMaxShiftPeriods : shift.periods;
  slots.reserve(static_cast<std::size_t>(count));
  Whole t = *start;
  // For 07:00, 45 minutes, gap 5 and a break of 25 after period 3, the starts are 420, 470, 520,
  // then 520 + 45 + 25 = 590, which is 09:50.
  for (Whole k = 1; k <= count; ++k) {
    slots.push_back({t, t + shift.duration});
    // k counts from 1 to match bigBreakAfter, where 0 means no big break.
    const bool bigBreak = shift.bigBreakAfter > 0 && shift.bigBreakAfter == k;
    t += shift.duration + (bigBreak ? shift.bigBreakDuration : shift.gap);
  }
  return slots;
}

std::string formatSpan(const std::vector<PeriodSlot>& slots) {
  if (slots.empty()) return {};
  return formatTime(slots.front().start) + " \u2013 " + formatTime(slots.back().end);
}

std::vector<int> activeDays(const SchoolDocument& doc) {
  std::vector<int> days;
  // Entries past the sixth day are ignored, and a shorter list is read to its end.
  for (std::size_t i = 0; i < doc.days.size() && i < 6; ++i) {
    if (doc.days[i].active) days.push_back(static_cast<int>(i));
  }
  return days;
}

// The pointer refers into doc.shifts, so it must not outlive the document or a change to that
// list.
const Shift* findShift(const SchoolDocument& doc, std::string_view shiftId) {
  for (const Shift& shift : doc.shifts) {
    if (shift.id == shiftId) return &shift;
  }
  return nullptr;
}

Whole weekCapacity(const SchoolDocument& doc, const SchoolClass& schoolClass) {
  const Shift* shift = findShift(doc, schoolClass.shiftId);
  if (shift == nullptr) return 0;
  return static_cast<Whole>(activeDays(doc).size()) *
         static_cast<Whole>(shiftPeriods(*shift).size());
}

std::vector<Shift> defaultShifts() {
  std::vector<Shift> shifts;
  shifts.push_back(makeShift("Manhã", "07:00", 45, 5, 6, 3, 25));
  shifts.push_back(makeShift("Tarde", "13:00", 45, 5, 6, 3, 25));
  return shifts;
}

Shift addedShift() { return makeShift("Noite", "18:00", 40, 5, 5, 0, 0); }

const std::vector<std::string>& defaultDayNames() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<std::string> names = {"Segunda-feira", "Terça-feira", "Quarta-feira",
                                                 "Quinta-feira",  "Sexta-feira", "Sábado"};
  return names;
}

bool periodsConsecutive(const std::vector<PeriodSlot>& slots, Whole k, Whole maxGapMinutes) {
  // Negative k is rejected before the cast to an unsigned index. For an empty list 0 + 1 >= 0
  // already holds, so nothing is read.
  if (k < 0 || k + 1 >= static_cast<Whole>(slots.size())) return false;
  const auto i = static_cast<std::size_t>(k);
  // Overlapping periods give a negative difference and so count as consecutive for any limit of 0
  // or more.
  return slots[i + 1].start - slots[i].end <= maxGapMinutes;
}

std::string periodLabel(Whole periodIndex) { return std::to_string(periodIndex + 1) + ".º tempo"; }

}  // namespace quorvel
