#include "host/exports.h"

#include <optional>

#include "host/base64.h"
#include "host/files.h"
#include "host/messages.h"
#include "host/paths.h"
#include "host/text.h"

namespace quorvel::host {
namespace {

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
  if (static_cast<uint64_t>(info->st_size) > kImageSizeLimit) return Failure{messages::kImageTooLarge};
  const char* mediaType = imageMediaType(path);
  if (mediaType == nullptr) return Failure{messages::kImageFormat};
  Result<std::string> bytes = readFileBytes(path);
  if (!bytes) return Failure{messages::cannotReadImage(bytes.error())};
  return std::string("data:") + mediaType + ";base64," + encodeBase64(*bytes);
}

Result<Done> Exports::saveExport(const std::string& path, const std::string& dataBase64) const {
  if (!isExportPath(path)) return Failure{messages::kExportKind};
  Result<std::string> bytes = decodeBase64(dataBase64);
  if (!bytes) return Failure{messages::invalidData(bytes.error())};

  const std::string temporary = temporaryExportPath(path);
  {
    Result<FileDescriptor> file = openForWriting(temporary);
    if (!file) return Failure{messages::cannotWriteTo(path, file.error())};
    if (Result<Done> w = writeAll(file->get(), *bytes); !w) return Failure{messages::writeFailed(w.error())};
    if (Result<Done> s = syncAll(file->get()); !s) return Failure{messages::syncFailed(s.error())};
    (void)file->close();
  }
  Result<struct stat> written = fileStatus(temporary);
  if (!written) return Failure{written.error()};
  if (static_cast<uint64_t>(written->st_size) != bytes->size()) {
    (void)removeFile(temporary);
    return Failure{messages::kExportVerifyMismatch};
  }
  // The old export is deleted first rather than replaced, so that a file held open by a
  // viewer is reported as such instead of being half-replaced.
  if (fileStatus(path)) {
    if (Result<Done> removed = removeFile(path); !removed) {
      (void)removeFile(temporary);
      return Failure{messages::cannotReplaceExport(path, removed.error())};
    }
  }
  if (Result<Done> r = renameFile(temporary, path); !r) return Failure{messages::cannotWriteExport(path, r.error())};
  return Done{};
}

Result<Done> Exports::openExport(const std::string& path) const {
  if (!isExportPath(path)) return Failure{messages::kOpenKind};
  if (!fileStatus(path)) return Failure{messages::fileMissing(path)};
  if (Result<Done> opened = opener_(path); !opened) return Failure{messages::cannotOpenFile(opened.error())};
  return Done{};
}

}  // namespace quorvel::host
