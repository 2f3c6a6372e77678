/*
 * Checks a list of placed blocks against the rules of a school week and reports each breach as a
 * conflict with a code, a text and the cells it points at. A document or a solver problem is first
 * turned into an indexed Model, so both sources pass through the same rules. Verifier::check then
 * walks the blocks once, reporting what a single block or a clash shows and filling the Workspace
 * tables, and afterwards reads those tables for the rules that need final totals. Conflicts leave
 * through a ConflictSink, which can stop the run. The helpers at the end answer the editor's
 * questions straight from the document, without a Model.
 */
#include "core/timetable/verify.h"

#include "core/timetable/shared_model.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <map>
#include <set>
#include <unordered_set>
#include <tuple>
#include <type_traits>

#include "core/model/study_plan.h"
#include "core/timetable/problem.h"
#include "core/timetable/verify_model.h"

namespace quorvel {

namespace verify_internal {

namespace {

// emplace keeps an existing entry, so of several records with one id the first wins. The keys are
// views of the records' own ids, so the records must stay in place while the index is used.
template <typename Records>
std::unordered_map<std::string_view, int> firstIndexById(const Records& records) {
  std::unordered_map<std::string_view, int> index;
  index.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) index.emplace(records[i].id, static_cast<int>(i));
  return index;
}

int lookUp(const std::unordered_map<std::string_view, int>& index, std::string_view id) {
  const auto it = index.find(id);
  return it == index.end() ? -1 : it->second;
}

// With no roomHours every hour belongs in the room; otherwise the figure is held between 0 and the
// lesson's hours. For a lesson of 5 hours, 3 stays 3, 7 becomes 5 and -2 becomes 0.
Whole neededInRoom(bool hasRoom, std::optional<Whole> roomHours, Whole hours) {
  if (!hasRoom) return 0;
  if (!roomHours) return hours;
  return std::min(std::max<Whole>(*roomHours, 0), hours);
}

// Reads back a number the way the verification writes it into its keys, so that "01" or
// " 1" never match what the key text "1" would not match either.
std::optional<Whole> canonicalWhole(std::string_view text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  const bool negative = text.front() == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  // Turns away a lone minus, leading zeros and "-0", while "0", "7" and "-5" go on to the digit
  // check.
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0') || (negative && digits == "0")) {
    return std::nullopt;
  }
  Whole value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// maxPeriods sizes the flat unavailability table and the Workspace tallies, so this has to run
// before either of them is built.
void finishShifts(Model& model) {
  for (const ModelShift& s : model.shifts) {
    model.maxPeriods = std::max<Whole>(model.maxPeriods, static_cast<Whole>(s.periods.size()));
  }
}

}  // namespace

Model modelFromDocument(const SchoolDocument& doc) {
  Model m;
  // Inactive days keep their place in the list, because a placement's day is an index into all the
  // document's days.
  for (const Day& d : doc.days) {
    m.dayNames.push_back(d.name);
    m.dayActive.push_back(d.active ? 1 : 0);
  }
  // Used as the divisor when a lesson's weekly hours are spread over the week, so it counts active
  // days only.
  m.activeDayCount = static_cast<Whole>(activeDays(doc).size());
  m.maxGapConsecutive = doc.rules.maxGapConsecutive;
  m.maxPerDayDefault = doc.rules.maxPerDayDefault;
  m.teacherMaxPerDay = doc.rules.teacherMaxPerDay;

  for (const Shift& s : doc.shifts) m.shifts.push_back({s.id, s.name, shiftPeriods(s)});
  finishShifts(m);
  const auto shiftIndex = firstIndexById(doc.shifts);
  const auto roomIndex = firstIndexById(doc.rooms);
  const auto classIndex = firstIndexById(doc.classes);
  const auto subjectIndex = firstIndexById(doc.subjects);
  const auto teacherIndex = firstIndexById(doc.teachers);

  for (const SchoolClass& c : doc.classes) m.classes.push_back({c.id, c.name, lookUp(shiftIndex, c.shiftId)});
  for (const Subject& s : doc.subjects) {
    // An empty room id counts as no room. An id that matches no room keeps hasRoom true with index
    // -1: its blocks still count towards the lesson's room periods, but there is no room whose
    // capacity could be checked.
    const bool hasRoom = s.roomId && !s.roomId->empty();
    m.subjects.push_back({s.name, s.maxPerDay, hasRoom, hasRoom ? lookUp(roomIndex, *s.roomId) : -1});
  }
  for (const Room& r : doc.rooms) m.rooms.push_back({r.name, r.capacity});
  for (const Teacher& t : doc.teachers) m.teachers.push_back({t.id, t.name, t.maxPerDay});

  const PlanIndex plan(doc);
  m.lessons.reserve(doc.lessons.size());
  m.lessonById.reserve(doc.lessons.size());
  for (const Lesson& l : doc.lessons) {
    ModelLesson lesson;
    lesson.id = l.id;
    // For a repeated id emplace returns the entry already there, so ids A, B, A get slots 0, 1, 0
    // and the blocks of both A records are summed in one place.
    lesson.slot = m.lessonById.emplace(l.id, static_cast<int>(m.lessons.size())).first->second;
    lesson.schoolClass = lookUp(classIndex, l.classId);
    lesson.subject = lookUp(subjectIndex, l.subjectId);
    lesson.teacher = l.teacherId ? lookUp(teacherIndex, *l.teacherId) : -1;
    lesson.hours = plan.lessonHours(l);
    // roomHours is not carried into ModelSubject, so it is read from the document. The same index
    // fits both lists because m.subjects was filled in document order.
    const Subject* subject = lesson.subject >= 0 ? &doc.subjects[static_cast<std::size_t>(lesson.subject)] : nullptr;
    lesson.roomNeeded = subject ? neededInRoom(m.subjects[static_cast<std::size_t>(lesson.subject)].hasRoom,
                                               subject->roomHours, lesson.hours)
                                : 0;
    m.lessons.push_back(lesson);
  }

  for (std::size_t t = 0; t < doc.teachers.size(); ++t) {
    for (const std::string& entry : doc.teachers[t].unavailable) {
      // The entry is cut at its first and last bar, so a shift id may itself contain bars:
      // "1|a|b|3" is day 1, shift "a|b", period 3. Entries with fewer than two bars are skipped.
      const std::size_t first = entry.find('|');
      const std::size_t last = entry.rfind('|');
      if (first == std::string::npos || first == last) continue;
      const std::string_view text = entry;
      const auto day = canonicalWhole(text.substr(0, first));
      const auto period = canonicalWhole(text.substr(last + 1));
      const int shift = lookUp(shiftIndex, text.substr(first + 1, last - first - 1));
      // A malformed number or an unknown shift drops the entry. A day or period outside the grid
      // is kept, since the hashed set can still answer for it.
      if (!day || !period || shift < 0) continue;
      m.unavailable.insert({static_cast<int>(t), shift, *day, *period});
    }
  }
  // Needs days, shifts, teachers and the unavailable set complete, because the table's size and
  // indices are computed from them.
  m.indexUnavailable();
  return m;
}

// Mirrors modelFromDocument with three differences: each day of the problem counts as active, so a
// day index is a position in p.days; a lesson brings its weekly hours ready; and roomHours sits on
// the lesson instead of the subject.
Model modelFromProblem(const SolverProblem& p) {
  Model m;
  for (const std::string& d : p.days) {
    m.dayNames.push_back(d);
    m.dayActive.push_back(1);
  }
  m.activeDayCount = static_cast<Whole>(p.days.size());
  m.maxGapConsecutive = p.settings.maxGapConsecutive;
  m.maxPerDayDefault = p.settings.maxPerDayDefault;
  m.teacherMaxPerDay = p.settings.teacherMaxPerDay;

  for (const ProblemShift& s : p.shifts) m.shifts.push_back({s.id, s.name, s.periods});
  finishShifts(m);
  const auto shiftIndex = firstIndexById(p.shifts);
  const auto roomIndex = firstIndexById(p.rooms);
  const auto classIndex = firstIndexById(p.classes);
  const auto subjectIndex = firstIndexById(p.subjects);
  const auto teacherIndex = firstIndexById(p.teachers);

  for (const ProblemClass& c : p.classes) m.classes.push_back({c.id, c.name, lookUp(shiftIndex, c.shift)});
  for (const ProblemSubject& s : p.subjects) {
    const bool hasRoom = s.room && !s.room->empty();
    m.subjects.push_back({s.name, s.maxPerDay, hasRoom, hasRoom ? lookUp(roomIndex, *s.room) : -1});
  }
  for (const ProblemRoom& r : p.rooms) m.rooms.push_back({r.name, r.capacity});
  for (const ProblemTeacher& t : p.teachers) m.teachers.push_back({t.id, t.name, t.maxPerDay});

  for (const ProblemLesson& l : p.lessons) {
    ModelLesson lesson;
    lesson.id = l.id;
    lesson.slot = m.lessonById.emplace(l.id, static_cast<int>(m.lessons.size())).first->second;
    lesson.schoolClass = lookUp(classIndex, l.classId);
    lesson.subject = lookUp(subjectIndex, l.subjectId);
    lesson.teacher = l.teacherId.empty() ? -1 : lookUp(teacherIndex, l.teacherId);
    lesson.hours = l.hours;
    const bool hasRoom = lesson.subject >= 0 && m.subjects[static_cast<std::size_t>(lesson.subject)].hasRoom;
    lesson.roomNeeded = neededInRoom(hasRoom, l.roomHours, l.hours);
    m.lessons.push_back(lesson);
  }

  for (std::size_t t = 0; t < p.teachers.size(); ++t) {
    for (const ProblemUnavailable& u : p.teachers[t].unavailable) {
      // An entry without a shift or a period names no single cell, so it adds nothing to the set.
      if (!u.shift || !u.period) continue;
      const int shift = lookUp(shiftIndex, *u.shift);
      if (shift >= 0) m.unavailable.insert({static_cast<int>(t), shift, u.day, *u.period});
    }
  }
  m.indexUnavailable();
  return m;
}

namespace {

// A count per (record, day, shift, period), remembering the order in which keys were first
// used. Days inside the week and periods inside the longest shift go to a flat array (the
// common case, no hashing); anything else (a block on a day outside the week) to a map.
// The array is kept between verifications: a slot counts only when its stamp is the current
// generation, so starting over costs nothing.
template <typename Count>
class Tally {
 public:
  // record and shift must be valid indices, because find() checks only day and period before it
  // computes a position in the flat array.
  struct Key {
    int record;
    Whole day;
    int shift;
    Whole period;
  };

