// How the host describes a failure of the operating system or of its own I/O checks.
//
// Every Portuguese text the user can read is built in messages.h; this file only gives the
// {e} part of those texts, the same way everywhere:
//   osError(ENOENT)  // "No such file or directory (os error 2)"
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/model/result.h"

namespace quorvel::host {

using quorvel::Failure;
using quorvel::Result;

// The value of an operation that succeeds with nothing to say.
using Done = std::monostate;

// "{description} (os error {code})", with the C library's description of the error number.
std::string osError(int code);

// Failure carrying osError(errno) — call it right after the failing system call.
Failure lastOsFailure();

// The two I/O faults that have no error number of their own.
inline constexpr const char* kInvalidUtf8 = "stream did not contain valid UTF-8";
inline constexpr const char* kWriteZero = "failed to write whole buffer";

// Reading refuses what is not a plain file, or a file too large for any school.
inline constexpr const char* kNotRegularFile =
    "não é um ficheiro normal (é um dispositivo, um canal ou outro objecto especial)";
std::string fileTooLarge(uint64_t limit);
// A save's temporary file whose name was given to another file before the rename.
inline constexpr const char* kTemporarySwapped = "o ficheiro temporário foi trocado por outro antes de ser usado";

}  // namespace quorvel::host
