#include "host/errors.h"

#include <cerrno>
#include <cstring>

namespace quorvel::host {

std::string osError(int code) {
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling the buffer.
  const char* description = strerror_r(code, buffer, sizeof buffer);
  return std::string(description) + " (os error " + std::to_string(code) + ")";
}

Failure lastOsFailure() { return Failure{osError(errno)}; }

std::string fileTooLarge(uint64_t limit) {
  return "o ficheiro é demasiado grande (máximo " + std::to_string(limit / (1024 * 1024)) + " MB)";
}

}  // namespace quorvel::host
