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
    if (j == 8 || j == 13 || j == 18 || j == 23 || j == 14) continue;
    for (int b = 0; b < 4; ++b) {
      if (j == 19 && b >= 2) continue;  // the variant bits
      EXPECT_GT(ones[j][b], n * 40 / 100) << j << ":" << b;
      EXPECT_LT(ones[j][b], n * 60 / 100) << j << ":" << b;
    }
  }
}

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
