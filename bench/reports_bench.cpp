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

// The call as the page makes it: arguments parsed, sheets built, the reply written as JSON.
void BM_ClassSheetsCall(benchmark::State& state) {
  api::call("store.openText", nlohmann::json{{"text", serialiseDocument(largeSchool())}, {"path", nullptr}}.dump());
  const std::string args = R"({"selection":{"kind":"turmas"},"options":{"color":true,"teacherLabel":"name","paper":null}})";
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string reply = api::call("reports.sheets", args);
    bytes = reply.size();
    benchmark::DoNotOptimize(reply);
  }
  state.counters["reply_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_ClassSheets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeacherSheets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomSheets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeRooms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassSheetsCall)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
