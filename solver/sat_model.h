// The timetable as a SAT formula for CaDiCaL.
//
// One variable per (lesson part, day, period): "this part has a period here"; a room part
// has a second one for a period held outside its room. Blocks are
// read back from runs of true variables, so block lengths are the solver's own choice and
// a double is just two neighbouring periods of one part across a joinable pause. The hard
// rules of the verification are clauses; the unplaced periods and the soft goals are
// literals the search counts with totalizers.
//
//   SatModel sat(model, pins);
//   sat.hint(heuristicBlocks);
//   if (sat.solve(assumptions, stop) == 10) blocks = sat.extract();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "solver/cardinality.h"
#include "solver/state.h"

namespace CaDiCaL {
class Solver;
}

namespace quorvel::solver {

class SatModel final : public ClauseSink {
 public:
  // `pinned` are the fixed blocks the heuristic honoured; they become unit clauses. Building
  // a large school's formula takes a while, so it gives up when `stop` says so.
  SatModel(const Model& model, const std::vector<Block>& pinned, const std::function<bool()>& stop);
  ~SatModel() override;

  // Tearing down a large formula takes most of a second; a program about to exit can leave
  // that to the operating system. Off by default, so that tests and libraries stay tidy.
  static void leaveSolversToProcessExit(bool enabled);

  int newVar() override;
  void addLiterals(const int* literals, std::size_t count) override;
  // False when building was given up; the model must not be solved then.
  bool built() const { return built_; }

  // Returns 10 (satisfiable), 20 (unsatisfiable) or 0 (stopped by `stop`, or `conflicts`
  // spent; negative = no limit). The conflict limit is what makes a call reproducible.
  int solve(const std::vector<int>& assumptions, std::function<bool()> stop, int conflicts = -1);
  bool failed(int literal) const;
  // Conflicts over all calls so far, and the size of the formula as built.
  std::int64_t conflicts() const { return conflicts_; }
  int variables() const { return vars_; }
  std::int64_t clauses() const { return clauses_; }
  bool value(int literal) const;

  void hint(const std::vector<Block>& blocks);
  [[nodiscard]] std::vector<Block> extract() const;

  // placedAtLeast[part][k]: the part has at least k + 1 of its periods in the timetable.
  const std::vector<std::vector<int>>& placedAtLeast() const { return placedAtLeast_; }
  // One literal per period the part may leave unplaced (true = unplaced).
  std::vector<int> unplacedLiterals(int part) const;
  // Soft goals, in the order they are optimised: room periods held outside the room,
  // class gaps, doubles taught as singles, then preferences and repeated lessons.
  const std::vector<int>& outsideLiterals() const { return outside_; }
  // Assumed true, these add the rules implied by a fully booked timetable: every class and
  // teacher whose lessons fill all its possible periods has a lesson in each of them
  // (`allPlaced`, valid when every part is complete), and so has every full room of one
  // place, with no period held outside a room at all (`roomsKept`). Redundant, they let
  // the solver see at once what it would otherwise learn one conflict at a time.
  int allPlaced() const { return allPlaced_; }
  int roomsKept() const { return roomsKept_; }
  // The variable that puts the part in that period, in its room or outside it; 0 where it
  // can never be.
  int periodLiteral(int part, int day, int period, bool outside) const {
    return outside ? o(part, day, period) : x(part, day, period);
  }
  const std::vector<int>& gapLiterals() const { return gaps_; }
  const std::vector<int>& doubleLiterals() const { return doubles_; }
  const std::vector<int>& comfortLiterals() const { return comfort_; }
  int countTrue(const std::vector<int>& literals) const;

 private:
  std::size_t at(int part, int day, int period) const {
    return (static_cast<std::size_t>(part) * model_.days + day) * stride_ + period;
  }
  int x(int part, int day, int period) const { return x_[at(part, day, period)]; }
  int o(int part, int day, int period) const { return o_[at(part, day, period)]; }
  // The literals that put the part in that period: in the room or outside it.
  void both(int part, int day, int period, std::vector<int>& out) const {
    if (int v = x(part, day, period)) out.push_back(v);
    if (int v = o(part, day, period)) out.push_back(v);
  }
  bool encode(const std::vector<Block>& pinned, const std::function<bool()>& stop);
  void encodeFullyBooked();

  const Model& model_;
  std::unique_ptr<CaDiCaL::Solver> solver_;
  int vars_ = 0;
  std::int64_t clauses_ = 0;
  std::int64_t conflicts_ = 0;
  bool built_ = false;
  int stride_ = 0;      // longest shift
  std::vector<int> x_;  // 0 where the part can never be
  std::vector<int> o_;  // the same outside the room; 0 for parts without a room
  std::vector<bool> pinned_;
  std::vector<std::vector<int>> placedAtLeast_;
  std::vector<int> outside_, gaps_, doubles_, comfort_;
  int allPlaced_ = 0, roomsKept_ = 0;
};

}  // namespace quorvel::solver
