// School-file storage: loading, and saving through a verified temporary file with a backup
// of the previous version (the newest 20 per school are kept).
//
//   DocumentStorage storage;
//   Result<Done> saved = storage.save("/h/Escola.horario", text);  // Portuguese text on failure
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/errors.h"
#include "host/safe_write.h"

namespace quorvel::host {

inline constexpr size_t kBackupsKept = 20;
inline constexpr const char* kBackupFolderName = "copias-de-seguranca";

// Whole seconds since 1970-01-01 UTC, or the clock's complaint when it is earlier.
using SecondsClock = std::function<Result<int64_t>()>;
Result<int64_t> systemSeconds();

// The {stem} of a document's backups: its file name without extension, as UTF-8 with
// replacement characters, or "escola" when the path names no file.
std::string backupStem(std::string_view path);

// True for "{stem}-{digits}.horario".
bool isBackupOf(std::string_view entryName, std::string_view stem);

class DocumentStorage {
 public:
  explicit DocumentStorage(SecondsClock clock = systemSeconds) : clock_(std::move(clock)) {}

  // The whole file as UTF-8 text. Failure: "Não foi possível abrir {path}: {e}".
  Result<std::string> load(const std::string& path) const;

  // Writes, syncs, reads back and compares a fresh temporary file, backs the target up,
  // then renames the temporary file onto it, all under the folder's lock. A link is saved
  // through to the file it points to; the file keeps its mode. The target is untouched by
  // every failure, and a failed save removes its temporary file.
  Result<Done> save(const std::string& path, std::string_view content) const;
  // save, but only while the file still holds `expected` (what was read from it): a program
  // that worked on a school for a while must not undo what a window saved meanwhile.
  Result<Done> saveIfUnchanged(const std::string& path, std::string_view content, std::string_view expected) const;

  // The backup folder, created with its parents when missing.
  Result<std::string> backupFolder() const;

  // Copies `path` into the backup folder (nothing to do when it cannot be read) and trims
  // the document's backup set to the newest kBackupsKept.
  Result<Done> makeBackup(const std::string& path) const;

 private:
  Result<Done> saveChecked(const std::string& path, std::string_view content, const std::string_view* expected) const;
  // makeBackup for a save that holds the lock of the school's folder: `file` is the school
  // itself (links resolved), `stem` names its backups.
  Result<Done> makeBackupLocked(const FolderLock& schoolFolder, const std::string& file, const std::string& stem) const;

  SecondsClock clock_;
};

}  // namespace quorvel::host
