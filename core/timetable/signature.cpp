/*
 * Fingerprints a school's data by building its solver problem, writing that as text and hashing
 * the text to eight hex digits. Anything that alters the problem's text, even its formatting,
 * therefore alters the signatures and makes stored ones differ.
 */
#include "core/timetable/signature.h"

#include "core/timetable/problem.h"

namespace quorvel {

namespace {

constexpr std::uint32_t kOffset = 2166136261u;
constexpr std::uint32_t kPrime = 16777619u;

inline void mix(std::uint32_t& h, std::uint32_t unit) {
  h ^= unit;
  h *= kPrime;
}

}  // namespace

std::uint32_t fnv1aUtf16(std::string_view text) {
  std::uint32_t h = kOffset;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned c = s[i];
    if (c < 0x80) {
      mix(h, c);
      ++i;
      continue;
    }
    unsigned length = 0;
    std::uint32_t point = 0;
    std::uint32_t lowest = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2, point = c & 0x1F, lowest = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, point = c & 0x0F, lowest = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, point = c & 0x07, lowest = 0x10000;
    }
    bool valid = length != 0 && i + length <= n;
    for (unsigned k = 1; valid && k < length; ++k) {
      const unsigned next = s[i + k];
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        point = (point << 6) | (next & 0x3F);
      }
    }
    // Surrogates themselves (WTF-8) are let through as the single code units they stand for.
    if (!valid || point < lowest || point > 0x10FFFF) {
      mix(h, 0xFFFD);
      ++i;
      continue;
    }
    // Points above U+FFFF are two UTF-16 units: 0x1F600 less 0x10000 is 0xF600, giving 0xD83D and
    // 0xDE00.
    if (point >= 0x10000) {
      point -= 0x10000;
      mix(h, 0xD800 + (point >> 10));
      mix(h, 0xDC00 + (point & 0x3FF));
    } else {
      mix(h, point);
    }
    i += length;
  }
  return h;
}

std::string hex8(std::uint32_t value) {
  static const char kHex[] = "0123456789abcdef";
  std::string out(8, '0');
  for (int k = 7; k >= 0; --k) {
    out[static_cast<std::size_t>(k)] = kHex[value & 0xF];
    value >>= 4;
  }
  return out;
}

std::string computeDataSignature(const SchoolDocument& doc) {
  SolverProblem problem = buildSolverProblem(doc, {.keepLocked = false});
  problem.settings.timeLimit = 0;
  problem.settings.seed = 0;
  return hex8(fnv1aUtf16(problemText(problem)));
}

}  // namespace quorvel
