/*
 * Reads logo images into data URLs, writes PDF and XLSX exports, and hands finished exports to the
 * desktop through the opener given at construction. File types are judged by the extension alone,
 * in any letter case. An export is decoded completely, written to a temporary file, synced and
 * measured before the old file is touched, so a failure up to that point leaves the previous
 * export in place.
 */
#include "host/exports.h"

#include <sys/stat.h>

#include <optional>

#include "host/base64.h"
#include "host/files.h"
#include "host/messages.h"
#include "host/paths.h"
#include "host/safe_write.h"
#include "host/text.h"

namespace quorvel::host {
namespace {

// A name that is nothing but ".png" does not count as having that extension, so the callers refuse
// it like a name with none.
std::optional<std::string> lowerExtension(const std::string& path) {
  const auto ext = extension(path);
  if (!ext) return std::nullopt;
  return toLowerAscii(*ext);
}

const char* imageMediaType(const std::string& path) {
  const auto ext = lowerExtension(path);
  if (!ext) return nullptr;
  if (*ext == "png") return "image/png";
  if (*ext == "jpg" || *ext == "jpeg") return "image/jpeg";
  if (*ext == "webp") return "image/webp";
  return nullptr;
}

bool isExportPath(const std::string& path) {
  const auto ext = lowerExtension(path);
  return ext && (*ext == "pdf" || *ext == "xlsx");
}

}  // namespace

Result<std::string> Exports::readImage(const std::string& path) const {
  Result<struct stat> info = fileStatus(path);
  if (!info) return Failure{messages::cannotReadImage(info.error())};
  // Size is judged before type, so a 4 MB .gif is reported as too large and not as a wrong format.
  // The limit is passed again to the read below, because the file can grow between the two calls.
  if (static_cast<uint64_t>(info->st_size) > kImageSizeLimit) return Failure{messages::kImageTooLarge};
  const char* mediaType = imageMediaType(path);
  if (mediaType == nullptr) return Failure{messages::kImageFormat};
  Result<std::string> bytes = readFileBytes(path, kImageSizeLimit);
  if (!bytes) return Failure{messages::cannotReadImage(bytes.error())};
  return std::string("data:") + mediaType + ";base64," + encodeBase64(*bytes);
}

Result<Done> Exports::saveExport(const std::string& path, const std::string& dataBase64) const {
  if (!isExportPath(path)) return Failure{messages::kExportKind};
  Result<std::string> bytes = decodeBase64(dataBase64);
  if (!bytes) return Failure{messages::invalidData(bytes.error())};

  Result<SafeWrite> write = startSafeWrite(path, temporaryExportPath);
  if (!write) return Failure{messages::cannotWriteTo(path, write.error())};
  ExclusiveFile& temporary = write->temporary;
  // When path is a link, target is the file it leads to. The disk steps use target, while the
  // failure texts name the path the user gave.
  const std::string& target = write->target.path;
  if (Result<Done> w = writeAll(temporary.fd(), *bytes); !w) return Failure{messages::writeFailed(w.error())};
  if (Result<Done> s = syncAll(temporary.fd()); !s) return Failure{messages::syncFailed(s.error())};
  // Measuring through the descriptor checks the file just written, whatever its name now refers
  // to.
  struct stat written{};
  if (::fstat(temporary.fd(), &written) != 0) return lastOsFailure();
  if (static_cast<uint64_t>(written.st_size) != bytes->size()) return Failure{messages::kExportVerifyMismatch};
  // The old export is deleted first rather than replaced, so that a file held open by a
  // viewer is reported as such instead of being half-replaced.
  if (fileStatus(target)) {
    // If the deletion fails, the old export stays and the temporary is removed.
    if (Result<Done> removed = removeFile(target); !removed) {
      return Failure{messages::cannotReplaceExport(path, removed.error())};
    }
  }
  if (Result<Done> r = temporary.renameOnto(target); !r) {
    temporary.keep();  // the old export is gone; this file is the new one
    return Failure{messages::cannotWriteExport(path, r.error())};
  }
  return Done{};
}

Result<Done> Exports::openExport(const std::string& path) const {
  if (!isExportPath(path)) return Failure{messages::kOpenKind};
  // Gives a missing file its own message before the desktop is asked to open it.
  if (!fileStatus(path)) return Failure{messages::fileMissing(path)};
  if (Result<Done> opened = opener_(path); !opened) return Failure{messages::cannotOpenFile(opened.error())};
  return Done{};
}

}  // namespace quorvel::host
