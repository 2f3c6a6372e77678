/*
 * Checks what Document::parse accepts and refuses, and what the values read back through root,
 * item, member and keyAt hold. Decoded strings are compared byte for byte as UTF-8, and for long
 * strings nlohmann::json supplies the expected text. Where contents are read back, the Document
 * was parsed once, so no expectation leans on an earlier parse.
 */
#include "core/model/json_dom.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvel::json_dom {
namespace {

TEST(JsonDom, AcceptsWhatJsonParseAccepts) {
  for (const char* text : {"0", "-0", "1.5e3", "-12.25E-2", "1E+2", " \t\r\n{}\n", "[]", "[[],{}]", "\"\"",
                           "true", "false", "null", R"({"a":[1,{"b":null}],"c":"d"})", "1e400",
                           R"("\u00e9\n\/\\\"\ud83d\ude00")", "\"é€😀\""}) {
    Document dom;
    EXPECT_TRUE(dom.parse(text)) << text;
  }
}

TEST(JsonDom, RefusesWhatJsonParseRefuses) {
  for (const char* text : {"", " ", "{", "[1,]", "{\"a\":1,}", "01", "1.", ".5", "+1", "-", "1e", "1e+",
                           "0x10", "NaN", "Infinity", "'a'", "{a:1}", "[1 2]", "{\"a\" 1}", "tru", "nul",
                           "\"a", "\"\\x\"", "\"\\u12\"", "\"\t\"", "\"a\nb\"", "{} {}", "[1]]",
                           "\xEF\xBB\xBF{}", "\"\xC3\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF5\x80\x80\x80\""}) {
    Document dom;
    EXPECT_FALSE(dom.parse(text)) << text;
  }
}

TEST(JsonDom, KeepsLoneSurrogatesAsJavaScriptDoes) {
  struct Case {
    const char* text;
    std::string decoded;
  };
  // "\x80" and "A" are separate literals because a hex escape swallows every hex digit after it,
  // so "\x80A" would be one escape.
  const Case cases[] = {
      {"\"\\ud800\"", "\xED\xA0\x80"},
      {"\"\\udfff!\"", "\xED\xBF\xBF!"},
      {"\"\\ud800\\u0041\"", "\xED\xA0\x80" "A"},
      {"\"\\udc00\\ud800\"", "\xED\xB0\x80\xED\xA0\x80"},
      {"\"\\ud83d\\ude00\"", "😀"},
  };
  for (const auto& c : cases) {
    Document dom;
    ASSERT_TRUE(dom.parse(c.text)) << c.text;
    EXPECT_EQ(dom.root().text, c.decoded) << c.text;
  }
}

TEST(JsonDom, RefusesNestingDeeperThanAnySchoolFile) {
  Document dom;
  EXPECT_TRUE(dom.parse(std::string(200, '[') + std::string(200, ']')));
  // The exact limit is left open: 200 levels must parse, 100000 must make parse return false.
  EXPECT_FALSE(dom.parse(std::string(100000, '[') + std::string(100000, ']')));
}

TEST(JsonDom, DecodesStringsAndKeepsPlainOnesInPlace) {
  std::string text = R"(["plain text", "tab\there \u00e9 \ud83d\ude00 \"q\" \\ \/"])";
  Document dom;
  ASSERT_TRUE(dom.parse(text));
  const Value& plain = dom.item(dom.root(), 0);
  EXPECT_EQ(plain.text, "plain text");
  EXPECT_GE(plain.text.data(), text.data());  // a view into the text, not a copy
  EXPECT_LT(plain.text.data(), text.data() + text.size());
  EXPECT_EQ(dom.item(dom.root(), 1).text, "tab\there é 😀 \"q\" \\ /");
}

TEST(JsonDom, DecodesEscapesWhereverTheyFallInALongString) {
  // Plain runs are copied eight bytes at a time; an escape or a multi-byte character may sit
  // at any offset of such a block.
  for (std::string piece : {"\\n", "\\\"", "\\u00e9", "é", "\\ud83d\\ude00", "€"}) {
    for (std::size_t at = 0; at < 20; ++at) {
      // The x and y runs total 19 characters, so the piece moves through offsets 0 to 19 and meets
      // every position of an eight-byte block. The closing \t gives even the "é" and "€" strings
      // an escape, so the decoded text is held by the document and not by the temporary passed to
      // parse.
      std::string inner = std::string(at, 'x') + piece + std::string(19 - at, 'y') + "\\t" + std::string(at, 'z');
      Document dom;
      ASSERT_TRUE(dom.parse("\"" + inner + "\"")) << inner;
      std::string expected = nlohmann::json::parse("\"" + inner + "\"").get<std::string>();
      EXPECT_EQ(dom.root().text, expected) << inner;
    }
  }
}

TEST(JsonDom, NumbersAreDoublesAsInJavaScript) {
  struct Case {
    const char* text;
    double value;
  };
  // 9007199254740993 is 2^53 + 1, which no double holds; it rounds to the even neighbour ending in
  // 992. 1e-400 is below the smallest double and becomes 0.
  const Case cases[] = {{"0", 0},         {"-0", -0.0},          {"42", 42},
                        {"1.0", 1},       {"1e2", 100},          {"-2.5", -2.5},
                        {"0.1", 0.1},     {"9007199254740993", 9007199254740992.0},
                        {"123456789012345", 123456789012345.0}, {"1e-400", 0}};
  for (const auto& c : cases) {
    Document dom;
    ASSERT_TRUE(dom.parse(c.text)) << c.text;
    EXPECT_EQ(dom.root().kind, Kind::kNumber);
    EXPECT_EQ(dom.root().number, c.value) << c.text;
    // -0.0 == 0.0 is true, so only the sign bit tells "-0" from "0".
    EXPECT_EQ(std::signbit(dom.root().number), std::signbit(c.value)) << c.text;
  }
  Document dom;
  ASSERT_TRUE(dom.parse("1e400"));
  EXPECT_TRUE(std::isinf(dom.root().number));
}

TEST(JsonDom, ARepeatedKeyTakesItsLastValue) {
  Document dom;
  ASSERT_TRUE(dom.parse(R"({"a": 1, "b": 2, "a": 3})"));
  ASSERT_NE(dom.member(dom.root(), "a"), nullptr);
  EXPECT_EQ(dom.member(dom.root(), "a")->number, 3);
  EXPECT_EQ(dom.member(dom.root(), "b")->number, 2);
  EXPECT_EQ(dom.member(dom.root(), "c"), nullptr);
  EXPECT_EQ(dom.root().count, 3u);
  EXPECT_EQ(dom.keyAt(dom.root(), 2), "a");
}

TEST(JsonDom, ContainersKeepTheirEntriesInOrder) {
  Document dom;
  // The inner array and object sit between plain entries of the list, so their own entries must
  // not break up the outer run that item indexes.
  ASSERT_TRUE(dom.parse(R"({"list": [1, [2, 3], {"x": 4}, 5], "after": true})"));
  const Value* list = dom.member(dom.root(), "list");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 4u);
  EXPECT_EQ(dom.item(*list, 0).number, 1);
  EXPECT_EQ(dom.item(dom.item(*list, 1), 1).number, 3);
  EXPECT_EQ(dom.member(dom.item(*list, 2), "x")->number, 4);
  EXPECT_EQ(dom.item(*list, 3).number, 5);
  EXPECT_TRUE(dom.member(dom.root(), "after")->boolean);
}

}  // namespace
}  // namespace quorvel::json_dom
