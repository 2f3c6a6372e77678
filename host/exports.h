// The files the interface hands out other than school files: logo images read into data
// URLs, and PDF/XLSX exports written through a size-checked temporary file and opened with
// the desktop's default program.
//
//   Exports exports(openWithDesktop);
//   Result<std::string> url = exports.readImage("/h/logo.png");  // "data:image/png;base64,…"
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/errors.h"

namespace quorvel::host {

inline constexpr uint64_t kImageSizeLimit = 3 * 1024 * 1024;

// Hands a file to the desktop's default program without waiting; fails with a description.
using Opener = std::function<Result<Done>(const std::string& path)>;

class Exports {
 public:
  explicit Exports(Opener opener) : opener_(std::move(opener)) {}

  Result<std::string> readImage(const std::string& path) const;
  Result<Done> saveExport(const std::string& path, const std::string& dataBase64) const;
  Result<Done> openExport(const std::string& path) const;

 private:
  Opener opener_;
};

}  // namespace quorvel::host
