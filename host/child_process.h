// A child process in its own process group, with its standard error delivered as lines
// and its standard output drained and discarded, all through one ordered event stream.
//
//   auto child = ChildProcess::start("/opt/quorvel/quorvel-solver", {"--input", p, ...});
//   while (auto event = (*child)->next()) { ... }   // ends after the last event
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "host/errors.h"

namespace quorvel::host {

struct StderrLine {
  std::string bytes;  // without the line feed; not necessarily UTF-8
};
struct ReadError {
  std::string text;
};
struct Terminated {
  std::optional<int> exitCode;  // nothing when a signal ended the process
  int signal = 0;
};
using ChildEvent = std::variant<StderrLine, ReadError, Terminated>;

class ChildProcess {
 public:
  // Starts `program` with `arguments` (argv[0] is the program path), standard input from
  // /dev/null. Failure: the system's description (for example a missing program).
  static Result<std::shared_ptr<ChildProcess>> start(const std::string& program,
                                                     const std::vector<std::string>& arguments);

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Blocks for the next event; nothing once the standard error pipe has closed, the
  // standard output pipe has closed and the process has ended, in any order.
  std::optional<ChildEvent> next();

  // Sends SIGKILL to the process group and waits until the process has ended.
  void kill();

  pid_t pid() const { return pid_; }

 private:
  ChildProcess() = default;
  void push(ChildEvent event);
  void producerDone();
  void readStderr(int fd);
  void drainStdout(int fd);
  void awaitExit();

  pid_t pid_ = -1;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ChildEvent> events_;  // guarded by mutex_
  int producersLeft_ = 3;          // guarded by mutex_
  bool reaped_ = false;            // guarded by mutex_; after it the pid may name another process
  std::thread stderrReader_;
  std::thread stdoutDrainer_;
  std::thread waiter_;
};

}  // namespace quorvel::host
