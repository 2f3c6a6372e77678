#include "solver/sat_model.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cadical.hpp>

namespace quorvel::solver {
namespace {

class StopCallback : public CaDiCaL::Terminator {
 public:
  explicit StopCallback(std::function<bool()> stop) : stop_(std::move(stop)) {}
  bool terminate() override { return stop_ && stop_(); }

 private:
  std::function<bool()> stop_;
};

// Counts learnt clauses, one per conflict, without taking any.
class ConflictCounter : public CaDiCaL::Learner {
 public:
  explicit ConflictCounter(std::int64_t& count) : count_(count) {}
  bool learning(int) override {
    ++count_;
    return false;
  }
  void learn(int) override {}

 private:
  std::int64_t& count_;
};

}  // namespace

SatModel::SatModel(const Model& model, const std::vector<Block>& pinned, const std::function<bool()>& stop)
    : model_(model), solver_(std::make_unique<CaDiCaL::Solver>()) {
  built_ = encode(pinned, stop);
}

namespace {
bool leaveToExit = false;
}  // namespace

void SatModel::leaveSolversToProcessExit(bool enabled) { leaveToExit = enabled; }

SatModel::~SatModel() {
  if (!leaveToExit) return;
  // Kept reachable on purpose: the process ends right after the result is written.
  static auto* retired = new std::vector<CaDiCaL::Solver*>;
  retired->push_back(solver_.release());
}

int SatModel::newVar() { return ++vars_; }

void SatModel::addLiterals(const int* literals, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) solver_->add(literals[i]);
  solver_->add(0);
  ++clauses_;
}

// CaDiCaL asks its terminator only between search steps; its inprocessing (elimination,
// vivification, probing) can run for most of a second without asking. Its asynchronous
// terminate() is heeded inside those phases too, so a watcher thread also asks the stop
// predicate every few tens of milliseconds and interrupts the solver when it says so. The
// predicate is not thread-safe (it reads the clock and the stop file and writes progress
// lines), so the watcher and the terminator take turns through one mutex.
int SatModel::solve(const std::vector<int>& assumptions, std::function<bool()> stop, int conflicts) {
  for (int a : assumptions) solver_->assume(a);
  solver_->limit("conflicts", conflicts);
  std::mutex turn;
  auto guardedStop = [&] {
    std::lock_guard<std::mutex> lock(turn);
    return stop && stop();
  };
  StopCallback callback(guardedStop);
  solver_->connect_terminator(&callback);
  ConflictCounter counter(conflicts_);
  solver_->connect_learner(&counter);

  std::mutex doneMutex;
  std::condition_variable doneSignal;
  bool done = false;
  std::thread watcher([&] {
    std::unique_lock<std::mutex> lock(doneMutex);
    while (!doneSignal.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
      lock.unlock();
      const bool stopNow = guardedStop();
      lock.lock();
      if (stopNow && !done) {
        solver_->terminate();
        return;
      }
    }
  });
  int status = solver_->solve();
  {
    std::lock_guard<std::mutex> lock(doneMutex);
    done = true;
  }
  doneSignal.notify_one();
  watcher.join();
  solver_->disconnect_terminator();
  solver_->disconnect_learner();
  return status;
}

bool SatModel::failed(int literal) const { return solver_->failed(literal); }
bool SatModel::value(int literal) const { return solver_->val(literal) > 0; }

int SatModel::countTrue(const std::vector<int>& literals) const {
  int n = 0;
  for (int l : literals) n += value(l) ? 1 : 0;
  return n;
}

std::vector<int> SatModel::unplacedLiterals(int part) const {
  std::vector<int> out;
  for (int lit : placedAtLeast_[part]) out.push_back(-lit);
  return out;
}