  // The flat array is used up to kMaxDense cells, about 4.2 million. 100 teachers, 5 days, 2
  // shifts and 6 periods need 6000. Setting days_ to 0 makes the range test in find() fail for
  // each key, which sends them all to the map.
  Tally(std::size_t records, std::size_t days, std::size_t shifts, std::size_t periods, bool keepOrder)
      : days_(days), shifts_(shifts), periods_(periods), keepOrder_(keepOrder) {
    const std::size_t size = records * days * shifts * periods;
    if (size > 0 && size <= kMaxDense) {
      counts_.assign(size, 0);
      stamps_.assign(size, 0);
    } else {
      days_ = 0;  // everything through the map
    }
  }

  void reset() {
    order_.clear();
    sparse_.clear();
    if (++generation_ == 0) {  // wrapped: old stamps could look current
      std::fill(stamps_.begin(), stamps_.end(), 0);
      generation_ = 1;
    }
  }

  // Adds `amount` and returns the count before it.
  Whole add(const Key& k, Whole amount) {
    // find() hands back a zeroed slot on a key's first use in this run, so a returned count of 0
    // tells the caller that nobody held the cell before.
    Count* slot = find(k, true);
    const Whole before = *slot;
    *slot = static_cast<Count>(before + amount);
    return before;
  }

