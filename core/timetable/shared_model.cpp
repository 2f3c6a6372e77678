#include "core/timetable/shared_model.h"

#include "core/edit/version_cache.h"

namespace quorvel::verify_internal {
namespace {

VersionCache<Model>& models() {
  static VersionCache<Model> cache;
  return cache;
}

}  // namespace

void shareModelOf(const std::shared_ptr<const SchoolDocument>& doc) {
  if (doc) models().get(doc, kAllButTimetable, modelFromDocument);
}

const Model* sharedModelFor(const SchoolDocument& doc) { return models().find(doc, kAllButTimetable); }

}  // namespace quorvel::verify_internal