bool SatModel::encode(const std::vector<Block>& pinnedBlocks, const std::function<bool()>& stop) {
  const Problem& p = *model_.problem;
  const int days = model_.days;
  const int partCount = static_cast<int>(model_.parts.size());
  for (const ProblemShift& s : p.shifts) stride_ = std::max(stride_, static_cast<int>(s.periods.size()));
  x_.assign(static_cast<std::size_t>(partCount) * days * stride_, 0);
  o_.assign(x_.size(), 0);
  pinned_.assign(x_.size(), false);
  Assignment empty(model_);
  for (int part = 0; part < partCount; ++part) {
    int lesson = model_.parts[part].lesson;
    for (int d = 0; d < days; ++d) {
      for (int q = 0; q < model_.shiftPeriods(lesson); ++q) {
        if (!empty.fitsStatically(part, d, q, 1)) continue;
        x_[at(part, d, q)] = newVar();
        if (model_.parts[part].inRoom) {
          o_[at(part, d, q)] = newVar();
          outside_.push_back(o_[at(part, d, q)]);
        }
      }
    }
  }
  for (const Block& b : pinnedBlocks) {
    for (int i = 0; i < b.length; ++i) {
      int v = b.outside ? o(b.part, b.day, b.period + i) : x(b.part, b.day, b.period + i);
      if (v != 0) {
        addClause({v});
        pinned_[at(b.part, b.day, b.period + i)] = true;
      }
    }
  }

  // One lesson per class and period; one block per teacher and period; room capacity.
  std::vector<int> lits;
  auto ofClass = [&](int c, int d, int q, std::vector<int>& out) {
    out.clear();
    for (int l : model_.lessonsOfClass[c]) {
      for (int part : model_.partsOfLesson[l]) both(part, d, q, out);
    }
  };
  for (int c = 0; c < static_cast<int>(p.classes.size()); ++c) {
    if (stop && stop()) return false;
    int periods = static_cast<int>(p.shifts[p.classes[c].shift].periods.size());
    for (int d = 0; d < days; ++d) {
      for (int q = 0; q < periods; ++q) {
        ofClass(c, d, q, lits);
        atMostOne(*this, lits);
      }
    }
  }
  // Teachers and rooms are keyed by global slot: shift offset + period.
  auto bySlot = [&](const std::vector<int>& parts, bool outsideToo, auto&& each) {
    for (int d = 0; d < days; ++d) {
      for (int s = 0; s < model_.slotsPerDay; ++s) {
        lits.clear();
        for (int part : parts) {
          const ProblemShift& shift = p.shiftOf(p.lessons[model_.parts[part].lesson]);
          int q = s - shift.offset;
          if (q < 0 || q >= static_cast<int>(shift.periods.size())) continue;
          if (outsideToo) {
            both(part, d, q, lits);
          } else if (int v = x(part, d, q)) {
            lits.push_back(v);
          }
        }
        each(lits);
      }
    }
  };
  for (int t = 0; t < static_cast<int>(p.teachers.size()); ++t) {
    if (stop && stop()) return false;
    std::vector<int> parts;
    for (int l : model_.lessonsOfTeacher[t]) {
      for (int part : model_.partsOfLesson[l]) parts.push_back(part);
    }
    bySlot(parts, true, [&](const std::vector<int>& ls) { atMostOne(*this, ls); });
    // Daily maximum of the teacher, over all shifts. The count goes through one "busy"
    // literal per period rather than every lesson's variables, which keeps the totalizer
    // small; a day with no more usable periods than the maximum needs nothing.
    for (int d = 0; d < days; ++d) {
      std::vector<int> busy;
      std::vector<std::vector<int>> atSlot(model_.slotsPerDay);
      for (int part : parts) {
        const ProblemShift& shift = p.shiftOf(p.lessons[model_.parts[part].lesson]);
        for (int q = 0; q < static_cast<int>(shift.periods.size()); ++q) both(part, d, q, atSlot[shift.offset + q]);
      }
      int usable = 0;
      for (const std::vector<int>& ls : atSlot) usable += ls.empty() ? 0 : 1;
      if (usable <= p.teachers[t].maxPerDay) continue;
      for (const std::vector<int>& ls : atSlot) {
        if (ls.empty()) continue;
        int b = newVar();
        for (int v : ls) addClause({-v, b});
        busy.push_back(b);
      }
      atMost(*this, busy, p.teachers[t].maxPerDay);
    }
  }
  for (int r = 0; r < static_cast<int>(p.rooms.size()); ++r) {
    bySlot(model_.partsOfRoom[r], false,
           [&](const std::vector<int>& ls) { atMost(*this, ls, p.rooms[r].capacity); });
  }

  // Per lesson and day: the daily limit, and a comfort literal for a repeated lesson.
  for (int l = 0; l < static_cast<int>(p.lessons.size()); ++l) {
    if ((l & 31) == 0 && stop && stop()) return false;
    const ProblemLesson& lesson = p.lessons[l];
    const bool isDouble = p.subjects[lesson.subject].isDouble;
    for (int d = 0; d < days; ++d) {
      std::vector<int> day;
      for (int part : model_.partsOfLesson[l]) {
        for (int q = 0; q < model_.shiftPeriods(l); ++q) both(part, d, q, day);
      }
      if (day.size() < 2) continue;
      std::vector<int> atLeast = totalizer(*this, day, lesson.dailyLimit + 1);
      if (static_cast<int>(atLeast.size()) > lesson.dailyLimit) addClause({-atLeast[lesson.dailyLimit]});
      if (!isDouble && atLeast.size() >= 2) comfort_.push_back(atLeast[1]);
    }
  }

  // Weekly periods per part, with the count of placed periods as outputs.
  placedAtLeast_.resize(partCount);
  for (int part = 0; part < partCount; ++part) {
    lits.clear();
    const int lesson = model_.parts[part].lesson;
    for (int d = 0; d < days; ++d) {
      for (int q = 0; q < model_.shiftPeriods(lesson); ++q) both(part, d, q, lits);
    }
    const int periods = model_.parts[part].periods;
    std::vector<int> atLeast = totalizer(*this, lits, periods + 1);
    if (static_cast<int>(atLeast.size()) > periods) addClause({-atLeast[periods]});
    atLeast.resize(std::min<std::size_t>(atLeast.size(), periods));
    // A part with fewer possible places than periods can never be complete.
    while (static_cast<int>(atLeast.size()) < periods) {
      int never = newVar();
      addClause({-never});
      atLeast.push_back(never);
    }
    placedAtLeast_[part] = atLeast;
  }

  // Class gaps: an empty period with a lesson before it and one after it on the same day.
  for (int c = 0; c < static_cast<int>(p.classes.size()); ++c) {
    if (stop && stop()) return false;
    const int periods = static_cast<int>(p.shifts[p.classes[c].shift].periods.size());
    if (periods < 3) continue;
    for (int d = 0; d < days; ++d) {
      std::vector<int> occupied(periods);
      for (int q = 0; q < periods; ++q) {
        ofClass(c, d, q, lits);
        int o = newVar();
        std::vector<int> some{-o};
        for (int v : lits) {
          addClause({-v, o});
          some.push_back(v);
        }
        addClause(some);
        occupied[q] = o;
      }
      std::vector<int> before(periods), after(periods);
      for (int q = 1; q < periods; ++q) {
        before[q] = newVar();
        addClause({-occupied[q - 1], before[q]});
        if (q > 1) addClause({-before[q - 1], before[q]});
      }
      for (int q = periods - 2; q >= 0; --q) {
        after[q] = newVar();
        addClause({-occupied[q + 1], after[q]});
        if (q < periods - 2) addClause({-after[q + 1], after[q]});
      }
      for (int q = 1; q + 1 < periods; ++q) {
        int g = newVar();
        addClause({-before[q], occupied[q], -after[q], g});
        gaps_.push_back(g);
      }
    }
  }

  // Doubles: pairs of neighbouring periods of one part, both in the room or both outside
  // it; one literal per pair still wanted.
  for (int part = 0; part < partCount; ++part) {
    const int lesson = model_.parts[part].lesson;
    const ProblemLesson& l = p.lessons[lesson];
    if (!p.subjects[l.subject].isDouble) continue;
    const ProblemShift& shift = p.shiftOf(l);
    const int wanted = model_.parts[part].periods / 2;
    if (wanted == 0) continue;
    std::vector<int> pairs;
    for (int side = 0; side < (model_.parts[part].inRoom ? 2 : 1); ++side) {
      auto var = [&](int d, int q) { return side == 0 ? x(part, d, q) : o(part, d, q); };
      for (int d = 0; d < days; ++d) {
        int previous = 0;
        for (int q = 0; q + 1 < static_cast<int>(shift.periods.size()); ++q) {
          int a = var(d, q), b = var(d, q + 1);
          if (!shift.joinable[q] || a == 0 || b == 0) {
            previous = 0;
            continue;
          }
          int pr = newVar();
          addClause({-pr, a});
          addClause({-pr, b});
          if (previous != 0) addClause({-pr, -previous});
          pairs.push_back(pr);
          previous = pr;
        }
      }
    }
    std::vector<int> atLeast = totalizer(*this, pairs, wanted);
    for (int k = 0; k < wanted; ++k) {
      if (k < static_cast<int>(atLeast.size())) {
        doubles_.push_back(-atLeast[k]);
      } else {
        int missing = newVar();  // this pair can never be formed
        addClause({missing});
        doubles_.push_back(missing);
      }
    }
  }

  // Preferences: an early subject in the second half of the day, a late one in the first.
  for (int part = 0; part < partCount; ++part) {
    const int lesson = model_.parts[part].lesson;
    Pref pref = p.subjects[p.lessons[lesson].subject].pref;
    if (pref == Pref::kNone) continue;
    const int periods = model_.shiftPeriods(lesson);
    for (int d = 0; d < days; ++d) {
      for (int q = 0; q < periods; ++q) {
        bool away = pref == Pref::kEarly ? q >= (periods + 1) / 2 : q < periods / 2;
        if (!away) continue;
        both(part, d, q, comfort_);
      }
    }
  }
  encodeFullyBooked();
  return true;
}