  // Not const, since find() may stamp a slot or insert a zero entry. A key counted before its
  // first add would then be missing from order(), so counts are read after the adds are done.
  Whole count(const Key& k) { return *find(k, false); }
  const std::vector<Key>& order() const { return order_; }

 private:
  static constexpr std::size_t kMaxDense = std::size_t{1} << 22;

  Count* find(const Key& k, bool use) {
    if (k.day >= 0 && static_cast<std::size_t>(k.day) < days_ && k.period >= 0 &&
        static_cast<std::size_t>(k.period) < periods_) {
      // Row-major position by record, day, shift and period. With 5 days, 2 shifts and 6 periods,
      // record 1, day 2, shift 0, period 3 lands at ((1*5+2)*2+0)*6+3 = 87.
      const std::size_t index =
          ((static_cast<std::size_t>(k.record) * days_ + static_cast<std::size_t>(k.day)) * shifts_ +
           static_cast<std::size_t>(k.shift)) * periods_ + static_cast<std::size_t>(k.period);
      if (stamps_[index] != generation_) {
        stamps_[index] = generation_;
        counts_[index] = 0;
        if (use && keepOrder_) order_.push_back(k);
      }
      return &counts_[index];
    }
    auto [it, inserted] = sparse_.try_emplace({k.record, k.day, k.shift, k.period}, 0);
    if (inserted && use && keepOrder_) order_.push_back(k);
    return &it->second;
  }

