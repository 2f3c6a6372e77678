// Speed of the school-data rules that run after every change of the document: validation
// (the navigation's error counts) and lesson synchronisation (every plan or class edit).
//
// Goal (a modest laptop, WebAssembly in the web view): under 5 ms each on the large school;
// the native figures here are the baseline, bench/wasm/schooldata_bench.mjs gives the others.
#include <benchmark/benchmark.h>

#include "bench/support/large_school.h"
#include "core/edit/store.h"
#include "core/model/study_plan.h"
#include "core/model/validation.h"
#include "core/wasm/api.h"

namespace quorvel::bench {
namespace {

const SchoolDocument& largeSchool() {
  static const SchoolDocument doc = makeLargeSchool();
  return doc;
}

void BM_ValidateDocument(benchmark::State& state) {
  const SchoolDocument& doc = largeSchool();
  std::size_t issues = 0;
  for (auto _ : state) {
    std::vector<DataIssue> found = validateDocument(doc);
    issues = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["issues"] = static_cast<double>(issues);
  state.counters["lessons"] = static_cast<double>(doc.lessons.size());
}
BENCHMARK(BM_ValidateDocument)->Unit(benchmark::kMillisecond);

void BM_SyncLessons(benchmark::State& state) {
  const SchoolDocument& doc = largeSchool();
  LessonSync last;
  for (auto _ : state) {
    LessonSync sync = syncLessons(doc);
    benchmark::DoNotOptimize(sync);
    last = std::move(sync);
  }
  state.counters["added"] = static_cast<double>(last.added);
  state.counters["removed"] = static_cast<double>(last.removed);
}
BENCHMARK(BM_SyncLessons)->Unit(benchmark::kMillisecond);

// A plan edit drops the lessons of one subject and the next synchronisation re-creates them:
// the path where new identifiers are drawn.
void BM_SyncLessonsAfterPlanEdit(benchmark::State& state) {
  SchoolDocument doc = largeSchool();
  if (!doc.plan.rows.empty()) {
    const std::string subject = doc.plan.rows.front().subjectId;
    std::erase_if(doc.lessons, [&](const Lesson& l) { return l.subjectId == subject; });
  }
  Whole added = 0;
  for (auto _ : state) {
    LessonSync sync = syncLessons(doc);
    added = sync.added;
    benchmark::DoNotOptimize(sync);
  }
  state.counters["added"] = static_cast<double>(added);
}
BENCHMARK(BM_SyncLessonsAfterPlanEdit)->Unit(benchmark::kMillisecond);

// What the interface pays after each change: the call with its JSON reply.
void BM_ValidationIssuesCall(benchmark::State& state) {
  documentStore().open(largeSchool(), std::string("/tmp/escola.horario"));
  for (auto _ : state) {
    std::string reply = api::call("validation.issues", "{}");
    benchmark::DoNotOptimize(reply);
  }
  documentStore().close();
}
BENCHMARK(BM_ValidationIssuesCall)->Unit(benchmark::kMillisecond);

void BM_PlanLoadsCall(benchmark::State& state) {
  documentStore().open(largeSchool(), std::string("/tmp/escola.horario"));
  for (auto _ : state) {
    std::string reply = api::call("plan.loads", "{}");
    benchmark::DoNotOptimize(reply);
  }
  documentStore().close();
}
BENCHMARK(BM_PlanLoadsCall)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel::bench

BENCHMARK_MAIN();
