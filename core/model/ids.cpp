#include "core/model/ids.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include <unistd.h>

namespace quorvel {
namespace internal {
namespace {
std::uint32_t rotate(std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }
void quarterRound(std::uint32_t* x, int a, int b, int c, int d) {
  x[a] += x[b]; x[d] = rotate(x[d] ^ x[a], 16);
  x[c] += x[d]; x[b] = rotate(x[b] ^ x[c], 12);
  x[a] += x[b]; x[d] = rotate(x[d] ^ x[a], 8);
  x[c] += x[d]; x[b] = rotate(x[b] ^ x[c], 7);
}
}  // namespace

void chacha20Block(const std::uint32_t input[16], std::uint8_t output[64]) {
  std::uint32_t x[16];
  std::memcpy(x, input, sizeof x);
  for (int round = 0; round < 10; ++round) {
    quarterRound(x, 0, 4, 8, 12); quarterRound(x, 1, 5, 9, 13);
    quarterRound(x, 2, 6, 10, 14); quarterRound(x, 3, 7, 11, 15);
    quarterRound(x, 0, 5, 10, 15); quarterRound(x, 1, 6, 11, 12);
    quarterRound(x, 2, 7, 8, 13); quarterRound(x, 3, 4, 9, 14);
  }
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t word = x[i] + input[i];
    for (int b = 0; b < 4; ++b) output[4 * i + b] = static_cast<std::uint8_t>(word >> (8 * b));
  }
}
}  // namespace internal

namespace {

// Identifiers must not collide between schools merged by hand or between runs, so the
// bits come from a ChaCha20 stream keyed once per thread from the system's entropy source
// (the browser's crypto in the web view). Drawing every identifier from that source
// directly costs a round trip out of WebAssembly per byte there; the keyed stream gives
// the same unpredictability at the cost of a few arithmetic rounds.
class ChaChaStream {
 public:
  ChaChaStream() {
    std::array<std::uint8_t, 32> key{};
    if (getentropy(key.data(), key.size()) != 0) {
      std::random_device device;  // only if the system refuses getentropy
      for (std::size_t i = 0; i < key.size(); i += 4) {
        std::uint32_t word = device();
        std::memcpy(key.data() + i, &word, 4);
      }
    }
    static constexpr std::uint32_t kSigma[4] = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
    for (int i = 0; i < 4; ++i) state_[i] = kSigma[i];
    std::memcpy(&state_[4], key.data(), key.size());
    // Words 12..15: block counter and nonce, all zero at the start of the stream.
  }

  std::array<std::uint8_t, 16> take() {
    if (used_ + 16 > block_.size()) nextBlock();
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), block_.data() + used_, bytes.size());
    used_ += bytes.size();
    return bytes;
  }

 private:
  void nextBlock() {
    internal::chacha20Block(state_, block_.data());
    if (++state_[12] == 0) ++state_[13];  // 64-bit block counter
    used_ = 0;
  }

  std::uint32_t state_[16] = {};
  std::array<std::uint8_t, 64> block_{};
  std::size_t used_ = 64;
};

std::array<std::uint8_t, 16> randomBytes() {
  thread_local ChaChaStream stream;
  return stream.take();
}

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string newId() {
  auto bytes = randomBytes();
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0f]);
  }
  return text;
}

bool isUuidV4(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !isLowerHex(text[i])) return false;
  }
  if (text[14] != '4') return false;
  char variant = text[19];
  return variant == '8' || variant == '9' || variant == 'a' || variant == 'b';
}

}  // namespace quorvel
