// libFuzzer target for the Base64 decoder, which reads export data sent by the page.
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. \
//     host/base64.cpp host/base64_fuzz.cpp -o build/fuzz/base64_fuzz && build/fuzz/base64_fuzz
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  quorvel::host::Result<std::string> decoded = quorvel::host::decodeBase64(text);
  // Strict decoding: only the canonical encoding of some bytes is accepted.
  if (decoded && quorvel::host::encodeBase64(*decoded) != text) std::abort();
  // And every byte string survives the round trip.
  quorvel::host::Result<std::string> back = quorvel::host::decodeBase64(quorvel::host::encodeBase64(text));
  if (!back || *back != text) std::abort();
  return 0;
}
