// The validation findings of the open school, kept from one version to the next while the
// sections validation reads stay the same: a timetable edit, a lock or a fixed lesson does
// not validate the whole school again.
//
//   FindingsCache findings;
//   const std::vector<DataIssue>& list = findings.of(store.current());
//   if (findings.generation() != shownGeneration) redrawTheCounts(list);
#pragma once

#include <cstdint>
#include <vector>

#include "core/edit/store.h"
#include "core/model/validation.h"

namespace quorvel {

class FindingsCache {
 public:
  // validateDocument(*doc), or nothing when no document is open.
  const std::vector<DataIssue>& of(const DocumentStore::Version& doc);

  // Grows each time `of` answers a list that differs from the one it answered before, so a
  // reader that keeps the generation knows whether its copy is still good.
  std::uint64_t generation() const { return generation_; }

 private:
  DocumentStore::Version validated_;  // the version the findings belong to
  std::vector<DataIssue> findings_;
  std::uint64_t generation_ = 0;
};

}  // namespace quorvel
