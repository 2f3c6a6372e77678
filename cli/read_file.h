// Reading a school file from disk with the application's own failure text.
//
//   Result<std::string> text = readTextFile("escola.horario");
//   // failure: "Não foi possível abrir escola.horario: No such file or directory (os error 2)"
#pragma once

#include <string>
#include <string_view>

#include "core/model/result.h"

namespace quorvel::cli {

// The whole file, which must be a regular UTF-8 file. Failures read "Não foi possível abrir
// {path}: {e}", with {e} as the window gives it ("{strerror} (os error {errno})", "stream did
// not contain valid UTF-8", or a refusal of a file that is not a plain one).
[[nodiscard]] Result<std::string> readTextFile(const std::string& path);

[[nodiscard]] bool isValidUtf8(std::string_view text);

}  // namespace quorvel::cli
