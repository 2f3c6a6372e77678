#include "solver/period_cover.h"

#include <algorithm>

namespace quorvel::solver {
namespace {

int popcount(std::uint32_t x) { return __builtin_popcount(x); }

class Cover {
 public:
  Cover(const CoverProblem& p, std::int64_t budget) : budget_(budget) {
    n_ = p.periods;
    all_ = n_ >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << n_) - 1;
    int classes = 0, teachers = 0;
    for (const CoverKind& k : p.kinds) {
      classes = std::max(classes, k.cls + 1);
      teachers = std::max(teachers, k.teacher + 1);
    }
    const int rooms = static_cast<int>(p.capacity.size());
    // Vertices: the classes, the teachers, the rooms, and one room of unlimited places for
    // the lesson periods that need none.
    const int firstTeacher = classes, firstRoom = classes + teachers, none = firstRoom + rooms;
    const int vertices = none + 1;
    busy_.assign(vertices, 0);
    capacity_.assign(vertices, 1);
    for (int r = 0; r < rooms; ++r) capacity_[firstRoom + r] = p.capacity[r];
    capacity_[none] = 1 << 30;
    use_.assign(static_cast<std::size_t>(vertices) * n_, 0);
    std::vector<int> load(vertices, 0);
    std::vector<std::vector<int>> kindsOf(vertices);
    const int kinds = static_cast<int>(p.kinds.size());
    for (int k = 0; k < kinds; ++k) {
      const CoverKind& x = p.kinds[k];
      const int v[3] = {x.cls, firstTeacher + x.teacher, x.room >= 0 ? firstRoom + x.room : none};
      for (int i = 0; i < 3; ++i) {
        vertex_[i].push_back(v[i]);
        kindsOf[v[i]].push_back(k);
        load[v[i]] += x.count;
      }
      left_.push_back(x.count);
    }
    for (int v = 0; v < none; ++v) {
      possible_ = possible_ && load[v] <= capacity_[v] * n_;
      if (capacity_[v] <= 0) busy_[v] = all_;
      // Whoever is busy in every period with one place has each of them to fill.
      if (capacity_[v] == 1 && load[v] == n_ && !kindsOf[v].empty()) full_.push_back(v);
    }
    start_.push_back(0);
    for (int v = 0; v < vertices; ++v) {
      kinds_.insert(kinds_.end(), kindsOf[v].begin(), kindsOf[v].end());
      start_.push_back(static_cast<int>(kinds_.size()));
    }
    floor_.assign(kinds, all_);
    open_.resize(kinds);
    for (int k = 0; k < kinds; ++k) open_[k] = left_[k] > 0 ? all_ : 0;
    placed_.assign(kinds, 0);
    firstClass_ = classes > 0 && load[0] == n_ ? 0 : -1;
  }

  CoverAnswer run(bool periodsAlike) {
    CoverAnswer out;
    if (!possible_ || n_ <= 0 || n_ > 32) {
      out.exhausted = true;
      return out;
    }
    // Periods that nothing tells apart: class 0, if busy in all of them, takes its kinds
    // in order.
    if (periodsAlike && firstClass_ >= 0) {
      int s = 0;
      for (int q = start_[firstClass_]; q < start_[firstClass_ + 1]; ++q) {
        const int k = kinds_[q];
        while (left_[k] > 0) {
          if (!((allowed(k) >> s) & 1)) {
            out.exhausted = true;
            return out;
          }
          place(k, s++);
        }
      }
    }
    const int result = search();
    out.nodes = nodes_;
    out.found = result == kFound;
    out.exhausted = result == kNone;
    if (out.found) out.periodsOfKind = placed_;
    return out;
  }

 private:
  static constexpr int kNone = 0, kFound = 1, kOut = 2;  // no answer below; an answer; budget spent

  // The periods kind k can still take.
  std::uint32_t allowed(int k) const {
    return open_[k] & ~busy_[vertex_[0][k]] & ~busy_[vertex_[1][k]] & ~busy_[vertex_[2][k]];
  }

