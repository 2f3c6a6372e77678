// Text handling the host needs at its edges: strict UTF-8 checks for files handed to the
// interface, lossy decoding for the solver's diagnostic lines, and Unicode trimming.
//
//   isValidUtf8("Escola Primária")            // true
//   trimUnicode(toUtf8Lossy(" {\"a\":1}\r "))  // "{\"a\":1}"
#pragma once

#include <string>
#include <string_view>

namespace quorvel::host {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// Valid UTF-8 with every ill-formed sequence replaced by U+FFFD, one replacement per maximal
// ill-formed subpart (the Unicode recommendation, also what browsers do).
std::string toUtf8Lossy(std::string_view bytes);

// Removes Unicode white space (the White_Space property) from both ends of valid UTF-8.
std::string_view trimUnicode(std::string_view text);

std::string toLowerAscii(std::string_view text);

}  // namespace quorvel::host
