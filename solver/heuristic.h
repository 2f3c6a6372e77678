// Phase "heuristic": randomised constructive placement with repair, then local polishing.
//
//   Search search(model, tunables, monitor, seed);
//   search.pinAll(issues);
//   HeuristicOutcome best = runHeuristic(search, attempts);
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "solver/monitor.h"
#include "solver/state.h"
#include "solver/tunables.h"

namespace quorvel::solver {

struct Issue {
  std::string level;  // "error" | "warning"
  std::string message;
};

// A block still to be placed; doubles that keep failing are cut into two singles.
struct Unit {
  int part = 0;
  int length = 1;
  int block = -1;  // block id while placed
  int ejections = 0;
  std::uint64_t tieBreak = 0;
};

// Deterministic for a given seed: the generator and our own draws are fully specified.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t next() { return engine_(); }
  int below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }

 private:
  std::mt19937_64 engine_;
};

// Pinned periods that could be honoured, as fixed single blocks of their parts.
struct PinnedBlock {
  int part = 0;
  int day = 0;
  int period = 0;
};

// Places the problem's pinned periods on `a` in order; a pin that cannot be honoured is
// reported in `issues` and left out.
std::vector<PinnedBlock> placePins(Assignment& a, std::vector<Issue>& issues);

// Soft cost of one class's day: gaps, preferences and repeated lessons.
int classDayCost(const Assignment& a, const Tunables& t, int classIndex, int day);
// Soft cost of the whole timetable, including doubles taught as singles.
std::int64_t totalCost(const Assignment& a, const Tunables& t);

struct HeuristicOutcome {
  std::vector<Block> blocks;  // the best timetable found, pins included
  int unplaced = -1;          // periods without a place
  std::int64_t cost = 0;      // soft cost of that timetable
  int attemptsRun = 0;
};

struct Attempt {
  Attempt(const Model& model, const Tunables& tunables, Monitor& monitor, std::uint64_t seed);

  const Model& model;
  const Tunables& tunables;
  Monitor& monitor;
  Rng rng;
  Assignment a;
  std::vector<Unit> units;
  std::vector<int> unitOfBlock;  // block id -> unit index, -1 for pins

  void makeUnits();
  // Replaces the assignment by these blocks; parts left short get waiting units again.
  void loadBlocks(const std::vector<Block>& blocks);
  void construct();
  // Returns when every unit is placed, the step budget is spent or the monitor stops.
  // `outsideRooms`: room blocks may be held outside their room (the second round, for
  // what the rooms could not take).
  void repair(std::int64_t steps, std::int64_t untilMs, bool outsideRooms);
  void polish(std::int64_t steps, std::int64_t untilMs);

  int placeUnit(int unit, int day, int period, bool outside = false);
  // Brings room blocks held outside back into their room wherever it has space now.
  void bringIntoRooms();
  void ejectUnit(int unit);
  int unassignedCount() const;
};

// Runs the attempts one after another and keeps the best; `untilMs` (monitor clock) only
// cuts them short, their budgets are counted in steps.
HeuristicOutcome runHeuristic(const Model& model, const Tunables& tunables, Monitor& monitor,
                              std::int64_t seed, std::int64_t untilMs, std::vector<Issue>& issues);

}  // namespace quorvel::solver

namespace quorvel::solver {

// The goals in the order the optimising phase ranks them; smaller is better.
struct SoftProfile {
  int unplaced = 0;
  int outside = 0;  // room periods held outside their room
  int gaps = 0;
  int missingDoubles = 0;  // pairs of a double-period subject not taught as one block
  int comfort = 0;         // periods away from the preferred end, lessons repeated on a day
  auto operator<=>(const SoftProfile&) const = default;
};

[[nodiscard]] SoftProfile softProfile(const Model& model, const std::vector<Block>& blocks);

// The heuristic's local search run on a given timetable (one from the optimising phase):
// moves and swaps that never raise the soft cost, for a budget of steps per block.
[[nodiscard]] std::vector<Block> polishBlocks(const Model& model, const Tunables& tunables, Monitor& monitor,
                                              const std::vector<Block>& blocks, std::uint64_t seed);

}  // namespace quorvel::solver
