// The interface's picture of the open document as compact JSON text (the file's keys,
// the logo replaced by "(logo)"), rebuilt after each change only for the top-level
// sections that changed: renaming the school does not rewrite 2 500 placements.
//
//   SnapshotWriter snapshots;
//   const std::string& json = snapshots.text(store.current());   // "null" when closed
#pragma once

#include <array>
#include <string>

#include "core/edit/store.h"
#include "core/model/document_format.h"

namespace quorvel {

class SnapshotWriter {
 public:
  const std::string& text(const DocumentStore::Version& doc);

 private:
  DocumentStore::Version last_;  // the version the texts below describe
  std::array<std::string, kDocumentSectionCount> sections_;
  std::string text_;
};

}  // namespace quorvel
