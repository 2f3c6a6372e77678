// The one open school with its undo and redo history and the unsaved-changes flag.
//
// An update copies the current document and lets the change edit the copy. The history
// keeps each version as shared, immutable pieces (SharedVersion): a step holds only what
// it changed, and the logo is shared between all versions, never copied.
//
//   store.open(std::move(doc), "/home/ana/escola.horario");
//   store.update([](SchoolDocument& d) { d.school.name = "Escola Secundária"; });
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/edit/shared_version.h"
#include "core/model/document.h"

namespace quorvel {

class DocumentStore {
 public:
  using Version = std::shared_ptr<const SchoolDocument>;
  // Edits the copy; returns a refusal message to leave the store untouched.
  using Change = std::function<std::optional<std::string>(SchoolDocument&)>;

  static constexpr std::size_t kMaxUndoSteps = 100;

  // A new school (no path) starts dirty; a school read from a file starts clean.
  void open(SchoolDocument doc, std::optional<std::string> path);
  void close();

  // Records one undo step even when the change alters nothing; with no document open it
  // does nothing. tryUpdate's change may refuse: its message is returned and nothing is
  // recorded.
  std::optional<std::string> tryUpdate(const Change& change);
  void update(const std::function<void(SchoolDocument&)>& change);

  bool undo();
  bool redo();

  // The path becomes the saved one; the document is clean only if it has not changed
  // since the version with that revision was handed to the save.
  void markSaved(std::string path, std::uint64_t revision);
  void markSaved(std::string path) { markSaved(std::move(path), revision_); }

  bool isOpen() const { return doc_ != nullptr; }
  const SchoolDocument* document() const { return doc_.get(); }
  const Version& current() const { return doc_; }
  const std::optional<std::string>& path() const { return path_; }
  bool dirty() const { return dirty_; }
  bool canUndo() const { return doc_ && !past_.empty(); }
  bool canRedo() const { return doc_ && !future_.empty(); }
  std::size_t undoCount() const { return past_.size(); }
  std::size_t redoCount() const { return future_.size(); }
  // Grows on every open, update, undo and redo: names one version of the document.
  std::uint64_t revision() const { return revision_; }

  // The current version's pieces, and the history's: oldest first / next to redo first.
  const SharedVersion& currentPieces() const { return pieces_; }
  const std::deque<SharedVersion>& past() const { return past_; }
  const std::deque<SharedVersion>& future() const { return future_; }

 private:
  // The current document whole, for the readers, and as pieces shared with the history.
  Version doc_;
  SharedVersion pieces_;
  std::optional<std::string> path_;
  bool dirty_ = false;
  std::deque<SharedVersion> past_;
  std::deque<SharedVersion> future_;
  std::uint64_t revision_ = 0;
};

}  // namespace quorvel

namespace quorvel {

// The interface layer's one store (the web view holds one document at a time).
DocumentStore& documentStore();

}  // namespace quorvel
