/*
 * Wraps POSIX file calls so that each failure comes back as a value, built from errno straight
 * after the failing call or from a fixed constant where errno says nothing. The two content
 * readers share one opening step that admits regular files only, then loop over a 64 KiB stack
 * buffer until read gives 0. Descriptors opened here are held by FileDescriptor, so early returns
 * close them, while writeAll and syncAll borrow a raw descriptor and leave it open.
 */
#include "host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "host/text.h"

namespace quorvel::host {
namespace {

// Repeats a call interrupted by a signal.
template <typename Call>
auto retry(Call call) {
  // decltype does not run the call; it only takes its type, so read and write keep ssize_t while
  // open and fsync keep int.
  decltype(call()) rc;
  do {
    rc = call();
  } while (rc < 0 && errno == EINTR);
  return rc;
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // Without this test a self-move would close the descriptor and then go on holding its dead
  // number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

Result<Done> FileDescriptor::close() {
  // The member is emptied before the system call, so the destructor cannot close the same number
  // again, even after a failure. A second close() finds -1 and succeeds.
  const int fd = std::exchange(fd_, -1);
  // EINTR counts as closed and is not retried: Linux has already released the number, and another
  // thread may have been given it since.
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return lastOsFailure();
  return Done{};
}

Result<FileDescriptor> openForWriting(const std::string& path) {
  const int fd = retry([&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); });
  if (fd < 0) return lastOsFailure();
  return FileDescriptor(fd);
}

// One write may take only part of the bytes: if 4 of 10 are taken, the next pass starts at the
// fifth with 6 left. Empty input succeeds without a system call. A failure midway leaves the
// earlier part written.
Result<Done> writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = retry([&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (written < 0) return lastOsFailure();
    // A result of 0 sets no errno and makes no progress, so going on could loop forever.
    if (written == 0) return Failure{kWriteZero};
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return Done{};
}

Result<Done> syncAll(int fd) {
  if (retry([&] { return ::fsync(fd); }) != 0) return lastOsFailure();
  return Done{};
}

namespace {

// Opens for reading without waiting for a writer (a FIFO) and insists on a regular file.
Result<FileDescriptor> openRegularForReading(const std::string& path, struct stat& info) {
  FileDescriptor fd(retry([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
  if (fd.get() < 0) return lastOsFailure();
  if (::fstat(fd.get(), &info) != 0) return lastOsFailure();
  // Opening a folder read-only succeeds, so the error that a read would have given is made here by
  // hand.
  if (S_ISDIR(info.st_mode)) return Failure{osError(EISDIR)};
  if (!S_ISREG(info.st_mode)) return Failure{kNotRegularFile};
  // Regular files never block; the flag only mattered while opening.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

Result<std::string> readFileBytes(const std::string& path, uint64_t limit) {
  struct stat info{};
  Result<FileDescriptor> fd = openRegularForReading(path, info);
  if (!fd) return Failure{fd.error()};
  // The limit is inclusive and is tested twice: here on the reported size, before anything is
  // read, and in the loop on what has really arrived. With a limit of 10, a file of 10 bytes
  // passes and one of 11 is refused.
  if (static_cast<uint64_t>(info.st_size) > limit) return Failure{fileTooLarge(limit)};
  std::string content;
  if (info.st_size > 0) content.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t got = retry([&] { return ::read(fd->get(), buffer, sizeof buffer); });
    if (got < 0) return lastOsFailure();
    if (got == 0) break;
    // A file that grows while it is read (or claims size 0, as /proc does) is still bounded.
    if (content.size() + static_cast<size_t>(got) > limit) return Failure{fileTooLarge(limit)};
    content.append(buffer, static_cast<size_t>(got));
  }
  return content;
}

Result<std::string> readUtf8File(const std::string& path, uint64_t limit) {
  Result<std::string> bytes = readFileBytes(path, limit);
  if (!bytes) return bytes;
  // The check runs once the whole file is in memory, so a character split between two reads is
  // still seen whole.
  if (!isValidUtf8(*bytes)) return Failure{kInvalidUtf8};
  return bytes;
}

Result<struct stat> fileStatus(const std::string& path) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) return lastOsFailure();
  return info;
}

// Has no size limit, since only one buffer is in memory at a time. The status is taken before the
// first read, so its size can differ from what was copied if the source changes meanwhile. A
// failure leaves the part already written in `to`.
Result<struct stat> copyContent(const std::string& from, int to) {
  struct stat info{};
  Result<FileDescriptor> source = openRegularForReading(from, info);
  if (!source) return Failure{source.error()};
  char buffer[65536];
  while (true) {
    const ssize_t got = retry([&] { return ::read(source->get(), buffer, sizeof buffer); });
    if (got < 0) return lastOsFailure();
    if (got == 0) break;
    if (Result<Done> w = writeAll(to, std::string_view(buffer, static_cast<size_t>(got))); !w) return Failure{w.error()};
  }
  return info;
}

Result<std::vector<std::string>> listFolder(const std::string& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return lastOsFailure();
  std::vector<std::string> names;
  while (true) {
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared on every pass because the work in between may set it.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) return lastOsFailure();
      break;
    }
    const std::string_view name = entry->d_name;
    // The entry's storage may be reused by the next readdir, so the name is copied into its own
    // string. Names keep the order the system gives them.
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

Result<Done> renameFile(const std::string& from, const std::string& to) {
  // An existing file at `to` is replaced in one step. Both paths must be on the same file system,
  // or the call fails with EXDEV.
  if (std::rename(from.c_str(), to.c_str()) != 0) return lastOsFailure();
  return Done{};
}

Result<Done> removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return lastOsFailure();
  return Done{};
}

}  // namespace quorvel::host
