/*
 * Runs a program in its own process group and turns its stderr and its end into a queue of events.
 * start() spawns it and launches three threads: one splits stderr into lines, one discards stdout,
 * one waits for the exit. They push into events_ under mutex_, and next() hands the events out in
 * order. The threads run independently, so Terminated can arrive before the last stderr lines;
 * read until next() returns nullopt to get them all.
 */
#include "host/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace quorvel::host {
namespace {

struct Pipe {
  int read = -1;
  int write = -1;
};

// O_CLOEXEC keeps both ends out of programs the host spawns. The dup2 copies made in start() lack
// the flag, so the child still gets its stdout and stderr.
Result<Pipe> makePipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return lastOsFailure();
  return Pipe{fds[0], fds[1]};
}

void closeQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

Result<std::shared_ptr<ChildProcess>> ChildProcess::start(const std::string& program,
                                                          const std::vector<std::string>& arguments) {
  Result<Pipe> out = makePipe();
  if (!out) return Failure{out.error()};
  Result<Pipe> err = makePipe();
  if (!err) {
    closeQuietly(out->read);
    closeQuietly(out->write);
    return Failure{err.error()};
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out->write, 1);
  posix_spawn_file_actions_adddup2(&actions, err->write, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A process group of its own lets a kill reach whatever the solver started, and keeps the
  // terminal's signals (Ctrl+C in a shell that started the host) away from it.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // Without this the child would inherit the calling thread's blocked signals; likewise, signals
  // the host ignores would stay ignored across exec.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The readers see end of file only once every write end is closed, so the host must drop its own
  // copies.
  closeQuietly(out->write);
  closeQuietly(err->write);
  if (rc != 0) {
    closeQuietly(out->read);
    closeQuietly(err->read);
    return Failure{osError(rc)};
  }

  std::shared_ptr<ChildProcess> child(new ChildProcess());
  child->pid_ = pid;
  // The threads take a raw pointer because a shared_ptr would keep the object alive until they
  // ended, delaying the destructor's kill. The destructor joins them, so the pointer stays valid.
  ChildProcess* self = child.get();
  const int stderrFd = err->read;
  const int stdoutFd = out->read;
  child->stderrReader_ = std::thread([self, stderrFd] { self->readStderr(stderrFd); });
  child->stdoutDrainer_ = std::thread([self, stdoutFd] { self->drainStdout(stdoutFd); });
  child->waiter_ = std::thread([self] { self->awaitExit(); });
  return child;
}

ChildProcess::~ChildProcess() {
  if (!waiter_.joinable() && pid_ > 0) {
    // The waiting thread never started (threads ran out): reap here, or kill() would wait forever.
    ::kill(-pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(mutex_);
    reaped_ = true;
  }
  // Nobody may be left waiting on a process whose handle is gone.
  kill();
  if (stderrReader_.joinable()) stderrReader_.join();
  if (stdoutDrainer_.joinable()) stdoutDrainer_.join();
  if (waiter_.joinable()) waiter_.join();
}

std::optional<ChildEvent> ChildProcess::next() {
  std::unique_lock lock(mutex_);
  // Queued events are still delivered after the producers finish; nullopt means both an empty
  // queue and no producer left.
  changed_.wait(lock, [&] { return !events_.empty() || producersLeft_ == 0; });
  if (events_.empty()) return std::nullopt;
  ChildEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

void ChildProcess::kill() {
  std::unique_lock lock(mutex_);
  // awaitExit() reaps under this same mutex, so the process id cannot be released between the
  // check and the signal.
  if (!reaped_) ::kill(-pid_, SIGKILL);
  changed_.wait(lock, [&] { return reaped_; });
}

void ChildProcess::push(ChildEvent event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  changed_.notify_all();
}

void ChildProcess::producerDone() {
  {
    std::lock_guard lock(mutex_);
    --producersLeft_;
  }
  changed_.notify_all();
}

void ChildProcess::readStderr(int fd) {
  // Holds a line cut off by the end of a read: "ab\ncd" pushes "ab" and keeps "cd" until its
  // newline or end of file.
  std::string pending;
  char buffer[8192];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      push(ReadError{osError(errno)});
      break;
    }
    if (got == 0) break;
    size_t start = 0;
    for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
      if (buffer[i] != '\n') continue;
      pending.append(buffer + start, i - start);
      push(StderrLine{std::move(pending)});
      pending.clear();
      start = i + 1;
    }
    pending.append(buffer + start, static_cast<size_t>(got) - start);
  }
  if (!pending.empty()) push(StderrLine{std::move(pending)});
  ::close(fd);
  producerDone();
}

// The output is thrown away, but it must be read: a full pipe would block the child on its next
// write.
void ChildProcess::drainStdout(int fd) {
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      push(ReadError{osError(errno)});
      break;
    }
    if (got == 0) break;
  }
  ::close(fd);
  producerDone();
}

void ChildProcess::awaitExit() {
  // Wait without reaping first, so that kill() never signals a recycled process id.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  int status = 0;
  {
    std::lock_guard lock(mutex_);
    // waitid has already seen the exit, so this returns at once and the mutex is held only
    // briefly.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }
  changed_.notify_all();
  Terminated end;
  if (WIFEXITED(status)) {
    end.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  push(end);
  producerDone();
}

}  // namespace quorvel::host
