/*
 * Turns a request path into a content type and decompressed bytes. The lookup scans the embedded
 * table in order and decodes the Brotli data anew for each match, so an Asset owns its bytes and
 * nothing is cached.
 */
#include "host/ui_assets.h"

#include <brotli/decode.h>

#include "host/embedded_files.h"
#include "host/paths.h"
#include "host/text.h"

namespace quorvel::host {

std::string contentTypeFor(std::string_view path) {
  const std::string ext = toLowerAscii(extension(path).value_or(""));
  if (ext == "html" || ext == "htm") return "text/html; charset=utf-8";
  if (ext == "js" || ext == "mjs") return "text/javascript; charset=utf-8";
  if (ext == "css") return "text/css; charset=utf-8";
  if (ext == "json" || ext == "map") return "application/json; charset=utf-8";
  if (ext == "svg") return "image/svg+xml; charset=utf-8";
  if (ext == "txt") return "text/plain; charset=utf-8";
  if (ext == "png") return "image/png";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "webp") return "image/webp";
  if (ext == "ico") return "image/x-icon";
  if (ext == "wasm") return "application/wasm";
  if (ext == "woff2") return "font/woff2";
  if (ext == "woff") return "font/woff";
  if (ext == "ttf") return "font/ttf";
  return "application/octet-stream";
}

std::optional<Asset> findAsset(std::string_view path) {
  // Rewritten before the search, so the content type also comes from "/index.html" and not from
  // "/".
  if (path.empty() || path == "/") path = "/index.html";
  for (size_t i = 0; i < kEmbeddedFileCount; ++i) {
    const EmbeddedFile& file = kEmbeddedFiles[i];
    if (path != file.path) continue;
    Asset asset{contentTypeFor(path), std::string(file.size, '\0')};
    // Goes in as the buffer's capacity and comes back as the bytes written. A recorded size that
    // is too small makes the decoder fail; one that is too large is caught by the comparison with
    // file.size.
    size_t size = file.size;
    const BrotliDecoderResult rc = BrotliDecoderDecompress(
        file.compressedSize, reinterpret_cast<const uint8_t*>(file.compressed), &size,
        reinterpret_cast<uint8_t*>(asset.bytes.data()));
    if (rc != BROTLI_DECODER_RESULT_SUCCESS || size != file.size) return std::nullopt;
    return asset;
  }
  return std::nullopt;
}

}  // namespace quorvel::host