  std::size_t days_;
  std::size_t shifts_;
  std::size_t periods_;
  bool keepOrder_;
  std::vector<Count> counts_;
  std::vector<std::uint32_t> stamps_;
  // Starts at 1 because fresh stamps are 0, so a new table reads as empty.
  std::uint32_t generation_ = 1;
  std::map<std::tuple<int, Whole, int, Whole>, Count> sparse_;
  std::vector<Key> order_;
};

// A message is written into one buffer that lives as long as the workspace, so that checking
// a list with thousands of conflicts allocates nothing per conflict; the sink copies it only
// when it keeps it.
struct Message {
  std::string text;
  Message& start() {
    text.clear();
    return *this;
  }
  Message& operator<<(std::string_view piece) {
    text.append(piece);
    return *this;
  }
  Message& operator<<(Whole number) {
    // A 64-bit integer takes at most 20 characters with its sign, so the buffer has room to spare.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
    return *this;
  }
};

}  // namespace

// Turns the views into owned strings, so a conflict can outlive the model. A room's Slot carries
// neither class nor teacher, and a ClassDay carries the class but no teacher.
std::vector<ConflictCell> cellsOf(const CellSpec& spec) {
  if (spec.kind == CellSpec::Kind::None) return {};
  ConflictCell cell;
  if (spec.kind != CellSpec::Kind::Slot && spec.hasClass) cell.classId = std::string(spec.classId);
  if (spec.kind == CellSpec::Kind::Block && spec.hasTeacher) cell.teacherId = std::string(spec.teacherId);
  cell.day = spec.day;
  cell.period = spec.period;
  return {std::move(cell)};
}

// The working tables of the verification, sized for one model and reused between runs.
struct Workspace {
  // Occupancy counts grow by one per block and stay small; the daily sums add block lengths
  // straight from the list, which a hand-edited file may make anything.
  Tally<std::int32_t> classTaken;
  // Keyed by shift as well as period, because period 0 of one shift and period 0 of another are
  // different times: a teacher may hold both. classTaken needs no such key, as a class belongs to
  // one shift.
  Tally<std::int32_t> teacherTaken;
  Tally<std::int32_t> roomUse;
  // Shift and period are fixed at 0 in the two daily sums, so a teacher's day adds up over all
  // shifts.
  Tally<Whole> lessonDay;
  Tally<Whole> teacherDay;
  std::vector<Whole> lessonPeriods;
  std::vector<Whole> lessonRoomPeriods;
  Message message;

  static std::size_t shiftCount(const Model& m) { return std::max<std::size_t>(m.shifts.size(), 1); }
  static std::size_t periodCount(const Model& m) { return static_cast<std::size_t>(std::max<Whole>(m.maxPeriods, 1)); }

  // Order is kept only for the three tables that are walked after the blocks. Conflicts from them
  // therefore come in the order in which the placements first touched each key, which stays the
  // same from run to run.
  explicit Workspace(const Model& m)
      : classTaken(m.classes.size(), m.dayNames.size(), 1, periodCount(m), false),
        teacherTaken(m.teachers.size(), m.dayNames.size(), shiftCount(m), periodCount(m), false),
        roomUse(m.rooms.size(), m.dayNames.size(), shiftCount(m), periodCount(m), true),
        lessonDay(m.lessons.size(), m.dayNames.size(), 1, 1, true),
        teacherDay(m.teachers.size(), m.dayNames.size(), 1, 1, true),
        lessonPeriods(m.lessons.size(), 0),
        lessonRoomPeriods(m.lessons.size(), 0) {}

