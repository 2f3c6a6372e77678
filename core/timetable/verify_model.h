// The verification's working view of a school: records by index, look-ups by id, built once.
//
// Built either from a document (the application) or from a solver problem (the solver's own
// check), so that both run exactly the same rules in checkPlacements. The views point into
// their source, which must outlive them and not change meanwhile.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/model/calendar.h"
#include "core/model/document.h"
#include "core/timetable/verify.h"

namespace quorvel {
struct SolverProblem;
}

namespace quorvel::verify_internal {

struct ModelShift {
  std::string_view id;
  std::string_view name;
  std::vector<PeriodSlot> periods;
};

struct ModelClass {
  std::string_view id;
  std::string_view name;
  int shift = -1;  // -1: the shift does not exist
};

struct ModelSubject {
  std::string_view name;
  std::optional<Whole> maxPerDay;
  bool hasRoom = false;  // a non-empty special room id
  int room = -1;         // the room's index; -1 when it has none or the room does not exist
};

struct ModelRoom {
  std::string_view name;
  Whole capacity = 1;
};

struct ModelTeacher {
  std::string_view id;
  std::string_view name;
  std::optional<Whole> maxPerDay;
};

struct ModelLesson {
  std::string_view id;
  int slot = 0;  // index of the first lesson with this id: counts are kept per id
  int schoolClass = -1;
  int subject = -1;
  int teacher = -1;
  Whole hours = 0;       // weekly periods
  Whole roomNeeded = 0;  // roomPeriodsNeeded
};

struct UnavailableKey {
  int teacher;
  int shift;
  Whole day;
  Whole period;
  bool operator==(const UnavailableKey&) const = default;
};

struct UnavailableHash {
  std::size_t operator()(const UnavailableKey& k) const {
    std::size_t h = static_cast<std::size_t>(k.teacher) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::size_t>(k.shift) + 0x7F4A7C15ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::size_t>(k.day) + 0x9E3779B9ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::size_t>(k.period) + 0x85EBCA6Bull + (h << 6) + (h >> 2);
    return h;
  }
};

struct Model {
  std::vector<std::string_view> dayNames;  // by day index
  std::vector<char> dayActive;             // by day index
  Whole activeDayCount = 0;
  Whole maxGapConsecutive = 0;
  Whole maxPerDayDefault = 0;
  Whole teacherMaxPerDay = 0;

  std::vector<ModelShift> shifts;
  std::vector<ModelClass> classes;
  std::vector<ModelSubject> subjects;
  std::vector<ModelRoom> rooms;
  std::vector<ModelTeacher> teachers;
  std::vector<ModelLesson> lessons;
  std::unordered_map<std::string_view, int> lessonById;  // first lesson with the id
  std::unordered_set<UnavailableKey, UnavailableHash> unavailable;
  Whole maxPeriods = 0;  // the most periods of any shift
  // The same keys as a flat table for days of the week and periods of the longest shift,
  // which is where nearly every look-up falls.
  std::vector<char> unavailableDense;

  bool isUnavailable(int teacher, int shift, Whole day, Whole period) const {
    if (unavailable.empty()) return false;
    const std::size_t days = dayNames.size();
    if (!unavailableDense.empty() && day >= 0 && static_cast<std::size_t>(day) < days && period >= 0 &&
        period < maxPeriods) {
      return unavailableDense[denseIndex(teacher, shift, day, period)] != 0;
    }
    return unavailable.count({teacher, shift, day, period}) != 0;
  }
  std::size_t denseIndex(int teacher, int shift, Whole day, Whole period) const {
    return ((static_cast<std::size_t>(teacher) * dayNames.size() + static_cast<std::size_t>(day)) * shifts.size() +
            static_cast<std::size_t>(shift)) * static_cast<std::size_t>(maxPeriods) + static_cast<std::size_t>(period);
  }
  void indexUnavailable() {
    const std::size_t size = teachers.size() * dayNames.size() * shifts.size() * static_cast<std::size_t>(maxPeriods);
    if (unavailable.empty() || size == 0 || size > (std::size_t{1} << 22)) return;
    unavailableDense.assign(size, 0);
    for (const UnavailableKey& k : unavailable) {
      if (k.day >= 0 && static_cast<std::size_t>(k.day) < dayNames.size() && k.period >= 0 && k.period < maxPeriods) {
        unavailableDense[denseIndex(k.teacher, k.shift, k.day, k.period)] = 1;
      }
    }
  }

