#include "host/text.h"

#include <gtest/gtest.h>

namespace quorvel::host {
namespace {

TEST(Utf8, AcceptsWellFormedAndRejectsEachIllFormedKind) {
  EXPECT_TRUE(isValidUtf8(""));
  EXPECT_TRUE(isValidUtf8("Escola Primária — 1.ª classe 🏫"));
  EXPECT_FALSE(isValidUtf8("\xC3"));              // truncated
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
  EXPECT_FALSE(isValidUtf8("a\xFF" "b"));
}

TEST(Utf8, LossyDecodingReplacesEachMaximalSubpartOnce) {
  EXPECT_EQ(toUtf8Lossy("ok"), "ok");
  EXPECT_EQ(toUtf8Lossy("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  // A truncated three-byte sequence is one subpart; the following byte stands alone.
  EXPECT_EQ(toUtf8Lossy("\xE2\x82" "x"), "\xEF\xBF\xBD" "x");
  EXPECT_EQ(toUtf8Lossy("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Trim, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  EXPECT_EQ(trimUnicode("  {\"a\": 1}\r"), "{\"a\": 1}");
  EXPECT_EQ(trimUnicode("\xC2\xA0\xE3\x80\x80x y\xE2\x80\xA8\t\n"), "x y");  // NBSP, ideographic, line sep.
  EXPECT_EQ(trimUnicode(" \r\n\t"), "");
  EXPECT_EQ(trimUnicode("é"), "é");
}

}  // namespace
}  // namespace quorvel::host
