#include "cli/read_file.h"

#include "host/files.h"
#include "host/messages.h"
#include "host/text.h"

namespace quorvel::cli {

bool isValidUtf8(std::string_view text) { return host::isValidUtf8(text); }

Result<std::string> readTextFile(const std::string& path) {
  // The window's own reader: a FIFO or a device named as a school is refused, not waited on.
  Result<std::string> text = host::readUtf8File(path);
  if (!text) return Failure{host::messages::cannotOpen(path, text.error())};
  return text;
}

}  // namespace quorvel::cli
