/*
 * Runs the solver as a child process on worker threads and turns its result file into the reply. A
 * run reserves the slot in SolverState, writes the problem, starts the child, registers it, relays
 * its diagnostics until it ends, then frees the slot and reads the result. `stop` and the
 * destructor reach that child through the same state: one leaves a stop file and a watchdog, the
 * other kills at once. The state's lock and `tasksMutex_` are taken one after the other, not
 * nested, and no kill or join of a run happens under the state's lock.
 */
#include "host/solver_bridge.h"

#include <vector>

#include "host/files.h"
#include "host/paths.h"
#include "host/text.h"

namespace quorvel::host {
namespace {

// A clock set before 1970 would give a negative count, which the unsigned cast would turn into a
// huge id, so it is a failure instead.
Result<uint64_t> millisecondsNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  if (since.count() < 0) return Failure{"second time provided was later than self"};
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// The result of the close is returned too, because some file systems report a failed write only
// then.
Result<Done> writeWhole(const std::string& path, std::string_view bytes) {
  Result<FileDescriptor> file = openForWriting(path);
  if (!file) return Failure{file.error()};
  if (Result<Done> w = writeAll(file->get(), bytes); !w) return w;
  return file->close();
}

}  // namespace

SolverBridge::SolverBridge(SolverState& state, ProgressSink progress, std::optional<std::string> solverPath,
                           std::chrono::milliseconds stopGrace)
    : state_(state), progress_(std::move(progress)), solverPath_(std::move(solverPath)), stopGrace_(stopGrace) {}

// The order matters. `shutdown_` is set before the running child is looked up, while runToEnd
// registers its child before it reads `shutdown_`; so a run starting at this moment is killed by
// one side or the other, and the joins below do not wait for a solver left computing.
SolverBridge::~SolverBridge() {
  {
    std::lock_guard lock(tasksMutex_);
    shutdown_ = true;
  }
  shuttingDown_.notify_all();
  // A solver outliving the window would go on computing for nobody.
  Result<std::shared_ptr<ChildProcess>> orphan = state_.locked([](SolverState::Fields& f) {
    return f.running ? f.running->process : std::shared_ptr<ChildProcess>();
  });
  if (orphan && *orphan) (*orphan)->kill();
  std::list<Task> tasks;
  {
    std::lock_guard lock(tasksMutex_);
    // The list is emptied under the lock but joined outside it: runs and watchdogs take
    // `tasksMutex_` themselves and could not finish if it were held during the join.
    tasks.swap(tasks_);
  }
  for (Task& t : tasks) t.thread.join();
}

void SolverBridge::spawnTask(std::function<void()> task) {
  std::lock_guard lock(tasksMutex_);
  // Join the tasks that have ended, so that a long session does not pile up threads.
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    // `finished` is set after the task has returned, so this join, made under the lock, does not
    // wait for a task that still needs that lock.
    if (it->finished->load()) {
      it->thread.join();
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
  // The flag is shared by the thread and its list entry, so the thread can set it without touching
  // the list.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  tasks_.push_back(Task{std::thread([task = std::move(task), finished] {
                          task();
                          finished->store(true);
                        }),
                        finished});
}

void SolverBridge::run(std::string problem, RunReply reply) {
  spawnTask([this, problem = std::move(problem), reply = std::move(reply)] {
    Result<std::string> result = Failure{messages::kBrokenState};
    bool holdsSlot = false;
    try {
      result = runToEnd(problem, holdsSlot);
    } catch (const std::exception& e) {
      // This run is over whatever it was doing; free its slot so that the next one can start.
      if (holdsSlot) {
        (void)state_.locked([](SolverState::Fields& f) {
          f.starting = false;
          f.running.reset();
          return Done{};
        });
      }
      result = Failure{messages::internalError(e.what())};
    }
    reply(std::move(result));
  });
}

