// The timetable engine on the large school: building the solver problem, the data signature,
// one verification of the stored timetable, and the class editor's target map for one block
// (5 days × 12 periods, every cell checked). See bench/README.md for how to run benchmarks.
#include <algorithm>

#include <benchmark/benchmark.h>

#include "bench/support/large_school.h"
#include "core/model/calendar.h"
#include "core/timetable/manual_ops.h"
#include "core/timetable/problem.h"
#include "core/timetable/signature.h"
#include "core/timetable/verify.h"

namespace {

using namespace quorvel;

const SchoolDocument& largeSchool() {
  static const SchoolDocument doc = bench::makeLargeSchool();
  return doc;
}

// Twelve periods in every shift, so that no cell of the 5 × 12 map is refused before the
// verification runs: the worst case of the target map.
const SchoolDocument& twelvePeriodSchool() {
  static const SchoolDocument doc = [] {
    SchoolDocument d = bench::makeLargeSchool();
    for (Shift& s : d.shifts) s.periods = 12, s.bigBreakAfter = 0;
    return d;
  }();
  return doc;
}

const std::vector<Placement>& placementsOf(const SchoolDocument& doc) {
  static const std::vector<Placement> none;
  return doc.timetable ? doc.timetable->placements : none;
}

// The generated timetable breaks many rules (thousands of conflicts), which an accepted
// timetable never does. This one keeps, in order, only the blocks that add no conflict: the
// usual case in the editor.
const SchoolDocument& cleanSchool() {
  static const SchoolDocument doc = [] {
    SchoolDocument d = twelvePeriodSchool();
    std::vector<Placement> kept;
    for (const Placement& p : d.timetable->placements) {
      kept.push_back(p);
      if (!verifyPlacements(d, kept).empty()) kept.pop_back();
    }
    d.timetable->placements = std::move(kept);
    return d;
  }();
  return doc;
}

void BM_BuildProblemText(benchmark::State& state) {
  const SchoolDocument& doc = largeSchool();
  for (auto _ : state) {
    std::string text = problemText(buildSolverProblem(doc, {.keepLocked = true}));
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(problemText(buildSolverProblem(doc)).size());
}
BENCHMARK(BM_BuildProblemText)->Unit(benchmark::kMillisecond);

void BM_DataSignature(benchmark::State& state) {
  const SchoolDocument& doc = largeSchool();
  for (auto _ : state) benchmark::DoNotOptimize(computeDataSignature(doc));
}
BENCHMARK(BM_DataSignature)->Unit(benchmark::kMillisecond);

void BM_VerifyPlacements(benchmark::State& state) {
  const SchoolDocument& doc = largeSchool();
  std::size_t conflicts = 0;
  for (auto _ : state) {
    const std::vector<Conflict> found = verifyPlacements(doc, placementsOf(doc));
    conflicts = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["placements"] = static_cast<double>(placementsOf(doc).size());
  state.counters["conflicts"] = static_cast<double>(conflicts);
}
BENCHMARK(BM_VerifyPlacements)->Unit(benchmark::kMillisecond);

void candidateMap(benchmark::State& state, const SchoolDocument& doc, bool placedBlock) {
  const std::vector<Placement>& placements = placementsOf(doc);
  DragItem item;
  if (placedBlock) {
    const Placement& p = *std::find_if(placements.begin(), placements.end(),
                                       [](const Placement& q) { return !q.locked; });
    item = {placementKey(p), p.lessonId, p.length};
  } else {
    const std::vector<MissingBlock> missing = missingBlocks(doc, placements);
    if (missing.empty()) {
      state.SkipWithError("no missing block in the large school");
      return;
    }
    item = {std::nullopt, missing.front().lessonId, missing.front().blockLength};
  }
  const std::vector<int> days = activeDays(doc);
  std::size_t accepted = 0;
  for (auto _ : state) {
    const TargetMap map = candidateTargets(doc, placements, item, days, 12);
    accepted = 0;
    for (const auto& cell : map) accepted += cell.second.ok ? 1 : 0;
    benchmark::DoNotOptimize(map);
  }
  state.counters["accepted"] = static_cast<double>(accepted);
}

void BM_CandidateTargetsMove(benchmark::State& state) { candidateMap(state, twelvePeriodSchool(), true); }
BENCHMARK(BM_CandidateTargetsMove)->Unit(benchmark::kMillisecond);

void BM_CandidateTargetsPlace(benchmark::State& state) { candidateMap(state, twelvePeriodSchool(), false); }
BENCHMARK(BM_CandidateTargetsPlace)->Unit(benchmark::kMillisecond);

void BM_VerifyCleanTimetable(benchmark::State& state) {
  const SchoolDocument& doc = cleanSchool();
  for (auto _ : state) benchmark::DoNotOptimize(verifyPlacements(doc, placementsOf(doc)));
  state.counters["placements"] = static_cast<double>(placementsOf(doc).size());
}
BENCHMARK(BM_VerifyCleanTimetable)->Unit(benchmark::kMillisecond);

void BM_CandidateTargetsMoveClean(benchmark::State& state) { candidateMap(state, cleanSchool(), true); }
BENCHMARK(BM_CandidateTargetsMoveClean)->Unit(benchmark::kMillisecond);

void BM_CandidateTargetsPlaceClean(benchmark::State& state) { candidateMap(state, cleanSchool(), false); }
BENCHMARK(BM_CandidateTargetsPlaceClean)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
