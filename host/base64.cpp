#include "host/base64.h"

#include <array>
#include <cstdint>

namespace quorvel::host {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF;
constexpr char kPad = '=';

constexpr std::array<uint8_t, 256> makeDecodeTable() {
  std::array<uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (uint8_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = i;
  return table;
}
constexpr std::array<uint8_t, 256> kDecode = makeDecodeTable();

Failure invalidSymbol(size_t offset, uint8_t byte) {
  return Failure{"Invalid symbol " + std::to_string(byte) + ", offset " + std::to_string(offset) + "."};
}

}  // namespace

std::string encodeBase64(std::string_view bytes) {
  std::string out((bytes.size() + 2) / 3 * 4, '\0');
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  char* o = out.data();
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t n = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    *o++ = kAlphabet[(n >> 18) & 63];
    *o++ = kAlphabet[(n >> 12) & 63];
    *o++ = kAlphabet[(n >> 6) & 63];
    *o++ = kAlphabet[n & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t n = uint32_t{data[i]} << 16;
    if (rest == 2) n |= uint32_t{data[i + 1]} << 8;
    *o++ = kAlphabet[(n >> 18) & 63];
    *o++ = kAlphabet[(n >> 12) & 63];
    *o++ = rest == 2 ? kAlphabet[(n >> 6) & 63] : kPad;
    *o++ = kPad;
  }
  return out;
}

// The fault order matters because only the first fault is reported:
//  1. When the length leaves one byte over and that byte is neither a symbol nor "=", it is
//     reported first (a stray trailing newline is the usual case).
//  2. Every complete quad except the last is scanned in order; "=" is invalid there.
//  3. The final 1 to 4 bytes: "=" in its first two places or a symbol after "=" is an
//     invalid symbol; then a lone symbol is an invalid length; then padding must complete
//     the quad; then the last symbol may not carry bits that decode to nothing.
Result<std::string> decodeBase64(std::string_view text) {
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  const size_t length = text.size();
  const size_t remainder = length % 4;

  if (remainder == 1) {
    const uint8_t last = in[length - 1];
    if (last != kPad && kDecode[last] == kInvalid) return invalidSymbol(length - 1, last);
  }

  size_t body = length - remainder;
  if (remainder == 0) body = body >= 4 ? body - 4 : 0;

  std::string out(body / 4 * 3, '\0');
  char* o = out.data();
  for (size_t i = 0; i < body; i += 4) {
    const uint8_t a = kDecode[in[i]], b = kDecode[in[i + 1]], c = kDecode[in[i + 2]], d = kDecode[in[i + 3]];
    // Symbols decode below 64, so any high bit marks an invalid byte in the quad.
    if (((a | b | c | d) & 0xC0) != 0) {
      for (size_t k = 0; k < 4; ++k) {
        if (kDecode[in[i + k]] == kInvalid) return invalidSymbol(i + k, in[i + k]);
      }
    }
    const uint32_t n = (uint32_t{a} << 18) | (uint32_t{b} << 12) | (uint32_t{c} << 6) | d;
    *o++ = static_cast<char>(n >> 16);
    *o++ = static_cast<char>((n >> 8) & 0xFF);
    *o++ = static_cast<char>(n & 0xFF);
  }

  uint8_t morsels[4] = {0, 0, 0, 0};
  size_t morselCount = 0;
  size_t paddingCount = 0;
  size_t firstPadding = 0;
  uint8_t lastSymbol = 0;
  for (size_t k = 0; body + k < length; ++k) {
    const uint8_t b = in[body + k];
    if (b == kPad) {
      if (k < 2) return invalidSymbol(body + k, b);
      if (paddingCount == 0) firstPadding = k;
      ++paddingCount;
      continue;
    }
    if (paddingCount > 0) return invalidSymbol(body + firstPadding, kPad);
    const uint8_t v = kDecode[b];
    if (v == kInvalid) return invalidSymbol(body + k, b);
    lastSymbol = b;
    morsels[morselCount++] = v;
  }
  if (length > 0 && morselCount < 2) {
    return Failure{"Invalid input length: " + std::to_string(body + morselCount)};
  }
  if ((paddingCount + morselCount) % 4 != 0) return Failure{"Invalid padding"};

  const size_t tailBytes = morselCount * 6 / 8;
  const uint32_t packed = (uint32_t{morsels[0]} << 26) | (uint32_t{morsels[1]} << 20) |
                          (uint32_t{morsels[2]} << 14) | (uint32_t{morsels[3]} << 8);
  const uint32_t unusedBits = tailBytes == 0 ? ~0u : (~0u >> (tailBytes * 8));
  if ((packed & unusedBits) != 0) {
    return Failure{"Invalid last symbol " + std::to_string(lastSymbol) + ", offset " +
                   std::to_string(body + morselCount - 1) + "."};
  }
  for (size_t k = 0; k < tailBytes; ++k) out.push_back(static_cast<char>((packed >> (24 - 8 * k)) & 0xFF));
  return out;
}

}  // namespace quorvel::host
