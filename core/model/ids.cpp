#include "core/model/ids.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include <unistd.h>

namespace quorvel {
namespace {

// Identifiers must not collide between schools merged by hand or between runs, so the
// bits come from the system's entropy source (the browser's crypto in the web view),
// never from a seeded generator. Each request to that source costs a round trip out of
// WebAssembly, so bytes are drawn 256 at a time and handed out 16 per identifier.
class EntropyPool {
 public:
  std::array<std::uint8_t, 16> take() {
    if (used_ + 16 > pool_.size()) refill();
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), pool_.data() + used_, bytes.size());
    used_ += bytes.size();
    return bytes;
  }

 private:
  void refill() {
    if (getentropy(pool_.data(), pool_.size()) != 0) {
      static std::random_device device;  // only if the system refuses getentropy
      for (std::size_t i = 0; i < pool_.size(); i += 4) {
        std::uint32_t word = device();
        std::memcpy(pool_.data() + i, &word, 4);
      }
    }
    used_ = 0;
  }

  std::array<std::uint8_t, 256> pool_{};  // getentropy's largest request
  std::size_t used_ = 256;
};

std::array<std::uint8_t, 16> randomBytes() {
  thread_local EntropyPool pool;
  return pool.take();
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
