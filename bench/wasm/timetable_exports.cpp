// Extra functions of the Node twin of the core for the timetable benchmark: the engine's calls
// on the store's open document without the JSON reply, and two ways of reshaping the large
// school's timetable (see bench/timetable_bench.cpp, which measures the same cases natively).
#include <string>

#include <emscripten/bind.h>

#include "core/edit/store.h"
#include "core/model/calendar.h"
#include "core/timetable/manual_ops.h"
#include "core/timetable/problem.h"
#include "core/timetable/signature.h"
#include "core/timetable/verify.h"

namespace {

using namespace quorvel;

const SchoolDocument& open() { return *documentStore().document(); }

const std::vector<Placement>& placements() {
  static const std::vector<Placement> none;
  return open().timetable ? open().timetable->placements : none;
}

double problemBytes() { return static_cast<double>(problemText(buildSolverProblem(open(), {.keepLocked = true})).size()); }

std::string signature() { return computeDataSignature(open()); }

double conflictCount() { return static_cast<double>(verifyPlacements(open(), placements()).size()); }

// Every shift gets twelve periods, so that no cell of a 5 × 12 map is refused before the
// verification runs.
void twelvePeriods() {
  documentStore().update([](SchoolDocument& d) {
    for (Shift& s : d.shifts) s.periods = 12, s.bigBreakAfter = 0;
  });
}

// Keeps, in order, only the blocks that add no conflict: a timetable the application would
// have accepted.
void keepConflictFreeBlocks() {
  documentStore().update([](SchoolDocument& d) {
    std::vector<Placement> kept;
    for (const Placement& p : d.timetable->placements) {
      kept.push_back(p);
      if (!newConflicts({}, verifyPlacements(d, kept)).empty()) kept.pop_back();
    }
    d.timetable->placements = std::move(kept);
  });
}

// The target map of the first unlocked block (placed = true) or of the first missing block;
// answers the number of accepted cells.
double targetMap(bool placed) {
  DragItem item;
  if (placed) {
    for (const Placement& p : placements()) {
      if (!p.locked) {
        item = {placementKey(p), p.lessonId, p.length};
        break;
      }
    }
  } else {
    const std::vector<MissingBlock> missing = missingBlocks(open(), placements());
    if (missing.empty()) return -1;
    item = {std::nullopt, missing.front().lessonId, missing.front().blockLength};
  }
  double accepted = 0;
  for (const auto& cell : candidateTargets(open(), placements(), item, activeDays(open()), 12)) {
    accepted += cell.second.ok ? 1 : 0;
  }
  return accepted;
}

// The key of the first unlocked block, for the runner's JSON calls.
std::string firstUnlockedKey() {
  for (const Placement& p : placements()) {
    if (!p.locked) return placementKey(p);
  }
  return "";
}

}  // namespace

EMSCRIPTEN_BINDINGS(quorvel_timetable_bench) {
  emscripten::function("timetableProblemBytes", &problemBytes);
  emscripten::function("timetableSignature", &signature);
  emscripten::function("timetableConflictCount", &conflictCount);
  emscripten::function("timetableTwelvePeriods", &twelvePeriods);
  emscripten::function("timetableKeepConflictFreeBlocks", &keepConflictFreeBlocks);
  emscripten::function("timetableTargetMap", &targetMap);
  emscripten::function("timetableFirstUnlockedKey", &firstUnlockedKey);
}
