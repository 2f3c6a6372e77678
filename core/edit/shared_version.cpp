#include "core/edit/shared_version.h"

#include <algorithm>
#include <unordered_set>

namespace quorvel {
namespace {

// share() and assemble() name every field of these two records; one added to either must be
// carried there too, or undo would quietly drop it. Their sizes on the 64-bit GNU library make
// the build stop at the change.
#if defined(__GLIBCXX__) && defined(__x86_64__)
static_assert(sizeof(SchoolDocument) == 744, "SchoolDocument changed: carry the new field in SharedVersion");
static_assert(sizeof(Timetable) == 176, "Timetable changed: carry the new field in withoutLists()");
#endif

// Elements looked at past a mismatch to recognise a removed or an inserted run (a class's
// lessons, a subject's lessons across the classes). A longer run costs only the copies of
// the elements after it, in that one step.
constexpr std::size_t kRealignWindow = 256;
// Comparisons spent on realigning, per list element: a list rewritten from end to end (a new
// timetable) stops looking for runs early and costs a plain copy.
constexpr std::size_t kRealignBudgetPerElement = 4;

template <class T>
std::shared_ptr<const T> sharePiece(const T& now, const std::shared_ptr<const T>* previous) {
  if (previous && *previous && **previous == now) return *previous;
  return std::make_shared<const T>(now);
}

template <class T>
SharedList<T> shareList(const std::vector<T>& now, const SharedList<T>* previous) {
  using Piece = std::shared_ptr<const T>;
  static const std::vector<Piece> kNone;
  const bool hadList = previous && *previous;
  const std::vector<Piece>& old = hadList ? **previous : kNone;

  std::size_t prefix = 0;
  while (prefix < now.size() && prefix < old.size() && *old[prefix] == now[prefix]) ++prefix;
  if (hadList && prefix == now.size() && prefix == old.size()) return *previous;

  auto out = std::make_shared<std::vector<Piece>>();
  out->reserve(now.size());
  out->insert(out->end(), old.begin(), old.begin() + static_cast<std::ptrdiff_t>(prefix));
  std::size_t i = prefix;  // into now
  std::size_t j = prefix;  // into old
  std::size_t budget = kRealignBudgetPerElement * (now.size() + old.size()) + kRealignWindow;
  while (i < now.size()) {
    if (j < old.size() && *old[j] == now[i]) {
      out->push_back(old[j]);
      ++i;
      ++j;
      continue;
    }
    const std::size_t leftNow = now.size() - i;
    const std::size_t leftOld = old.size() - j;
    if (leftOld > leftNow) {
      // Were old[j .. j+k) removed?
      const std::size_t limit = std::min({leftOld - leftNow, kRealignWindow, budget});
      std::size_t k = 1;
      while (k <= limit && !(*old[j + k] == now[i])) ++k;
      budget -= std::min(k, limit);
      if (k <= limit) {
        j += k;
        continue;
      }
    } else if (leftNow > leftOld && j < old.size()) {
      // Were now[i .. i+k) inserted before old[j]?
      const std::size_t limit = std::min({leftNow - leftOld, kRealignWindow, budget});
      std::size_t k = 1;
      while (k <= limit && !(now[i + k] == *old[j])) ++k;
      budget -= std::min(k, limit);
      if (k <= limit) {
        for (std::size_t e = 0; e < k; ++e) out->push_back(std::make_shared<const T>(now[i + e]));
        i += k;
        continue;
      }
    }
    // Changed in place, or beyond the end of the old list.
    out->push_back(std::make_shared<const T>(now[i]));
    ++i;
    if (j < old.size()) ++j;
  }
  return out;
}

template <class T>
std::vector<T> assembleList(const SharedList<T>& list) {
  std::vector<T> out;
  if (!list) return out;
  out.reserve(list->size());
  for (const auto& piece : *list) out.push_back(*piece);
  return out;
}

// The timetable's own fields; its two lists are shared element by element instead.
Timetable withoutLists(const Timetable& t) {
  Timetable header;
  header.generatedAt = t.generatedAt;
  header.engine = t.engine;
  header.seconds = t.seconds;
  header.provenMinimum = t.provenMinimum;
  header.stoppedByUser = t.stoppedByUser;
  header.classGaps = t.classGaps;
  header.edited = t.edited;
  header.dataSignature = t.dataSignature;
  return header;
}

template <class T>
std::size_t countShared(const std::shared_ptr<const T>& mine, const std::shared_ptr<const T>* theirs) {
  if (!mine) return 0;
  return !theirs || mine == *theirs ? 1 : 0;
}

template <class T>
std::size_t countShared(const SharedList<T>& mine, const SharedList<T>* theirs) {
  if (!mine) return 0;
  if (!theirs || mine == *theirs) return 1 + mine->size();
  if (!*theirs) return 0;
  std::unordered_set<const T*> known;
  for (const auto& piece : **theirs) known.insert(piece.get());
  std::size_t shared = 0;
  for (const auto& piece : *mine) shared += known.count(piece.get());
  return shared;
}

}  // namespace

SharedVersion SharedVersion::share(const SchoolDocument& doc, const SharedVersion* previous) {
  const SharedVersion* p = previous;
  SharedVersion v;
  v.format_ = doc.format;
  v.version_ = doc.version;
  v.timetableKey_ = doc.timetableKey;
  v.school_ = sharePiece(doc.school, p ? &p->school_ : nullptr);
  v.days_ = shareList(doc.days, p ? &p->days_ : nullptr);
  v.shifts_ = shareList(doc.shifts, p ? &p->shifts_ : nullptr);
  v.rooms_ = shareList(doc.rooms, p ? &p->rooms_ : nullptr);
  v.subjects_ = shareList(doc.subjects, p ? &p->subjects_ : nullptr);
  v.plan_ = sharePiece(doc.plan, p ? &p->plan_ : nullptr);
  v.classes_ = shareList(doc.classes, p ? &p->classes_ : nullptr);
  v.teachers_ = shareList(doc.teachers, p ? &p->teachers_ : nullptr);
  v.lessons_ = shareList(doc.lessons, p ? &p->lessons_ : nullptr);
  v.fixed_ = shareList(doc.fixed, p ? &p->fixed_ : nullptr);
  v.rules_ = sharePiece(doc.rules, p ? &p->rules_ : nullptr);
  if (doc.timetable) {
    const SharedTimetable* before = p && p->timetable_ ? &*p->timetable_ : nullptr;
    SharedTimetable t;
    t.header = sharePiece(withoutLists(*doc.timetable), before ? &before->header : nullptr);
    t.placements = shareList(doc.timetable->placements, before ? &before->placements : nullptr);
    t.unplaced = shareList(doc.timetable->unplaced, before ? &before->unplaced : nullptr);
    v.timetable_ = std::move(t);
  }
  return v;
}

SchoolDocument SharedVersion::assemble() const {
  SchoolDocument doc;
  doc.format = format_;
  doc.version = version_;
  doc.timetableKey = timetableKey_;
  if (school_) doc.school = *school_;
  doc.days = assembleList(days_);
  doc.shifts = assembleList(shifts_);
  doc.rooms = assembleList(rooms_);
  doc.subjects = assembleList(subjects_);
  if (plan_) doc.plan = *plan_;
  doc.classes = assembleList(classes_);
  doc.teachers = assembleList(teachers_);
  doc.lessons = assembleList(lessons_);
  doc.fixed = assembleList(fixed_);
  if (rules_) doc.rules = *rules_;
  if (timetable_) {
    doc.timetable = *timetable_->header;
    doc.timetable->placements = assembleList(timetable_->placements);
    doc.timetable->unplaced = assembleList(timetable_->unplaced);
  }
  return doc;
}

std::size_t SharedVersion::piecesSharedWith(const SharedVersion* other) const {
  const SharedVersion* o = other;
  std::size_t n = countShared(school_, o ? &o->school_ : nullptr) + countShared(days_, o ? &o->days_ : nullptr) +
                  countShared(shifts_, o ? &o->shifts_ : nullptr) + countShared(rooms_, o ? &o->rooms_ : nullptr) +
                  countShared(subjects_, o ? &o->subjects_ : nullptr) + countShared(plan_, o ? &o->plan_ : nullptr) +
                  countShared(classes_, o ? &o->classes_ : nullptr) +
                  countShared(teachers_, o ? &o->teachers_ : nullptr) +
                  countShared(lessons_, o ? &o->lessons_ : nullptr) + countShared(fixed_, o ? &o->fixed_ : nullptr) +
                  countShared(rules_, o ? &o->rules_ : nullptr);
  if (timetable_) {
    const SharedTimetable* t = o && o->timetable_ ? &*o->timetable_ : nullptr;
    if (o && !t) return n;
    n += countShared(timetable_->header, t ? &t->header : nullptr) +
         countShared(timetable_->placements, t ? &t->placements : nullptr) +
         countShared(timetable_->unplaced, t ? &t->unplaced : nullptr);
  }
  return n;
}

}  // namespace quorvel
