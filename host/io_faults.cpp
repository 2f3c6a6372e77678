/*
 * Holds one armed fault and a strike count in plain globals, which the write and fsync defined
 * here consult before reaching the system's own versions. A call is matched first by kind and then
 * by the descriptor's path; a match is counted and acted out, and other calls pass straight
 * through. The globals have no lock, so arming and disarming must not overlap with writes or syncs
 * on other threads.
 */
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
  // RTLD_NEXT skips this binary's own definition; calling write by name here would come back to
  // the one below. The lookup runs once, on the first call.
  static const auto call = reinterpret_cast<WriteCall>(dlsym(RTLD_NEXT, "write"));
  return call;
}

SyncCall realSync() {
  static const auto call = reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, "fsync"));
  return call;
}

// Asks /proc for the name the descriptor has now, so a file renamed while open is matched by its
// new name. A failed lookup gives an empty string.
std::string pathOf(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  // readlink adds no terminating NUL, so the string is built from the returned length.
  const ssize_t length = ::readlink(link, path, sizeof path - 1);
  return length < 0 ? std::string() : std::string(path, static_cast<size_t>(length));
}

bool strikesCall(int fd, std::initializer_list<Kind> kinds) {
  if (!armed) return false;
  bool kindMatches = false;
  for (Kind k : kinds) kindMatches = kindMatches || armed->kind == k;
  if (!kindMatches) return false;
  if (pathOf(fd).find(armed->pathContains) == std::string::npos) return false;
  // Counted only when a fault is armed and both kind and path match. With FailWrite armed on
  // ".tmp", a write to "/h/a.tmp" counts, but an fsync of it does not.
  ++struck;
  return true;
}

// Puts a file of other content under the name `fd` is known by, as someone else writing to
// the same folder could.
void swapName(int fd) {
  const std::string path = pathOf(fd);
  // The other file is made in the same folder, so the rename stays on one file system. Afterwards
  // `fd` still refers to the old file, which has lost its name.
  const std::string intruder = path + ".intruso";
  const int other = ::open(intruder.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (other < 0) return;
  (void)realWrite()(other, "intruso", 7);
  ::close(other);
  (void)::rename(intruder.c_str(), path.c_str());
}

}  // namespace

void arm(Fault fault) {
  // The fault goes on striking each matching call until it is disarmed or replaced.
  armed = std::move(fault);
  struck = 0;
}

// The strike count is kept, so it can still be read after disarming.
void disarm() { armed.reset(); }

int strikes() { return struck; }

}  // namespace quorvel::host::testing::faults

using quorvel::host::testing::faults::Kind;
namespace faults = quorvel::host::testing::faults;

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  // Empty writes pass uncounted: the cases below need a first byte to change and a size from which
  // 1 can be taken.
  if (size == 0 || !faults::strikesCall(fd, {Kind::FailWrite, Kind::CorruptWrite, Kind::ShortWrite, Kind::KillOnWrite})) {
    return faults::realWrite()(fd, data, size);
  }
  switch (faults::armed->kind) {
    case Kind::FailWrite:
      errno = faults::armed->error;
      return -1;
    case Kind::CorruptWrite: {
      std::vector<char> changed(static_cast<const char*>(data), static_cast<const char*>(data) + size);
      // Flipping one bit guarantees a different byte, for example 'A' (0x41) becomes 'a' (0x61).
      // The change is made in a copy because the caller's data is const.
      changed[0] = static_cast<char>(changed[0] ^ 0x20);
      return faults::realWrite()(fd, changed.data(), size);
    }
    case Kind::ShortWrite: {
      // For 10 bytes at most 9 are stored but 10 are reported, so a loop such as writeAll sees
      // nothing left to do. A real error is passed on as it is.
      const ssize_t written = faults::realWrite()(fd, data, size - 1);
      return written < 0 ? written : static_cast<ssize_t>(size);
    }
    case Kind::KillOnWrite:
      (void)faults::realWrite()(fd, data, size / 2);
      ::raise(SIGKILL);
      return -1;
    // The sync kinds are not in the list tested above, so they do not reach this switch; naming
    // them keeps it complete without a default.
    case Kind::FailSync:
    case Kind::SwapOnSync:
      break;
  }
  return faults::realWrite()(fd, data, size);
}

extern "C" int fsync(int fd) {
  if (faults::strikesCall(fd, {Kind::FailSync})) {
    errno = faults::armed->error;
    return -1;
  }
  // An armed fault has one kind, so at most one of the two tests can count a strike. After the
  // swap the real fsync still runs, on the original file.
  if (faults::strikesCall(fd, {Kind::SwapOnSync})) faults::swapName(fd);
  return faults::realSync()(fd);
}
