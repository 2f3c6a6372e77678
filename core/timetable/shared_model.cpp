/*
 * Keeps the verification model in one cache for the whole process, matched on all sections but the
 * timetable, beside a counter of builds.
 */
#include "core/timetable/shared_model.h"

#include "core/edit/version_cache.h"

namespace quorvel::verify_internal {
namespace {

VersionCache<Model>& models() {
  static VersionCache<Model> cache;
  return cache;
}

std::uint64_t generation = 0;

}  // namespace

void shareModelOf(const std::shared_ptr<const SchoolDocument>& doc) {
  // Returning early leaves the generation alone, so work tied to it stays usable.
  if (!doc || sharedModelFor(*doc)) return;
  models().get(doc, kAllButTimetable, modelFromDocument);
  ++generation;
}

const Model* sharedModelFor(const SchoolDocument& doc) { return models().find(doc, kAllButTimetable); }

std::uint64_t sharedModelGeneration() { return generation; }

}  // namespace quorvel::verify_internal
