#include "host/io_faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::host::testing::faults {
namespace {

std::optional<Fault> armed;
int struck = 0;

using WriteCall = ssize_t (*)(int, const void*, size_t);
using SyncCall = int (*)(int);

WriteCall realWrite() {
  static const auto call = reinterpret_cast<WriteCall>(dlsym(RTLD_NEXT, "write"));
  return call;
}

SyncCall realSync() {
  static const auto call = reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, "fsync"));
  return call;
}

bool strikesCall(int fd, std::initializer_list<Kind> kinds) {
  if (!armed) return false;
  bool kindMatches = false;
  for (Kind k : kinds) kindMatches = kindMatches || armed->kind == k;
  if (!kindMatches) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t length = ::readlink(link, path, sizeof path - 1);
  if (length < 0) return false;
  if (std::string(path, static_cast<size_t>(length)).find(armed->pathContains) == std::string::npos) return false;
  ++struck;
  return true;
}

}  // namespace

void arm(Fault fault) {
  armed = std::move(fault);
  struck = 0;
}

void disarm() { armed.reset(); }

int strikes() { return struck; }

}  // namespace quorvel::host::testing::faults

using quorvel::host::testing::faults::Kind;
namespace faults = quorvel::host::testing::faults;

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (size == 0 || !faults::strikesCall(fd, {Kind::FailWrite, Kind::CorruptWrite, Kind::ShortWrite, Kind::KillOnWrite})) {
    return faults::realWrite()(fd, data, size);
  }
  switch (faults::armed->kind) {
    case Kind::FailWrite:
      errno = faults::armed->error;
      return -1;
    case Kind::CorruptWrite: {
      std::vector<char> changed(static_cast<const char*>(data), static_cast<const char*>(data) + size);
      changed[0] = static_cast<char>(changed[0] ^ 0x20);
      return faults::realWrite()(fd, changed.data(), size);
    }
    case Kind::ShortWrite: {
      const ssize_t written = faults::realWrite()(fd, data, size - 1);
      return written < 0 ? written : static_cast<ssize_t>(size);
    }
    case Kind::KillOnWrite:
      (void)faults::realWrite()(fd, data, size / 2);
      ::raise(SIGKILL);
      return -1;
    case Kind::FailSync:
      break;
  }
  return faults::realWrite()(fd, data, size);
}

extern "C" int fsync(int fd) {
  if (faults::strikesCall(fd, {Kind::FailSync})) {
    errno = faults::armed->error;
    return -1;
  }
  return faults::realSync()(fd);
}
