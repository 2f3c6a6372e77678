// The pieces every writer of a user's file is built from, so that a save never leaves the
// file empty or partial and never writes where the user did not mean to:
//   - the target is resolved through symbolic links, so a school reached through a link is
//     saved into the file the link points to and the link stays;
//   - the folder is locked (an advisory lock) for the whole write, so two savers of the same
//     school, two windows or a window and quorvel-cli, queue instead of interleaving;
//   - the new content goes into a fresh temporary file, created exclusively and without
//     following links, that takes the target's place only when complete;
//   - the temporary file gets the mode of the file it replaces.
//
//   Result<WriteTarget> target = resolveWriteTarget("/h/Escola.horario");
//   Result<FolderLock> lock = FolderLock::acquire(target->folder);
//   Result<ExclusiveFile> temp = ExclusiveFile::create(temporaryDocumentPath(target->path));
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "host/errors.h"
#include "host/files.h"

namespace quorvel::host {

struct WriteTarget {
  std::string path;                     // the file to replace: the end of the link chain
  std::string folder;                   // the folder holding it, where the temporary file goes
  std::optional<struct stat> existing;  // its metadata when it exists
};

// Follows symbolic links from `path` to the file they end at (which may not exist yet).
Result<WriteTarget> resolveWriteTarget(const std::string& path);

// The text of a failure to take a folder's lock within the patience given.
inline constexpr const char* kFolderBusy = "outra gravação na mesma pasta não terminou; tente de novo";

// An exclusive advisory lock (flock) on a folder, released on destruction. Where the folder
// cannot be opened for reading or the file system has no locks, nothing is locked: the
// exclusive temporary files alone still keep every save whole.
class FolderLock {
 public:
  static Result<FolderLock> acquire(const std::string& folder,
                                    std::chrono::milliseconds patience = std::chrono::seconds(20));
  // Locks `folder` unless it is the folder `held` already locks (flock locks are per open
  // file, so a second lock on the same folder would wait for the first forever).
  static Result<FolderLock> acquireBeside(const FolderLock& held, const std::string& folder,
                                          std::chrono::milliseconds patience = std::chrono::seconds(20));

  FolderLock(FolderLock&&) noexcept = default;
  FolderLock& operator=(FolderLock&&) noexcept = default;

  bool locked() const { return locked_; }

 private:
  FolderLock() = default;
  FileDescriptor fd_;
  bool locked_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// A temporary file under a fresh name, removed on destruction unless renamed into place.
class ExclusiveFile {
 public:
  // `pattern` ends in ".tmp"; the file is created as the pattern with a random part before
  // that ending ("Escola.horario.tmp" → "Escola.horario.k3J9aQ.tmp"), with O_CREAT | O_EXCL |
  // O_NOFOLLOW and bits 0666 before the file-creation mask, for reading and writing.
  static Result<ExclusiveFile> create(const std::string& pattern);

  ExclusiveFile(ExclusiveFile&& other) noexcept;
  ExclusiveFile& operator=(ExclusiveFile&&) = delete;
  ExclusiveFile(const ExclusiveFile&) = delete;
  ~ExclusiveFile();

  int fd() const { return fd_.get(); }
  const std::string& path() const { return path_; }

  // Gives the file the permission bits and the group of `like`, where the file system and
  // the user allow it.
  void takeModeOf(const struct stat& like);
  // The whole content, read back through the same descriptor.
  Result<std::string> readBack() const;
  // Renames the file onto `target` and syncs the folder; afterwards nothing is removed.
  Result<Done> renameOnto(const std::string& target);
  // Leaves the file where it is when this object goes: it holds the only copy of something.
  void keep() { path_.clear(); }

 private:
  ExclusiveFile(FileDescriptor fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  FileDescriptor fd_;
  std::string path_;  // empty once renamed into place
};

// The opening steps every writer shares: the target resolved through links, its folder locked,
// what killed writers left behind removed, and a fresh temporary file with the target's mode.
// `pattern` gives the temporary file's pattern from the resolved target's path. Failures
// carry the {e} text.
struct SafeWrite {
  WriteTarget target;
  FolderLock lock;
  ExclusiveFile temporary;
};
Result<SafeWrite> startSafeWrite(const std::string& path, std::string (*pattern)(std::string_view));

// True for the names ExclusiveFile::create gives for `pattern`'s file name.
bool isTemporaryVariantOf(std::string_view entryName, std::string_view patternName);

// Removes, from `folder`, the temporary files of `pattern` that a killed writer left behind.
// Only call it while holding the folder's lock: then no living writer owns one of them.
void removeLeftovers(const std::string& folder, std::string_view patternName);

}  // namespace quorvel::host
