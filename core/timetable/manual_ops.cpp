#include "core/timetable/manual_ops.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/timetable/shared_model.h"
#include "core/timetable/verify_model.h"

namespace quorvel {

namespace {

using verify_internal::Model;

constexpr const char* kNotFound = "Aula não encontrada.";
constexpr const char* kLocked = "A aula está trancada. Destranque-a primeiro.";
constexpr const char* kDoesNotFit = "O bloco não cabe nesse tempo.";
constexpr const char* kNotSchoolDay = "Esse dia não é lectivo.";
constexpr const char* kTargetLocked = "O destino tem uma aula trancada.";
constexpr const char* kTargetTaken = "O destino já está ocupado por outra aula desta turma.";
constexpr const char* kAllPlaced = "Esta aula já está toda no horário.";

std::string pairKey(const Conflict& c) {
  std::string key = c.code;
  key += '\x1f';
  key += c.message;
  return key;
}

// Token -> baseline slot, open addressing in one flat array: the target map asks it once per
// conflict of every cell, thousands of times per map on a timetable full of conflicts.
class TokenTable {
 public:
  const int* find(const verify_internal::ConflictToken& token) const {
    if (entries_.empty()) return nullptr;
    for (std::size_t i = hash(token) & mask_;; i = (i + 1) & mask_) {
      const Entry& e = entries_[i];
      if (!e.used) return nullptr;
      if (e.token == token) return &e.slot;
    }
  }

  void insert(const verify_internal::ConflictToken& token, int slot) {
    if ((size_ + 1) * 2 > entries_.size()) grow();
    place(token, slot);
    ++size_;
  }

 private:
  struct Entry {
    verify_internal::ConflictToken token;
    int slot = 0;
    bool used = false;
  };

  static std::size_t hash(const verify_internal::ConflictToken& token) {
    return verify_internal::ConflictTokenHash{}(token);
  }

  void place(const verify_internal::ConflictToken& token, int slot) {
    std::size_t i = hash(token) & mask_;
    while (entries_[i].used) i = (i + 1) & mask_;
    entries_[i] = {token, slot, true};
  }

  void grow() {
    std::vector<Entry> old = std::move(entries_);
    entries_.assign(old.empty() ? 1024 : old.size() * 2, Entry{});
    mask_ = entries_.size() - 1;
    for (const Entry& e : old) {
      if (e.used) place(e.token, e.slot);
    }
  }

  std::vector<Entry> entries_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

// The conflicts a list already has, ready to be compared with many candidate lists.
class Baseline {
 public:
  // `positions` holds, per conflict, the position of the placement that produced it (the
  // list's size for the totals).
  Baseline(const std::vector<Conflict>& before, std::vector<std::size_t> positions)
      : positions_(std::move(positions)) {
    for (const Conflict& c : before) {
      const auto [it, inserted] = slots_.emplace(pairKey(c), static_cast<int>(counts_.size()));
      if (inserted) counts_.push_back(0);
      ++counts_[static_cast<std::size_t>(it->second)];
      conflictSlots_.push_back(it->second);
    }
  }

  // The message of the first conflict of the candidate list that the baseline does not
  // account for. The verification stops at that conflict: nothing after it matters.
  // Placements before `unchangedBefore` are those of the baseline list: their conflicts are
  // the baseline's first ones, so they are taken off the counts instead of being written.
  std::optional<std::string> firstNew(verify_internal::Verifier& verifier, const std::vector<Placement>& after,
                                      const std::vector<int>& lessonIndices, std::size_t unchangedBefore) const {
    struct FirstNew : verify_internal::ConflictSink {
      const Baseline& base;
      std::vector<int> left;
      std::optional<std::string> found;
      explicit FirstNew(const Baseline& b) : base(b), left(b.counts_) {}
      bool add(std::string_view code, const verify_internal::ConflictToken& token,
               const verify_internal::MessageSource& message, const verify_internal::CellSpec&) override {
        const int slot = base.slotOf(code, token, message);
        if (slot >= 0 && left[static_cast<std::size_t>(slot)] > 0) {
          --left[static_cast<std::size_t>(slot)];
          return true;
        }
        found = message.text();
        return false;
      }
    } sink(*this);
    const std::size_t prefix = static_cast<std::size_t>(
        std::lower_bound(positions_.begin(), positions_.end(), unchangedBefore) - positions_.begin());
    for (std::size_t k = 0; k < prefix; ++k) --sink.left[static_cast<std::size_t>(conflictSlots_[k])];
    verifier.check(after, sink, &lessonIndices, unchangedBefore);
    return std::move(sink.found);
  }

