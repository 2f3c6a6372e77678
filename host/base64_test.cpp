#include "host/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::host {
namespace {

TEST(Base64, EncodesWithPadding) {
  EXPECT_EQ(encodeBase64(""), "");
  EXPECT_EQ(encodeBase64("M"), "TQ==");
  EXPECT_EQ(encodeBase64("Ma"), "TWE=");
  EXPECT_EQ(encodeBase64("Man"), "TWFu");
  EXPECT_EQ(encodeBase64(std::string("\xFF\xFE\x00", 3)), "//4A");
}

TEST(Base64, DecodesWhatItEncodes) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  for (size_t n = 0; n <= all.size(); n += 37) {
    const std::string part = all.substr(0, n);
    Result<std::string> back = decodeBase64(encodeBase64(part));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, part);
  }
}

struct Fault {
  const char* input;
  const char* message;
};

TEST(Base64, ReportsTheFirstFaultInItsOrder) {
  const Fault faults[] = {
      {"A", "Invalid input length: 1"},
      {"AAAAA", "Invalid input length: 5"},
      {"AAA", "Invalid padding"},
      {"AA=", "Invalid padding"},
      {"AA", "Invalid padding"},
      {"A=", "Invalid symbol 61, offset 1."},
      {"=", "Invalid symbol 61, offset 0."},
      {"====", "Invalid symbol 61, offset 0."},
      {"AA=A", "Invalid symbol 61, offset 2."},
      {"AB==", "Invalid last symbol 66, offset 1."},
      {"AAB=", "Invalid last symbol 66, offset 2."},
      {"TQ==TQ==", "Invalid symbol 61, offset 2."},  // padding inside the body
      {"AAA==", "Invalid symbol 61, offset 3."},
      {"AAAA=", "Invalid symbol 61, offset 4."},
      {"A@AA", "Invalid symbol 64, offset 1."},
      {"TWFu TWFu", "Invalid symbol 32, offset 4."},
      // A stray last byte is reported before an earlier bad symbol.
      {"A@AA\n", "Invalid symbol 10, offset 4."},
      // ... but a valid lone last byte lets the earlier symbol be found first.
      {"A@AAB", "Invalid symbol 64, offset 1."},
      {"AAAAA\n", "Invalid symbol 10, offset 5."},
      // An invalid symbol before the padding check.
      {"A\xC3", "Invalid symbol 195, offset 1."},
  };
  for (const Fault& f : faults) {
    Result<std::string> decoded = decodeBase64(f.input);
    ASSERT_FALSE(decoded) << f.input;
    EXPECT_EQ(decoded.error(), f.message) << f.input;
  }
}

TEST(Base64, EmptyInputIsEmptyOutput) {
  Result<std::string> decoded = decodeBase64("");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, "");
}

}  // namespace
}  // namespace quorvel::host

namespace quorvel::host {
namespace {

// Strict decoding makes the encoding unique: whatever is accepted must be exactly the
// encoding of the bytes it decodes to. Checked on every short text over symbols chosen to
// hit each rule (padding, trailing bits, invalid bytes), and on longer random ones.
TEST(Base64, AcceptsOnlyCanonicalEncodings) {
  const std::string symbols = "ABQw/=@\n";
  std::vector<std::string> texts = {""};
  for (size_t length = 1; length <= 5; ++length) {
    std::vector<size_t> digits(length, 0);
    while (true) {
      std::string text;
      for (size_t d : digits) text.push_back(symbols[d]);
      texts.push_back(text);
      size_t k = 0;
      while (k < length && ++digits[k] == symbols.size()) digits[k++] = 0;
      if (k == length) break;
    }
  }
  uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    state = state * 1103515245u + 12345u;
    const size_t length = 6 + (state >> 16) % 40;
    for (size_t k = 0; k < length; ++k) {
      state = state * 1103515245u + 12345u;
      text.push_back(symbols[(state >> 16) % symbols.size()]);
    }
    texts.push_back(text);
  }
  size_t accepted = 0;
  for (const std::string& text : texts) {
    Result<std::string> decoded = decodeBase64(text);
    if (decoded) {
      ++accepted;
      EXPECT_EQ(encodeBase64(*decoded), text);
    } else {
      const std::string& e = decoded.error();
      EXPECT_TRUE(e.rfind("Invalid symbol ", 0) == 0 || e.rfind("Invalid last symbol ", 0) == 0 ||
                  e.rfind("Invalid input length: ", 0) == 0 || e == "Invalid padding")
          << e;
    }
  }
  EXPECT_GT(accepted, 100u);
}

}  // namespace
}  // namespace quorvel::host
