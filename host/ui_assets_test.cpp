/*
 * Checks the lookup against the embedded table linked into the test, and the content types on bare
 * paths that need not be in that table.
 */
#include "host/ui_assets.h"

#include <gtest/gtest.h>

#include "host/embedded_files.h"

namespace quorvel::host {
namespace {

TEST(UiAssets, ServesTheEntryPageAndIconDecompressed) {
  std::optional<Asset> page = findAsset("/index.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->contentType, "text/html; charset=utf-8");
  EXPECT_NE(page->bytes.find("<"), std::string::npos);
  EXPECT_EQ(findAsset("/")->bytes, page->bytes);

  std::optional<Asset> icon = findAsset("/quorvel.png");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->contentType, "image/png");
  // A PNG has 8 signature bytes, then a 4-byte chunk length and a 4-byte type, so the width starts
  // at 16 and the height ends at 24.
  ASSERT_GE(icon->bytes.size(), 24u);
  EXPECT_EQ(icon->bytes.substr(1, 3), "PNG");
  // Width and height in the IHDR chunk: 128 × 128.
  EXPECT_EQ(icon->bytes.substr(16, 8), std::string("\0\0\0\x80\0\0\0\x80", 8));
}

TEST(UiAssets, EveryEntryDecompressesToItsRecordedSize) {
  // Keeps the loop from passing on an empty table; the page and the icon already make two entries.
  ASSERT_GE(kEmbeddedFileCount, 2u);
  for (size_t i = 0; i < kEmbeddedFileCount; ++i) {
    std::optional<Asset> asset = findAsset(kEmbeddedFiles[i].path);
    ASSERT_TRUE(asset) << kEmbeddedFiles[i].path;
    EXPECT_EQ(asset->bytes.size(), kEmbeddedFiles[i].size);
  }
}

// Paths match whole: a trailing slash or a lacking leading one is enough to miss.
TEST(UiAssets, UnknownPathsAreNotServed) {
  EXPECT_FALSE(findAsset("/nada.js"));
  EXPECT_FALSE(findAsset("/index.html/"));
  EXPECT_FALSE(findAsset("index.html"));
}

TEST(UiAssets, TextTypesCarryTheirCharset) {
  EXPECT_EQ(contentTypeFor("/assets/main.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(contentTypeFor("/assets/style.css"), "text/css; charset=utf-8");
  EXPECT_EQ(contentTypeFor("/assets/print.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(contentTypeFor("/fonte.woff2"), "font/woff2");
  EXPECT_EQ(contentTypeFor("/sem-extensao"), "application/octet-stream");
}

}  // namespace
}  // namespace quorvel::host
