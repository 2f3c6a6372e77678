#include "core/model/collate.h"

namespace quorvel {
namespace {

// Length of the blank starting at text[i] (0 when it is not one): the white space and line
// ends that the interface's own trimming removes, so that both sides agree on what is empty
// (ASCII, no-break, the U+2000 spaces, line and paragraph separators, ideographic, BOM).
std::size_t blankAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  const std::size_t left = text.size() - i;
  if (c == 0xC2 && left >= 2 && byte(i + 1) == 0xA0) return 2;
  if (c == 0xE1 && left >= 3 && byte(i + 1) == 0x9A && byte(i + 2) == 0x80) return 3;  // U+1680
  if (c == 0xE2 && left >= 3) {
    const unsigned char b1 = byte(i + 1), b2 = byte(i + 2);
    if (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) return 3;
    if (b1 == 0x81 && b2 == 0x9F) return 3;  // U+205F
  }
  if (c == 0xE3 && left >= 3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) return 3;  // U+3000
  if (c == 0xEF && left >= 3 && byte(i + 1) == 0xBB && byte(i + 2) == 0xBF) return 3;  // U+FEFF
  return 0;
}

// Length of a blank ending just before text[end] (0 when none).
std::size_t blankBefore(std::string_view text, std::size_t end) {
  for (std::size_t width = 1; width <= 3 && width <= end; ++width) {
    if (blankAt(text, end - width) == width) return width;
  }
  return 0;
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t width = blankAt(text, begin);
    if (width == 0) break;
    begin += width;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t width = blankBefore(text, end);
    if (width == 0) break;
    end -= width;
  }
  return text.substr(begin, end - begin);
}

std::string comparisonKey(std::string_view text) { return upperCase(trimBlanks(text)); }

}  // namespace quorvel