  int findLesson(std::string_view id) const {
    const auto it = lessonById.find(id);
    return it == lessonById.end() ? -1 : it->second;
  }
  bool isActiveDay(Whole day) const {
    return day >= 0 && day < static_cast<Whole>(dayActive.size()) && dayActive[static_cast<std::size_t>(day)];
  }
  // Whether the block is held in its subject's special room (absent inRoom: yes).
  bool countsInRoom(const ModelLesson& lesson, const Placement& placement) const {
    return lesson.subject >= 0 && subjects[static_cast<std::size_t>(lesson.subject)].hasRoom &&
           placement.inRoom.value_or(true);
  }
};

Model modelFromDocument(const SchoolDocument& doc);
Model modelFromProblem(const SolverProblem& problem);

// Where a conflict points, kept as views until a sink wants the cells themselves.
struct CellSpec {
  enum class Kind {
    None,      // no cell
    Block,     // class, teacher when there is one, day and period of a block
    Slot,      // day and period only (a room)
    ClassDay,  // class, day, period -1
  };
  Kind kind = Kind::None;
  bool hasClass = false;
  bool hasTeacher = false;
  std::string_view classId;
  std::string_view teacherId;
  Whole day = 0;
  Whole period = 0;
};
std::vector<ConflictCell> cellsOf(const CellSpec& spec);

// What a conflict's message is made of, as numbers: the rule (one number per message
// template) and the records and figures it names. Within one model the same token always
// gives the same message, so a caller comparing many lists can look the text up once per
// token. (Two tokens may still give the same text, from two records of the same name.)
struct ConflictToken {
  int rule = 0;
  int a = -1;  // class, teacher, lesson or room index
  int b = 0;   // shift index
  Whole c = 0;  // day or count
  Whole d = 0;  // period or day
  bool operator==(const ConflictToken&) const = default;
};

struct ConflictTokenHash {
  std::size_t operator()(const ConflictToken& t) const {
    std::size_t h = static_cast<std::size_t>(t.rule) * 0x9E3779B97F4A7C15ull;
    for (std::size_t part : {static_cast<std::size_t>(t.a), static_cast<std::size_t>(t.b),
                             static_cast<std::size_t>(t.c), static_cast<std::size_t>(t.d)}) {
      h ^= part + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    return h;
  }
};

// A conflict's message, written on first request into the verification's buffer; valid only
// during the sink's add().
class MessageSource {
 public:
  MessageSource(std::string* buffer, void* writer, void (*write)(void*))
      : buffer_(buffer), writer_(writer), write_(write) {}
  const std::string& text() const {
    if (!written_) {
      write_(writer_);
      written_ = true;
    }
    return *buffer_;
  }

 private:
  std::string* buffer_;
  void* writer_;
  void (*write_)(void*);
  mutable bool written_ = false;
};

// Receives the conflicts one by one, in the verification's order; returning false stops the
// verification there (the editor only wants the first conflict a change adds).
class ConflictSink {
 public:
  virtual ~ConflictSink() = default;
  virtual bool add(std::string_view code, const ConflictToken& token, const MessageSource& message,
                   const CellSpec& cell) = 0;
};

struct CollectConflicts : ConflictSink {
  std::vector<Conflict> all;
  bool add(std::string_view code, const ConflictToken& token, const MessageSource& message,
           const CellSpec& cell) override;
};

void checkPlacements(const Model& model, const std::vector<Placement>& placements, ConflictSink& sink);

struct Workspace;

// Runs many verifications against one model, keeping its working tables between them.
class Verifier {
 public:
  explicit Verifier(const Model& model);
  ~Verifier();
  Verifier(const Verifier&) = delete;
  Verifier& operator=(const Verifier&) = delete;

  // lessonIndices, when given, holds the model's lesson index of each placement (-1 for
  // none), so that a caller checking many variants of one list looks the ids up once.
  //
  // quietBefore: the placements before this position are the same, in the same order, as
  // in a list the caller has already checked; their conflicts (which are then the same too)
  // are not reported, only counted in the tables.
  void check(const std::vector<Placement>& placements, ConflictSink& sink,
             const std::vector<int>* lessonIndices = nullptr, std::size_t quietBefore = 0);

  // During a check: the position of the placement being checked; the list's size once the
  // totals are checked.
  std::size_t position() const { return position_; }

 private:
  const Model& model_;
  std::size_t position_ = 0;
  std::unique_ptr<Workspace> workspace_;
};
std::vector<Conflict> checkPlacements(const Model& model, const std::vector<Placement>& placements);

}  // namespace quorvel::verify_internal