  void place(int k, int s) {
    const std::uint32_t bit = std::uint32_t{1} << s;
    if (--left_[k] == 0) open_[k] = 0;
    placed_[k] |= bit;
    for (int i = 0; i < 3; ++i) {
      const int v = vertex_[i][k];
      if (++use_[static_cast<std::size_t>(v) * n_ + s] >= capacity_[v]) busy_[v] |= bit;
    }
  }
  void lift(int k, int s) {
    const std::uint32_t bit = std::uint32_t{1} << s;
    if (left_[k]++ == 0) open_[k] = floor_[k];
    placed_[k] &= ~bit;
    for (int i = 0; i < 3; ++i) {
      const int v = vertex_[i][k];
      if (use_[static_cast<std::size_t>(v) * n_ + s]-- >= capacity_[v]) busy_[v] &= ~bit;
    }
  }
  void setFloor(int k, std::uint32_t floor) {
    floor_[k] = floor;
    if (left_[k] > 0) open_[k] = floor;
  }

  int search() {
    if (++nodes_ > budget_) return kOut;
    // What has the fewest ways left: an open period of someone busy in all of them
    // (bestKind = -1), or a kind's lowest period among those still to place. A vertex's
    // periods have their ways counted all at once, up to three, one bit per period.
    int bestWays = 1 << 30, bestKind = -1, bestSlot = -1, bestVertex = -1;
    for (int v : full_) {
      const std::uint32_t open = all_ & ~busy_[v];
      if (open == 0) continue;
      std::uint32_t one = 0, two = 0, three = 0;
      for (int q = start_[v]; q < start_[v + 1]; ++q) {
        const std::uint32_t a = allowed(kinds_[q]);
        three |= two & a;
        two |= one & a;
        one |= a;
      }
      if ((open & ~one) != 0) return kNone;
      const std::uint32_t once = open & ~two, twice = open & two & ~three;
      const int ways = once ? 1 : twice ? 2 : 3;
      if (ways < bestWays) {
        bestWays = ways;
        bestSlot = __builtin_ctz(once ? once : twice ? twice : open);
        bestVertex = v;
        if (ways == 1) break;
      }
    }
    bool left = bestWays == 1;
    for (int k = 0; k < static_cast<int>(left_.size()) && bestWays > 1; ++k) {
      if (left_[k] == 0) continue;
      left = true;
      const int room = popcount(allowed(k));
      if (room < left_[k]) return kNone;
      const int ways = room - left_[k] + 1;
      if (ways < bestWays) {
        bestWays = ways;
        bestKind = k;
      }
    }
    if (!left) return kFound;
    if (bestKind < 0) {
      // Fill the open period with each kind that can take it.
      for (int q = start_[bestVertex]; q < start_[bestVertex + 1]; ++q) {
        const int k = kinds_[q];
        if (((allowed(k) >> bestSlot) & 1) == 0) continue;
        place(k, bestSlot);
        const int r = search();
        if (r != kNone) return r;
        lift(k, bestSlot);
      }
      return kNone;
    }
    // The kind's lowest period among those still to place: each choice leaves enough
    // periods above it for the rest.
    const std::uint32_t a = allowed(bestKind);
    const std::uint32_t saved = floor_[bestKind];
    for (std::uint32_t rest = a; rest != 0; rest &= rest - 1) {
      const int s = __builtin_ctz(rest);
      const std::uint32_t above = s >= 31 ? 0 : ~((std::uint32_t{2} << s) - 1);
      if (popcount(a & above) < left_[bestKind] - 1) break;
      place(bestKind, s);
      setFloor(bestKind, saved & above);
      const int r = search();
      if (r != kNone) return r;
      setFloor(bestKind, saved);
      lift(bestKind, s);
    }
    return kNone;
  }

  std::int64_t budget_;
  std::int64_t nodes_ = 0;
  int n_ = 0;
  std::uint32_t all_ = 0;
  bool possible_ = true;
  int firstClass_ = -1;
  std::vector<int> vertex_[3];          // per kind: its class, teacher and room vertex
  std::vector<std::uint32_t> busy_;     // per vertex: the periods it has no place left in
  std::vector<int> capacity_;           // per vertex
  std::vector<int> use_;                // per vertex and period
  std::vector<int> kinds_, start_;      // the kinds of each vertex, one after another
  std::vector<int> full_;               // vertices with every period to fill
  std::vector<int> left_;               // lesson periods of each kind still to place
  std::vector<std::uint32_t> floor_;    // periods a kind's next placements may still take
  std::vector<std::uint32_t> open_;     // floor_, or nothing once the kind is all placed
  std::vector<std::uint32_t> placed_;   // periods each kind has so far
};

}  // namespace

CoverAnswer coverPeriods(const CoverProblem& problem, std::int64_t nodeBudget) {
  return Cover(problem, nodeBudget).run(problem.periodsAlike);
}

}  // namespace quorvel::solver