 private:
  // The baseline slot of a conflict's code and message, -1 when the baseline has none. The
  // text is written and looked up once per token; after that a token costs one look-up
  // of five numbers, which is what keeps a map over a timetable with thousands of conflicts
  // quick.
  int slotOf(std::string_view code, const verify_internal::ConflictToken& token,
             const verify_internal::MessageSource& message) const {
    if (const int* cached = tokens_.find(token)) return *cached;
    key_.assign(code);
    key_ += '\x1f';
    key_ += message.text();
    const auto it = slots_.find(key_);
    const int slot = it == slots_.end() ? -1 : it->second;
    tokens_.insert(token, slot);
    return slot;
  }

  std::unordered_map<std::string, int> slots_;  // code and message -> index into counts_
  std::vector<int> counts_;
  std::vector<int> conflictSlots_;        // per conflict of the baseline, in order
  std::vector<std::size_t> positions_;    // per conflict: the placement that produced it
  mutable TokenTable tokens_;
  mutable std::string key_;
};

// A placement key taken apart once, so that finding its placement builds no strings.
struct KeyParts {
  std::string_view lesson;
  std::optional<Whole> day;
  std::optional<Whole> period;

  explicit KeyParts(std::string_view key) {
    const std::size_t last = key.rfind('|');
    if (last == std::string_view::npos || last == 0) return;
    const std::size_t middle = key.rfind('|', last - 1);
    if (middle == std::string_view::npos) return;
    lesson = key.substr(0, middle);
    day = canonical(key.substr(middle + 1, last - middle - 1));
    period = canonical(key.substr(last + 1));
  }

  bool matches(const Placement& p) const {
    return day && period && p.day == *day && p.period == *period && p.lessonId == lesson;
  }

  static std::optional<Whole> canonical(std::string_view text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    const std::string expected(text);
    try {
      const Whole value = std::stoll(expected);
      if (std::to_string(value) != expected) return std::nullopt;
      return value;
    } catch (...) {
      return std::nullopt;
    }
  }
};

std::optional<std::size_t> findByKey(const std::vector<Placement>& placements, std::string_view key) {
  const KeyParts parts(key);
  for (std::size_t i = 0; i < placements.size(); ++i) {
    if (parts.matches(placements[i])) return i;
  }
  return std::nullopt;
}

// Everything the operations look up, built once per document: the verification's model, the
// shift sizes by lesson, and the conflicts of the list before the change.
class EditContext {
 public:
  EditContext(const SchoolDocument& doc, const std::vector<Placement>& before)
      : doc_(&doc), model_(modelOf(doc, own_)), verifier_(model_) {
    lessonIndices_.reserve(before.size() + 1);
    for (const Placement& p : before) lessonIndices_.push_back(model_.findLesson(p.lessonId));
    struct Collect : verify_internal::CollectConflicts {
      const verify_internal::Verifier* verifier = nullptr;
      std::vector<std::size_t> positions;
      bool add(std::string_view code, const verify_internal::ConflictToken& token,
               const verify_internal::MessageSource& message, const verify_internal::CellSpec& cell) override {
        positions.push_back(verifier->position());
        return CollectConflicts::add(code, token, message, cell);
      }
    } collect;
    collect.verifier = &verifier_;
    verifier_.check(before, collect, &lessonIndices_);
    baseline_.emplace(collect.all, std::move(collect.positions));
  }

  const SchoolDocument& doc() const { return *doc_; }
  // For a document with the same data as the one the context was built for.
  void rebind(const SchoolDocument& doc) { doc_ = &doc; }
  const Model& model() const { return model_; }

  // The open school's shared model when doc has its data, else one built into `own`.
  static const Model& modelOf(const SchoolDocument& doc, std::optional<Model>& own) {
    if (const Model* shared = verify_internal::sharedModelFor(doc)) return *shared;
    return own.emplace(verify_internal::modelFromDocument(doc));
  }

  // The class index of the placement's lesson, -1 when the lesson or class is missing.
  int classOf(std::string_view lessonId) const {
    const int lesson = model_.findLesson(lessonId);
    return lesson < 0 ? -1 : model_.lessons[static_cast<std::size_t>(lesson)].schoolClass;
  }

