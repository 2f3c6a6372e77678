// The heuristic phase: several independent attempts, the best one kept.
#include <algorithm>

#include "solver/heuristic.h"

namespace quorvel::solver {
namespace {

// Unsigned arithmetic wraps, so negative seeds are valid too. Attempts of one seed differ by only
// one before the mixing steps.
std::uint64_t attemptSeed(std::int64_t seed, int attempt) {
  // SplitMix64 finaliser: nearby seeds give unrelated streams.
  std::uint64_t z = static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(attempt);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

// Each attempt starts from its own empty assignment: pins go in first, units are made for the
// rest, then construction, repair and polishing follow.
HeuristicOutcome runHeuristic(const Model& model, const Tunables& tunables, Monitor& monitor,
                              std::int64_t seed, std::int64_t untilMs, std::vector<Issue>& issues) {
  HeuristicOutcome best;
  const int attempts = std::max(1, tunables.attempts);
  // A negative value means no count has been reported yet, so everything starts as unplaced.
  if (monitor.bestUnplaced() < 0) monitor.setBestUnplaced(model.totalPeriods());
  for (int i = 1; i <= attempts; ++i) {
    // The first attempt skips this test, so there is an outcome even when time is already up.
    if (i > 1 && (monitor.shouldStop() || monitor.elapsedMs() >= untilMs)) break;
    monitor.heuristic(i, attempts);
    // Each attempt runs its step budgets to the end; the clock only stops it at the limit.
    const std::int64_t until = untilMs;
    Attempt attempt(model, tunables, monitor, attemptSeed(seed, i));
    std::vector<Issue> scratch;
    // Only the first attempt reports pin problems; later ones write to a scratch list, so that
    // warnings are not repeated.
    placePins(attempt.a, i == 1 ? issues : scratch);
    attempt.makeUnits();
    attempt.construct();
    if (attempt.a.unplacedPeriods() < monitor.bestUnplaced()) monitor.setBestUnplaced(attempt.a.unplacedPeriods());
    std::int64_t units = static_cast<std::int64_t>(attempt.units.size());
    if (monitor.traces()) {
      monitor.trace("constructed: unplaced " + std::to_string(attempt.a.unplacedPeriods()) + " outside " +
                    std::to_string(attempt.a.outsidePeriods()));
    }
    attempt.repair(units * tunables.repairStepsPerUnit, until, false);
    // The second round gets a quarter of the steps and may hold room blocks outside. With 200
    // units and 40 steps per unit, that is 8000 steps and then 2000.
    if (attempt.unassignedCount() > 0) {
      attempt.repair(units * tunables.repairStepsPerUnit / 4, until, true);
    }
    if (monitor.traces()) {
      monitor.trace("repaired: unplaced " + std::to_string(attempt.a.unplacedPeriods()) + " outside " +
                    std::to_string(attempt.a.outsidePeriods()));
    }
    attempt.polish(units * tunables.polishStepsPerBlock, until);
    int unplaced = attempt.a.unplacedPeriods();
    std::int64_t cost = totalCost(attempt.a, tunables);
    if (monitor.traces()) {
      monitor.trace("attempt " + std::to_string(i) + " unplaced " + std::to_string(unplaced) + " outside " +
                    std::to_string(attempt.a.outsidePeriods()) + " cost " + std::to_string(cost));
    }
    ++best.attemptsRun;
    // Unplaced periods outrank cost: 1 unplaced at cost 500 beats 2 unplaced at cost 10. On a full
    // tie the earlier attempt stays.
    if (best.unplaced < 0 || unplaced < best.unplaced || (unplaced == best.unplaced && cost < best.cost)) {
      best.unplaced = unplaced;
      best.cost = cost;
      best.blocks = attempt.a.liveBlocks();
    }
    if (unplaced < monitor.bestUnplaced()) monitor.setBestUnplaced(unplaced);
    // This runs after the update above, so equality means the attempt reached the best count, and
    // its outside periods belong to that count.
    if (unplaced == monitor.bestUnplaced()) monitor.setBestOutside(attempt.a.outsidePeriods());
    monitor.heuristic(i, attempts);
    if (best.unplaced == 0 && best.cost == 0) break;  // nothing left to improve
  }
  return best;
}

std::vector<Block> polishBlocks(const Model& model, const Tunables& tunables, Monitor& monitor,
                                const std::vector<Block>& blocks, std::uint64_t seed) {
  Attempt attempt(model, tunables, monitor, seed);
  // Loading comes first because the step budget is computed from the units it creates. Neither
  // construction nor repair runs here, only polishing up to the monitor's deadline.
  attempt.loadBlocks(blocks);
  attempt.polish(static_cast<std::int64_t>(attempt.units.size()) * tunables.polishStepsPerBlock, monitor.deadlineMs());
  return attempt.a.liveBlocks();
}

}  // namespace quorvel::solver
