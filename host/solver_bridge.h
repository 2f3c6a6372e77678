// The bridge to quorvel-solver: one run at a time, problem/result/stop files in the cache
// folder, each diagnostic line relayed as progress, and a kill 20 seconds after a stop
// request that the solver did not honour.
//
//   SolverState state;
//   SolverBridge bridge(state, [](std::string line) { emit("solver-progress", line); });
//   bridge.run(problemJson, [](Result<std::string> result) { reply(result); });
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/child_process.h"
#include "host/errors.h"
#include "host/messages.h"

namespace quorvel::host {

inline constexpr std::chrono::seconds kStopGrace{20};

struct RunningSolver {
  std::shared_ptr<ChildProcess> process;  // taken out by the watchdog that kills it
  uint64_t runId = 0;                     // start time, milliseconds since 1970
  std::string stopFile;
};

// The one run in progress, shared by every command that needs it. A failure while the lock
// is held breaks the state for good: from then on every use answers "Estado interno
// inválido." rather than trusting half-changed fields.
class SolverState {
 public:
  struct Fields {
    bool starting = false;  // a run has reserved the slot and is being started
    std::optional<RunningSolver> running;
  };

  // Runs `step` under the lock; failure when the state is (or thereby becomes) broken.
  template <typename Step>
  Result<std::invoke_result_t<Step, Fields&>> locked(Step step) {
    std::lock_guard lock(mutex_);
    if (broken_) return Failure{messages::kBrokenState};
    try {
      return step(fields_);
    } catch (...) {
      broken_ = true;
      return Failure{messages::kBrokenState};
    }
  }

 private:
  std::mutex mutex_;
  bool broken_ = false;  // guarded by mutex_
  Fields fields_;        // guarded by mutex_
};

using ProgressSink = std::function<void(std::string line)>;
using RunReply = std::function<void(Result<std::string> resultText)>;

class SolverBridge {
 public:
  // `solverPath` overrides the program beside the executable (tests use small scripts);
  // `stopGrace` is how long a stopped solver may take before it is killed.
  SolverBridge(SolverState& state, ProgressSink progress, std::optional<std::string> solverPath = std::nullopt,
               std::chrono::milliseconds stopGrace = kStopGrace);
  // Kills a solver still running and waits for the bridge's tasks.
  ~SolverBridge();
  SolverBridge(const SolverBridge&) = delete;
  SolverBridge& operator=(const SolverBridge&) = delete;

  // Replies exactly once, on a worker thread, when the solver has ended (or at once from
  // this thread when the run cannot start).
  void run(std::string problem, RunReply reply);

  // Writes the stop file and arms the watchdog; nothing to do when no run is registered.
  Result<Done> stop();

 private:
  // `holdsSlot` tells the caller whether this run still holds the one run slot.
  Result<std::string> runToEnd(const std::string& problem, bool& holdsSlot);
  void watchdog(uint64_t runId);
  void spawnTask(std::function<void()> task);

  SolverState& state_;  // borrowed: lives for the whole process
  ProgressSink progress_;
  std::optional<std::string> solverPath_;
  std::chrono::milliseconds stopGrace_;

  std::mutex tasksMutex_;
  std::condition_variable shuttingDown_;
  bool shutdown_ = false;            // guarded by tasksMutex_
  struct Task {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::list<Task> tasks_;            // guarded by tasksMutex_
};

}  // namespace quorvel::host
