// Looks up an interface file in the embedded table and decompresses it for the web view.
//
//   std::optional<Asset> page = findAsset("/index.html");
//   page->contentType  // "text/html; charset=utf-8"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::host {

struct Asset {
  std::string contentType;
  std::string bytes;
};

// Nothing when the path is not in the table. "/" stands for "/index.html".
std::optional<Asset> findAsset(std::string_view path);

// Chosen from the extension; text types carry "; charset=utf-8".
std::string contentTypeFor(std::string_view path);

}  // namespace quorvel::host