void SatModel::encodeFullyBooked() {
  const Problem& p = *model_.problem;
  allPlaced_ = newVar();
  roomsKept_ = newVar();
  // One clause per period: "someone of `parts` is here", when their periods fill them all.
  auto fill = [&](int activation, const std::vector<int>& parts, bool outsideToo) {
    int demand = 0;
    for (int part : parts) demand += model_.parts[part].periods;
    std::vector<std::vector<int>> atSlot(static_cast<std::size_t>(model_.days) * model_.slotsPerDay);
    for (int part : parts) {
      const int lesson = model_.parts[part].lesson;
      const int offset = p.shiftOf(p.lessons[lesson]).offset;
      for (int d = 0; d < model_.days; ++d) {
        for (int q = 0; q < model_.shiftPeriods(lesson); ++q) {
          std::vector<int>& here = atSlot[static_cast<std::size_t>(d) * model_.slotsPerDay + offset + q];
          if (outsideToo) both(part, d, q, here);
          else if (int v = x(part, d, q)) here.push_back(v);
        }
      }
    }
    int usable = 0;
    for (const std::vector<int>& here : atSlot) usable += here.empty() ? 0 : 1;
    if (usable == 0 || demand < usable) return;
    for (std::vector<int>& here : atSlot) {
      if (here.empty()) continue;
      here.push_back(-activation);
      addClause(here);
    }
  };
  auto partsOf = [&](const std::vector<int>& lessons) {
    std::vector<int> parts;
    for (int l : lessons) {
      for (int part : model_.partsOfLesson[l]) parts.push_back(part);
    }
    return parts;
  };
  for (const std::vector<int>& lessons : model_.lessonsOfClass) fill(allPlaced_, partsOf(lessons), true);
  for (const std::vector<int>& lessons : model_.lessonsOfTeacher) fill(allPlaced_, partsOf(lessons), true);
  for (int r = 0; r < static_cast<int>(p.rooms.size()); ++r) {
    if (p.rooms[r].capacity == 1) fill(roomsKept_, model_.partsOfRoom[r], false);
  }
  for (int o : outside_) addClause({-roomsKept_, -o});
}

