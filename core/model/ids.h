// Identifiers of document records: random UUID version 4 texts.
//
// Every record the user creates gets one; they are never reused or renumbered, so a
// reference stays valid however the lists around it are reordered.
//
//   std::string id = newId();          // "3f2b9c1e-8a4d-4e6f-9b21-0c7d5e3a1f88"
//   bool ok = isUuidV4(id);            // true
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// A fresh identifier: 32 lower-case hex digits in groups of 8-4-4-4-12, version 4,
// RFC 4122 variant, drawn from a ChaCha20 stream keyed from the operating system's random
// source.
std::string newId();

// Whether text has exactly the form newId produces.
bool isUuidV4(std::string_view text);

namespace internal {
// The ChaCha20 block function: sixteen little-endian state words in, 64 key-stream bytes out.
void chacha20Block(const std::uint32_t input[16], std::uint8_t output[64]);
}  // namespace internal

}  // namespace quorvel
