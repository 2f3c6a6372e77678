// The calendar screen's edits: school days, shifts and the general rules.
//
//   {"type":"day.setActive","index":5,"active":false}
//   {"type":"shift.add"}
//   {"type":"shift.set","id":"…","field":"duration","value":150}     (stored as 120)
//   {"type":"shift.remove","id":"…"}
//   {"type":"rules.set","field":"seed","value":7}
#include <algorithm>
#include <string>

#include "core/edit/action_args.h"
#include "core/edit/actions.h"
#include "core/model/calendar.h"
#include "core/model/collate.h"

namespace quorvel {
namespace {

using nlohmann::json;

// The index is rounded before its range is checked, so 4.6 means day 5. The check has to come
// before the cast to an unsigned type, where -1 would become a huge position.
std::optional<std::string> setDayActive(SchoolDocument& doc, const json& action) {
  const auto index = args::whole(action, "index");
  const auto active = args::flag(action, "active");
  if (!index || !active || *index < 0 || *index >= static_cast<Whole>(doc.days.size()))
    return invalidActionMessage("day.setActive");
  doc.days[static_cast<std::size_t>(*index)].active = *active;
  return std::nullopt;
}

std::optional<std::string> addShift(SchoolDocument& doc, const json&) {
  doc.shifts.push_back(addedShift());
  return std::nullopt;
}

// The member pointer lets one loop in setShift store any of the numeric fields. Both bounds are
// inclusive.
struct WholeShiftField {
  const char* name;
  Whole Shift::*member;
  Whole low;
  Whole high;
};

// The editor ranges of the shifts table; empty entries are refused there, so null is too.
constexpr WholeShiftField kShiftNumbers[] = {
    {"duration", &Shift::duration, 10, 120},
    {"gap", &Shift::gap, 0, 60},
    {"periods", &Shift::periods, 1, 10},
    {"bigBreakAfter", &Shift::bigBreakAfter, 0, 9},
    {"bigBreakDuration", &Shift::bigBreakDuration, 0, 120},
};

// Numeric fields are tried first because their value is read as a number; the remaining names need
// text. A shift that is not found gets its own message, apart from a malformed action. Each check
// precedes the store it guards, so a refusal leaves the shift as it was.
std::optional<std::string> setShift(SchoolDocument& doc, const json& action) {
  static const char* kType = "shift.set";
  const auto id = args::text(action, "id");
  const auto field = args::text(action, "field");
  if (!id || !field) return invalidActionMessage(kType);
  Shift* shift = args::findById(doc.shifts, *id);
  if (!shift) return "Este turno já não existe.";
  for (const WholeShiftField& f : kShiftNumbers) {
    if (*field != f.name) continue;
    // A duration of 150 is stored as 120 and 44.6 as 45, while null or text is refused.
    const auto value = args::whole(action, "value");
    if (!value) return invalidActionMessage(kType);
    (*shift).*(f.member) = args::clamp(*value, f.low, f.high);
    return std::nullopt;
  }
  const auto value = args::text(action, "value");
  if (!value) return invalidActionMessage(kType);
  if (*field == "name") {
    // Blanks matter to this check alone: an accepted name keeps its outer blanks.
    if (args::isBlank(*value)) return "Obrigatório";
    shift->name = *value;
  } else if (*field == "start") {
    // The trimmed text is both parsed and stored, so " 7:30 " becomes "7:30" with no leading zero
    // added.
    const std::string start(trimBlanks(*value));
    if (!parseTime(start)) return "hh:mm";
    shift->start = start;
  } else {
    return invalidActionMessage(kType);
  }
  return std::nullopt;
}

// All the refusals come before the erase. The order decides the message: a single shift that still
// has classes is reported as the only one, not as in use.
std::optional<std::string> removeShift(SchoolDocument& doc, const json& action) {
  const auto id = args::text(action, "id");
  if (!id) return invalidActionMessage("shift.remove");
  if (!args::findById(doc.shifts, *id)) return "Este turno já não existe.";
  if (doc.shifts.size() <= 1) return "O único turno não pode ser apagado.";
  if (std::any_of(doc.classes.begin(), doc.classes.end(), [&](const SchoolClass& c) { return c.shiftId == *id; }))
    return "Há turmas neste turno";
  // Unavailable periods naming the shift stay in the teachers' lists.
  std::erase_if(doc.shifts, [&](const Shift& s) { return s.id == *id; });
  return std::nullopt;
}

// Works like the shift table's rows, with inclusive bounds and a pointer into Rules.
struct RuleField {
  const char* name;
  Whole Rules::*member;
  Whole low;
  Whole high;
};

constexpr RuleField kRules[] = {
    {"maxPerDayDefault", &Rules::maxPerDayDefault, 1, 10},
    {"teacherMaxPerDay", &Rules::teacherMaxPerDay, 1, 20},
    {"teacherMaxPerWeek", &Rules::teacherMaxPerWeek, 1, 60},
    {"maxGapConsecutive", &Rules::maxGapConsecutive, 0, 60},
    {"seed", &Rules::seed, 1, 999999},
};

// The value is read before the field is looked up, so a non-number is refused whatever the name.
std::optional<std::string> setRule(SchoolDocument& doc, const json& action) {
  static const char* kType = "rules.set";
  const auto field = args::text(action, "field");
  const auto value = args::whole(action, "value");
  if (!field || !value) return invalidActionMessage(kType);
  // timeLimit is stored as a double and cannot be reached through the table's pointers to Whole,
  // so it is handled apart, with a range of 10 to 3600.
  if (*field == "timeLimit") {
    doc.rules.timeLimit = static_cast<double>(args::clamp(*value, 10, 3600));
    return std::nullopt;
  }
  for (const RuleField& r : kRules) {
    if (*field != r.name) continue;
    doc.rules.*(r.member) = args::clamp(*value, r.low, r.high);
    return std::nullopt;
  }
  return invalidActionMessage(kType);
}

}  // namespace

// The functions repeat these type names in their refusal texts, so a renamed type has to change in
// both places. A name already in the table aborts in add.
void registerCalendarActions(ActionTable& table) {
  table.add("day.setActive", setDayActive);
  table.add("shift.add", addShift);
  table.add("shift.set", setShift);
  table.add("shift.remove", removeShift);
  table.add("rules.set", setRule);
}

}  // namespace quorvel