  void reset() {
    classTaken.reset();
    teacherTaken.reset();
    roomUse.reset();
    lessonDay.reset();
    teacherDay.reset();
    std::fill(lessonPeriods.begin(), lessonPeriods.end(), 0);
    std::fill(lessonRoomPeriods.begin(), lessonRoomPeriods.end(), 0);
  }
};

// The model is held by reference and the tables are sized from it here, so it must outlive the
// Verifier and keep its record counts.
Verifier::Verifier(const Model& model) : model_(model), workspace_(std::make_unique<Workspace>(model)) {}
// Defined here because unique_ptr needs the complete Workspace to delete it, and the header only
// declares that type.
Verifier::~Verifier() = default;

void checkPlacements(const Model& m, const std::vector<Placement>& placements, ConflictSink& sink) {
  Verifier(m).check(placements, sink);
}

// lessonIndices must have one entry per placement. When the sink returns false the method leaves
// at once with half-filled tables, which does no harm because the next run resets them first.
void Verifier::check(const std::vector<Placement>& placements, ConflictSink& sink,
                     const std::vector<int>* lessonIndices, std::size_t quietBefore) {
  const Model& m = model_;
  Workspace& w = *workspace_;
  w.reset();
  const std::size_t days = m.dayNames.size();
  auto& classTaken = w.classTaken;
  auto& teacherTaken = w.teacherTaken;
  auto& roomUse = w.roomUse;
  auto& lessonDay = w.lessonDay;
  auto& teacherDay = w.teacherDay;
  std::vector<Whole>& lessonPeriods = w.lessonPeriods;
  std::vector<Whole>& lessonRoomPeriods = w.lessonRoomPeriods;
  Message& msg = w.message;
  const CellSpec noCell;

  auto dayName = [&](Whole day) -> std::string_view {
    if (day >= 0 && static_cast<std::size_t>(day) < days) return m.dayNames[static_cast<std::size_t>(day)];
    return "?";
  };
  // "{class name} / {subject name}", "?" for a record that does not exist.
  auto label = [&](const ModelLesson& l) -> Message& {
    msg.start() << (l.schoolClass >= 0 ? m.classes[static_cast<std::size_t>(l.schoolClass)].name : "?") << " / "
                << (l.subject >= 0 ? m.subjects[static_cast<std::size_t>(l.subject)].name : "?");
    return msg;
  };
  // The message is written only when the sink asks for it (see MessageSource).
  auto emit = [&](std::string_view code, const ConflictToken& token, const CellSpec& cell, auto&& write) {
    using Write = std::remove_reference_t<decltype(write)>;
    // Only the report is held back; the caller carries on and still fills the tables, so later
    // blocks clash with the quiet ones as usual. Returning true means the check goes on.
    if (position_ < quietBefore) return true;
    // The source points at this call's writer and at the shared buffer, which the next message
    // overwrites. A sink that wants the text has to copy it inside add().
    const MessageSource source(&msg.text, &write, [](void* f) { (*static_cast<Write*>(f))(); });
    return sink.add(code, token, source, cell);
  };

  for (std::size_t position = 0; position < placements.size(); ++position) {
    position_ = position;
    const Placement& g = placements[position];
    const int lessonIndex = lessonIndices ? (*lessonIndices)[position] : m.findLesson(g.lessonId);
    if (lessonIndex < 0) {
      if (!emit("unknown", {0}, noCell, [&] { msg.start() << "Aula de uma atribuição que já não existe."; })) return;
      // A block without a known lesson, class or shift enters no table, so it cannot cause a clash
      // or add to a total.
      continue;
    }
    const ModelLesson& t = m.lessons[static_cast<std::size_t>(lessonIndex)];
    const ModelClass* c = t.schoolClass >= 0 ? &m.classes[static_cast<std::size_t>(t.schoolClass)] : nullptr;
    if (!c || c->shift < 0) {
      if (!emit("unknown", {1, lessonIndex}, noCell, [&] { label(t) << ": turma ou turno inexistente."; })) return;
      continue;
    }
    const ModelShift& s = m.shifts[static_cast<std::size_t>(c->shift)];
    const ModelTeacher* b = t.teacher >= 0 ? &m.teachers[static_cast<std::size_t>(t.teacher)] : nullptr;
    auto cell = [&](Whole period) {
      CellSpec spec;
      spec.kind = CellSpec::Kind::Block;
      spec.hasClass = true;
      spec.classId = c->id;
      spec.hasTeacher = b != nullptr;
      if (b) spec.teacherId = b->id;
      spec.day = g.day;
      spec.period = period;
      return spec;
    };

    // There is no skip after this report: the block is still counted, so clashes and daily sums on
    // an inactive or nonexistent day are found too. Such days outside the week are what the
    // tallies keep a map for.
    if (!m.isActiveDay(g.day)) {
      if (!emit("day", {2, lessonIndex}, cell(g.period), [&] { label(t) << ": aula num dia não lectivo."; })) return;
    }
    const Whole shiftLength = static_cast<Whole>(s.periods.size());
    // In a shift of 6 periods, a block of length 2 may start at 4 (4+2 = 6) but not at 5 (7 > 6).
    // The skip matters because the code below indexes s.periods with these values.
    if (g.period < 0 || g.period + g.length > shiftLength) {
      if (!emit("period", {3, lessonIndex}, cell(g.period), [&] { label(t) << ": tempo fora do turno."; })) return;
      continue;
    }
    if (g.length == 2) {
      const PeriodSlot& first = s.periods[static_cast<std::size_t>(g.period)];
      const PeriodSlot& second = s.periods[static_cast<std::size_t>(g.period + 1)];
      // A gap equal to the limit is accepted. If the first period ends at 600 and the second
      // starts at 610, the block passes with a limit of 10 and conflicts with a limit of 5.
      if (second.start - first.end > m.maxGapConsecutive) {
        if (!emit("double", {4, lessonIndex}, cell(g.period),
                  [&] { label(t) << ": tempo duplo atravessa um intervalo."; })) {
          return;
        }
      }
    }
    const bool inRoom = m.countsInRoom(t, g);
    const bool subjectHasRoom = t.subject >= 0 && m.subjects[static_cast<std::size_t>(t.subject)].hasRoom;
    // inRoom is true only for a subject that exists and has a room id, so the subject can be
    // indexed here. The result is still -1 when that id matches no room.
    const int room = inRoom ? m.subjects[static_cast<std::size_t>(t.subject)].room : -1;
    // countsInRoom is false for a subject without a room even when the block is flagged, so the
    // explicit flag has to be tested on its own.
    if (g.inRoom.value_or(false) && !subjectHasRoom) {
      if (!emit("room_flag", {5, lessonIndex}, cell(g.period),
                [&] { label(t) << ": marcada numa sala especial que a disciplina não tem."; })) {
        return;
      }
    }
    if (inRoom) lessonRoomPeriods[static_cast<std::size_t>(t.slot)] += g.length;

    for (Whole i = g.period; i < g.period + g.length; ++i) {
      // The first block in a cell passes and each later one is reported, so three blocks in one
      // period give two conflicts. A double block is tested period by period and may clash in only
      // one of them.
      if (classTaken.add({t.schoolClass, g.day, 0, i}, 1) > 0) {
        if (!emit("class", {6, t.schoolClass, 0, g.day, i}, cell(i), [&] {
              msg.start() << "A turma " << c->name << " tem duas aulas no mesmo tempo (" << dayName(g.day) << ", "
                          << i + 1 << ".º tempo).";
            })) {
          return;
        }
      }
      if (b) {
        if (teacherTaken.add({t.teacher, g.day, c->shift, i}, 1) > 0) {
          if (!emit("teacher", {7, t.teacher, c->shift, g.day, i}, cell(i), [&] {
                msg.start() << b->name << " está em duas turmas ao mesmo tempo (" << dayName(g.day) << ", "
                            << s.name << ", " << i + 1 << ".º tempo).";
              })) {
            return;
          }
        }
        if (m.isUnavailable(t.teacher, c->shift, g.day, i)) {
          // The token names just the teacher because the text mentions no day or period; the cell
          // carries those.
          if (!emit("unavailable", {8, t.teacher}, cell(i),
                    [&] { msg.start() << b->name << " tem aula num tempo em que está indisponível."; })) {
            return;
          }
        }
      }
      // Use is only counted here. Capacity is judged after the loop, so an overfull period gives
      // one conflict with its final count instead of one per extra block.
      if (room >= 0) roomUse.add({room, g.day, c->shift, i}, 1);
    }
    lessonDay.add({t.slot, g.day, 0, 0}, g.length);
    if (b) teacherDay.add({t.teacher, g.day, 0, 0}, g.length);
    lessonPeriods[static_cast<std::size_t>(t.slot)] += g.length;
  }

  // From here on conflicts belong to the list as a whole, so the position moves past the last
  // placement. With quietBefore up to the list's size, the totals are reported even if every block
  // was quiet.
  position_ = placements.size();
  for (const auto& k : roomUse.order()) {
    const ModelRoom& room = m.rooms[static_cast<std::size_t>(k.record)];
    const Whole count = roomUse.count(k);
    if (count > room.capacity) {
      CellSpec spec;
      spec.kind = CellSpec::Kind::Slot;
      spec.day = k.day;
      spec.period = k.period;
      if (!emit("room", {9, k.record, 0, count}, spec, [&] {
            msg.start() << "A sala " << room.name << " tem " << count << " turmas ao mesmo tempo (lotação "
                        << room.capacity << ").";
          })) {
        return;
      }
    }
  }

  // With no active days the divisor becomes 1, which avoids dividing by zero and allows the whole
  // weekly load on one day.
  const Whole dayDivisor = m.activeDayCount > 0 ? m.activeDayCount : 1;
  for (const auto& k : lessonDay.order()) {
    const ModelLesson& l = m.lessons[static_cast<std::size_t>(k.record)];
    const Whole count = lessonDay.count(k);
    std::optional<Whole> subjectMax;
    if (l.subject >= 0) subjectMax = m.subjects[static_cast<std::size_t>(l.subject)].maxPerDay;
    const Whole base = subjectMax.value_or(m.maxPerDayDefault);
    // Ceiling of a division that may see a negative load from a hand-edited file.
    Whole spread = l.hours / dayDivisor;
    if (l.hours % dayDivisor != 0 && l.hours > 0) ++spread;
    // A lesson with more hours than the daily maximum can fit into the week gets the limit it
    // needs. With 7 hours, 5 days and a maximum of 1, 7/5 gives 1 and the remainder lifts it to 2,
    // so 2 periods a day pass and 3 conflict.
    const Whole limit = std::max(base, spread);
    if (count > limit) {
      CellSpec spec;
      spec.kind = CellSpec::Kind::ClassDay;
      spec.hasClass = l.schoolClass >= 0;
      if (spec.hasClass) spec.classId = m.classes[static_cast<std::size_t>(l.schoolClass)].id;
      spec.day = k.day;
      spec.period = -1;
      if (!emit("daymax", {10, k.record, 0, count}, spec,
                [&] { label(l) << ": " << count << " tempos no mesmo dia (máximo " << limit << ")."; })) {
        return;
      }
    }
  }

  for (const auto& k : teacherDay.order()) {
    const ModelTeacher& b = m.teachers[static_cast<std::size_t>(k.record)];
    const Whole count = teacherDay.count(k);
    const Whole limit = b.maxPerDay.value_or(m.teacherMaxPerDay);
    if (count > limit) {
      // This text names the day, so the day goes into the token; two days with the same count
      // would otherwise share one token with different messages.
      if (!emit("teacherday", {11, k.record, 0, count, k.day}, noCell, [&] {
            msg.start() << b.name << ": " << count << " tempos em " << dayName(k.day) << " (máximo " << limit << ").";
          })) {
        return;
      }
    }
  }

  // Goes over the lessons, not the blocks, and looks for too many periods only: missing ones are
  // no conflict and are left to missingBlocks. Records that share an id read the same sum but
  // compare it with their own hours.
  for (std::size_t index = 0; index < m.lessons.size(); ++index) {
    const ModelLesson& l = m.lessons[index];
    const int lessonIndex = static_cast<int>(index);
    const Whole placed = lessonPeriods[static_cast<std::size_t>(l.slot)];
    if (placed > l.hours) {
      if (!emit("excess", {12, lessonIndex, 0, placed}, noCell,
                [&] { label(l) << ": " << placed << " tempos no horário, mas só tem " << l.hours << "."; })) {
        return;
      }
    }
    const Whole inRoom = lessonRoomPeriods[static_cast<std::size_t>(l.slot)];
    // A block without an inRoom value counts as held in the room. A lesson of 5 single blocks that
    // needs the room for 2 therefore conflicts until 3 of them say false.
    if (inRoom > l.roomNeeded) {
      if (!emit("room_excess", {13, lessonIndex, 0, inRoom}, noCell, [&] {
            label(l) << ": " << inRoom << " tempos na sala especial, mas a disciplina só precisa de " << l.roomNeeded
                     << ".";
          })) {
        return;
      }
    }
  }
}

bool CollectConflicts::add(std::string_view code, const ConflictToken&, const MessageSource& message,
                           const CellSpec& cell) {
  all.push_back({std::string(code), message.text(), cellsOf(cell)});
  return true;
}

std::vector<Conflict> checkPlacements(const Model& model, const std::vector<Placement>& placements) {
  CollectConflicts collect;
  checkPlacements(model, placements, collect);
  return std::move(collect.all);
}

}  // namespace verify_internal

