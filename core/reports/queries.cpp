/*
 * Answers who is in a room, who has a subject and who could stand in, by joining placements to
 * lessons and lessons to classes and subjects through id tables. The free occupant functions build
 * those tables on every call and scan all placements. OccupancyIndex does the joining once, files
 * placements under the day and period cells they cover, and then reads one cell per question. Both
 * routes apply the same room, subject and shift conditions, so a change to one must be made in the
 * other. The tables hold views and pointers into the document, which must stay alive and unchanged
 * meanwhile.
 */
#include "core/reports/queries.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/model/collate.h"
#include "core/timetable/verify.h"

namespace quorvel {

namespace {

// Returns a view into the given text, so the result lives no longer than that text. Input of
// nothing but blanks gives an empty view.
std::string_view trimmed(std::string_view text) {
  const char* blanks = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

template <typename Records>
std::unordered_map<std::string_view, const typename Records::value_type*> byId(const Records& records) {
  std::unordered_map<std::string_view, const typename Records::value_type*> index;
  index.reserve(records.size());
  // emplace leaves an existing key alone, so the first of two records with the same id wins.
  for (const auto& r : records) index.emplace(r.id, &r);
  return index;
}

template <typename Map>
auto find(const Map& map, std::string_view id) -> typename Map::mapped_type {
  const auto it = map.find(id);
  return it == map.end() ? nullptr : it->second;
}

bool hasSpecialRoom(const Subject* s) { return s && s->roomId && !s->roomId->empty(); }

// The tables every query needs, built once per call.
struct Lookups {
  std::unordered_map<std::string_view, const Lesson*> lessons;
  std::unordered_map<std::string_view, const SchoolClass*> classes;
  std::unordered_map<std::string_view, const Subject*> subjects;

  explicit Lookups(const SchoolDocument& doc)
      : lessons(byId(doc.lessons)), classes(byId(doc.classes)), subjects(byId(doc.subjects)) {}

  // A subject without a room of its own is never in a special room, whatever the placement says.
  // With one, an unset inRoom counts as yes.
  bool inSpecialRoom(const Lesson& lesson, const Placement& p) const {
    return hasSpecialRoom(find(subjects, lesson.subjectId)) && p.inRoom.value_or(true);
  }
};

}  // namespace

std::vector<RoomEntry> roomList(const SchoolDocument& doc) {
  std::vector<RoomEntry> out;
  for (const Room& r : doc.rooms) out.push_back({"special", r.id, r.name, r.capacity});
  std::vector<std::string> names;
  std::unordered_set<std::string_view> seen;
  for (const SchoolClass& c : doc.classes) {
    const std::string_view name = trimmed(c.room);
    // Texts are compared exactly after trimming, so "Sala 1" and "sala 1" stay two rooms. The set
    // holds views into the document, while names gets its own copies to sort.
    if (!name.empty() && seen.insert(name).second) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end(), CollateLess{Digits::Numeric});
  // Braced initialisers are evaluated left to right, so the id is built before name is moved from.
  for (std::string& name : names) out.push_back({"class", "sala:" + name, std::move(name), 1});
  return out;
}

namespace {

// The class of a placement that is in the room at the slot, or nothing.
const SchoolClass* roomOccupantClass(const Lookups& look, const Placement& p, const RoomEntry& room,
                                     const Slot& slot) {
  if (!occupiesPeriod(p, slot.day, slot.period)) return nullptr;
  const Lesson* lesson = find(look.lessons, p.lessonId);
  if (!lesson) return nullptr;
  const SchoolClass* schoolClass = find(look.classes, lesson->classId);
  // Periods are numbered within a shift, so the same day and period in another shift is a
  // different slot.
  if (!schoolClass || schoolClass->shiftId != slot.shiftId) return nullptr;
  const bool inRoom = look.inSpecialRoom(*lesson, p);
  if (room.kind == "special") {
    // inRoom is true only when the subject was found and has a room id, which is what allows both
    // dereferences here.
    if (!inRoom || *find(look.subjects, lesson->subjectId)->roomId != room.id) return nullptr;
  } else if (inRoom || trimmed(schoolClass->room) != room.name) {
    return nullptr;
  }
  return schoolClass;
}

// The class of a placement of the subject at the slot, or nothing.
const SchoolClass* subjectOccupantClass(const Lookups& look, const Placement& p, std::string_view subjectId,
                                        const Slot& slot) {
  const Lesson* lesson = find(look.lessons, p.lessonId);
  if (!lesson || lesson->subjectId != subjectId) return nullptr;
  const SchoolClass* schoolClass = find(look.classes, lesson->classId);
  if (!schoolClass || schoolClass->shiftId != slot.shiftId) return nullptr;
  return occupiesPeriod(p, slot.day, slot.period) ? schoolClass : nullptr;
}

// Packs day and period into one key: day 2, period 3 gives 2 * 4096 + 3 = 8195. Different cells
// get different keys as long as periods lie from 0 to 4095.
std::int64_t cellKey(Whole day, Whole period) { return day * 4096 + period; }

}  // namespace

std::vector<RoomOccupant> roomOccupants(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                        const RoomEntry& room, const Slot& slot) {
  const Lookups look(doc);
  std::vector<RoomOccupant> out;
  for (const Placement& p : placements) {
    if (const SchoolClass* c = roomOccupantClass(look, p, room, slot)) out.push_back({p, c->id});
  }
  return out;
}

std::vector<RoomOccupant> subjectOccupants(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                           std::string_view subjectId, const Slot& slot) {
  const Lookups look(doc);
  std::vector<RoomOccupant> out;
  for (const Placement& p : placements) {
    if (const SchoolClass* c = subjectOccupantClass(look, p, subjectId, slot)) out.push_back({p, c->id});
  }
  return out;
}

// Each placement resolved once: its class, and where it is held.
struct Resolved {
  const SchoolClass* schoolClass = nullptr;  // null: lesson or class missing, never an occupant
  const Lesson* lesson = nullptr;
  bool inSpecialRoom = false;
  std::string_view specialRoomId;  // when inSpecialRoom
  std::string_view classRoom;      // the class's room, trimmed
};

struct OccupancyIndex::Tables {
  std::vector<Resolved> resolved;                                       // by placement
  std::unordered_map<std::int64_t, std::vector<std::size_t>> covering;  // (day, period) -> placements
};

OccupancyIndex::OccupancyIndex(const SchoolDocument& doc, const std::vector<Placement>& placements)
    : placements_(&placements) {
  const Lookups look(doc);
  auto tables = std::make_shared<Tables>();
  tables->resolved.resize(placements.size());
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    Resolved& r = tables->resolved[i];
    r.lesson = find(look.lessons, p.lessonId);
    // A placement whose lesson or class is missing is not filed under any cell, so no query
    // reaches it.
    if (!r.lesson) continue;
    r.schoolClass = find(look.classes, r.lesson->classId);
    if (!r.schoolClass) continue;
    r.inSpecialRoom = look.inSpecialRoom(*r.lesson, p);
    if (r.inSpecialRoom) r.specialRoomId = *find(look.subjects, r.lesson->subjectId)->roomId;
    r.classRoom = trimmed(r.schoolClass->room);
    // Lengths are 1 or 2 in any real timetable; the bound keeps a corrupt one from looping long.
    for (Whole t = p.period; t < p.period + std::min<Whole>(p.length, 64); ++t) {
      // A placement of length 2 at day 1, period 3 is filed under 4099 and 4100. Indices are added
      // in rising order, so answers keep the order of the placement list.
      tables->covering[cellKey(p.day, t)].push_back(i);
    }
  }
  // Copies of the index share these tables, which are const from here on.
  tables_ = std::move(tables);
}

std::vector<RoomOccupant> OccupancyIndex::roomOccupants(const RoomEntry& room, const Slot& slot) const {
  std::vector<RoomOccupant> out;
  const auto it = tables_->covering.find(cellKey(slot.day, slot.period));
  if (it == tables_->covering.end()) return out;
  const bool special = room.kind == "special";
  for (std::size_t i : it->second) {
    const Resolved& r = tables_->resolved[i];
    // The cell key leaves out the shift, so one cell can mix placements of several shifts until
    // this test separates them.
    if (!r.schoolClass || r.schoolClass->shiftId != slot.shiftId) continue;
    const bool here = special ? r.inSpecialRoom && r.specialRoomId == room.id : !r.inSpecialRoom && r.classRoom == room.name;
    if (here) out.push_back({(*placements_)[i], r.schoolClass->id});
  }
  return out;
}

std::vector<RoomOccupant> OccupancyIndex::subjectOccupants(std::string_view subjectId, const Slot& slot) const {
  std::vector<RoomOccupant> out;
  const auto it = tables_->covering.find(cellKey(slot.day, slot.period));
  if (it == tables_->covering.end()) return out;
  for (std::size_t i : it->second) {
    const Resolved& r = tables_->resolved[i];
    if (!r.schoolClass || r.lesson->subjectId != subjectId || r.schoolClass->shiftId != slot.shiftId) continue;
    out.push_back({(*placements_)[i], r.schoolClass->id});
  }
  return out;
}

std::vector<SubstituteCandidate> freeTeachers(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                              const Slot& slot, std::optional<std::string_view> absentTeacherId) {
  const Lookups look(doc);
  struct Day {
    Whole lessons = 0;
    bool inShift = false;
    bool busy = false;
    bool adjacent = false;
  };
  // One pass over the day's placements, gathered per teacher.
  std::unordered_map<std::string_view, Day> days;
  for (const Placement& p : placements) {
    if (p.day != slot.day) continue;
    const Lesson* lesson = find(look.lessons, p.lessonId);
    if (!lesson || !lesson->teacherId) continue;
    Day& day = days[*lesson->teacherId];
    // Counted before the shift test below, so the daily total covers all shifts, and a placement
    // of length 2 adds 2.
    day.lessons += p.length;
    const SchoolClass* schoolClass = find(look.classes, lesson->classId);
    if (!schoolClass || schoolClass->shiftId != slot.shiftId) continue;
    day.inShift = true;
    if (occupiesPeriod(p, slot.day, slot.period)) day.busy = true;
    if (occupiesPeriod(p, slot.day, slot.period - 1) || occupiesPeriod(p, slot.day, slot.period + 1)) {
      day.adjacent = true;
    }
  }

  // Must match the text form of the teachers' unavailable entries: day 2, shift manha, period 3
  // gives "2|manha|3".
  const std::string unavailableKey =
      std::to_string(slot.day) + "|" + slot.shiftId + "|" + std::to_string(slot.period);
  struct Ranked {
    SubstituteCandidate candidate;
    int rank;
  };
  std::vector<Ranked> ranked;
  for (const Teacher& t : doc.teachers) {
    if (absentTeacherId && t.id == *absentTeacherId) continue;
    if (std::find(t.unavailable.begin(), t.unavailable.end(), unavailableKey) != t.unavailable.end()) continue;
    const auto it = days.find(t.id);
    // A teacher without placements that day has no entry and gets the defaults: no lessons, not
    // busy, not in the shift.
    const Day day = it == days.end() ? Day{} : it->second;
    if (day.busy) continue;
    SubstituteCandidate c{t.id, day.lessons, day.inShift, day.adjacent, false};
    // Reaching the limit is enough: 5 periods with a limit of 5 set the flag. The teacher's own
    // limit, when given, replaces the school's.
    c.atDailyLimit = c.lessonsToday >= t.maxPerDay.value_or(doc.rules.teacherMaxPerDay);
    // The limit is tested first, so a teacher at the limit who also teaches the neighbouring
    // period gets rank 3, yet stays in the list.
    const int rank = c.atDailyLimit ? 3 : c.adjacent ? 0 : c.presentInShift ? 1 : 2;
    ranked.push_back({std::move(c), rank});
  }
  // Stable, so teachers equal in rank and periods keep document order. Rank decides first: an
  // adjacent teacher with 4 periods comes before a non-adjacent one with 1.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.candidate.lessonsToday < b.candidate.lessonsToday;
  });
  std::vector<SubstituteCandidate> out;
  out.reserve(ranked.size());
  for (Ranked& r : ranked) out.push_back(std::move(r.candidate));
  return out;
}

}  // namespace quorvel
