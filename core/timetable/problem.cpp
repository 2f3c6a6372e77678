/*
 * Turns a school document into the flat problem the solver works on, writes that problem as
 * compact JSON, and reads the JSON back into the same structs. buildSolverProblem first numbers
 * the active days; teacher unavailability and pins are then translated through that one numbering,
 * so a day in the result is a position in problem.days. problemText and problemFromJson are two
 * halves of one format: a key or array position changed in one has to change in the other. The
 * reader takes day numbers as they come and does no renumbering.
 */
#include "core/timetable/problem.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "core/model/record_checks.h"
#include "core/model/study_plan.h"
#include "core/timetable/json_text.h"

namespace quorvel {

namespace {

// Compares with fixed characters, so the answer does not depend on the locale and bytes outside
// ASCII are not blanks.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A part of a stored "day|shift|period" entry read as a number the way the file's other
// writers read it: blanks around it ignored, an empty part is 0, anything but a whole decimal
// number is unreadable.
std::optional<Whole> readEntryNumber(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // Tested before the sign is taken off: a blank part gives 0, while a lone "-" or "+" falls to
  // the later empty check and is unreadable.
  if (text.empty()) return 0;
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // At most 15 digits get through, which bounds the value at 999999999999999 and keeps the
  // multiplication below small. Leading zeros count towards the 15, and a blank between sign and
  // digits fails the digit test.
  if (text.empty() || text.size() > 15) return std::nullopt;
  Whole value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// Day index -> day number, -1 for a day that is not active (or not a day at all).
struct DayNumbers {
  std::vector<int> byIndex;
  int of(Whole index) const {
    // The sign is tested before the comparison with the size, so an index from a stored entry can
    // be negative or far too large and still just give -1.
    if (index < 0 || index >= static_cast<Whole>(byIndex.size())) return -1;
    return byIndex[static_cast<std::size_t>(index)];
  }
};

// Inverts the list of active days. With six days and active = {0, 2, 4}, byIndex becomes {0, -1,
// 1, -1, 2, -1}, so of(2) is 1 and of(3) is -1.
DayNumbers dayNumbers(const std::vector<int>& active, std::size_t dayCount) {
  DayNumbers numbers{std::vector<int>(dayCount, -1)};
  for (std::size_t i = 0; i < active.size(); ++i) {
    const int index = active[i];
    if (index >= 0 && static_cast<std::size_t>(index) < dayCount) numbers.byIndex[index] = static_cast<int>(i);
  }
  return numbers;
}

// Splits each "day|shift|period" entry at its bars and keeps those whose day is active. With
// active days {0, 2, 4}, "2|s1|3" becomes day 1, shift "s1", period 3. An entry with an unreadable
// or inactive day is dropped whole, while a missing shift or period stays null.
std::vector<ProblemUnavailable> unavailableOf(const Teacher& teacher, const DayNumbers& days) {
  std::vector<ProblemUnavailable> out;
  for (const std::string& entry : teacher.unavailable) {
    std::vector<std::string_view> parts;
    std::string_view rest = entry;
    while (true) {
      const std::size_t bar = rest.find('|');
      // When no bar is left, substr(0, npos) takes the whole remainder. The part is pushed before
      // the loop can end, so parts[0] exists even for an empty entry. The views point into the
      // entry and are copied out below.
      parts.push_back(rest.substr(0, bar));
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
    const std::optional<Whole> day = readEntryNumber(parts[0]);
    if (!day) continue;
    const int number = days.of(*day);
    if (number < 0) continue;
    ProblemUnavailable item{number, std::nullopt, std::nullopt};
    // The shift is copied as written, blanks included, so "2||3" gives an empty shift rather than
    // a null one.
    if (parts.size() > 1) item.shift = std::string(parts[1]);
    if (parts.size() > 2) item.period = readEntryNumber(parts[2]);
    out.push_back(std::move(item));
  }
  return out;
}

// An id that is present but empty counts as no room, the same as an absent one.
bool hasSpecialRoom(const Subject& subject) { return subject.roomId && !subject.roomId->empty(); }

}  // namespace

double solverTimeLimit(double seconds) {
  // The editor keeps the limit in this range; a file written elsewhere may not, and the
  // solver must neither stop at once nor run for days.
  if (!(seconds >= kMinTimeLimit)) return kMinTimeLimit;  // NaN too
  // NaN has already returned above, so this handles ordinary values and infinity: 12.5 stays 12.5,
  // and infinity becomes the upper limit.
  return std::min(seconds, kMaxTimeLimit);
}

namespace {

// Collects the fixed lessons and, if asked, the locked placements as single-period pins, without
// repeats and with days renumbered. Fixed lessons come first and the first of equal pins is kept;
// the set is used for lookup, not iterated, so the output order follows the document.
std::vector<ProblemPin> pinsOf(const SchoolDocument& doc, bool keepLocked, const DayNumbers& days) {
  struct Raw {
    // Points at the id inside the document, which outlives this list; the text is copied when the
    // pin is made.
    const std::string* lesson;
    Whole day;
    Whole period;
  };
  std::vector<Raw> raw;
  raw.reserve(doc.fixed.size());
  for (const FixedLesson& f : doc.fixed) raw.push_back({&f.lessonId, f.day, f.period});
  if (keepLocked && doc.timetable) {
    for (const Placement& p : doc.timetable->placements) {
      if (!p.locked) continue;
      // A locked placement pins every period it covers: length 2 at period 3 gives pins for
      // periods 3 and 4.
      for (Whole j = 0; j < p.length; ++j) raw.push_back({&p.lessonId, p.day, p.period + j});
    }
  }
  std::unordered_set<std::string> seen;
  std::vector<ProblemPin> out;
  std::string key;
  for (const Raw& r : raw) {
    key = *r.lesson;
    key += '|';
    key += std::to_string(r.day);
    key += '|';
    key += std::to_string(r.period);
    // The same lesson, day and period can be both fixed and locked; the second one is skipped
    // here.
    if (!seen.insert(key).second) continue;
    const int number = days.of(r.day);
    if (number < 0) continue;
    out.push_back({*r.lesson, number, r.period});
  }
  return out;
}

}  // namespace

SolverProblem buildSolverProblem(const SchoolDocument& doc, ProblemOptions options) {
  SolverProblem problem;
  const std::vector<int> active = activeDays(doc);
  const DayNumbers days = dayNumbers(active, doc.days.size());
  // Runs over the same list the day numbers were made from, so problem.days[n] is the name of day
  // number n.
  for (int index : active) problem.days.push_back(doc.days[static_cast<std::size_t>(index)].name);

  problem.shifts.reserve(doc.shifts.size());
  for (const Shift& s : doc.shifts) problem.shifts.push_back({s.id, s.name, shiftPeriods(s)});
  // A subject whose special room has been removed is taught in the class's own room: the
  // problem names no room for it, as it would for a subject that never had one.
  std::unordered_set<std::string_view> roomIds;
  for (const Room& r : doc.rooms) roomIds.insert(r.id);
  // Gives a subject's room id only if that room is still in the document. Used for both subjects
  // and lessons, so the two agree on whether a room applies. The set holds views of the ids in
  // doc.rooms, so those strings must stay put while it is in use.
  const auto roomOf = [&roomIds](const Subject& s) -> std::optional<std::string> {
    if (!hasSpecialRoom(s) || !roomIds.contains(*s.roomId)) return std::nullopt;
    return s.roomId;
  };
  problem.subjects.reserve(doc.subjects.size());
  for (const Subject& s : doc.subjects) {
    problem.subjects.push_back({s.id, s.name, s.maxPerDay, s.isDouble, roomOf(s), s.pref});
  }
  problem.rooms.reserve(doc.rooms.size());
  for (const Room& r : doc.rooms) problem.rooms.push_back({r.id, r.name, r.capacity});
  problem.classes.reserve(doc.classes.size());
  for (const SchoolClass& c : doc.classes) problem.classes.push_back({c.id, c.name, c.shiftId});
  problem.teachers.reserve(doc.teachers.size());
  for (const Teacher& t : doc.teachers) {
    problem.teachers.push_back({t.id, t.name, t.maxPerWeek, t.maxPerDay, unavailableOf(t, days)});
  }

  const PlanIndex index(doc);
  problem.lessons.reserve(doc.lessons.size());
  for (const Lesson& lesson : doc.lessons) {
    const Whole hours = index.lessonHours(lesson);
    // A lesson with no weekly hours gives the solver nothing to place, so it is left out.
    if (hours <= 0) continue;
    const Subject* subject = index.findSubject(lesson.subjectId);
    // Stays null when the subject is not found or its room is gone, so that no room hours are
    // stated for a room the problem does not name.
    std::optional<Whole> roomHours;
    if (subject && roomOf(*subject)) roomHours = subject->roomHours;
    problem.lessons.push_back({lesson.id, lesson.classId, lesson.subjectId,
                               lesson.teacherId.value_or(std::string()), hours, roomHours});
  }

  problem.fixed = pinsOf(doc, options.keepLocked, days);
  const Rules& r = doc.rules;
  // Filled by position: the order must follow the fields of ProblemSettings. Most are of the same
  // type, so a swapped pair would compile without complaint.
  problem.settings = {r.maxPerDayDefault, r.teacherMaxPerDay, r.teacherMaxPerWeek,
                      r.maxGapConsecutive, solverTimeLimit(r.timeLimit), r.seed};
  return problem;
}

namespace {

using namespace json_text;

// Writes the name unescaped, so it is meant for plain literals such as the ones below.
void key(std::string& out, const char* name) {
  out += '"';
  out += name;
  out += "\":";
}

// Writes a JSON array, with a comma before each item but the first; an empty vector gives "[]".
template <typename T, typename Write>
void list(std::string& out, const std::vector<T>& items, Write write) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    write(out, items[i]);
  }
  out += ']';
}

void appendText(std::string& out, const std::string& text) { appendString(out, text); }

}  // namespace

// Members are appended one by one in a fixed order, since the text is hashed: reordering them
// would change the text for unchanged data.
std::string problemText(const SolverProblem& p) {
  std::string out;
  // A size estimate to save reallocations, not a limit: 100 lessons and 20 teachers reserve 256 +
  // 16000 + 2400 = 18656 bytes.
  out.reserve(256 + p.lessons.size() * 160 + p.teachers.size() * 120);
  out += '{';
  key(out, "days");
  list(out, p.days, appendText);
  out += ',';
  key(out, "shifts");
  list(out, p.shifts, [](std::string& o, const ProblemShift& s) {
    o += '{';
    // The comma operator runs the calls left to right, so each line writes one whole member: key,
    // value, separator.
    key(o, "id"), appendString(o, s.id), o += ',';
    key(o, "name"), appendString(o, s.name), o += ',';
    key(o, "periods");
    list(o, s.periods, [](std::string& o2, const PeriodSlot& slot) {
      o2 += "{\"start\":", appendWhole(o2, slot.start);
      o2 += ",\"end\":", appendWhole(o2, slot.end), o2 += '}';
    });
    o += '}';
  });
  out += ',';
  key(out, "subjects");
  list(out, p.subjects, [](std::string& o, const ProblemSubject& s) {
    o += '{';
    key(o, "id"), appendString(o, s.id), o += ',';
    key(o, "name"), appendString(o, s.name), o += ',';
    key(o, "maxPerDay"), appendOptional(o, s.maxPerDay, appendWhole), o += ',';
    key(o, "double"), appendBool(o, s.isDouble), o += ',';
    key(o, "room"), appendOptional(o, s.room, appendText), o += ',';
    key(o, "pref"), appendString(o, s.pref), o += '}';
  });
  out += ',';
  key(out, "rooms");
  list(out, p.rooms, [](std::string& o, const ProblemRoom& r) {
    o += '{';
    key(o, "id"), appendString(o, r.id), o += ',';
    key(o, "name"), appendString(o, r.name), o += ',';
    key(o, "capacity"), appendWhole(o, r.capacity), o += '}';
  });
  out += ',';
  key(out, "classes");
  list(out, p.classes, [](std::string& o, const ProblemClass& c) {
    o += '{';
    key(o, "id"), appendString(o, c.id), o += ',';
    key(o, "name"), appendString(o, c.name), o += ',';
    key(o, "shift"), appendString(o, c.shift), o += '}';
  });
  out += ',';
  key(out, "teachers");
  list(out, p.teachers, [](std::string& o, const ProblemTeacher& t) {
    o += '{';
    key(o, "id"), appendString(o, t.id), o += ',';
    key(o, "name"), appendString(o, t.name), o += ',';
    key(o, "maxPerWeek"), appendOptional(o, t.maxPerWeek, appendWhole), o += ',';
    key(o, "maxPerDay"), appendOptional(o, t.maxPerDay, appendWhole), o += ',';
    key(o, "unavailable");
    list(o, t.unavailable, [](std::string& o2, const ProblemUnavailable& u) {
      // Written as a bare array, such as [1,"s1",3], not as an object; the reader picks the three
      // values by position.
      o2 += '[', appendWhole(o2, u.day), o2 += ',';
      appendOptional(o2, u.shift, appendText), o2 += ',';
      appendOptional(o2, u.period, appendWhole), o2 += ']';
    });
    o += '}';
  });
  out += ',';
  key(out, "lessons");
  list(out, p.lessons, [](std::string& o, const ProblemLesson& l) {
    o += '{';
    key(o, "id"), appendString(o, l.id), o += ',';
    key(o, "class"), appendString(o, l.classId), o += ',';
    key(o, "subject"), appendString(o, l.subjectId), o += ',';
    key(o, "teacher"), appendString(o, l.teacherId), o += ',';
    key(o, "hours"), appendWhole(o, l.hours), o += ',';
    key(o, "roomHours"), appendOptional(o, l.roomHours, appendWhole), o += '}';
  });
  out += ',';
  key(out, "fixed");
  list(out, p.fixed, [](std::string& o, const ProblemPin& f) {
    o += '{';
    key(o, "lesson"), appendString(o, f.lesson), o += ',';
    key(o, "day"), appendWhole(o, f.day), o += ',';
    key(o, "period"), appendWhole(o, f.period), o += '}';
  });
  out += ',';
  key(out, "settings");
  const ProblemSettings& s = p.settings;
  out += '{';
  key(out, "maxPerDayDefault"), appendWhole(out, s.maxPerDayDefault), out += ',';
  key(out, "teacherMaxPerDay"), appendWhole(out, s.teacherMaxPerDay), out += ',';
  key(out, "teacherMaxPerWeek"), appendWhole(out, s.teacherMaxPerWeek), out += ',';
  key(out, "maxGapConsecutive"), appendWhole(out, s.maxGapConsecutive), out += ',';
  // The limit may carry a fraction, so it is written as a number rather than as a whole.
  key(out, "timeLimit"), appendNumber(out, s.timeLimit), out += ',';
  key(out, "seed"), appendWhole(out, s.seed);
  // Closes the settings object and then the problem itself.
  out += "}}";
  return out;
}

namespace {

using nlohmann::json;

// Looks up a member and gives a shared null when the key is missing or the value is not an object,
// so lookups can be chained without checks. The null is static because a reference to it is
// returned; other results refer into the given JSON, which must outlive them.
const json& member(const json& object, const char* name) {
  static const json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(name);
  return it == object.end() ? kNull : *it;
}

std::string textOf(const json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

std::optional<std::string> optionalText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

// A number with a fraction loses it, so 2.7 reads as 2. Anything that is not a number, a string of
// digits included, gives nullopt.
std::optional<Whole> optionalWhole(const json& value) {
  if (value.is_number_integer()) return value.get<Whole>();
  if (value.is_number_float()) return static_cast<Whole>(value.get<double>());
  return std::nullopt;
}

Whole wholeOf(const json& value) { return optionalWhole(value).value_or(0); }

// A value that is not an array, including the null of a missing member, counts as having no items.
template <typename F>
void forEach(const json& value, F each) {
  if (!value.is_array()) return;
  for (const json& item : value) each(item);
}

}  // namespace

SolverProblem problemFromJson(const json& v) {
  SolverProblem p;
  forEach(member(v, "days"), [&](const json& d) { p.days.push_back(textOf(d)); });
  forEach(member(v, "shifts"), [&](const json& s) {
    ProblemShift shift{textOf(member(s, "id")), textOf(member(s, "name")), {}};
    forEach(member(s, "periods"), [&](const json& slot) {
      shift.periods.push_back({wholeOf(member(slot, "start")), wholeOf(member(slot, "end"))});
    });
    p.shifts.push_back(std::move(shift));
  });
  forEach(member(v, "subjects"), [&](const json& s) {
    const json& isDouble = member(s, "double");
    // The flag is true for a JSON true alone; a 1 or the text "true" reads as false.
    p.subjects.push_back({textOf(member(s, "id")), textOf(member(s, "name")),
                          optionalWhole(member(s, "maxPerDay")),
                          isDouble.is_boolean() && isDouble.get<bool>(),
                          optionalText(member(s, "room")), textOf(member(s, "pref"))});
  });
  forEach(member(v, "rooms"), [&](const json& r) {
    p.rooms.push_back({textOf(member(r, "id")), textOf(member(r, "name")), wholeOf(member(r, "capacity"))});
  });
  forEach(member(v, "classes"), [&](const json& c) {
    p.classes.push_back({textOf(member(c, "id")), textOf(member(c, "name")), textOf(member(c, "shift"))});
  });
  forEach(member(v, "teachers"), [&](const json& t) {
    ProblemTeacher teacher{textOf(member(t, "id")), textOf(member(t, "name")),
                           optionalWhole(member(t, "maxPerWeek")), optionalWhole(member(t, "maxPerDay")), {}};
    forEach(member(t, "unavailable"), [&](const json& u) {
      // A shorter array is dropped, since its three places are read by index; extra elements are
      // ignored.
      if (!u.is_array() || u.size() < 3) return;
      teacher.unavailable.push_back({wholeOf(u[0]), optionalText(u[1]), optionalWhole(u[2])});
    });
    p.teachers.push_back(std::move(teacher));
  });
  forEach(member(v, "lessons"), [&](const json& l) {
    p.lessons.push_back({textOf(member(l, "id")), textOf(member(l, "class")), textOf(member(l, "subject")),
                         textOf(member(l, "teacher")), wholeOf(member(l, "hours")),
                         optionalWhole(member(l, "roomHours"))});
  });
  forEach(member(v, "fixed"), [&](const json& f) {
    p.fixed.push_back({textOf(member(f, "lesson")), wholeOf(member(f, "day")), wholeOf(member(f, "period"))});
  });
  const json& s = member(v, "settings");
  const json& limit = member(s, "timeLimit");
  // The time limit keeps its fraction and is taken as it stands: the range is applied when the
  // problem is built, not here, and a missing limit reads as 0.
  p.settings = {wholeOf(member(s, "maxPerDayDefault")), wholeOf(member(s, "teacherMaxPerDay")),
                wholeOf(member(s, "teacherMaxPerWeek")), wholeOf(member(s, "maxGapConsecutive")),
                limit.is_number() ? limit.get<double>() : 0.0, wholeOf(member(s, "seed"))};
  return p;
}

}  // namespace quorvel
