/*
 * Holds the open document in two forms, whole in doc_ and as shared pieces in pieces_, and moves
 * pieces between the past and future queues. Updates go from document to pieces, while undo and
 * redo go the other way and assemble the document again, so the two must change together.
 */
#include "core/edit/store.h"

#include <utility>

namespace quorvel {

void DocumentStore::open(SchoolDocument doc, std::optional<std::string> path) {
  doc_ = std::make_shared<const SchoolDocument>(std::move(doc));
  pieces_ = SharedVersion::share(*doc_, nullptr);
  dirty_ = !path.has_value();
  path_ = std::move(path);
  past_.clear();
  future_.clear();
  ++revision_;
}

void DocumentStore::close() {
  doc_.reset();
  pieces_ = SharedVersion();
  path_.reset();
  dirty_ = false;
  past_.clear();
  // revision_ keeps its value, so the next document opened does not use an old number again.
  future_.clear();
}

std::optional<std::string> DocumentStore::tryUpdate(const Change& change) {
  if (!doc_) return std::nullopt;
  // The change edits a whole copy, so earlier versions stay independent of whatever it
  // does; the history then keeps of it only the pieces that differ from the previous one.
  auto copy = std::make_shared<SchoolDocument>(*doc_);
  if (auto refusal = change(*copy)) return refusal;
  // This has to run while pieces_ still holds the previous version, since the next line moves it
  // into the history.
  SharedVersion next = SharedVersion::share(*copy, &pieces_);
  past_.push_back(std::move(pieces_));
  pieces_ = std::move(next);
  while (past_.size() > kMaxUndoSteps) past_.pop_front();
  future_.clear();
  doc_ = std::move(copy);
  dirty_ = true;
  ++revision_;
  return std::nullopt;
}

void DocumentStore::update(const std::function<void(SchoolDocument&)>& change) {
  (void)tryUpdate(Change([&](SchoolDocument& doc) -> std::optional<std::string> {
    change(doc);
    return std::nullopt;
  }));
}

bool DocumentStore::undo() {
  if (!doc_ || past_.empty()) return false;
  future_.push_front(std::move(pieces_));
  pieces_ = std::move(past_.back());
  past_.pop_back();
  doc_ = std::make_shared<const SchoolDocument>(pieces_.assemble());
  dirty_ = true;
  ++revision_;
  return true;
}

bool DocumentStore::redo() {
  if (!doc_ || future_.empty()) return false;
  past_.push_back(std::move(pieces_));
  pieces_ = std::move(future_.front());
  future_.pop_front();
  doc_ = std::make_shared<const SchoolDocument>(pieces_.assemble());
  dirty_ = true;
  ++revision_;
  return true;
}

void DocumentStore::markSaved(std::string path, std::uint64_t revision) {
  if (!doc_) return;
  path_ = std::move(path);
  // If revision 7 was handed to the save and an edit has since made it 8, dirty_ stays set, as the
  // file lacks that edit.
  if (revision == revision_) dirty_ = false;
}

}  // namespace quorvel

namespace quorvel {

DocumentStore& documentStore() {
  static DocumentStore store;
  return store;
}

}  // namespace quorvel
