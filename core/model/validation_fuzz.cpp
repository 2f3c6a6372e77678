// libFuzzer target for the school-data rules on any document the file reader accepts, and for
// the argument readers of the wizard and calendar calls. Build from the repository root with
// every core source except the tests, the fuzz targets, collate_intl.cpp and embind.cpp:
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. -I<build>/generated \
//     <core sources> core/model/validation_fuzz.cpp -licuuc -licui18n -o validation_fuzz
// Every rule must finish without a crash and stay pure: running it twice gives the same answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/model/document_format.h"
#include "core/model/new_school.h"
#include "core/model/study_plan.h"
#include "core/model/validation.h"
#include "core/wasm/api.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void exerciseDocument(const quorvel::SchoolDocument& doc) {
  using namespace quorvel;
  const std::vector<DataIssue> issues = validateDocument(doc);
  check(validateDocument(doc) == issues);

  const LessonSync sync = syncLessons(doc);
  check(sync.lessons.size() + static_cast<std::size_t>(sync.removed) ==
        doc.lessons.size() + static_cast<std::size_t>(sync.added));
  SchoolDocument synced = doc;
  synced.lessons = sync.lessons;
  const LessonSync again = syncLessons(synced);
  check(again.added == 0 && again.removed == 0);

  const PlanIndex index(doc);
  for (const Lesson& lesson : doc.lessons) check(index.lessonHours(lesson) == lessonHours(doc, lesson));
  for (const SchoolClass& c : doc.classes) {
    check(index.columnFor(c) == planColumnFor(doc, c));
    (void)weekCapacity(doc, c);
    (void)classLoad(doc, c.id);
  }
  for (const Teacher& t : doc.teachers) (void)teacherLoad(doc, t.id);
  (void)filterClasses(doc, {});
  (void)areaList(doc);
  (void)sortedPlanColumns(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  quorvel::Result<quorvel::SchoolDocument> doc = quorvel::parseDocument(text);
  if (doc) exerciseDocument(*doc);
  // The same bytes as the wizard's entries: refused or answered, never a crash.
  for (const char* call : {"school.preview", "school.create", "classes.describeFilter", "calendar.periods"}) {
    const nlohmann::json reply = nlohmann::json::parse(quorvel::api::call(call, text), nullptr, false);
    check(reply.is_object() && reply.contains("ok") && reply["ok"].is_boolean());
  }
  return 0;
}
