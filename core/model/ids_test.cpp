/*
 * Checks that generated identifiers have the version 4 form, do not repeat and spread their random
 * bits evenly, and that the cipher block and the form check work on their own. The first three
 * tests draw fresh ids from newId, so their data differs from run to run and the bit-balance
 * bounds leave room for chance. The last two use fixed inputs and give the same result each time.
 */
#include "core/model/ids.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(NewId, HasTheUuidVersion4Form) {
  for (int i = 0; i < 200; ++i) {
    std::string id = newId();
    ASSERT_TRUE(isUuidV4(id)) << id;
  }
}

TEST(NewId, NeverRepeatsAndUsesEveryHexDigit) {
  std::set<std::string> seen;
  std::set<char> digits;
  for (int i = 0; i < 20000; ++i) {
    std::string id = newId();
    ASSERT_TRUE(seen.insert(id).second) << id;
    // Index 14 is fixed at 4 and index 19 holds only 8, 9, a or b, so both are left out and the
    // digits collected come from fully random positions.
    for (std::size_t j = 0; j < id.size(); ++j)
      if (j != 14 && j != 19) digits.insert(id[j]);
  }
  digits.erase('-');
  EXPECT_EQ(digits.size(), 16u);
}

TEST(NewId, RandomBitsAreBalanced) {
  // Over 4000 ids each of the 122 random bits should be set about half of the time; a
  // stuck or badly mixed source shows far outside 40..60 %.
  const int n = 4000;
  int ones[36][4] = {};
  for (int i = 0; i < n; ++i) {
    std::string id = newId();
    for (int j = 0; j < 36; ++j) {
      char c = id[j];
      if (c == '-') continue;
      int v = c <= '9' ? c - '0' : c - 'a' + 10;
      for (int b = 0; b < 4; ++b) ones[j][b] += (v >> b) & 1;
    }
  }
  for (int j = 0; j < 36; ++j) {
    // Skips the dashes and the version digit, whose bits are constant. For the rest the bounds are
    // 1600 and 2400, over twelve standard deviations (about 32 each) from the expected 2000.
    if (j == 8 || j == 13 || j == 18 || j == 23 || j == 14) continue;
    for (int b = 0; b < 4; ++b) {
      if (j == 19 && b >= 2) continue;  // the variant bits
      EXPECT_GT(ones[j][b], n * 40 / 100) << j << ":" << b;
      EXPECT_LT(ones[j][b], n * 60 / 100) << j << ":" << b;
    }
  }
}

// The key stream behind the identifiers is ChaCha20; the published block-function vectors
// pin the rounds, the word order and the final addition.
TEST(ChaCha20Block, MatchesThePublishedVectors) {
  struct Case {
    std::uint32_t key[8];
    std::uint32_t counter;
    std::uint32_t nonce[3];
    const char* hex;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0}, 1, {0, 0, 0},
       "9f07e7be5551387a98ba977c732d080dcb0f29a048e3656912c6533e32ee7aed"
       "29b721769ce64e43d57133b074d839d531ed1f28510afb45ace10a1f4b794d6f"},
      {{0x03020100, 0x07060504, 0x0b0a0908, 0x0f0e0d0c, 0x13121110, 0x17161514, 0x1b1a1918, 0x1f1e1d1c},
       1, {0x09000000, 0x4a000000, 0},
       "10f1e7e4d13b5915500fdd1fa32071c4c7d1f4c733c068030422aa9ac3d46c4e"
       "d2826446079faa0914c2d705d98b02a2b5129cd1de164eb9cbd083"},
  };
  for (const Case& c : cases) {
    std::uint32_t state[16] = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
    for (int i = 0; i < 8; ++i) state[4 + i] = c.key[i];
    state[12] = c.counter;
    for (int i = 0; i < 3; ++i) state[13 + i] = c.nonce[i];
    std::uint8_t out[64];
    internal::chacha20Block(state, out);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t byte : out) {
      hex.push_back(kHex[byte >> 4]);
      hex.push_back(kHex[byte & 15]);
    }
    // A vector may list fewer than 64 bytes: the second has 118 hex digits, or 59 bytes, and only
    // that prefix is compared.
    EXPECT_EQ(hex.substr(0, std::string(c.hex).size()), c.hex);
  }
}

// Each refused text spoils the valid one in a single way: empty, one digit short, upper case,
// version 3, variant 7, a dash moved to the end, and a letter outside hex.
TEST(IsUuidV4, RefusesOtherForms) {
  for (const char* text : {"", "3f2b9c1e-8a4d-4e6f-9b21-0c7d5e3a1f8", "3F2B9C1E-8A4D-4E6F-9B21-0C7D5E3A1F88",
                           "3f2b9c1e-8a4d-3e6f-9b21-0c7d5e3a1f88", "3f2b9c1e-8a4d-4e6f-7b21-0c7d5e3a1f88",
                           "3f2b9c1e8a4d-4e6f-9b21-0c7d5e3a1f88-", "3f2b9c1e-8a4d-4e6f-9b21-0c7d5e3a1g88"}) {
    EXPECT_FALSE(isUuidV4(text)) << text;
  }
  EXPECT_TRUE(isUuidV4("3f2b9c1e-8a4d-4e6f-9b21-0c7d5e3a1f88"));
}

}  // namespace
}  // namespace quorvel
