// Faults injected into the host's own system calls, for tests only: the test binary that
// links io_faults.cpp defines write(2) and fsync(2) itself, so every call the host's code
// makes goes through here first (the C library's own internal writes, such as the test
// framework's output, do not). An armed fault strikes the calls on descriptors whose file
// path contains the given text; everything else reaches the system unchanged.
//
//   faults::arm({faults::Kind::FailWrite, ".tmp", ENOSPC});
//   storage.save(path, text);   // "Erro ao gravar: No space left on device (os error 28)"
//   faults::disarm();
#pragma once

#include <string>

namespace quorvel::host::testing::faults {

enum class Kind {
  FailWrite,     // write returns -1 with `error`
  FailSync,      // fsync returns -1 with `error`
  CorruptWrite,  // write stores the bytes with the first one changed, and reports success
  ShortWrite,    // write stores one byte less than it reports
  KillOnWrite,   // the process kills itself with SIGKILL in the middle of a write
  SwapOnSync,    // before fsync, another file is renamed onto the file's name
};

struct Fault {
  Kind kind;
  std::string pathContains;
  int error = 0;
};

void arm(Fault fault);
void disarm();
// How many calls the armed fault has struck since it was armed.
int strikes();

}  // namespace quorvel::host::testing::faults
