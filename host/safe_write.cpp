#include "host/safe_write.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "host/paths.h"

namespace quorvel::host {
namespace {

constexpr std::string_view kTemporaryEnding = ".tmp";
constexpr size_t kRandomLength = 6;
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Linux's own limit on links followed while resolving one path.
constexpr int kMaxLinks = 40;

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string randomPart() {
  unsigned char bytes[kRandomLength];
  if (getentropy(bytes, sizeof bytes) != 0) {
    // No entropy source: the exclusive creation still refuses any name that exists.
    for (size_t i = 0; i < kRandomLength; ++i) bytes[i] = static_cast<unsigned char>(std::rand());
  }
  std::string out;
  for (unsigned char b : bytes) out.push_back(kAlphabet[b % kAlphabet.size()]);
  return out;
}

bool endsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

Result<WriteTarget> resolveWriteTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat info{};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) return lastOsFailure();
      return WriteTarget{current, folderOf(current), std::nullopt};
    }
    if (!S_ISLNK(info.st_mode)) return WriteTarget{current, folderOf(current), info};
    if (hops == kMaxLinks) return Failure{osError(ELOOP)};
    std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) return lastOsFailure();
    link.resize(static_cast<size_t>(length));
    current = !link.empty() && link.front() == '/' ? link : joinPath(folderOf(current), link);
  }
}

Result<FolderLock> FolderLock::acquire(const std::string& folder, std::chrono::milliseconds patience) {
  FolderLock lock;
  lock.fd_ = FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (lock.fd_.get() < 0) return lock;  // the write itself reports what is wrong with the folder
  struct stat info{};
  if (::fstat(lock.fd_.get(), &info) == 0) {
    lock.device_ = info.st_dev;
    lock.inode_ = info.st_ino;
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (::flock(lock.fd_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return lock;  // no locks on this file system
    if (std::chrono::steady_clock::now() >= deadline) return Failure{kFolderBusy};
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  lock.locked_ = true;
  return lock;
}

Result<FolderLock> FolderLock::acquireBeside(const FolderLock& held, const std::string& folder,
                                             std::chrono::milliseconds patience) {
  struct stat info{};
  if (held.locked_ && ::stat(folder.c_str(), &info) == 0 && info.st_dev == held.device_ &&
      info.st_ino == held.inode_) {
    FolderLock covered;
    covered.locked_ = true;  // held by the caller already
    return covered;
  }
  return acquire(folder, patience);
}

Result<ExclusiveFile> ExclusiveFile::create(const std::string& pattern) {
  const std::string_view base = endsWith(pattern, kTemporaryEnding)
                                    ? std::string_view(pattern).substr(0, pattern.size() - kTemporaryEnding.size())
                                    : std::string_view(pattern);
  for (int attempt = 0;; ++attempt) {
    std::string path = std::string(base) + "." + randomPart() + std::string(kTemporaryEnding);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return ExclusiveFile(FileDescriptor(fd), std::move(path));
    if (errno == EINTR || (errno == EEXIST && attempt < 100)) continue;
    return lastOsFailure();
  }
}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : fd_(std::move(other.fd_)), path_(std::exchange(other.path_, std::string())) {}

ExclusiveFile::~ExclusiveFile() {
  if (!path_.empty()) (void)::unlink(path_.c_str());
}

void ExclusiveFile::takeModeOf(const struct stat& like) {
  // File systems without Unix modes (a FAT USB stick) may refuse any change: their files
  // all have the same mode anyway, so the save goes on. Keeping the group matters on a
  // shared folder; only its members may give it.
  (void)::fchmod(fd_.get(), like.st_mode & 07777);
  (void)::fchown(fd_.get(), static_cast<uid_t>(-1), like.st_gid);
}

Result<std::string> ExclusiveFile::readBack() const {
  std::string content;
  struct stat info{};
  if (::fstat(fd_.get(), &info) == 0 && info.st_size > 0) content.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  off_t at = 0;
  while (true) {
    const ssize_t got = ::pread(fd_.get(), buffer, sizeof buffer, at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return lastOsFailure();
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
    at += got;
  }
  return content;
}

Result<Done> ExclusiveFile::renameOnto(const std::string& target) {
  // Only the file written and checked here may take the target's place: in a folder that
  // others can write to, the name could have been given to another file meanwhile.
  struct stat mine{};
  struct stat named{};
  if (::fstat(fd_.get(), &mine) != 0) return lastOsFailure();
  if (::lstat(path_.c_str(), &named) != 0) return lastOsFailure();
  if (mine.st_dev != named.st_dev || mine.st_ino != named.st_ino) {
    path_.clear();  // what bears the name now is not this writer's to remove
    return Failure{kTemporarySwapped};
  }
  if (std::rename(path_.c_str(), target.c_str()) != 0) return lastOsFailure();
  const std::string folder = folderOf(target);
  path_.clear();
  // The new name reaches the disk with the folder; a failure here loses nothing already
  // written, so it is not reported.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) (void)::fsync(dir.get());
  return Done{};
}

Result<SafeWrite> startSafeWrite(const std::string& path, std::string (*pattern)(std::string_view)) {
  Result<WriteTarget> target = resolveWriteTarget(path);
  if (!target) return Failure{target.error()};
  Result<FolderLock> lock = FolderLock::acquire(target->folder);
  if (!lock) return Failure{lock.error()};
  const std::string temporaryPattern = pattern(target->path);
  if (lock->locked()) removeLeftovers(target->folder, fileName(temporaryPattern).value_or(""));
  Result<ExclusiveFile> temporary = ExclusiveFile::create(temporaryPattern);
  if (!temporary) return Failure{temporary.error()};
  if (target->existing) temporary->takeModeOf(*target->existing);
  return SafeWrite{std::move(*target), std::move(*lock), std::move(*temporary)};
}

bool isTemporaryVariantOf(std::string_view entryName, std::string_view patternName) {
  if (!endsWith(patternName, kTemporaryEnding)) return false;
  const std::string_view base = patternName.substr(0, patternName.size() - kTemporaryEnding.size());
  if (entryName.size() != base.size() + 1 + kRandomLength + kTemporaryEnding.size()) return false;
  if (entryName.substr(0, base.size()) != base || entryName[base.size()] != '.') return false;
  if (!endsWith(entryName, kTemporaryEnding)) return false;
  const std::string_view random = entryName.substr(base.size() + 1, kRandomLength);
  return random.find_first_not_of(kAlphabet) == std::string_view::npos;
}

void removeLeftovers(const std::string& folder, std::string_view patternName) {
  Result<std::vector<std::string>> names = listFolder(folder);
  if (!names) return;
  for (const std::string& name : *names) {
    if (!isTemporaryVariantOf(name, patternName)) continue;
    const std::string path = joinPath(folder, name);
    struct stat info{};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) (void)::unlink(path.c_str());
  }
}

}  // namespace quorvel::host
