// Speed and memory of the school file and the document store on a large school.
//
// Goals (a modest laptop): parse and serialise under 50 ms each, one store update plus
// the snapshot the interface reads after it under 10 ms, undo likewise, and the memory
// held by 100 undo steps of single-field edits under 30 MB.
#include <malloc.h>

#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/large_school.h"
#include "core/edit/actions.h"
#include "core/edit/store.h"
#include "core/model/document_format.h"
#include "core/model/study_plan.h"
#include "core/wasm/api.h"
#include "core/wasm/api_document.h"

namespace quorvel::bench {
namespace {

const std::string& largeSchoolText() {
  static const std::string text = serialiseDocument(makeLargeSchool());
  return text;
}

void BM_ParseDocument(benchmark::State& state) {
  const std::string& text = largeSchoolText();
  for (auto _ : state) {
    auto doc = parseDocument(text);
    if (!doc) state.SkipWithError(doc.error().c_str());
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);

void BM_SerialiseDocument(benchmark::State& state) {
  SchoolDocument doc = makeLargeSchool();
  for (auto _ : state) {
    std::string text = serialiseDocument(doc);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SerialiseDocument)->Unit(benchmark::kMillisecond);

// What "Abrir…" costs once the host has read the file: the text travels as a JSON
// argument, is parsed as a school file and opened.
void BM_OpenTextThroughApi(benchmark::State& state) {
  std::string args = nlohmann::json{{"text", largeSchoolText()}, {"path", "/home/ana/escola.horario"}}.dump();
  for (auto _ : state) {
    std::string reply = api::call("store.openText", args);
    benchmark::DoNotOptimize(reply);
  }
  api::call("store.close", "{}");
}
BENCHMARK(BM_OpenTextThroughApi)->Unit(benchmark::kMillisecond);

std::string renameAction(std::int64_t i) {
  return nlohmann::json{{"action", {{"type", "school.set"}, {"field", "name"}, {"value", "Escola " + std::to_string(i)}}}}
      .dump();
}

// One user action as the interface performs it: apply, then read the fresh snapshot.
void BM_StoreUpdateAndSnapshot(benchmark::State& state) {
  documentStore().open(makeLargeSchool(), "/home/ana/escola.horario");
  std::int64_t i = 0;
  for (auto _ : state) {
    std::string state1 = api::call("store.apply", renameAction(++i));
    std::string snapshot = api::call("store.snapshot", "{}");
    benchmark::DoNotOptimize(state1);
    benchmark::DoNotOptimize(snapshot);
  }
  documentStore().close();
}
BENCHMARK(BM_StoreUpdateAndSnapshot)->Unit(benchmark::kMillisecond);

void BM_StoreUpdateOnly(benchmark::State& state) {
  documentStore().open(makeLargeSchool(), "/home/ana/escola.horario");
  std::int64_t i = 0;
  for (auto _ : state) {
    std::string reply = api::call("store.apply", renameAction(++i));
    benchmark::DoNotOptimize(reply);
  }
  documentStore().close();
}
BENCHMARK(BM_StoreUpdateOnly)->Unit(benchmark::kMillisecond);

// The same calls through the raw handlers (no JSON tree of the large texts), as api::call
// serves them once it consults the raw table.
std::string rawCall(const std::string& name, const std::string& args) {
  static const api::RawHandlerTable table = [] {
    api::RawHandlerTable t;
    api::registerRawDocumentApi(t);
    return t;
  }();
  auto it = table.find(name);
  if (it == table.end()) return api::call(name, args);
  return "{\"ok\":true,\"value\":" + it->second(args) + "}";
}

void BM_RawOpenText(benchmark::State& state) {
  std::string args = nlohmann::json{{"text", largeSchoolText()}, {"path", "/home/ana/escola.horario"}}.dump();
  for (auto _ : state) benchmark::DoNotOptimize(rawCall("store.openText", args));
  api::call("store.close", "{}");
}
BENCHMARK(BM_RawOpenText)->Unit(benchmark::kMillisecond);

void BM_SerialiseThroughApi(benchmark::State& state) {
  documentStore().open(makeLargeSchool(), "/home/ana/escola.horario");
  for (auto _ : state) benchmark::DoNotOptimize(api::call("store.serialise", "{}"));
  documentStore().close();
}
BENCHMARK(BM_SerialiseThroughApi)->Unit(benchmark::kMillisecond);

void BM_RawSerialise(benchmark::State& state) {
  documentStore().open(makeLargeSchool(), "/home/ana/escola.horario");
  for (auto _ : state) benchmark::DoNotOptimize(rawCall("store.serialise", "{}"));
  documentStore().close();
}
BENCHMARK(BM_RawSerialise)->Unit(benchmark::kMillisecond);

void BM_StoreUpdateAndRawSnapshot(benchmark::State& state) {
  documentStore().open(makeLargeSchool(), "/home/ana/escola.horario");
  std::int64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(api::call("store.apply", renameAction(++i)));
    benchmark::DoNotOptimize(rawCall("store.snapshot", "{}"));
  }
  documentStore().close();
}
BENCHMARK(BM_StoreUpdateAndRawSnapshot)->Unit(benchmark::kMillisecond);

// A change to the timetable, the largest section: its text must be written again.
void BM_TimetableUpdateAndRawSnapshot(benchmark::State& state) {
  documentStore().open(makeLargeSchool(), "/home/ana/escola.horario");
  std::int64_t i = 0;
  for (auto _ : state) {
    documentStore().update([&](SchoolDocument& doc) { doc.timetable->placements[0].locked = (++i % 2) == 0; });
    benchmark::DoNotOptimize(rawCall("store.snapshot", "{}"));
  }
  documentStore().close();
}
BENCHMARK(BM_TimetableUpdateAndRawSnapshot)->Unit(benchmark::kMillisecond);

void BM_UndoRedoWithRawSnapshot(benchmark::State& state) {
  documentStore().open(makeLargeSchool(), "/home/ana/escola.horario");
  api::call("store.apply", renameAction(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(api::call("store.undo", "{}"));
    benchmark::DoNotOptimize(rawCall("store.snapshot", "{}"));
    benchmark::DoNotOptimize(api::call("store.redo", "{}"));
    benchmark::DoNotOptimize(rawCall("store.snapshot", "{}"));
  }
  documentStore().close();
}
BENCHMARK(BM_UndoRedoWithRawSnapshot)->Unit(benchmark::kMillisecond);

// Undo then redo, each followed by the snapshot the interface reads.
void BM_UndoRedoWithSnapshot(benchmark::State& state) {
  documentStore().open(makeLargeSchool(), "/home/ana/escola.horario");
  api::call("store.apply", renameAction(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(api::call("store.undo", "{}"));
    benchmark::DoNotOptimize(api::call("store.snapshot", "{}"));
    benchmark::DoNotOptimize(api::call("store.redo", "{}"));
    benchmark::DoNotOptimize(api::call("store.snapshot", "{}"));
  }
  documentStore().close();
}
BENCHMARK(BM_UndoRedoWithSnapshot)->Unit(benchmark::kMillisecond);

// Heap in use, the blocks malloc maps on their own (the logo) included.
double heapMegabytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// One single-field edit per step, of the kinds the screens make most.
using StepEdit = void (*)(SchoolDocument& doc, std::size_t step);
struct HistoryEdit {
  const char* name;
  StepEdit edit;
};
const HistoryEdit kHistoryEdits[] = {
    {"lesson_teacher", [](SchoolDocument& doc, std::size_t step) {
       doc.lessons[step * 13 % doc.lessons.size()].teacherId = doc.teachers[step % doc.teachers.size()].id;
     }},
    {"placement_lock", [](SchoolDocument& doc, std::size_t step) {
       auto& placement = doc.timetable->placements[step * 17 % doc.timetable->placements.size()];
       placement.locked = !placement.locked;
     }},
    {"teacher_unavailable", [](SchoolDocument& doc, std::size_t step) {
       doc.teachers[step % doc.teachers.size()].unavailable.push_back("5|x|" + std::to_string(step));
     }},
    {"school_name", [](SchoolDocument& doc, std::size_t step) { doc.school.name = "Escola " + std::to_string(step); }},
    // A study-plan cell as the plan screen sets it: the lessons follow the plan again.
    {"plan_hours_action", [](SchoolDocument& doc, std::size_t step) {
       const PlanRow& row = doc.plan.rows[step % doc.plan.rows.size()];
       (void)applyAction(doc, {{"type", "plan.setHours"}, {"subjectId", row.subjectId},
                               {"columnId", doc.plan.columns[step % doc.plan.columns.size()].id},
                               {"value", 1 + static_cast<int>(step % 2)}});
     }},
    {"lesson_teacher_action", [](SchoolDocument& doc, std::size_t step) {
       (void)applyAction(doc, {{"type", "lesson.set"}, {"id", doc.lessons[step * 13 % doc.lessons.size()].id},
                               {"field", "teacherId"}, {"value", doc.teachers[step % doc.teachers.size()].id}});
     }},
    {"teacher_unavailable_action", [](SchoolDocument& doc, std::size_t step) {
       const std::string key = std::to_string(step % 5) + "|" + doc.shifts[0].id + "|" + std::to_string(step % 6);
       (void)applyAction(doc, {{"type", "teacher.toggleUnavailable"},
                               {"id", doc.teachers[step % doc.teachers.size()].id}, {"keys", {key}}});
     }},
    {"subject_name_action", [](SchoolDocument& doc, std::size_t step) {
       (void)applyAction(doc, {{"type", "subject.set"}, {"id", doc.subjects[step % doc.subjects.size()].id},
                               {"field", "name"}, {"value", "Disciplina " + std::to_string(step)}});
     }},
};

// Heap held by the store with a full history: the large school (its 3 MB logo included)
// and 100 versions behind it, each one edit away from the next.
void BM_HistoryMemory(benchmark::State& state) {
  const HistoryEdit& kind = kHistoryEdits[state.range(0)];
  state.SetLabel(kind.name);
  for (auto _ : state) {
    double before = heapMegabytes();
    DocumentStore store;
    store.open(makeLargeSchool(), "/home/ana/escola.horario");
    // The generated lessons do not follow the plan; the first synchronisation of a plan edit
    // rewrites most of them once. Steady editing is what is measured, so let that happen first.
    store.update([](SchoolDocument& doc) { doc.lessons = syncLessons(doc).lessons; });
    double opened = heapMegabytes();
    for (std::size_t step = 0; step < 100; ++step) store.update([&](SchoolDocument& doc) { kind.edit(doc, step); });
    double full = heapMegabytes();
    state.counters["document_MB"] = opened - before;
    state.counters["history_MB"] = full - opened;
    state.counters["store_MB"] = full - before;
    benchmark::DoNotOptimize(store);
  }
}
BENCHMARK(BM_HistoryMemory)->DenseRange(0, std::size(kHistoryEdits) - 1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quorvel::bench

BENCHMARK_MAIN();