  std::optional<Whole> shiftSize(std::string_view lessonId) const {
    const int schoolClass = classOf(lessonId);
    if (schoolClass < 0) return std::nullopt;
    const int shift = model_.classes[static_cast<std::size_t>(schoolClass)].shift;
    if (shift < 0) return std::nullopt;
    return doc_->shifts[static_cast<std::size_t>(shift)].periods;
  }

  bool isActiveDay(Whole day) const { return model_.isActiveDay(day); }

  // For a list whose placements sit where they sat in the list before the change (moved
  // ones changed in place), optionally followed by one appended block; the placements
  // before `firstChanged` are exactly those of the list before.
  std::optional<std::string> firstNewConflict(const std::vector<Placement>& after, std::size_t firstChanged) {
    const bool appended = after.size() == lessonIndices_.size() + 1;
    if (appended) lessonIndices_.push_back(model_.findLesson(after.back().lessonId));
    std::optional<std::string> found = baseline_->firstNew(verifier_, after, lessonIndices_, firstChanged);
    if (appended) lessonIndices_.pop_back();
    return found;
  }

 private:
  const SchoolDocument* doc_;
  std::optional<Model> own_;  // built here when the shared one does not fit (declared first)
  const Model& model_;
  verify_internal::Verifier verifier_;
  std::vector<int> lessonIndices_;  // of the list before the change
  std::optional<Baseline> baseline_;
};

// The context of the last list built on the shared model: choosing a block builds it for the
// target map, and the move or placement that follows starts from the same list, so it does
// not verify the whole timetable again. Kept while the shared model is the same one.
struct KeptContext {
  std::uint64_t model = 0;  // sharedModelGeneration() when built
  std::vector<Placement> before;
  std::unique_ptr<EditContext> context;
};

KeptContext& keptContext() {
  static KeptContext kept;
  return kept;
}

// A context for doc and its list `before`: the kept one when it fits, else a new one (kept
// when it can use the shared model, else built in `local`).
EditContext& contextFor(const SchoolDocument& doc, const std::vector<Placement>& before,
                        std::optional<EditContext>& local) {
  KeptContext& kept = keptContext();
  const bool shared = verify_internal::sharedModelFor(doc) != nullptr;
  if (shared && kept.context && kept.model == verify_internal::sharedModelGeneration() && kept.before == before) {
    kept.context->rebind(doc);
    return *kept.context;
  }
  if (!shared) return local.emplace(doc, before);
  kept.context.reset();
  kept.context = std::make_unique<EditContext>(doc, before);
  kept.model = verify_internal::sharedModelGeneration();
  kept.before = before;
  return *kept.context;
}

EditResult refused(const std::vector<Placement>& placements, std::string reason) {
  return {false, placements, std::move(reason)};
}

// What a move would do, decided before any list is copied.
struct MovePlan {
  std::optional<std::string> refusal;
  bool unchanged = false;
  std::size_t moved = 0;
  std::optional<std::size_t> partner;  // the block swapped into the moved block's place
};

// `classes` holds, per placement, the class index of its lesson (see classesOf).
MovePlan planMove(const EditContext& ctx, const std::vector<Placement>& placements, const std::vector<int>& classes,
                  std::optional<std::size_t> found, Whole day, Whole period) {
  MovePlan plan;
  if (!found) return {kNotFound};
  const Placement& o = placements[*found];
  plan.moved = *found;
  if (o.locked) return {kLocked};
  if (o.day == day && o.period == period) {
    plan.unchanged = true;
    return plan;
  }
  const std::optional<Whole> size = ctx.shiftSize(o.lessonId);
  if (!size || period < 0 || period + o.length > *size) return {kDoesNotFit};
  if (!ctx.isActiveDay(day)) return {kNotSchoolDay};

  const int ownClass = classes[*found];
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < placements.size(); ++i) {
    if (i == *found || classes[i] != ownClass || ownClass < 0) continue;
    const Placement& p = placements[i];
    if (p.day != day) continue;
    if (p.period < period + o.length && period < p.period + p.length) others.push_back(i);
  }
  if (others.size() == 1) {
    const Placement& other = placements[others[0]];
    if (other.length == o.length && other.period == period) {
      if (other.locked) return {kTargetLocked};
      plan.partner = others[0];
      return plan;
    }
  }
  if (!others.empty()) return {kTargetTaken};
  return plan;
}

std::vector<int> classesOf(const EditContext& ctx, const std::vector<Placement>& placements) {
  std::vector<int> classes;
  classes.reserve(placements.size());
  for (const Placement& p : placements) classes.push_back(ctx.classOf(p.lessonId));
  return classes;
}

// The first position a move changes: everything before it is as it was.
std::size_t firstChanged(const MovePlan& plan) {
  return plan.partner ? std::min(plan.moved, *plan.partner) : plan.moved;
}

// Applies a plan to `list` (a copy of the original) and returns how to undo it.
struct Applied {
  Placement moved;
  std::optional<Placement> partner;
};

Applied apply(std::vector<Placement>& list, const MovePlan& plan, Whole day, Whole period) {
  Applied previous{list[plan.moved], std::nullopt};
  if (plan.partner) {
    previous.partner = list[*plan.partner];
    list[*plan.partner].day = previous.moved.day;
    list[*plan.partner].period = previous.moved.period;
  }
  list[plan.moved].day = day;
  list[plan.moved].period = period;
  return previous;
}

void undo(std::vector<Placement>& list, const MovePlan& plan, Applied&& previous) {
  list[plan.moved] = std::move(previous.moved);
  if (plan.partner) list[*plan.partner] = std::move(*previous.partner);
}

// Decides a new block for a missing lesson: its placement, or the refusal.
struct PlacePlan {
  std::optional<std::string> refusal;
  Placement block;
};

PlacePlan planPlace(const EditContext& ctx, const std::vector<Placement>& placements,
                    const std::vector<MissingBlock>& missing, std::string_view lessonId, Whole length, Whole day,
                    Whole period) {
  const MissingBlock* entry = nullptr;
  for (const MissingBlock& m : missing) {
    if (m.lessonId == lessonId) {
      entry = &m;
      break;
    }
  }
  if (!entry || entry->missing < length) return {kAllPlaced, {}};
  const std::optional<Whole> size = ctx.shiftSize(lessonId);
  if (!size || period < 0 || period + length > *size) return {kDoesNotFit, {}};
  if (!ctx.isActiveDay(day)) return {kNotSchoolDay, {}};

  const Model& m = ctx.model();
  const verify_internal::ModelLesson& lesson = m.lessons[static_cast<std::size_t>(m.findLesson(lessonId))];
  Whole used = 0;
  for (const Placement& p : placements) {
    if (p.lessonId == lessonId && m.countsInRoom(lesson, p)) used += p.length;
  }
  Placement block;
  block.lessonId = std::string(lessonId);
  block.day = day;
  block.period = period;
  block.length = length;
  block.locked = false;
  block.inRoom = lesson.roomNeeded - used >= length;
  return {std::nullopt, std::move(block)};
}

}  // namespace

std::vector<Conflict> newConflicts(const std::vector<Conflict>& before, const std::vector<Conflict>& after) {
  std::unordered_map<std::string, int> counts;
  for (const Conflict& c : before) ++counts[pairKey(c)];
  std::vector<Conflict> out;
  for (const Conflict& c : after) {
    auto it = counts.find(pairKey(c));
    if (it != counts.end() && it->second > 0) {
      --it->second;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

EditResult acceptIfNoNewConflicts(const SchoolDocument& doc, const std::vector<Placement>& before,
                                  const std::vector<Placement>& after) {
  const std::vector<Conflict> added = newConflicts(verifyPlacements(doc, before), verifyPlacements(doc, after));
  if (added.empty()) return {true, after, std::nullopt};
  return refused(before, added.front().message);
}

std::optional<Whole> shiftPeriodCount(const SchoolDocument& doc, std::string_view lessonId) {
  const Lesson* lesson = nullptr;
  for (const Lesson& l : doc.lessons) {
    if (l.id == lessonId) {
      lesson = &l;
      break;
    }
  }
  if (!lesson) return std::nullopt;
  const SchoolClass* schoolClass = nullptr;
  for (const SchoolClass& c : doc.classes) {
    if (c.id == lesson->classId) {
      schoolClass = &c;
      break;
    }
  }
  if (!schoolClass) return std::nullopt;
  const Shift* shift = findShift(doc, schoolClass->shiftId);
  if (!shift) return std::nullopt;
  return shift->periods;
}

EditResult movePlacement(const SchoolDocument& doc, const std::vector<Placement>& placements, std::string_view key,
                         Whole day, Whole period) {
  const std::optional<std::size_t> found = findByKey(placements, key);
  if (!found) return refused(placements, kNotFound);
  if (placements[*found].locked) return refused(placements, kLocked);
  std::optional<EditContext> local;
  EditContext& ctx = contextFor(doc, placements, local);
  const MovePlan plan = planMove(ctx, placements, classesOf(ctx, placements), found, day, period);
  if (plan.refusal) return refused(placements, *plan.refusal);
  if (plan.unchanged) return {true, placements, std::nullopt};
  std::vector<Placement> after = placements;
  apply(after, plan, day, period);
  if (std::optional<std::string> conflict = ctx.firstNewConflict(after, firstChanged(plan))) {
    return refused(placements, *conflict);
  }
  return {true, std::move(after), std::nullopt};
}

EditResult removePlacement(const std::vector<Placement>& placements, std::string_view key) {
  const std::optional<std::size_t> found = findByKey(placements, key);
  if (!found) return refused(placements, kNotFound);
  if (placements[*found].locked) return refused(placements, kLocked);
  std::vector<Placement> after;
  after.reserve(placements.size() - 1);
  for (std::size_t i = 0; i < placements.size(); ++i) {
    if (i != *found) after.push_back(placements[i]);
  }
  return {true, std::move(after), std::nullopt};
}

std::vector<Placement> togglePlacementLock(const std::vector<Placement>& placements, std::string_view key) {
  const KeyParts parts(key);
  std::vector<Placement> after = placements;
  for (Placement& p : after) {
    if (parts.matches(p)) p.locked = !p.locked;
  }
  return after;
}

EditResult placeMissingBlock(const SchoolDocument& doc, const std::vector<Placement>& placements,
                             std::string_view lessonId, Whole length, Whole day, Whole period) {
  std::optional<EditContext> local;
  EditContext& ctx = contextFor(doc, placements, local);
  PlacePlan plan = planPlace(ctx, placements, missingBlocks(doc, placements), lessonId, length, day, period);
  if (plan.refusal) return refused(placements, *plan.refusal);
  std::vector<Placement> after = placements;
  after.push_back(std::move(plan.block));
  if (std::optional<std::string> conflict = ctx.firstNewConflict(after, placements.size())) {
    return refused(placements, *conflict);
  }
  return {true, std::move(after), std::nullopt};
}

TargetMap candidateTargets(const SchoolDocument& doc, const std::vector<Placement>& placements,
                           const DragItem& item, const std::vector<int>& days, Whole periods) {
  TargetMap out;
  out.reserve(days.size() * static_cast<std::size_t>(std::max<Whole>(periods, 0)));
  // One model and one verification of the current list serve every cell; each cell then
  // costs one verification of a scratch list changed in place and put back.
  std::optional<EditContext> local;
  EditContext& ctx = contextFor(doc, placements, local);
  std::vector<Placement> scratch = placements;
  auto record = [&](int day, Whole period, TargetState state) {
    out.emplace_back(std::to_string(day) + "|" + std::to_string(period), std::move(state));
  };

  if (item.key) {
    const std::optional<std::size_t> found = findByKey(placements, *item.key);
    const std::vector<int> classes = classesOf(ctx, placements);
    for (int day : days) {
      for (Whole period = 0; period < periods; ++period) {
        const MovePlan plan = planMove(ctx, placements, classes, found, day, period);
        if (plan.refusal) {
          record(day, period, {false, plan.refusal});
          continue;
        }
        if (plan.unchanged) {
          record(day, period, {true, std::nullopt});
          continue;
        }
        Applied previous = apply(scratch, plan, day, period);
        std::optional<std::string> conflict = ctx.firstNewConflict(scratch, firstChanged(plan));
        undo(scratch, plan, std::move(previous));
        record(day, period, {!conflict, std::move(conflict)});
      }
    }
    return out;
  }

  const std::vector<MissingBlock> missing = missingBlocks(doc, placements);
  for (int day : days) {
    for (Whole period = 0; period < periods; ++period) {
      PlacePlan plan = planPlace(ctx, placements, missing, item.lessonId, item.length, day, period);
      if (plan.refusal) {
        record(day, period, {false, plan.refusal});
        continue;
      }
      scratch.push_back(std::move(plan.block));
      std::optional<std::string> conflict = ctx.firstNewConflict(scratch, placements.size());
      scratch.pop_back();
      record(day, period, {!conflict, std::move(conflict)});
    }
  }
  return out;
}

}  // namespace quorvel
