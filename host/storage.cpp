#include "host/storage.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "host/files.h"
#include "host/messages.h"
#include "host/paths.h"
#include "host/text.h"

namespace quorvel::host {

Result<int64_t> systemSeconds() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  if (since.count() < 0) return Failure{"second time provided was later than self"};
  return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

std::string backupStem(std::string_view path) {
  const auto stem = fileStem(path);
  return stem ? toUtf8Lossy(*stem) : std::string("escola");
}

bool isBackupOf(std::string_view entryName, std::string_view stem) {
  constexpr std::string_view kSuffix = ".horario";
  if (entryName.size() < stem.size() + 1 + 1 + kSuffix.size()) return false;
  if (entryName.substr(0, stem.size()) != stem || entryName[stem.size()] != '-') return false;
  if (entryName.substr(entryName.size() - kSuffix.size()) != kSuffix) return false;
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
  const std::string temporary = temporaryDocumentPath(path);
  {
    Result<FileDescriptor> file = openForWriting(temporary);
    if (!file) return Failure{messages::cannotWriteTo(path, file.error())};
    if (Result<Done> w = writeAll(file->get(), content); !w) return Failure{messages::writeFailed(w.error())};
    if (Result<Done> s = syncAll(file->get()); !s) return Failure{messages::syncFailed(s.error())};
    // A failing close after a successful sync loses nothing; the read-back judges the file.
    (void)file->close();
  }
  Result<std::string> readBack = readUtf8File(temporary);
  if (!readBack) return Failure{messages::verifyReadFailed(readBack.error())};
  if (readBack->size() != content.size() || *readBack != content) {
    (void)removeFile(temporary);
    return Failure{messages::kDocumentVerifyMismatch};
  }
  if (Result<Done> backup = makeBackup(path); !backup) return backup;
  if (Result<Done> r = renameFile(temporary, path); !r) return Failure{messages::cannotReplaceFile(r.error())};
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
  if (!fileStatus(path)) return Done{};  // first save of a new school: nothing to keep
  Result<std::string> folder = backupFolder();
  if (!folder) return Failure{folder.error()};
  const std::string stem = backupStem(path);
  Result<int64_t> seconds = clock_();
  if (!seconds) return Failure{seconds.error()};
  const std::string copy = joinPath(*folder, stem + "-" + std::to_string(*seconds) + ".horario");
  if (Result<Done> c = copyFile(path, copy); !c) return Failure{messages::backupFailed(c.error())};

  Result<std::vector<std::string>> entries = listFolder(*folder);
  if (!entries) return Failure{entries.error()};
  std::vector<std::string> backups;
  for (std::string& name : *entries) {
    if (isBackupOf(toUtf8Lossy(name), stem)) backups.push_back(std::move(name));
  }
  if (backups.size() > kBackupsKept) {
    // Ten-digit seconds make byte order chronological, so the front holds the oldest.
    std::sort(backups.begin(), backups.end());
    for (size_t i = 0; i + kBackupsKept < backups.size(); ++i) (void)removeFile(joinPath(*folder, backups[i]));
  }
  return Done{};
}

}  // namespace quorvel::host
