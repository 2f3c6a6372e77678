// Extra functions of the Node twin of the core for the school-data benchmark: the rules run
// on the store's open document without the JSON reply, so the runner can weigh both.
#include <emscripten/bind.h>

#include "core/edit/store.h"
#include "core/model/study_plan.h"
#include "core/model/validation.h"

namespace {

double validateOpenDocument() {
  const quorvel::SchoolDocument* doc = quorvel::documentStore().document();
  return doc == nullptr ? -1 : static_cast<double>(quorvel::validateDocument(*doc).size());
}

// The number of lessons the run would add: each one draws a fresh identifier.
double syncOpenDocument() {
  const quorvel::SchoolDocument* doc = quorvel::documentStore().document();
  if (doc == nullptr) return -1;
  const quorvel::LessonSync sync = quorvel::syncLessons(*doc);
  return static_cast<double>(sync.added);
}

// Stores the synchronised lessons, as the plan and class edits do, so that the next runs
// measure the usual case: a document already in line with its plan.
void storeSyncedLessons() {
  quorvel::documentStore().update(
      [](quorvel::SchoolDocument& doc) { doc.lessons = quorvel::syncLessons(doc).lessons; });
}

}  // namespace

EMSCRIPTEN_BINDINGS(quorvel_schooldata_bench) {
  emscripten::function("validateOpenDocument", &validateOpenDocument);
  emscripten::function("syncOpenDocument", &syncOpenDocument);
  emscripten::function("storeSyncedLessons", &storeSyncedLessons);
}
