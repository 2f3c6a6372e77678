// Thin, failure-as-value wrappers over the POSIX calls the storage and export commands are
// built from. Each failure carries the {e} text of errors.h.
//
//   Result<std::string> text = readUtf8File("/h/escola.horario");
//   Result<Done> ok = writeAll(fd.get(), bytes);
#pragma once

#include <sys/stat.h>

#include <cstdint>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/errors.h"

namespace quorvel::host {

// An owned file descriptor, closed on destruction.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  // Closes now and reports the close's own failure.
  Result<Done> close();

 private:
  int fd_ = -1;
};

// Opens for writing, creating (bits 0666 before the mask) or truncating.
Result<FileDescriptor> openForWriting(const std::string& path);

Result<Done> writeAll(int fd, std::string_view bytes);
Result<Done> syncAll(int fd);

// The most a school file (or a solver result) may hold: far beyond any school, with its
// logo, and small enough that reading it cannot exhaust a modest laptop's memory.
inline constexpr uint64_t kReadLimit = 256ull * 1024 * 1024;

// Reads a whole regular file of at most `limit` bytes. The file is opened without blocking
// and refused unless it is a regular file, so that a FIFO, /dev/zero or a terminal named as
// a school neither freezes the window nor fills the memory. A folder fails with EISDIR.
Result<std::string> readFileBytes(const std::string& path, uint64_t limit = kReadLimit);
// Reads a whole file and insists that it is UTF-8.
Result<std::string> readUtf8File(const std::string& path, uint64_t limit = kReadLimit);

// stat(2), following symbolic links.
Result<struct stat> fileStatus(const std::string& path);

// Copies the content of the regular file at `from` to the end of `to` (an open descriptor)
// and gives back the source's metadata.
Result<struct stat> copyContent(const std::string& from, int to);

// Entry names of a folder, without "." and "..".
Result<std::vector<std::string>> listFolder(const std::string& folder);

Result<Done> renameFile(const std::string& from, const std::string& to);
Result<Done> removeFile(const std::string& path);

}  // namespace quorvel::host
