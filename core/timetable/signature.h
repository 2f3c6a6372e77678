// The data signature: a fingerprint of what a timetable was computed from.
//
// A stored timetable is stale when its dataSignature differs from the signature of the
// current document. Locks, moves, the time limit and the seed never change it.
//
//   bool stale = doc.timetable && doc.timetable->dataSignature != computeDataSignature(doc);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/document.h"

namespace quorvel {

// 32-bit FNV-1a over the UTF-16 code units of a UTF-8 text (not over its bytes, so that the
// value matches signatures made by a JavaScript writer). Malformed bytes count as U+FFFD.
[[nodiscard]] std::uint32_t fnv1aUtf16(std::string_view utf8);

// Eight lower-case hexadecimal digits.
[[nodiscard]] std::string hex8(std::uint32_t value);

// The problem without locks, with timeLimit and seed set to 0, hashed as compact text.
[[nodiscard]] std::string computeDataSignature(const SchoolDocument& doc);

}  // namespace quorvel
