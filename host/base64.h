// Standard Base64 (RFC 4648 alphabet, "=" padding) for logo data URLs and export payloads.
// The decoder is strict: canonical padding, no trailing bits, no white space, and it names
// the first fault it meets.
//
//   encodeBase64("Ma")      // "TWE="
//   decodeBase64("TWE")     // Failure{"Invalid padding"}
#pragma once

#include <string>
#include <string_view>

#include "host/errors.h"

namespace quorvel::host {

std::string encodeBase64(std::string_view bytes);

// Failure texts: "Invalid symbol {byte}, offset {n}.", "Invalid last symbol {byte}, offset
// {n}.", "Invalid input length: {n}", "Invalid padding".
Result<std::string> decodeBase64(std::string_view text);

}  // namespace quorvel::host
