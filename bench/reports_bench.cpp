// The print page's sheet lists on the large school (100 classes, 2 500 placements): what the
// page recomputes after every change, natively; bench/print/print_window.mjs measures the same
// in the window. See bench/README.md.
#include <benchmark/benchmark.h>

#include "bench/support/large_school.h"
#include "core/edit/store.h"
#include "core/model/document_format.h"
#include "core/reports/sheets.h"
#include "core/wasm/api.h"

namespace {

using namespace quorvel;

const SchoolDocument& largeSchool() {
  static const SchoolDocument doc = bench::makeLargeSchool();
  return doc;
}

void run(benchmark::State& state, const char* kind) {
  const SchoolDocument& doc = largeSchool();
  PrintSelection selection;
  selection.kind = kind;
  for (auto _ : state) {
    SheetSet set = buildSheets(doc, doc.timetable->placements, selection, SheetOptions{});
    benchmark::DoNotOptimize(set);
  }
}

void BM_ClassSheets(benchmark::State& state) { run(state, "turmas"); }
void BM_TeacherSheets(benchmark::State& state) { run(state, "professores"); }
void BM_RoomSheets(benchmark::State& state) { run(state, "salas"); }
void BM_GeneralBoard(benchmark::State& state) { run(state, "geral"); }
void BM_FreeRooms(benchmark::State& state) { run(state, "salasLivres"); }

// The calls as the page makes them: arguments parsed, sheets built, the reply written as
// JSON. The core keeps the last set built for the same arguments, so each run changes the
// teacher label as the page's option does.
const std::string kArgs[] = {
    R"({"selection":{"kind":"turmas"},"options":{"color":true,"teacherLabel":"name","paper":null}})",
    R"({"selection":{"kind":"turmas"},"options":{"color":true,"teacherLabel":"code","paper":null}})"};

void callEachRun(benchmark::State& state, const char* name, bool change) {
  api::call("store.openText", nlohmann::json{{"text", serialiseDocument(largeSchool())}, {"path", nullptr}}.dump());
  std::size_t bytes = 0;
  std::size_t run = 0;
  for (auto _ : state) {
    std::string reply = api::call(name, kArgs[change ? ++run % 2 : 0]);
    bytes = reply.size();
    benchmark::DoNotOptimize(reply);
  }
  state.counters["reply_bytes"] = static_cast<double>(bytes);
}

// After a change: the sheets whole (as the page asked before) or only their count.
void BM_ClassSheetsCall(benchmark::State& state) { callEachRun(state, "reports.sheets", true); }
void BM_ClassSheetCountCall(benchmark::State& state) { callEachRun(state, "reports.sheetCount", true); }
// The preview's fetch of the sheets the count has just built.
void BM_ClassSheetsKeptCall(benchmark::State& state) { callEachRun(state, "reports.sheets", false); }

BENCHMARK(BM_ClassSheets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeacherSheets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomSheets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeRooms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassSheetsCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassSheetCountCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassSheetsKeptCall)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
