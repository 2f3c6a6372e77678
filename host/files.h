// Thin, failure-as-value wrappers over the POSIX calls the storage and export commands are
// built from. Each failure carries the {e} text of errors.h.
//
//   Result<std::string> text = readUtf8File("/h/escola.horario");
//   Result<Done> ok = writeAll(fd.get(), bytes);
#pragma once

#include <sys/stat.h>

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

Result<std::string> readFileBytes(const std::string& path);
// Reads a whole file and insists that it is UTF-8.
Result<std::string> readUtf8File(const std::string& path);

// stat(2), following symbolic links.
Result<struct stat> fileStatus(const std::string& path);

// Copies the bytes and gives the copy the source's permission bits.
Result<Done> copyFile(const std::string& from, const std::string& to);

// Entry names of a folder, without "." and "..".
Result<std::vector<std::string>> listFolder(const std::string& folder);

Result<Done> renameFile(const std::string& from, const std::string& to);
Result<Done> removeFile(const std::string& path);

}  // namespace quorvel::host
