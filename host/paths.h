// Path arithmetic of the host: file names, extensions, the temporary names of verified
// writes, and the per-user folders of the free desktops.
//
//   temporaryDocumentPath("/h/Escola 2025.horario")  // "/h/Escola 2025.horario.tmp"
//   dataFolder()  // "$XDG_DATA_HOME/mz.quorvel.Horarios" or "~/.local/share/mz.quorvel.Horarios"
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/errors.h"

namespace quorvel::host {

// The last component of a path, ignoring trailing slashes and "." components; nothing for
// "/", "" or a path ending in "..".
std::optional<std::string> fileName(std::string_view path);

// The part of the file name after its last dot, unless that dot is the name's first
// character. "a." has the empty extension; ".horario" and "a" have none.
std::optional<std::string> extension(std::string_view path);

// The file name without its extension (the whole name when it has none).
std::optional<std::string> fileStem(std::string_view path);

// The path with its file name's extension replaced by `newExtension` (added when the name
// has none). A path without a file name is returned unchanged.
std::string withExtension(std::string_view path, std::string_view newExtension);

// Where a school file is written before it takes the target's place.
std::string temporaryDocumentPath(std::string_view path);

// Where an export is written first: its lower-case extension followed by ".tmp".
std::string temporaryExportPath(std::string_view path);

std::string joinPath(std::string_view folder, std::string_view name);

// $XDG_DATA_HOME (when absolute) or ~/.local/share, then the application identifier.
Result<std::string> dataFolder();
// $XDG_CACHE_HOME (when absolute) or ~/.cache, then the application identifier.
Result<std::string> cacheFolder();

// The folder holding the running executable (from /proc/self/exe).
Result<std::string> executableFolder();

// Creates the folder and its missing parents with bits 0777 before the file-creation mask.
Result<Done> createFolders(const std::string& folder);

}  // namespace quorvel::host
