/*
 * Replaces a document by writing the new text to a temporary file, reading it back to prove it,
 * copying the old version to the backup folder and only then renaming. Both ways of saving meet in
 * saveChecked, whose SafeWrite holds the lock of the target's folder from start to finish.
 * makeBackupLocked then takes the backup folder's lock as the second one. An error at any step
 * returns before the rename, so the old document stays in place. makeBackup uses the same backup
 * path without a write and takes the first lock itself.
 */
#include "host/storage.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "host/files.h"
#include "host/messages.h"
#include "host/paths.h"
#include "host/safe_write.h"
#include "host/text.h"

namespace quorvel::host {

Result<int64_t> systemSeconds() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // Tested before the cast, which rounds towards zero: half a second before 1970 would otherwise
  // come out as 0 and pass for a valid time.
  if (since.count() < 0) return Failure{"second time provided was later than self"};
  return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

std::string backupStem(std::string_view path) {
  const auto stem = fileStem(path);
  return stem ? toUtf8Lossy(*stem) : std::string("escola");
}

bool isBackupOf(std::string_view entryName, std::string_view stem) {
  constexpr std::string_view kSuffix = ".horario";
  // The shortest match is stem, hyphen, one digit and suffix: 6 + 1 + 1 + 8 = 16 bytes for
  // "escola-7.horario". The bound also keeps the index and the subtractions below in range.
  if (entryName.size() < stem.size() + 1 + 1 + kSuffix.size()) return false;
  if (entryName.substr(0, stem.size()) != stem || entryName[stem.size()] != '-') return false;
  if (entryName.substr(entryName.size() - kSuffix.size()) != kSuffix) return false;
  // For the stem "escola", "escola-norte-1700000000.horario" leaves "norte-1700000000" here, and
  // its letters keep the other school's backup out of the set.
  const std::string_view digits =
      entryName.substr(stem.size() + 1, entryName.size() - stem.size() - 1 - kSuffix.size());
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Result<std::string> DocumentStorage::load(const std::string& path) const {
  Result<std::string> text = readUtf8File(path);
  if (!text) return Failure{messages::cannotOpen(path, text.error())};
  return text;
}

Result<Done> DocumentStorage::save(const std::string& path, std::string_view content) const {
  return saveChecked(path, content, nullptr);
}

Result<Done> DocumentStorage::saveIfUnchanged(const std::string& path, std::string_view content,
                                              std::string_view expected) const {
  // A null pointer, as save passes, means no comparison; an empty expected text still demands an
  // empty file.
  return saveChecked(path, content, &expected);
}

Result<Done> DocumentStorage::saveChecked(const std::string& path, std::string_view content,
                                          const std::string_view* expected) const {
  Result<SafeWrite> write = startSafeWrite(path, temporaryDocumentPath);
  if (!write) return Failure{messages::cannotWriteTo(path, write.error())};
  ExclusiveFile& temporary = write->temporary;
  // Under the lock, so that no save of another program can slip in between.
  if (expected != nullptr) {
    // A file that is missing or cannot be read counts as changed, so nothing is created in its
    // place.
    Result<std::string> current = readUtf8File(write->target.path);
    if (!current || *current != *expected) return Failure{messages::changedSinceRead(path)};
  }
  if (Result<Done> w = writeAll(temporary.fd(), content); !w) return Failure{messages::writeFailed(w.error())};
  if (Result<Done> s = syncAll(temporary.fd()); !s) return Failure{messages::syncFailed(s.error())};
  Result<std::string> readBack = temporary.readBack();
  if (!readBack) return Failure{messages::verifyReadFailed(readBack.error())};
  // Text that is not valid UTF-8 fails here even when stored exactly, so a document that load
  // would refuse never replaces a good one.
  if (!isValidUtf8(*readBack)) return Failure{messages::verifyReadFailed(kInvalidUtf8)};
  if (readBack->size() != content.size() || *readBack != content) return Failure{messages::kDocumentVerifyMismatch};

  // After the check, so a bad write costs no backup; before the rename, while the target still
  // holds the old version. The stem comes from the path as given, not from the file a link leads
  // to.
  if (Result<Done> backup = makeBackupLocked(write->lock, write->target.path, backupStem(path)); !backup) return backup;
  if (Result<Done> r = temporary.renameOnto(write->target.path); !r) return Failure{messages::cannotReplaceFile(r.error())};
  return Done{};
}

Result<std::string> DocumentStorage::backupFolder() const {
  Result<std::string> data = dataFolder();
  if (!data) return Failure{messages::dataFolderUnavailable(data.error())};
  const std::string folder = joinPath(*data, kBackupFolderName);
  if (Result<Done> made = createFolders(folder); !made) {
    return Failure{messages::cannotCreateFolder(folder, made.error())};
  }
  return folder;
}

Result<Done> DocumentStorage::makeBackup(const std::string& path) const {
  Result<WriteTarget> target = resolveWriteTarget(path);
  if (!target) return Done{};  // nothing readable to keep
  Result<FolderLock> lock = FolderLock::acquire(target->folder);
  if (!lock) return Failure{messages::backupFailed(lock.error())};
  return makeBackupLocked(*lock, target->path, backupStem(path));
}

Result<Done> DocumentStorage::makeBackupLocked(const FolderLock& schoolFolder, const std::string& file,
                                               const std::string& stem) const {
  if (!fileStatus(file)) return Done{};  // first save of a new school: nothing to keep
  Result<std::string> folder = backupFolder();
  if (!folder) return Failure{folder.error()};
  Result<int64_t> seconds = clock_();
  if (!seconds) return Failure{seconds.error()};
  // Savers of schools with the same name in different folders share this backup set.
  Result<FolderLock> lock = FolderLock::acquireBeside(schoolFolder, *folder);
  if (!lock) return Failure{messages::backupFailed(lock.error())};
  const std::string name = stem + "-" + std::to_string(*seconds) + ".horario";
  const std::string pattern = "." + stem + ".horario.tmp";
  // Without the lock, a matching temporary file could be another saver's copy in progress.
  if (lock->locked()) removeLeftovers(*folder, pattern);

  // The copy gets its name only once it is complete and on the disk, so a killed save or a
  // full disk never leaves a partial backup among the complete ones.
  {
    Result<ExclusiveFile> copy = ExclusiveFile::create(joinPath(*folder, pattern));
    if (!copy) return Failure{messages::backupFailed(copy.error())};
    Result<struct stat> source = copyContent(file, copy->fd());
    if (!source) return Failure{messages::backupFailed(source.error())};
    copy->takeModeOf(*source);
    if (Result<Done> s = syncAll(copy->fd()); !s) return Failure{messages::backupFailed(s.error())};
    // A second save within the same second gets the same name, and its copy replaces the earlier
    // one.
    if (Result<Done> r = copy->renameOnto(joinPath(*folder, name)); !r) return Failure{messages::backupFailed(r.error())};
  }

  Result<std::vector<std::string>> entries = listFolder(*folder);
  if (!entries) return Failure{entries.error()};
  std::vector<std::string> backups;
  for (std::string& entry : *entries) {
    // The stem went through the same lossy conversion, so names are compared in that form, but the
    // original bytes are kept because removeFile needs the real name.
    if (isBackupOf(toUtf8Lossy(entry), stem)) backups.push_back(std::move(entry));
  }
  if (backups.size() > kBackupsKept) {
    // Ten-digit seconds make byte order chronological, so the front holds the oldest.
    std::sort(backups.begin(), backups.end());
    // Adding to i avoids an unsigned subtraction. With 26 backups i runs from 0 to 5 and six go. A
    // removal that fails does not fail the save.
    for (size_t i = 0; i + kBackupsKept < backups.size(); ++i) (void)removeFile(joinPath(*folder, backups[i]));
  }
  return Done{};
}

}  // namespace quorvel::host
