/*
 * Checks sorting, comparison signs and text keys through the public header alone, so the
 * expectations do not depend on which collation implementation is linked in.
 */
#include "core/model/collate.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Takes its list by value, so one input can be sorted in both digit modes.
std::vector<std::string> sorted(std::vector<std::string> list, Digits digits = Digits::AsCharacters) {
  std::sort(list.begin(), list.end(), CollateLess{digits});
  return list;
}

// "Avo" comes before "avó" although it has a capital, because accents decide before case. "Ângela"
// follows "Ana" by its third letter, not by its accent.
TEST(Collate, BaseLettersFirstThenAccentsThenCase) {
  EXPECT_EQ(sorted({"Óscar", "ana", "Zé", "Álvaro", "Ana", "árvore", "Ângela", "avó", "avô", "Avo",
                    "Bruno", "Ç", "Carla", "Cábula", "Élio", "Eduardo"}),
            (std::vector<std::string>{"Álvaro", "ana", "Ana", "Ângela", "árvore", "Avo", "avó", "avô",
                                      "Bruno", "Ç", "Cábula", "Carla", "Eduardo", "Élio", "Óscar",
                                      "Zé"}));
}

TEST(Collate, DigitsAsCharactersOrAsNumbers) {
  // As characters "10.ª B" precedes "2.ª A" because '1' is less than '2'; by value 2 comes before
  // 10.
  const std::vector<std::string> names = {"10.ª B", "A2", "1.ª A", "A10", "Sala 2", "Sala 10", "2.ª A", "a1"};
  EXPECT_EQ(sorted(names), (std::vector<std::string>{"1.ª A", "10.ª B", "2.ª A", "a1", "A10", "A2",
                                                     "Sala 10", "Sala 2"}));
  EXPECT_EQ(sorted(names, Digits::Numeric), (std::vector<std::string>{"1.ª A", "2.ª A", "10.ª B", "a1",
                                                                      "A2", "A10", "Sala 2", "Sala 10"}));
}

TEST(Collate, ComparisonSigns) {
  EXPECT_EQ(collate("abc", "abc"), 0);
  EXPECT_LT(collate("a", "b"), 0);
  // Byte order would say the opposite, since "á" starts with 0xC3.
  EXPECT_GT(collate("b", "á"), 0);
  EXPECT_LT(collate("", "a"), 0);
}

TEST(TextKeys, TrimAndUpperCase) {
  // The literals are split after the escapes because "ef" would otherwise be read as more hex
  // digits.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  mat ", "MAT"},           {"\tport\n", "PORT"},  {"ção", "ÇÃO"},   {"\xc2\xa0" "ef\xc2\xa0", "EF"},
      {"\xe2\x80\x83x y\xe3\x80\x80", "X Y"}, {"", ""}, {"   ", ""}, {"é", "É"}, {"7.ª a", "7.ª A"},
  };
  for (const auto& [text, key] : cases) EXPECT_EQ(comparisonKey(text), key) << text;
  EXPECT_EQ(trimBlanks(" Artes Visuais  "), "Artes Visuais");
  EXPECT_EQ(trimBlanks("\xc2\xa0"), "");
  EXPECT_EQ(trimBlanks("\xe2\x80\xa8" "a\xef\xbb\xbf"), "a");       // line separator, BOM
  EXPECT_EQ(trimBlanks("\xc2\x85" "a"), "\xc2\x85" "a");          // NEL is not trimmed, as in the page
  // The second byte of à is 0xA0, as in a no-break space, so trimming from the end must check the
  // lead byte too.
  EXPECT_EQ(trimBlanks("\xc3\xa0"), "\xc3\xa0");  // à is a letter, not a blank
}

}  // namespace
}  // namespace quorvel