Result<std::string> SolverBridge::runToEnd(const std::string& problem, bool& holdsSlot) {
  Result<std::string> folder = cacheFolder();
  if (!folder) return Failure{messages::cacheFolderUnavailable(folder.error())};
  if (Result<Done> made = createFolders(*folder); !made) {
    return Failure{messages::cannotCreateFolder(*folder, made.error())};
  }
  Result<uint64_t> runId = millisecondsNow();
  if (!runId) return Failure{runId.error()};
  const std::string id = std::to_string(*runId);
  const std::string problemFile = joinPath(*folder, "problema-" + id + ".json");
  const std::string resultFile = joinPath(*folder, "resultado-" + id + ".json");
  const std::string stopFile = joinPath(*folder, "parar-" + id);

  // Two answers are kept apart here: a failed Result means the state is broken, a false value
  // means the slot is taken. No file of this run is written before the slot is held, so a refused
  // run leaves none behind.
  Result<bool> reserved = state_.locked([](SolverState::Fields& f) {
    if (f.starting || f.running) return false;
    f.starting = true;
    return true;
  });
  if (!reserved) return Failure{reserved.error()};
  if (!*reserved) return Failure{messages::kSolverBusy};
  holdsSlot = true;

  // For failures between reservation and registration, when `running` is still empty and
  // `starting` alone holds the slot.
  const auto release = [&] {
    (void)state_.locked([](SolverState::Fields& f) {
      f.starting = false;
      return Done{};
    });
    holdsSlot = false;
  };
  if (Result<Done> w = writeWhole(problemFile, problem); !w) {
    release();
    return Failure{messages::cannotWriteProblem(w.error())};
  }
  std::string program;
  if (solverPath_) {
    program = *solverPath_;
  } else {
    Result<std::string> exeFolder = executableFolder();
    if (!exeFolder) {
      release();
      return Failure{messages::solverNotFound(exeFolder.error())};
    }
    program = joinPath(*exeFolder, "quorvel-solver");
  }
  Result<std::shared_ptr<ChildProcess>> child =
      ChildProcess::start(program, {"--input", problemFile, "--output", resultFile, "--stop-file", stopFile});
  if (!child) {
    release();
    return Failure{messages::cannotStartSolver(child.error())};
  }
  // This copy keeps the child usable here after a watchdog has moved the pointer out of the state.
  const std::shared_ptr<ChildProcess> process = *child;
  const uint64_t registeredId = *runId;
  // Both fields change in one locked step, so no other run can find the slot free between starting
  // and running.
  Result<Done> registered = state_.locked([&](SolverState::Fields& f) {
    f.starting = false;
    f.running = RunningSolver{process, registeredId, stopFile};
    return Done{};
  });

  {
    // The bridge may have begun shutting down while this run was starting.
    std::lock_guard lock(tasksMutex_);
    if (shutdown_) process->kill();
  }

  std::optional<std::string> readError;
  Terminated end;
  // The loop goes on after a read error until the child has no more events, so the exit status is
  // still collected. Progress is delivered on this worker thread, in the order the events arrive.
  while (std::optional<ChildEvent> event = process->next()) {
    if (const auto* line = std::get_if<StderrLine>(&*event)) {
      progress_(std::string(trimUnicode(toUtf8Lossy(line->bytes))));
    } else if (const auto* error = std::get_if<ReadError>(&*event)) {
      readError = messages::solverReadError(error->text);
    } else {
      end = std::get<Terminated>(*event);
    }
  }

  (void)state_.locked([](SolverState::Fields& f) {
    f.running.reset();
    return Done{};
  });
  holdsSlot = false;
  // The slot is already free, so a new run may be writing its own files by now; the id in the
  // names keeps them apart. The result must be read before the files are removed.
  Result<std::string> result = readUtf8File(resultFile);
  (void)removeFile(problemFile);
  (void)removeFile(resultFile);
  (void)removeFile(stopFile);

  // The first failure in this order wins. The exit code appears only in the text for a missing
  // result: a solver that exits with 3 but left a readable result file still succeeds.
  if (!registered) return Failure{registered.error()};
  if (readError) return Failure{*readError};
  if (!result) {
    const std::string code = end.exitCode ? std::to_string(*end.exitCode) : std::string("desconhecido");
    return Failure{messages::solverEndedWithoutResult(code, result.error())};
  }
  return result;
}

Result<Done> SolverBridge::stop() {
  struct Request {
    bool any = false;
    std::string stopFile;
    uint64_t runId = 0;
  };
  // The fields are copied out so that the stop file is written without holding the state's lock. A
  // run that is still starting counts as none.
  Result<Request> request = state_.locked([](SolverState::Fields& f) {
    if (!f.running) return Request{};
    return Request{true, f.running->stopFile, f.running->runId};
  });
  if (!request) return Failure{request.error()};
  if (!request->any) return Done{};
  if (Result<Done> w = writeWhole(request->stopFile, "parar"); !w) {
    return Failure{messages::cannotRequestStop(w.error())};
  }
  const uint64_t runId = request->runId;
  // Reached only once the stop file is written, so a solver that could not be asked to stop is not
  // killed for ignoring the request.
  spawnTask([this, runId] { watchdog(runId); });
  return Done{};
}

// Ends a run that outlasts the grace period. The run is matched by id because another may have
// taken the slot meanwhile.
void SolverBridge::watchdog(uint64_t runId) {
  {
    std::unique_lock lock(tasksMutex_);
    // The wait gives up the mutex, so tasks can still be spawned meanwhile. On shutdown it returns
    // early and leaves the kill to the destructor.
    if (shuttingDown_.wait_for(lock, stopGrace_, [&] { return shutdown_; })) return;
  }
  Result<std::shared_ptr<ChildProcess>> taken = state_.locked([&](SolverState::Fields& f) {
    std::shared_ptr<ChildProcess> handle;
    // Moving the pointer out makes a second watchdog for the same run find null. `running` itself
    // stays set, so the slot remains taken until runToEnd has seen the child end.
    if (f.running && f.running->runId == runId && f.running->process) handle = std::move(f.running->process);
    return handle;
  });
  if (taken && *taken) (*taken)->kill();
}

}  // namespace quorvel::host
