// The verification model of the open school, built once per version of its data and shared
// by every check of a document with the same data: the summary after an edit, the target map
// of a chosen block, the edit itself on its copy of the school. A move changes placements
// only, so none of these builds the model again.
//
//   shareModelOf(store.current());                     // before the calls that verify
//   const Model* model = sharedModelFor(doc);          // null: build one for doc
#pragma once

#include <cstdint>
#include <memory>

#include "core/model/document.h"
#include "core/timetable/verify_model.h"

namespace quorvel::verify_internal {

// Keeps the model of doc's data (building it unless the kept one has the same data).
void shareModelOf(const std::shared_ptr<const SchoolDocument>& doc);

// The kept model when doc agrees with the document it was built from on every section but
// the timetable; null otherwise. Valid until the next shareModelOf.
const Model* sharedModelFor(const SchoolDocument& doc);

// Grows each time shareModelOf builds a new model: what was worked out on the shared model
// holds while the generation stays the same.
std::uint64_t sharedModelGeneration();

}  // namespace quorvel::verify_internal