std::vector<Conflict> verifyPlacements(const SchoolDocument& doc, const std::vector<Placement>& placements) {
  // Uses a model already built for this document when there is one. Otherwise a temporary lives
  // until the call returns, which is long enough because the conflicts own their strings.
  if (const verify_internal::Model* shared = verify_internal::sharedModelFor(doc)) {
    return verify_internal::checkPlacements(*shared, placements);
  }
  return verify_internal::checkPlacements(verify_internal::modelFromDocument(doc), placements);
}

// Length and room are not part of the key, so two blocks of one lesson with the same start share
// it, and moving a block changes its key.
std::string placementKey(const Placement& p) {
  std::string key = p.lessonId;
  key += '|';
  key += std::to_string(p.day);
  key += '|';
  key += std::to_string(p.period);
  return key;
}

// The end is exclusive: a block at period 2 with length 2 covers 2 and 3, but not 4.
bool occupiesPeriod(const Placement& p, Whole day, Whole period) {
  return p.day == day && p.period <= period && period < p.period + p.length;
}

namespace {

// Returns the first match, as firstIndexById does, so a repeated id means the same record here as
// in the model.
const Lesson* findLesson(const SchoolDocument& doc, std::string_view id) {
  for (const Lesson& l : doc.lessons) {
    if (l.id == id) return &l;
  }
  return nullptr;
}

const Subject* findSubject(const SchoolDocument& doc, std::string_view id) {
  for (const Subject& s : doc.subjects) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

bool hasSpecialRoom(const Subject* s) { return s && s->roomId && !s->roomId->empty(); }

// Tests only that an id is given, not that such a teacher exists.
bool hasTeacher(const Lesson& l) { return l.teacherId && !l.teacherId->empty(); }

}  // namespace

bool countsInRoom(const SchoolDocument& doc, const Placement& placement) {
  const Lesson* lesson = findLesson(doc, placement.lessonId);
  if (!lesson) return false;
  return hasSpecialRoom(findSubject(doc, lesson->subjectId)) && placement.inRoom.value_or(true);
}

Whole roomPeriodsNeeded(const SchoolDocument& doc, const Lesson& lesson) {
  const Subject* subject = findSubject(doc, lesson.subjectId);
  if (!hasSpecialRoom(subject)) return 0;
  // Shares the rule with the model, so the figure shown to the editor and the limit behind
  // room_excess agree.
  return verify_internal::neededInRoom(true, subject->roomHours, lessonHours(doc, lesson));
}

PlacementTotals placementTotals(const SchoolDocument& doc, const std::vector<Placement>& placements) {
  PlacementTotals totals;
  std::unordered_set<std::string_view> lessonIds;
  lessonIds.reserve(doc.lessons.size());
  for (const Lesson& l : doc.lessons) lessonIds.insert(l.id);
  for (const Placement& p : placements) {
    // Blocks count here even if their lesson has no teacher, while the total below leaves such
    // lessons out, so placed can be larger than total.
    if (lessonIds.count(p.lessonId)) totals.placed += p.length;
  }
  const PlanIndex plan(doc);
  for (const Lesson& l : doc.lessons) {
    if (hasTeacher(l)) totals.total += plan.lessonHours(l);
  }
  return totals;
}

std::vector<MissingBlock> missingBlocks(const SchoolDocument& doc, const std::vector<Placement>& placements) {
  std::unordered_map<std::string_view, Whole> placed;
  placed.reserve(doc.lessons.size());
  for (const Placement& p : placements) placed[p.lessonId] += p.length;
  const PlanIndex plan(doc);
  std::vector<MissingBlock> out;
  for (const Lesson& l : doc.lessons) {
    if (!hasTeacher(l)) continue;
    const auto it = placed.find(l.id);
    // Placed periods are summed per lesson id, so a fully placed or overfilled lesson comes to 0
    // or less and is left out.
    const Whole missing = plan.lessonHours(l) - (it == placed.end() ? 0 : it->second);
    if (missing <= 0) continue;
    const Subject* subject = plan.findSubject(l.subjectId);
    // A double subject is offered a block of 2 while at least 2 periods are missing: with 3
    // missing it offers 2, and with 1 missing it offers 1.
    out.push_back({l.id, missing, subject && subject->isDouble && missing >= 2 ? 2 : 1});
  }
  return out;
}

}  // namespace quorvel
