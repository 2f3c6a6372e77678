// Kempe-chain annealing on the class-teacher colouring of a fully booked school.
#include "solver/tight_search.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <tuple>

#include "solver/heuristic.h"
#include "solver/period_cover.h"

namespace quorvel::solver {
namespace {

struct Edge {
  int cls = 0;
  int teacher = 0;
  int room = -1;  // -1: no room of limited places
  int part = 0;  // the model's part the lesson period belongs to
};

// What sits at one period of a class or of a teacher: the edge there (-1: none), the
// teacher or class at its other end, and its room (-1: none), so that a walk along a chain
// reads each step with one load.
struct Seat {
  int edge = -1;
  std::int16_t other = -1;
  std::int16_t room = -1;
};

struct TightSchedule {
  std::int64_t steps = 0;         // chains tried in all
  std::int64_t coolingSteps = 0;  // chains tried from the start temperature to the end one
  double startTemperature = 0;    // in clashes
  double endTemperature = 0;
  int targetedPerMille = 0;       // draws of the other period among the room's free ones
  int pairMovesPerMille = 0;      // steps that weigh every set of the two periods' chains
  double floorPenalty = 0;        // in clashes (at most one), added where two are left
  int sharePeriods = 0;           // periods shared out again exactly at once, 0 = never
  std::int64_t shareEvery = 0;    // chains between two share-outs
  std::int64_t shareNodes = 0;    // branchings of each
  int shareClashes = 0;           // most clashes at which to share out
  int restartSchedules = 0;       // whole schedules without two clashes before a fresh start
};

// The temperature is set again every so many steps, from the schedule's progress.
constexpr std::int64_t kStepsPerTemperature = 1024;
constexpr int kAcceptTable = 64;
// Work each search does between two looks at the others and at the clock (a few
// hundredths of a second), counted in chains. A step over two periods costs about three
// chains; an exact share-out of five periods about 1 300 (0.30 ms on a 15-class school
// against 0.24 us a chain), and looking up whether its question is known to have no
// answer about 10; so that the searches of a round take about as long: counted in steps,
// one search sharing out at its floor kept the other waiting 4 to 19 % of the time on
// 15-class schools.
constexpr std::int64_t kRoundWork = std::int64_t{1} << 17;
constexpr std::int64_t kPairWork = 3;
constexpr std::int64_t kShareWork = 1300;
constexpr std::int64_t kShareLookWork = 10;
// Share-outs proven to have no answer, kept by a hash of their question in a table of
// this many (a new one takes the place of whatever had its slot).
constexpr std::size_t kNoWayOutSlots = std::size_t{1} << 18;
// Fresh colourings drawn for a search that must start in the other half.
constexpr int kParityTries = 64;
// A step over two periods weighs every set of at most this many of their chains; the
// others stay where they are.
constexpr int kPairCycles = 12;

// splitmix64's output function.
std::uint64_t splitmix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t mixSeed(std::uint64_t seed, int k) {
  return splitmix(seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(k));
}

// The search's own generator (splitmix64): a step draws five to seven numbers, and a draw
// below a bound takes the top bits times the bound instead of a division.
class ChainRng {
 public:
  explicit ChainRng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() { return splitmix(state_ += 0x9E3779B97F4A7C15ull); }
  // 0 to n - 1 by multiplying the top bits, no division.
  int below(int n) {
    return n <= 1 ? 0 : static_cast<int>(((next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
  }

 private:
  std::uint64_t state_;
};

class TightSearch {
 public:
  TightSearch(const Model& m, std::uint64_t seed, const std::vector<int>& leaveOut) : m_(m), rng_(seed) {
    const Problem& p = *m.problem;
    periods_ = static_cast<int>(p.shifts[0].periods.size());
    week_ = m.days * periods_;
    side_ = static_cast<int>(std::max(p.classes.size(), p.teachers.size()));
    edgesOfPart_.resize(m.parts.size());
    for (int part = 0; part < static_cast<int>(m.parts.size()); ++part) {
      const Part& pt = m.parts[part];
      const ProblemLesson& l = p.lessons[pt.lesson];
      const int room = pt.inRoom ? p.subjects[l.subject].room : -1;
      const int out = part < static_cast<int>(leaveOut.size()) ? leaveOut[part] : 0;
      for (int k = 0; k < pt.periods - out; ++k) {
        edgesOfPart_[part].push_back(static_cast<int>(edges_.size()));
        edges_.push_back({l.classIndex, l.teacher, room, part});
      }
    }
    // A class or teacher with free periods simply lacks those colours; a side with fewer
    // vertices has some without any edge.
    fullyBooked_ = static_cast<std::int64_t>(edges_.size()) == static_cast<std::int64_t>(side_) * week_;
    capacity_.resize(p.rooms.size());
    for (std::size_t r = 0; r < p.rooms.size(); ++r) capacity_[r] = p.rooms[r].capacity;
    colour_.assign(edges_.size(), -1);
    classSeat_.assign(static_cast<std::size_t>(side_) * week_, Seat{});
    teacherSeat_.assign(static_cast<std::size_t>(side_) * week_, Seat{});
    use_.assign(p.rooms.size() * week_, 0);
    freeCount_.resize(p.rooms.size());
    for (std::size_t r = 0; r < p.rooms.size(); ++r) freeCount_[r] = capacity_[r] > 0 ? week_ : 0;
    if (week_ <= 64) freeMask_.resize(p.rooms.size());
    resetFreeMasks();
    for (int cell = 0; cell < static_cast<int>(p.rooms.size()) * week_; ++cell) {
      cellSlot_.push_back(cell % week_);
      cellRoom_.push_back(cell / week_);
    }
    cellPlace_.assign(p.rooms.size() * week_, -1);
    roomDeltaA_.assign(p.rooms.size(), 0);
    overA_.assign(p.rooms.size(), 0);
    overB_.assign(p.rooms.size(), 0);
    roomStamp_.assign(p.rooms.size(), 0);
    classStamp_.assign(static_cast<std::size_t>(side_), 0);
    inShare_.assign(static_cast<std::size_t>(week_), 0);
    here_.assign(static_cast<std::size_t>(side_) + 1, -1);
    net_.assign(p.rooms.size(), 0);
    roomBits_ = p.rooms.size() <= 64;
    // Every list of a walk holds at most the edges of two periods, one per class in each.
    chain_.assign(2 * static_cast<std::size_t>(side_) + 2, -1);
    walkRooms_.assign(chain_.size(), -1);
    cycleEdges_.assign(chain_.size(), -1);
    netRoom_.assign(chain_.size(), 0);
    netMove_.assign(chain_.size(), 0);
  }

  int edgeCount() const { return static_cast<int>(edges_.size()); }
  bool fullyBooked() const { return fullyBooked_; }
  // Two clashes left, where the penalty applies: the fewest a fully booked school can have
  // short of none, since a room twice in one period lacks one in another. Nearly booked
  // schools have no such floor (a free place takes a single clash away) and no penalty.
  bool onFloor(int cost) const { return floorOn_ && cost == 2; }

  // The hint's periods wherever they keep classes and teachers apart, then König's
  // alternating paths for the rest, in random order.
  void colourFrom(const std::vector<Block>& hint) {
    std::vector<std::size_t> next(m_.parts.size(), 0);
    for (const Block& b : hint) {
      if (b.part < 0 || b.part >= static_cast<int>(m_.parts.size())) continue;
      for (int i = 0; i < b.length; ++i) {
        const int slot = b.day * periods_ + b.period + i;
        const std::vector<int>& own = edgesOfPart_[b.part];
        if (next[b.part] >= own.size() || slot < 0 || slot >= week_) continue;
        const int e = own[next[b.part]];
        if (classSeat_[at(edges_[e].cls, slot)].edge >= 0 || teacherSeat_[at(edges_[e].teacher, slot)].edge >= 0) continue;
        assign(e, slot);
        ++next[b.part];
      }
    }
    std::vector<int> rest;
    for (int e = 0; e < edgeCount(); ++e) {
      if (colour_[e] < 0) rest.push_back(e);
    }
    for (std::size_t i = rest.size(); i > 1; --i) std::swap(rest[i - 1], rest[rng_.below(static_cast<int>(i))]);
    for (int e : rest) insert(e);
  }

  // Each step takes an edge of an over-full room period and another period, and swaps the
  // two periods along the edge's chain when the Metropolis rule accepts the change in
  // clashes. The temperature falls geometrically over one schedule, then starts again.
  // Runs until no clash is left, the schedule's steps are spent or `until` work is done in
  // all, so that a caller can look up between rounds; the search goes on from where it
  // stopped, and where the rounds end does not change its path.
  void advance(std::int64_t until, const TightSchedule& schedule) {
    if (best_.empty()) {
      best_ = colour_;
      bestCost_ = cost_;
    }
    const std::int64_t length = std::max<std::int64_t>(kStepsPerTemperature, schedule.coolingSteps);
    floorOn_ = fullyBooked_ && schedule.floorPenalty > 0;
    while (cost_ > 0 && step_ < schedule.steps && work_ < until) {
      // On a fully booked school near the end (by default at two clashes, its floor), now and
      // then a few periods with the clashes in them are shared out again exactly. Nearly
      // booked schools have no such floor and get out by the chains as often without them
      // (15-class schools with 2 % of the periods free: 35 of 40 runs within 22 s without,
      // 34 of 40 with).
      if (schedule.sharePeriods > 0 && fullyBooked_ && cost_ <= schedule.shareClashes && step_ >= nextShare_) {
        nextShare_ = step_ + schedule.shareEvery;
        if (shareOutAgain(schedule.sharePeriods, schedule.shareNodes)) {
          if (cost_ < bestCost_) {
            bestCost_ = cost_;
            best_ = colour_;
          }
          continue;
        }
      }
      // A fully booked search that has not come down to two clashes for a few whole
      // schedules starts again from a fresh colouring of its own half, keeping its best.
      // Some searches stay at three or more for tens of seconds while others reach the floor
      // within one: on 15-class schools, after two schedules without, 26 of 40 runs of 60 s
      // completed against 18 of 40 without restarts (22 of 40 after one schedule).
      if (cost_ <= 2) lastFloor_ = step_;
      if (schedule.restartSchedules > 0 && fullyBooked_ && step_ > 0 && step_ % length == 0 &&
          step_ - lastFloor_ >= schedule.restartSchedules * length) {
        startAgain();
        continue;
      }
      if (step_ % kStepsPerTemperature == 0) {
        const double done = static_cast<double>(step_ % length) / static_cast<double>(length);
        const double temperature = schedule.startTemperature * std::pow(schedule.endTemperature / schedule.startTemperature, done);
        for (int d = 0; d < kAcceptTable; ++d) accept_[d] = std::exp(-d / temperature);
        leaveFloor_ = floorOn_ ? std::exp(schedule.floorPenalty / temperature) : 1.0;
      }
      ++step_;
      ++work_;
      const int cell = clashCells_[rng_.below(static_cast<int>(clashCells_.size()))];
      const int slot = cellSlot_[cell], room = cellRoom_[cell];
      // The room's lesson periods there, in the order of their classes; written every time
      // and kept where they match, which costs less than a branch guessed wrong.
      int found = 0;
      for (int c = 0; c < side_; ++c) {
        const Seat& seat = classSeat_[at(c, slot)];
        here_[found] = seat.edge;
        found += seat.room == room;  // an empty seat has no room
      }
      const int e = here_[rng_.below(found)];
      int other = -1;
      // Often the other period is one where the room has a place free: the edge then
      // leaves its clash without making one, and only the rest of the chain counts. On H12
      // this took the median from 1.5 s to 0.25 s; always doing so stalls.
      if (rng_.below(1000) < schedule.targetedPerMille) {
        const int free = freeCount_[room];
        int k = rng_.below(free);
        if (free > 0 && !freeMask_.empty()) {
          std::uint64_t mask = freeMask_[room];
          for (; k > 0; --k) mask &= mask - 1;
          other = __builtin_ctzll(mask);
        }
        for (int b = 0; free > 0 && other < 0; ++b) {
          if (use_[room * week_ + b] < capacity_[room] && k-- == 0) other = b;
        }
      }
      if (other < 0) {
        other = rng_.below(week_ - 1);
        if (other >= slot) ++other;
      }
      if (rng_.below(1000) < schedule.pairMovesPerMille) {
        work_ += kPairWork - 1;
        pairMove(slot, other);
        if (cost_ < bestCost_) {
          bestCost_ = cost_;
          best_ = colour_;
        }
        continue;
      }
      const int delta = chainDelta(e, slot, other);
      if (delta > 0) {
        // Leaving the floor gives back its penalty: the step costs that much less.
        const double leave = onFloor(cost_) && !onFloor(cost_ + delta) ? leaveFloor_ : 1.0;
        const double draw = static_cast<double>(rng_.next() >> 11) * 0x1.0p-53;
        if (draw >= accept_[std::min(delta, kAcceptTable - 1)] * leave) continue;
      }
      // The chain taken is walked again for its edges.
      int* chain = chain_.data();
      int length = 0;
      walkComponent(e, slot, other, [&](int y, int, int, int) { chain[length++] = y; });
      swapChain(chain, length, slot, other);
      if (cost_ < bestCost_) {
        bestCost_ = cost_;
        best_ = colour_;
      }
    }
  }

  // The periods of the clashes, where their rooms are free, and others drawn at random up
  // to `count`, shared out again among themselves by an exact search: their lesson periods
  // may take any of those periods, each class, teacher and room at most once in each
  // (exactly once where it is busy in all of them). Since the clashes lie within those
  // periods, an answer is a colouring without any. True when one was found and taken.
  //
  // On a fully booked school with two clashes, a room twice in period p is missing in
  // another period q, and the room missing in p is twice in q: the two periods and three
  // more at random. No chain between two periods gets out of such a colouring, or the
  // search would have taken it; sharing out five periods does about once in 30 000 calls
  // on a 15-class school, 0.2 ms each, while one search alone gets out once in some 150 s.
  // Four periods get out about a fifth as often a call on 14-class schools; six take 40
  // times longer a call.
  bool shareOutAgain(int count, std::int64_t nodes) {
    ++shareCalls_;
    slots_.clear();
    std::fill(inShare_.begin(), inShare_.end(), 0);
    auto take = [&](int s) {
      if (!inShare_[s]) {
        inShare_[s] = 1;
        slots_.push_back(s);
      }
    };
    for (int cell : clashCells_) {
      const int slot = cell % week_, room = cell / week_;
      take(slot);
      open_.clear();
      for (int b = 0; b < week_; ++b) {
        if (!inShare_[b] && use_[room * week_ + b] < capacity_[room]) open_.push_back(b);
      }
      for (int k = over(room, use_[cell]); k > 0 && !open_.empty(); --k) {
        const int pick = rng_.below(static_cast<int>(open_.size()));
        take(open_[pick]);
        open_[pick] = open_.back();
        open_.pop_back();
      }
    }
    while (static_cast<int>(slots_.size()) < std::min(count, week_)) take(rng_.below(week_));
    const int n = static_cast<int>(slots_.size());
    if (n > 32) return false;
    // The edges of those periods, by kind: edges of one class, teacher and room are alike.
    inside_.clear();
    for (int c = 0; c < side_; ++c) {
      for (int s : slots_) {
        if (int e = classSeat_[at(c, s)].edge; e >= 0) inside_.push_back(e);
      }
    }
    auto key = [&](int e) { return std::make_tuple(edges_[e].cls, edges_[e].teacher, edges_[e].room); };
    std::stable_sort(inside_.begin(), inside_.end(), [&](int x, int y) { return key(x) < key(y); });
    CoverProblem share;
    share.periods = n;
    share.capacity = capacity_;
    kindStart_.clear();
    for (std::size_t i = 0; i < inside_.size(); ++i) {
      if (i > 0 && key(inside_[i]) == key(inside_[i - 1])) {
        ++share.kinds.back().count;
        continue;
      }
      const Edge& x = edges_[inside_[i]];
      kindStart_.push_back(static_cast<int>(i));
      share.kinds.push_back({x.cls, x.teacher, x.room, 1});
    }
    // The question is the kinds with their counts and the number of periods, whichever
    // periods they are and whatever the rest of the colouring: one proven to have no
    // answer has none the next time either, and the walk lingering at its floor asks
    // the same one again about every second call on 15-class schools.
    std::uint64_t question = static_cast<std::uint64_t>(n);
    for (const CoverKind& k : share.kinds) {
      question = splitmix(question ^ (static_cast<std::uint64_t>(k.cls) | static_cast<std::uint64_t>(k.teacher) << 16 |
                                      static_cast<std::uint64_t>(k.room + 1) << 32 | static_cast<std::uint64_t>(k.count) << 48));
    }
    question |= 1;  // an empty slot holds zero
    work_ += kShareLookWork;
    if (noWayOut_.empty()) noWayOut_.assign(kNoWayOutSlots, 0);
    std::uint64_t& slot = noWayOut_[question & (kNoWayOutSlots - 1)];
    if (slot == question) return false;
    work_ += kShareWork;
    ++shareSearched_;
    const CoverAnswer answer = coverPeriods(share, nodes);
    if (answer.exhausted) slot = question;
    if (!answer.found) return false;
    ++shareFound_;
    for (int e : inside_) unassign(e);
    for (std::size_t k = 0; k < share.kinds.size(); ++k) {
      int i = kindStart_[k];
      for (int j = 0; j < n; ++j) {
        if ((answer.periodsOfKind[k] >> j) & 1) assign(inside_[i++], slots_[j]);
      }
    }
    return true;
  }

  std::int64_t shareCalls() const { return shareCalls_; }
  std::int64_t shareFound() const { return shareFound_; }
  std::int64_t shareSearched() const { return shareSearched_; }
  std::int64_t restarts() const { return restarts_; }

  bool finished(const TightSchedule& schedule) const { return cost_ == 0 || step_ >= schedule.steps; }
  int bestCost() const { return best_.empty() ? cost_ : bestCost_; }
  std::int64_t steps() const { return step_; }

  TightResult result() const {
    TightResult out;
    out.steps = step_;
    out.roomClashes = bestCost();
    out.blocks = blocksOf(best_.empty() || bestCost_ == cost_ ? colour_ : best_);
    return out;
  }

  // On a fully booked school, the product over the periods of the signs of the
  // class-to-teacher permutations. No chain changes it: swapping two periods along a cycle
  // through k classes turns each of the two permutations by a cycle of length k, so both
  // signs flip together or neither does. A search therefore never leaves the half of the
  // colourings it started in. Where someone has a free period there are no such halves: a
  // chain that ends in a free period moves it, which changes the pairs of that period as a
  // swap of two would.
  int parity() const {
    int sign = 1;
    std::vector<char> seen(static_cast<std::size_t>(side_));
    for (int s = 0; s < week_; ++s) {
      std::fill(seen.begin(), seen.end(), 0);
      for (int c = 0; c < side_; ++c) {
        int length = 0;
        for (int v = c; !seen[v]; v = classSeat_[at(v, s)].other) {
          seen[v] = 1;
          ++length;
        }
        if (length > 0 && length % 2 == 0) sign = -sign;
      }
    }
    return sign;
  }

  // A fresh colouring of the same half, keeping the best one so far; counts as a step.
  void startAgain() {
    const int half = parity();
    std::vector<int> best = std::move(best_);
    const int bestCost = bestCost_;
    recolour();
    for (int tries = 0; tries < kParityTries && parity() != half; ++tries) recolour();
    best_ = std::move(best);
    bestCost_ = bestCost;
    lastFloor_ = step_;
    ++step_;
    ++restarts_;
  }

  // A fresh colouring along alternating paths, forgetting the present one.
  void recolour() {
    std::fill(colour_.begin(), colour_.end(), -1);
    std::fill(classSeat_.begin(), classSeat_.end(), Seat{});
    std::fill(teacherSeat_.begin(), teacherSeat_.end(), Seat{});
    std::fill(use_.begin(), use_.end(), 0);
    for (std::size_t r = 0; r < freeCount_.size(); ++r) freeCount_[r] = capacity_[r] > 0 ? week_ : 0;
    resetFreeMasks();
    std::fill(cellPlace_.begin(), cellPlace_.end(), -1);
    clashCells_.clear();
    cost_ = 0;
    best_.clear();
    colourFrom({});
  }

 private:
  std::size_t at(int vertex, int slot) const { return static_cast<std::size_t>(vertex) * week_ + slot; }
  int over(int room, int use) const { return std::max(0, use - capacity_[room]); }

  void assign(int e, int slot) {
    const Edge& x = edges_[e];
    colour_[e] = slot;
    seat(e, slot);
    if (x.room >= 0) setUse(x.room, slot, use_[x.room * week_ + slot] + 1);
  }
  // The edge's class and teacher seats at `slot`.
  void seat(int e, int slot) {
    const Edge& x = edges_[e];
    const auto room = static_cast<std::int16_t>(x.room);
    classSeat_[at(x.cls, slot)] = Seat{e, static_cast<std::int16_t>(x.teacher), room};
    teacherSeat_[at(x.teacher, slot)] = Seat{e, static_cast<std::int16_t>(x.cls), room};
  }
  void unassign(int e) {
    const Edge& x = edges_[e];
    const int slot = colour_[e];
    colour_[e] = -1;
    classSeat_[at(x.cls, slot)] = Seat{};
    teacherSeat_[at(x.teacher, slot)] = Seat{};
    if (x.room >= 0) setUse(x.room, slot, use_[x.room * week_ + slot] - 1);
  }

  // Every period free in every room with places, as before anything is coloured.
  void resetFreeMasks() {
    const std::uint64_t all = week_ >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << week_) - 1;
    for (std::size_t r = 0; r < freeMask_.size(); ++r) freeMask_[r] = capacity_[r] > 0 ? all : 0;
  }

  // A room's use in a period set to `u`, with the clash count, its free periods and the
  // list of over-full cells following.
  void setUse(int room, int slot, int u) {
    int& now = use_[room * week_ + slot];
    const int cap = capacity_[room];
    cost_ += over(room, u) - over(room, now);
    freeCount_[room] += (u < cap) - (now < cap);
    if (!freeMask_.empty()) {
      const std::uint64_t bit = std::uint64_t{1} << slot;
      freeMask_[room] = u < cap ? freeMask_[room] | bit : freeMask_[room] & ~bit;
    }
    if (now <= cap && u > cap) addClash(room * week_ + slot);
    if (now > cap && u <= cap) dropClash(room * week_ + slot);
    now = u;
  }

  void addClash(int cell) {
    cellPlace_[cell] = static_cast<int>(clashCells_.size());
    clashCells_.push_back(cell);
  }
  void dropClash(int cell) {
    const int place = cellPlace_[cell];
    clashCells_[place] = clashCells_.back();
    cellPlace_[clashCells_[place]] = place;
    clashCells_.pop_back();
    cellPlace_[cell] = -1;
  }

  // König's step: a colour free at the class and at the teacher, or the alternating path
  // from the teacher recoloured so that the class's free colour becomes free there too.
  void insert(int e) {
    const Edge& x = edges_[e];
    int common = -1, commonTies = 0, commonOver = 1 << 30;
    std::vector<int> freeAtClass, freeAtTeacher;
    for (int s = 0; s < week_; ++s) {
      const bool classFree = classSeat_[at(x.cls, s)].edge < 0, teacherFree = teacherSeat_[at(x.teacher, s)].edge < 0;
      if (classFree) freeAtClass.push_back(s);
      if (teacherFree) freeAtTeacher.push_back(s);
      if (!classFree || !teacherFree) continue;
      const int o = x.room < 0 ? 0 : over(x.room, use_[x.room * week_ + s] + 1);
      if (o < commonOver) {
        common = s;
        commonOver = o;
        commonTies = 1;
      } else if (o == commonOver && rng_.below(++commonTies) == 0) {
        common = s;
      }
    }
    if (common >= 0) {
      assign(e, common);
      return;
    }
    const int alpha = freeAtClass[rng_.below(static_cast<int>(freeAtClass.size()))];
    const int beta = freeAtTeacher[rng_.below(static_cast<int>(freeAtTeacher.size()))];
    std::vector<int> path;
    walk(x.teacher, alpha, beta, -1, [&](int y, int, int, int) { path.push_back(y); });
    for (int y : path) unassign(y);
    for (std::size_t k = 0; k < path.size(); ++k) assign(path[k], k % 2 == 0 ? beta : alpha);
    assign(e, alpha);
  }

  // The edges of e's component among those coloured a or b, each handed to
  // `visit(edge, class, room, colour)` as it is met: e first, then outwards along the
  // alternation. A cycle, or a path between two vertices that lack one of the colours,
  // which is where a free period of a class or teacher moves to.
  template <typename Visit>
  void walkComponent(int e, int a, int b, Visit&& visit) const {
    const Edge& x = edges_[e];
    const int own = colour_[e], other = own == a ? b : a;
    visit(e, x.cls, x.room, own);
    if (walk(x.teacher, other, own, e, visit)) return;
    const Seat y = classSeat_[at(x.cls, other)];
    if (y.edge < 0) return;
    visit(y.edge, x.cls, y.room, other);
    walk(y.other, own, other, -1, visit);
  }

  // From `teacher` along its edge coloured `atTeacher`, that edge's class's edge coloured
  // `atClass`, and so on, handing each edge to `visit`, until a vertex lacks the colour
  // (false) or the walk comes back to the edge `stop` (true).
  template <typename Visit>
  bool walk(int teacher, int atTeacher, int atClass, int stop, Visit&& visit) const {
    for (;;) {
      const Seat y = teacherSeat_[at(teacher, atTeacher)];
      if (y.edge < 0) return false;
      visit(y.edge, y.other, y.room, atTeacher);
      const Seat x = classSeat_[at(y.other, atClass)];
      if (x.edge < 0) return false;
      if (x.edge == stop) return true;
      visit(x.edge, y.other, x.room, atClass);
      teacher = x.other;
    }
  }

  // The chain of `e` (coloured a) among the edges coloured a or b, and the change of the
  // clash count if the two colours were swapped along it. Each room's net move from a to b
  // is tallied as the chain is walked, and the rooms met are then read once each: from a
  // bit per room where there are at most 64, else in the order met, the first look at a
  // room taking its tally and leaving zero, which adds nothing on the later looks. The
  // chain's edges are not kept, since most chains are not taken.
  int chainDelta(int e, int a, int b) {
    auto change = [&](int r) {
      const int moved = net_[r];
      net_[r] = 0;
      const int ua = use_[r * week_ + a], ub = use_[r * week_ + b];
      return over(r, ua - moved) - over(r, ua) + over(r, ub + moved) - over(r, ub);
    };
    int* rooms = walkRooms_.data();
    std::uint64_t bits = 0;
    int met = 0;
    walkComponent(e, a, b, [&](int, int, int room, int colour) {
      if (room < 0) return;
      net_[room] += colour == a ? 1 : -1;
      if (roomBits_) {
        bits |= std::uint64_t{1} << room;
      } else {
        rooms[met++] = room;
      }
    });
    int delta = 0;
    for (; bits != 0; bits &= bits - 1) delta += change(__builtin_ctzll(bits));
    for (int k = 0; k < met; ++k) delta += change(rooms[k]);
    return delta;
  }

  // The edges of periods a and b form alternating cycles (and paths, where someone is free
  // in one of them), and any set of them can be swapped at once. Every set of up to
  // kPairCycles of them is scored (in Gray-code order, one cycle changing at a time) and
  // one is drawn with weight exp(-clashes / T), the present colouring among them. Near
  // the end a single chain that helps is often blocked by a room its cycle brings along,
  // which a second cycle of the same two periods takes back; one pass over the sets finds
  // such pairs that single chains, each rejected on its own, would not. Though a step
  // costs about five chains, 14-class schools complete in half the time (median 5 s
  // against 12 s over 30 runs).
  void pairMove(int a, int b) {
    cycleStart_.clear();
    netStart_.clear();
    int* edgesOut = cycleEdges_.data();
    int* netRoom = netRoom_.data();
    int* netMove = netMove_.data();
    int* rooms = walkRooms_.data();
    int edgeCount = 0, netCount = 0;
    nextStamp();
    for (int c = 0; c < side_ && static_cast<int>(cycleStart_.size()) < kPairCycles; ++c) {
      if (classStamp_[c] == stamp_) continue;
      const int first = classSeat_[at(c, a)].edge >= 0 ? classSeat_[at(c, a)].edge : classSeat_[at(c, b)].edge;
      if (first < 0) continue;
      cycleStart_.push_back(edgeCount);
      netStart_.push_back(netCount);
      // Per cycle, each room's net move from a to b when it is swapped (rooms that leave a
      // and come back along the same cycle drop out); per room, its use beyond capacity in
      // a and in b now, and its moves so far.
      auto take = [&](int r) {  // a room met twice is taken once, then reads zero
        if (net_[r] == 0) return;
        if (roomStamp_[r] != stamp_) {
          roomStamp_[r] = stamp_;
          roomDeltaA_[r] = 0;
          overA_[r] = use_[r * week_ + a] - capacity_[r];
          overB_[r] = use_[r * week_ + b] - capacity_[r];
        }
        netRoom[netCount] = r;
        netMove[netCount++] = net_[r];
        net_[r] = 0;
      };
      std::uint64_t bits = 0;
      int met = 0;
      walkComponent(first, a, b, [&](int y, int cls, int r, int colour) {
        edgesOut[edgeCount++] = y;
        classStamp_[cls] = stamp_;
        if (r < 0) return;
        net_[r] += colour == a ? 1 : -1;  // a-edges leave a, b-edges come to it
        if (roomBits_) {
          bits |= std::uint64_t{1} << r;
        } else {
          rooms[met++] = r;
        }
      });
      for (; bits != 0; bits &= bits - 1) take(__builtin_ctzll(bits));
      for (int k = 0; k < met; ++k) take(rooms[k]);
    }
    const int cycles = static_cast<int>(cycleStart_.size());
    cycleStart_.push_back(edgeCount);
    netStart_.push_back(netCount);
    int periodEdges = 0;
    for (int c = 0; c < side_; ++c) periodEdges += (classSeat_[at(c, a)].edge >= 0) + (classSeat_[at(c, b)].edge >= 0);
    auto clashes = [&](int r, int moved) { return std::max(0, overA_[r] - moved) + std::max(0, overB_[r] + moved); };
    const int sets = 1 << cycles;
    setDelta_.assign(static_cast<std::size_t>(sets), 0);
    // The Gray code runs over the cycles by how many rooms they move, fewest first: the
    // lowest place changes every second set, and the cycle with the most rooms, often the
    // long one through the first class, only once. Each set keeps its own index.
    for (int j = 0; j < cycles; ++j) {
      int place = j;
      const int moves = netStart_[j + 1] - netStart_[j];
      for (; place > 0 && netStart_[byMoves_[place - 1] + 1] - netStart_[byMoves_[place - 1]] > moves; --place) {
        byMoves_[place] = byMoves_[place - 1];
      }
      byMoves_[place] = j;
    }
    int delta = 0, lowest = 0;
    for (int i = 1, gray = 0; i < sets; ++i) {
      const int j = byMoves_[__builtin_ctz(static_cast<unsigned>(i))];
      const int sign = (gray >> j) & 1 ? -1 : 1;  // swapping cycle j, or taking it back
      gray ^= 1 << j;
      for (int q = netStart_[j]; q < netStart_[j + 1]; ++q) {
        const int r = netRoom_[q];
        delta -= clashes(r, roomDeltaA_[r]);
        roomDeltaA_[r] += sign * netMove_[q];
        delta += clashes(r, roomDeltaA_[r]);
      }
      setDelta_[gray] = delta;
      lowest = std::min(lowest, delta);
    }
    // Weights by the change in clashes plus the floor's penalty. Since the penalty is at
    // most one clash, the fewest clashes also weigh least with it; the sets on the floor
    // weigh less than that by its factor, unless the fewest are on the floor too.
    const bool lowestOnFloor = onFloor(cost_ + lowest);
    auto weight = [&](int g) {
      const double w = accept_[std::min(setDelta_[g] - lowest, kAcceptTable - 1)];
      return onFloor(cost_ + setDelta_[g]) == lowestOnFloor ? w : lowestOnFloor ? w * leaveFloor_ : w / leaveFloor_;
    };
    setWeight_.resize(static_cast<std::size_t>(sets));
    double total = 0;
    for (int g = 0; g < sets; ++g) total += setWeight_[g] = weight(g);
    double draw = static_cast<double>(rng_.next() >> 11) * 0x1.0p-53 * total;
    int pick = sets - 1;
    for (int g = 0; g < sets; ++g) {
      draw -= setWeight_[g];
      if (draw < 0) {
        pick = g;
        break;
      }
    }
    // Where the cycles hold every edge of the two periods, swapping a set or all the others
    // gives the same timetable with the two periods' names exchanged; the shorter is swapped.
    if (cycleStart_[cycles] == periodEdges) {
      int picked = 0;
      for (int j = 0; j < cycles; ++j) {
        if ((pick >> j) & 1) picked += cycleStart_[j + 1] - cycleStart_[j];
      }
      if (2 * picked > periodEdges) pick ^= sets - 1;
    }
    for (int j = 0; j < cycles; ++j) {
      if (((pick >> j) & 1) == 0) continue;
      swapChain(cycleEdges_.data() + cycleStart_[j], cycleStart_[j + 1] - cycleStart_[j], a, b);
    }
  }

  // Swaps the two periods along a chain in place: its edges trade places at their classes
  // and teachers, and each room's use changes only by what it moves on the whole, which on
  // a long chain is mostly nothing.
  void swapChain(const int* chain, int length, int a, int b) {
    for (const int y : std::span(chain, length)) {
      const Edge& x = edges_[y];
      classSeat_[at(x.cls, colour_[y])] = Seat{};
      teacherSeat_[at(x.teacher, colour_[y])] = Seat{};
    }
    nextStamp();
    touched_.clear();
    for (const int y : std::span(chain, length)) {
      const Edge& x = edges_[y];
      const bool fromA = colour_[y] == a;
      colour_[y] = fromA ? b : a;
      seat(y, colour_[y]);
      if (x.room < 0) continue;
      if (roomStamp_[x.room] != stamp_) {
        roomStamp_[x.room] = stamp_;
        touched_.push_back(x.room);
      }
      net_[x.room] += fromA ? 1 : -1;
    }
    for (int r : touched_) {
      const int moved = net_[r];
      net_[r] = 0;
      if (moved == 0) continue;
      setUse(r, a, use_[r * week_ + a] - moved);
      setUse(r, b, use_[r * week_ + b] + moved);
    }
  }

  void nextStamp() {
    if (++stamp_ != 0) return;
    std::fill(roomStamp_.begin(), roomStamp_.end(), 0);
    std::fill(classStamp_.begin(), classStamp_.end(), 0);
    stamp_ = 1;
  }

  std::vector<Block> blocksOf(const std::vector<int>& colours) const {
    std::vector<Block> blocks;
    std::vector<int> kept(use_.size(), 0);
    for (int e = 0; e < static_cast<int>(edges_.size()); ++e) {
      const Edge& x = edges_[e];
      const int s = colours[e];
      bool outside = false;
      if (x.room >= 0) outside = ++kept[x.room * week_ + s] > capacity_[x.room];
      blocks.push_back(Block{x.part, s / periods_, s % periods_, 1, false, outside});
    }
    return blocks;
  }

  const Model& m_;
  ChainRng rng_;
  int periods_ = 0;
  int week_ = 0;
  int side_ = 0;  // classes and teachers, whichever are more
  bool fullyBooked_ = false;  // every class and teacher busy in every period
  std::vector<Edge> edges_;
  std::vector<std::vector<int>> edgesOfPart_;
  std::vector<int> capacity_;
  std::vector<int> colour_;     // period of the week per edge, -1 while uncoloured
  std::vector<Seat> classSeat_;    // per (class, period), empty while none is there
  std::vector<Seat> teacherSeat_;  // per (teacher, period)
  std::vector<int> use_;        // edges per (room, period)
  std::vector<int> freeCount_;  // periods per room with a place free
  std::vector<std::uint64_t> freeMask_;  // the same periods as bits, on a week of at most 64
  std::vector<int> cellSlot_, cellRoom_;  // period and room of each (room, period) cell
  int cost_ = 0;                // room periods beyond capacity
  std::vector<int> clashCells_;  // (room, period) cells beyond capacity
  std::vector<int> cellPlace_;   // index of a cell in clashCells_, -1 = not there
  std::vector<int> roomDeltaA_, touched_;  // scratch of pairMove and swapChain
  bool roomBits_ = false;  // at most 64 rooms: a walk marks those it meets in one word
  std::vector<int> net_;  // per room, its net move along the chain walked or swapped; zero between
  // Marks of the rooms and classes a step has seen; each step over two periods and each
  // swap takes the next value. A swap counts its rooms by them, so when the values run out the
  // marks start again from clean rather than let an old one match.
  std::vector<std::uint32_t> roomStamp_, classStamp_;
  std::uint32_t stamp_ = 0;
  std::int64_t step_ = 0;      // chains tried so far
  std::int64_t work_ = 0;      // the same, with each step over two periods and share-out at its cost
  std::int64_t nextShare_ = 0;  // step of the next exact share-out
  std::int64_t lastFloor_ = 0;  // last step at two clashes or fewer
  std::int64_t restarts_ = 0;
  std::int64_t shareCalls_ = 0, shareFound_ = 0, shareSearched_ = 0;
  std::vector<int> best_;      // colouring with the fewest clashes so far; empty before the first step
  int bestCost_ = 0;
  double accept_[kAcceptTable] = {};  // Metropolis acceptance per clash added, at the present temperature
  double leaveFloor_ = 1.0;           // exp(penalty / temperature): how much likelier a step off the floor is
  bool floorOn_ = false;              // whether the floor's penalty applies to this school
  std::vector<int> chain_, here_;  // scratch of one step
  std::vector<int> walkRooms_;     // rooms met along a walk, as often as met
  std::vector<int> cycleEdges_, cycleStart_, setDelta_;  // scratch of pairMove
  int byMoves_[kPairCycles] = {};  // the cycles of pairMove by rooms moved, fewest first
  std::vector<double> setWeight_;  // each set's weight in the draw, scratch of pairMove
  std::vector<int> netRoom_, netMove_, netStart_, overA_, overB_;
  std::vector<int> slots_, open_, inside_, kindStart_;  // scratch of shareOutAgain
  std::vector<char> inShare_;
  std::vector<std::uint64_t> noWayOut_;  // share-outs proven to have no answer, by their question's hash
};

}  // namespace

bool tightSearchApplies(const Model& m, const std::vector<int>& leaveOut) {
  const Problem& p = *m.problem;
  if (p.shifts.size() != 1 || !p.fixed.empty() || p.classes.size() < 2 || p.teachers.size() < 2) return false;
  const int periods = static_cast<int>(p.shifts[0].periods.size());
  const int week = m.days * periods;
  if (week < 2) return false;
  // A seat keeps the class, teacher and room at a period in 16 bits each.
  constexpr std::size_t kSeatRange = 32767;
  if (p.classes.size() > kSeatRange || p.teachers.size() > kSeatRange || p.rooms.size() > kSeatRange) return false;
  for (const ProblemTeacher& t : p.teachers) {
    if (t.maxPerDay < periods) return false;
    if (std::find(t.unavailable.begin(), t.unavailable.end(), true) != t.unavailable.end()) return false;
  }
  std::vector<int> classLoad(p.classes.size(), 0), teacherLoad(p.teachers.size(), 0), roomLoad(p.rooms.size(), 0);
  long total = 0;
  for (const ProblemLesson& l : p.lessons) {
    if (l.teacher < 0 || l.dailyLimit < periods) return false;
    classLoad[l.classIndex] += l.hours;
    teacherLoad[l.teacher] += l.hours;
    if (l.roomPeriods > 0) roomLoad[p.subjects[l.subject].room] += l.roomPeriods;
    total += l.hours;
  }
  // Periods left out on purpose ask for nothing: not their class, teacher or room.
  for (std::size_t part = 0; part < leaveOut.size() && part < m.parts.size(); ++part) {
    if (leaveOut[part] <= 0) continue;
    const Part& pt = m.parts[part];
    const ProblemLesson& l = p.lessons[pt.lesson];
    classLoad[l.classIndex] -= leaveOut[part];
    teacherLoad[l.teacher] -= leaveOut[part];
    if (pt.inRoom) roomLoad[p.subjects[l.subject].room] -= leaveOut[part];
    total -= leaveOut[part];
  }
  auto within = [&](const std::vector<int>& loads) {
    return std::all_of(loads.begin(), loads.end(), [&](int load) { return load <= week; });
  };
  if (!within(classLoad) || !within(teacherLoad)) return false;
  for (std::size_t r = 0; r < p.rooms.size(); ++r) {
    if (roomLoad[r] > p.rooms[r].capacity * week) return false;
  }
  const long side = static_cast<long>(std::max(p.classes.size(), p.teachers.size()));
  const long free = side * week - total;
  return free * 10 <= side * week;
}

TightResult tightSearch(const Model& model, const std::vector<Block>& hint, Monitor& monitor, const Tunables& tunables,
                        std::uint64_t seed, const std::vector<int>& leaveOut) {
  if (!tightSearchApplies(model, leaveOut)) return {};
  // Several searches side by side, each from its own colouring; since no chain changes a
  // colouring's parity, every second one starts in the other half from the first. On a
  // 15-class school whole minutes of chains in one half found nothing where the other half
  // completed it. They run in rounds of a fixed number of chains and are compared between
  // rounds only, so the answer for a seed does not depend on the threads' timing.
  const int count = std::max(1, tunables.tightSearches);
  std::vector<std::unique_ptr<TightSearch>> searches;
  for (int k = 0; k < count; ++k) {
    auto search = std::make_unique<TightSearch>(model, k == 0 ? seed : mixSeed(seed, k), leaveOut);
    search->colourFrom(k == 0 ? hint : std::vector<Block>{});
    if (k % 2 == 1 && search->fullyBooked()) {
      const int first = searches[0]->parity();
      for (int tries = 0; tries < kParityTries && search->parity() == first; ++tries) search->recolour();
    }
    searches.push_back(std::move(search));
  }
  const std::int64_t edges = searches[0]->edgeCount();
  TightSchedule schedule;
  schedule.steps = edges * tunables.tightStepsPerEdge;
  schedule.coolingSteps = edges * tunables.tightCoolingStepsPerEdge;
  schedule.startTemperature = tunables.tightStartTemperature / 100.0;
  schedule.endTemperature = tunables.tightEndTemperature / 100.0;
  schedule.targetedPerMille = tunables.tightTargetedPerMille;
  schedule.pairMovesPerMille = tunables.tightPairMovesPerMille;
  schedule.floorPenalty = tunables.tightFloorPenalty / 100.0;
  schedule.sharePeriods = tunables.tightSharePeriods;
  schedule.shareEvery = tunables.tightShareEvery;
  schedule.shareNodes = tunables.tightShareNodes;
  schedule.shareClashes = tunables.tightShareClashes;
  schedule.restartSchedules = tunables.tightRestartSchedules;

  const int threads = static_cast<int>(std::min<unsigned>(static_cast<unsigned>(count), std::max(1u, std::thread::hardware_concurrency())));
  // The searches leave the rest of the time to the heuristic and the formula, which can
  // still prove that a school has no complete timetable or say why. Where every class and
  // teacher is busy in every period they leave only a little: there the heuristic ends with
  // dozens of room periods outside, the formula at 15 classes runs out of conflicts without
  // an answer, and no class gap or double is left to improve, while the searches still
  // complete such schools at a steady rate late in the run.
  const int percent = searches[0]->fullyBooked() ? tunables.tightFullTimeSharePercent : tunables.tightTimeSharePercent;
  const std::int64_t stopAt = monitor.elapsedMs() + std::max<std::int64_t>(0, monitor.remainingMs()) * percent / 100;
  int reported = 1 << 30;
  const bool hintComplete = searches[0]->bestCost() == 0;  // nothing to search: the hint is kept
  for (std::int64_t until = kRoundWork; !hintComplete; until += kRoundWork) {
    if (monitor.shouldStop() || monitor.elapsedMs() >= stopAt) break;
    auto work = [&](int first) {
      for (int k = first; k < count; k += threads) searches[k]->advance(until, schedule);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work, t);
    work(0);
    for (std::thread& h : helpers) h.join();
    bool done = true, complete = false;
    for (int k = 0; k < count; ++k) {
      const TightSearch& search = *searches[k];
      done = done && search.finished(schedule);
      complete = complete || search.bestCost() == 0;
      if (search.bestCost() < reported) {
        reported = search.bestCost();
        if (monitor.traces()) {
          monitor.trace("tight search " + std::to_string(k) + ": " + std::to_string(reported) + " room clashes at step " +
                        std::to_string(search.steps()));
        }
      }
    }
    if (done || complete) break;
  }
  int chosen = 0;
  std::int64_t steps = 0;
  for (int k = 0; k < count; ++k) {
    steps += searches[k]->steps();
    if (searches[k]->bestCost() < searches[chosen]->bestCost()) chosen = k;
  }
  TightResult out = searches[chosen]->result();
  out.steps = steps;
  for (int k = 0; k < count; ++k) {
    out.shareCalls += searches[k]->shareCalls();
    out.shareFound += searches[k]->shareFound();
    out.shareSearched += searches[k]->shareSearched();
    out.restarts += searches[k]->restarts();
  }
  return out;
}

}  // namespace quorvel::solver
