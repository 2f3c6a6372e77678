/*
 * Checks, repairs, trims and lower-cases text byte by byte. One scanner judges the UTF-8 for the
 * validator, the lossy converter and the trimmer: a positive result is the size of a good
 * sequence, a negative one the size of a bad piece. It is never zero, so a loop that steps by it
 * always moves on.
 */
#include "host/text.h"

#include <cstdint>

namespace quorvel::host {
namespace {

// Length of the well-formed sequence starting at bytes[i], or the length of its maximal
// ill-formed subpart as a negative number (at least -1).
int sequenceLength(std::string_view bytes, size_t i) {
  const auto at = [&](size_t k) { return static_cast<uint8_t>(bytes[k]); };
  const uint8_t lead = at(i);
  if (lead < 0x80) return 1;
  int need;
  uint8_t low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
  // C0 and C1 could only begin overlong forms, so they end in the last branch with stray
  // continuation bytes and F5 to FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return -1;
  }
  for (int k = 1; k <= need; ++k) {
    // For E2 82 78 the lead needs two more bytes; 82 fits but 78 fails at k = 2, so the result is
    // -2 and 78 is read again as its own character.
    if (i + k >= bytes.size()) return -k;
    const uint8_t b = at(i + k);
    const uint8_t lo = k == 1 ? low : 0x80;
    const uint8_t hi = k == 1 ? high : 0xBF;
    if (b < lo || b > hi) return -k;
  }
  return need + 1;
}

// Does no checks, so len must be a positive result of sequenceLength for the same i. C2 A0 gives
// (0x02 << 6) | 0x20 = 0xA0.
char32_t decodeAt(std::string_view s, size_t i, int len) {
  const auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<uint8_t>(s[k])); };
  switch (len) {
    case 1: return b(i);
    case 2: return ((b(i) & 0x1F) << 6) | (b(i + 1) & 0x3F);
    case 3: return ((b(i) & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
    default:
      return ((b(i) & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) |
             (b(i + 3) & 0x3F);
  }
}

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const int len = sequenceLength(bytes, i);
    if (len < 0) return false;
    i += len;
  }
  return true;
}

std::string toUtf8Lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const int len = sequenceLength(bytes, i);
    if (len > 0) {
      out.append(bytes.substr(i, len));
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      i += -len;
    }
  }
  return out;
}

// The result is a view into the caller's bytes and must not outlive them.
std::string_view trimUnicode(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const int len = sequenceLength(text, begin);
    if (len <= 0 || !isWhiteSpace(decodeAt(text, begin, len))) break;
    begin += len;
  }
  size_t end = text.size();
  while (end > begin) {
    // Step back to the start of the last character.
    size_t start = end - 1;
    while (start > begin && (static_cast<uint8_t>(text[start]) & 0xC0) == 0x80) --start;
    // The sequence must end exactly at end: in 78 20 80 the step back lands on 20, whose length 1
    // leaves 80 uncovered, so trimming stops there.
    const int len = sequenceLength(text, start);
    if (len <= 0 || start + len != end || !isWhiteSpace(decodeAt(text, start, len))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string toLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace quorvel::host
