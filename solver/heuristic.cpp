// The heuristic phase: several independent attempts, the best one kept.
#include <algorithm>

#include "solver/heuristic.h"

namespace quorvel::solver {
namespace {

std::uint64_t attemptSeed(std::int64_t seed, int attempt) {
  // SplitMix64 finaliser: nearby seeds give unrelated streams.
  std::uint64_t z = static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(attempt);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

HeuristicOutcome runHeuristic(const Model& model, const Tunables& tunables, Monitor& monitor,
                              std::int64_t seed, std::int64_t untilMs, std::vector<Issue>& issues) {
  HeuristicOutcome best;
  const int attempts = std::max(1, tunables.attempts);
  if (monitor.bestUnplaced() < 0) monitor.setBestUnplaced(model.totalPeriods());
  for (int i = 1; i <= attempts; ++i) {
    if (i > 1 && (monitor.shouldStop() || monitor.elapsedMs() >= untilMs)) break;
    monitor.heuristic(i, attempts);
    // Each attempt gets an equal share of what is left.
    std::int64_t now = monitor.elapsedMs();
    std::int64_t until = now + (untilMs - now) / (attempts - i + 1);
    Attempt attempt(model, tunables, monitor, attemptSeed(seed, i));
    std::vector<Issue> scratch;
    placePins(attempt.a, i == 1 ? issues : scratch);
    attempt.makeUnits();
    attempt.construct();
    if (attempt.a.unplacedPeriods() < monitor.bestUnplaced()) monitor.setBestUnplaced(attempt.a.unplacedPeriods());
    std::int64_t units = static_cast<std::int64_t>(attempt.units.size());
    attempt.repair(units * tunables.repairStepsPerUnit, until);
    attempt.polish(units * tunables.polishStepsPerBlock, until);
    int unplaced = attempt.a.unplacedPeriods();
    std::int64_t cost = totalCost(attempt.a, tunables);
    ++best.attemptsRun;
    if (best.unplaced < 0 || unplaced < best.unplaced || (unplaced == best.unplaced && cost < best.cost)) {
      best.unplaced = unplaced;
      best.cost = cost;
      best.blocks = attempt.a.liveBlocks();
    }
    if (unplaced < monitor.bestUnplaced()) monitor.setBestUnplaced(unplaced);
    monitor.heuristic(i, attempts);
    if (best.unplaced == 0 && best.cost == 0) break;  // nothing left to improve
  }
  return best;
}

}  // namespace quorvel::solver
