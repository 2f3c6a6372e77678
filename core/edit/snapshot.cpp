/*
 * Builds the document's JSON text from cached section texts, rewriting a section only when it
 * differs from the version seen last. The returned reference is to a buffer that the next call may
 * overwrite.
 */
#include "core/edit/snapshot.h"

namespace quorvel {

const std::string& SnapshotWriter::text(const DocumentStore::Version& doc) {
  if (!doc) {
    last_.reset();
    text_ = "null";
    return text_;
  }
  // Comparing pointers is enough because a version is const, and last_ keeps it alive, so its
  // address cannot pass to another document.
  if (doc == last_) return text_;
  std::size_t size = 2;
  for (int i = 0; i < kDocumentSectionCount; ++i) {
    auto section = static_cast<DocumentSection>(i);
    // Comparing a section with its previous version is a fraction of the cost of
    // writing it again.
    if (!last_ || !sameSection(*last_, *doc, section))
      sections_[i] = compactSectionJson(*doc, section, LogoInJson::kPlaceholder);
    size += sections_[i].size() + 16;
  }
  text_.clear();
  text_.reserve(size);
  text_.push_back('{');
  bool first = true;
  for (int i = 0; i < kDocumentSectionCount; ++i) {
    auto section = static_cast<DocumentSection>(i);
    if (!sectionPresent(*doc, section)) continue;
    if (!first) text_.push_back(',');
    first = false;
    text_.push_back('"');
    text_ += documentSectionKey(section);
    text_ += "\":";
    text_ += sections_[i];
  }
  text_.push_back('}');
  last_ = doc;
  return text_;
}

}  // namespace quorvel