void SatModel::hint(const std::vector<Block>& blocks) {
  std::vector<char> on(x_.size(), 0);  // 1 in the room, 2 outside it
  for (const Block& b : blocks) {
    for (int i = 0; i < b.length; ++i) on[at(b.part, b.day, b.period + i)] = b.outside ? 2 : 1;
  }
  for (std::size_t i = 0; i < x_.size(); ++i) {
    if (x_[i] != 0) solver_->phase(on[i] == 1 ? x_[i] : -x_[i]);
    if (o_[i] != 0) solver_->phase(on[i] == 2 ? o_[i] : -o_[i]);
  }
}

std::vector<Block> SatModel::extract() const {
  std::vector<Block> blocks;
  for (int part = 0; part < static_cast<int>(model_.parts.size()); ++part) {
    const int lesson = model_.parts[part].lesson;
    for (int d = 0; d < model_.days; ++d) {
      for (int q = 0; q < model_.shiftPeriods(lesson); ++q) {
        const bool inside = x(part, d, q) != 0 && value(x(part, d, q));
        const bool outside = o(part, d, q) != 0 && value(o(part, d, q));
        if (!inside && !outside) continue;
        blocks.push_back(Block{part, d, q, 1, pinned_[at(part, d, q)], outside && !inside});
      }
    }
  }
  return blocks;
}

}  // namespace quorvel::solver
