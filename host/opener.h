// The desktop's opener (GIO): hands a file or a web address to the default program.
//
//   Exports exports(openFileWithDesktop);
//   openUrlWithDesktop("https://quorvel.mz");
#pragma once

#include <string>

#include "host/errors.h"

namespace quorvel::host {

Result<Done> openFileWithDesktop(const std::string& path);
Result<Done> openUrlWithDesktop(const std::string& url);

}  // namespace quorvel::host
