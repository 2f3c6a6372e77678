/*
 * Exercises the bridge with small shell scripts in place of the real solver, and compares replies,
 * progress lines, leftover files and timings. The fixture points the cache at a temporary folder
 * and owns the SolverState, so several bridges in one test compete for the same slot. A typical
 * test starts a PendingRun, waits for the first progress line as proof that the run is registered,
 * then stops it or starts another, and last waits for the reply. The timing tests choose grace
 * periods and limits far enough apart to tell a kill from an honoured stop.
 */
#include "host/solver_bridge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/files.h"
#include "host/test_support.h"

namespace quorvel::host {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using testing::ScopedEnv;
using testing::TemporaryFolder;
using testing::writeFile;

std::string script(const std::string& name) { return std::string(QUORVEL_HOST_TESTDATA) + "/" + name; }

// Collects progress payloads from the bridge's worker thread.
class Progress {
 public:
  // The sink holds a pointer to this object, so a Progress has to be declared before the bridge
  // that uses it and so outlive it.
  ProgressSink sink() {
    return [this](std::string line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(std::move(line));
    };
  }
  // Returns a copy, so that a test can go through the lines while the worker thread adds more.
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// One pending run and the means to wait for its single reply.
class PendingRun {
 public:
  // The reply writes into this object from the worker thread, so the object has to stay in place
  // until the reply has come.
  explicit PendingRun(SolverBridge& bridge, std::string problem = "{\"settings\":{}}") {
    bridge.run(std::move(problem), [this](Result<std::string> r) { promise_.set_value(std::move(r)); });
  }
  // A timeout leaves the future usable, so it may be waited on again. A successful wait consumes
  // the reply: neither `wait` nor `ready` may be called after it.
  Result<std::string> wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
    if (future_.wait_for(limit) != std::future_status::ready) return Failure{"(no reply in time)"};
    return future_.get();
  }
  bool ready() { return future_.wait_for(milliseconds(0)) == std::future_status::ready; }

 private:
  std::promise<Result<std::string>> promise_;
  // Declared after `promise_` because members are initialised in that order and this one needs the
  // promise.
  std::future<Result<std::string>> future_ = promise_.get_future();
};

class Bridge : public ::testing::Test {
 protected:
  // `root_` is declared before `cache_`, so the folder exists when the variable is pointed at it,
  // and the variable is restored before the folder goes.
  Bridge() : cache_("XDG_CACHE_HOME", root_.path()) {}

  std::string cacheFolder() const { return root_ / "mz.quorvel.Horarios"; }
  // A folder that cannot be listed, such as one no run has created yet, counts as empty.
  std::vector<std::string> runFiles() const {
    Result<std::vector<std::string>> names = listFolder(cacheFolder());
    return names ? *names : std::vector<std::string>{};
  }
  // Waits until the run is registered (its solver has printed its first line).
  static void waitForLine(Progress& progress) {
    // After ten seconds it returns without failing, so that a silent script shows up in the checks
    // that follow rather than as a hang.
    const auto until = steady_clock::now() + std::chrono::seconds(10);
    while (progress.lines().empty() && steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(10));
  }

  TemporaryFolder root_;
  ScopedEnv cache_;
  SolverState state_;
  Progress progress_;
};

// The exit status does not matter once a readable result file is there; the files must be gone by
// the time the reply arrives.
TEST_F(Bridge, ResultFileWinsOverAFailingExitStatus) {
  SolverBridge bridge(state_, progress_.sink(), script("result-then-exit-3.sh"));
  Result<std::string> result = PendingRun(bridge).wait();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(*result, "{\"status\":\"complete\",\"placements\":[]}");
  EXPECT_EQ(progress_.lines(),
            std::vector<std::string>{"{\"phase\":\"heuristic\",\"attempt\":1,\"attempts\":1,\"unplaced\":0,\"solutions\":1}"});
  EXPECT_TRUE(runFiles().empty()) << "problem, result and stop files are deleted";
}

TEST_F(Bridge, PassesSixArgumentsAndTheProblemUnchanged) {
  SolverBridge bridge(state_, progress_.sink(), script("echo-arguments.sh"));
  // Accents, escaped quotes and a closing tag would show any re-encoding on the way to the problem
  // file.
  const std::string problem = "{\"nome\":\"Escola Primária\",\"x\":\"</script>\"}";
  Result<std::string> result = PendingRun(bridge, problem).wait();
  ASSERT_TRUE(result) << result.error();
  // "6|--input|…/problema-{id}.json|--output|…/resultado-{id}.json|--stop-file|…/parar-{id}|{problem}"
  std::vector<std::string> parts;
  size_t start = 0;
  // Seven pieces are split off: the argument count and the six arguments. What follows the seventh
  // bar is the problem, taken whole, so a bar inside it would do no harm.
  for (int i = 0; i < 7; ++i) {
    const size_t bar = result->find('|', start);
    ASSERT_NE(bar, std::string::npos);
    parts.push_back(result->substr(start, bar - start));
    start = bar + 1;
  }
  EXPECT_EQ(result->substr(start), problem);
  EXPECT_EQ(parts[0], "6");
  EXPECT_EQ(parts[1], "--input");
  EXPECT_EQ(parts[3], "--output");
  EXPECT_EQ(parts[5], "--stop-file");
  const std::string prefix = cacheFolder() + "/problema-";
  // A check that the path starts with the prefix; without it the substr below could begin past the
  // end.
  ASSERT_EQ(parts[2].rfind(prefix, 0), 0u) << parts[2];
  // The 5 is the length of ".json": "problema-1234.json" gives "1234".
  const std::string id = parts[2].substr(prefix.size(), parts[2].size() - prefix.size() - 5);
  EXPECT_EQ(parts[4], cacheFolder() + "/resultado-" + id + ".json");
  EXPECT_EQ(parts[6], cacheFolder() + "/parar-" + id);
  const auto ms = std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The tolerance is one minute in milliseconds, wide enough for a slow machine but enough to tell
  // a start time from a plain counter.
  EXPECT_NEAR(static_cast<double>(std::stoull(id)), static_cast<double>(ms), 60000.0) << "the id is the start time";
}

TEST_F(Bridge, EndingWithoutResultReportsTheExitCodeAndTheReadError) {
  SolverBridge bridge(state_, progress_.sink(), script("no-result-exit-0.sh"));
  Result<std::string> result = PendingRun(bridge).wait();
  ASSERT_FALSE(result);
  // The first half carries the exit code, the second the error from reading a result file that was
  // never written.
  EXPECT_EQ(result.error(), "O motor terminou sem resultado (código 0): No such file or directory (os error 2)");
  EXPECT_TRUE(runFiles().empty());
}

TEST_F(Bridge, ProgressLinesArriveTrimmedAndDecoded) {
  SolverBridge bridge(state_, progress_.sink(), script("progress-lines.sh"));
  ASSERT_TRUE(PendingRun(bridge).wait());
  // The empty second entry shows that blank lines are relayed, not dropped. The bytes EF BF BD are
  // the UTF-8 form of U+FFFD, which stands where the input could not be decoded.
  EXPECT_EQ(progress_.lines(), (std::vector<std::string>{"{\"phase\":\"heuristic\",\"attempt\":1}", "", "x",
                                                          "\xEF\xBF\xBD", "{\"phase\":\"cpsat\"}"}));
}

// A child blocks once the pipe of its standard output is full, so without draining this run would
// not end within the thirty seconds. The output itself must not appear as progress.
TEST_F(Bridge, StandardOutputOfAnyVolumeIsDrained) {
  SolverBridge bridge(state_, progress_.sink(), script("floods-stdout.sh"));
  Result<std::string> result = PendingRun(bridge).wait(std::chrono::seconds(30));
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(progress_.lines(), std::vector<std::string>{"fim"});
}

TEST_F(Bridge, SecondRunIsRefusedAndAnHonouredStopIsNotKilled) {
  // The grace period of 5000 ms lies above the 4000 ms limit checked below, so a run that ends in
  // time was not ended by the watchdog.
  SolverBridge bridge(state_, progress_.sink(), script("honours-stop.sh"), milliseconds(5000));
  PendingRun first(bridge);
  waitForLine(progress_);

  Result<std::string> second = PendingRun(bridge).wait();
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "Já está a decorrer um cálculo.");
  EXPECT_FALSE(first.ready()) << "the running solver is not disturbed";

  const auto asked = steady_clock::now();
  ASSERT_TRUE(bridge.stop());
  Result<std::string> result = first.wait();
  ASSERT_TRUE(result) << result.error();
  // The last field matches the text that `stop` writes into the stop file.
  EXPECT_EQ(*result, "{\"status\":\"partial\",\"stopped_by_user\":true,\"stop\":\"parar\"}");
  EXPECT_LT(steady_clock::now() - asked, milliseconds(4000));

  // The slot is free again.
  Progress again;
  // A second bridge on the same state: it could not start if the first run had kept the slot. The
  // first bridge's watchdog may still be waiting here; its destructor wakes it.
  SolverBridge next(state_, again.sink(), script("result-then-exit-3.sh"));
  EXPECT_TRUE(PendingRun(next).wait());
}

TEST_F(Bridge, StopWithoutARunSucceedsAndWritesNothing) {
  SolverBridge bridge(state_, progress_.sink(), script("honours-stop.sh"));
  ASSERT_TRUE(bridge.stop());
  // No run was started, so the cache folder need not exist; runFiles gives an empty list either
  // way.
  EXPECT_TRUE(runFiles().empty());
}

// Uses the default grace period, so this test takes at least twenty seconds of real time.
TEST_F(Bridge, SolverIgnoringTheStopIsKilledAfterTwentySecondsAndItsResultReturned) {
  SolverBridge bridge(state_, progress_.sink(), script("ignores-stop.sh"));
  PendingRun run(bridge);
  waitForLine(progress_);
  // Taken before the stop request, so the measured wait cannot come out shorter than the grace
  // period itself.
  const auto asked = steady_clock::now();
  ASSERT_TRUE(bridge.stop());
  // At 19 s the run must still be going; the kill is due at 20 s and the reply has to come before
  // 23 s.
  std::this_thread::sleep_for(std::chrono::seconds(19));
  EXPECT_FALSE(run.ready()) << "killed before its twenty seconds";
  Result<std::string> result = run.wait(std::chrono::seconds(10));
  const auto waited = steady_clock::now() - asked;
  ASSERT_TRUE(result) << result.error();
  // A killed solver's result still counts, because runToEnd reads the result file however the
  // child ended.
  EXPECT_EQ(*result, "{\"status\":\"partial\",\"stopped_by_user\":false}");
  EXPECT_GE(waited, std::chrono::seconds(20));
  EXPECT_LT(waited, std::chrono::seconds(23));
}

TEST_F(Bridge, TwoStopsArmTwoWatchdogsAndTheSecondFindsNothingToKill) {
  // With 400 ms of grace and stops at about 0 and 150 ms, the watchdogs wake at about 400 and 550
  // ms. The first one kills.
  SolverBridge bridge(state_, progress_.sink(), script("ignores-stop.sh"), milliseconds(400));
  PendingRun run(bridge);
  waitForLine(progress_);
  ASSERT_TRUE(bridge.stop());
  std::this_thread::sleep_for(milliseconds(150));
  ASSERT_TRUE(bridge.stop());
  Result<std::string> result = run.wait(std::chrono::seconds(10));
  ASSERT_TRUE(result) << result.error();
  // The second watchdog wakes after the run has ended; a new run is not affected by it.
  Progress again;
  // It shares the state with the first bridge, so the old watchdog could see this run; the
  // differing run id is what protects it.
  SolverBridge next(state_, again.sink(), script("honours-stop.sh"), milliseconds(400));
  PendingRun later(next);
  waitForLine(again);
  // Long enough to pass the moment the second watchdog wakes. This bridge has no watchdog of its
  // own until its `stop` below.
  std::this_thread::sleep_for(milliseconds(600));
  EXPECT_FALSE(later.ready()) << "an old watchdog killed a newer run";
  ASSERT_TRUE(next.stop());
  EXPECT_TRUE(later.wait());
}

TEST_F(Bridge, StopFileThatCannotBeWrittenIsReportedAndArmsNoWatchdog) {
  SolverBridge bridge(state_, progress_.sink(), script("ignores-stop.sh"), milliseconds(300));
  PendingRun run(bridge);
  waitForLine(progress_);
  std::string id;
  for (const std::string& name : runFiles()) {
    // "problema-" has 9 characters and ".json" has 5, so what is left between them is the id.
    if (name.rfind("problema-", 0) == 0) id = name.substr(9, name.size() - 9 - 5);
  }
  ASSERT_FALSE(id.empty());
  const std::string stopFile = cacheFolder() + "/parar-" + id;
  ASSERT_EQ(mkdir(stopFile.c_str(), 0755), 0);  // a folder where the stop file must go
  Result<Done> refused = bridge.stop();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Não foi possível pedir a paragem: Is a directory (os error 21)");
  // Well over the 300 ms grace period: a watchdog armed by the failed request would have killed
  // the run by now.
  std::this_thread::sleep_for(milliseconds(800));
  EXPECT_FALSE(run.ready()) << "a failed stop request must not kill";

  // The folder has to go first, as the second request writes a file under the same name. This time
  // the watchdog is armed and ends the run.
  ASSERT_EQ(rmdir(stopFile.c_str()), 0);
  ASSERT_TRUE(bridge.stop());
  EXPECT_TRUE(run.wait(std::chrono::seconds(10)));
}

TEST_F(Bridge, StartFailuresFreeTheSlot) {
  const std::string notExecutable = root_ / "nao-executavel";
  writeFile(notExecutable, "#!/bin/sh\n");
  const struct {
    std::string program;
    std::string error;
  } cases[] = {
      {root_ / "nao-existe", "Não foi possível iniciar o motor de cálculo: No such file or directory (os error 2)"},
      {notExecutable, "Não foi possível iniciar o motor de cálculo: Permission denied (os error 13)"},
  };
  // The cases share one state, so the second would get the busy error instead of its own if the
  // first had kept the slot.
  for (const auto& c : cases) {
    SolverBridge bridge(state_, progress_.sink(), c.program);
    Result<std::string> result = PendingRun(bridge).wait();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), c.error);
  }
  SolverBridge good(state_, progress_.sink(), script("result-then-exit-3.sh"));
  EXPECT_TRUE(PendingRun(good).wait());
}

TEST_F(Bridge, ProblemFileThatCannotBeWrittenFreesTheSlot) {
  // The folder is made beforehand, since it must exist to be marked immutable; the run then gets
  // past creating it and fails at the problem file.
  ASSERT_EQ(mkdir(cacheFolder().c_str(), 0755), 0);
  {
    testing::Immutable locked(cacheFolder());
    if (!locked.set()) GTEST_SKIP() << "this file system or user cannot mark folders immutable";
    SolverBridge bridge(state_, progress_.sink(), script("result-then-exit-3.sh"));
    Result<std::string> result = PendingRun(bridge).wait();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Não foi possível gravar os dados: Operation not permitted (os error 1)");
  }
  // Placed after the inner scope, where the folder can be written again. A slot still held from
  // the failed run would show here as the busy error.
  SolverBridge bridge(state_, progress_.sink(), script("result-then-exit-3.sh"));
  EXPECT_TRUE(PendingRun(bridge).wait());
}

TEST_F(Bridge, CacheFolderThatCannotBeCreatedIsReported) {
  writeFile(root_ / "ficheiro", "");
  // Hides the fixture's setting for this test. With a plain file as the parent, creating the
  // folder fails with "Not a directory", before any slot is reserved.
  ScopedEnv cache("XDG_CACHE_HOME", root_ / "ficheiro");
  SolverBridge bridge(state_, progress_.sink(), script("result-then-exit-3.sh"));
  Result<std::string> result = PendingRun(bridge).wait();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Não foi possível criar " + (root_ / "ficheiro") + "/mz.quorvel.Horarios: Not a directory (os error 20)");
}

TEST_F(Bridge, BrokenStateAnswersEveryUse) {
  // The lambda only throws, so its return type has to be spelled out; otherwise it would be void.
  // The exception does not reach the test: `locked` catches it and marks the state broken.
  Result<int> broke = state_.locked([](SolverState::Fields&) -> int { throw std::runtime_error("falha"); });
  ASSERT_FALSE(broke);
  SolverBridge bridge(state_, progress_.sink(), script("result-then-exit-3.sh"));
  // The cache folder is still created; the run fails at the reservation, the first step that uses
  // the state.
  Result<std::string> result = PendingRun(bridge).wait();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Estado interno inválido.");
  Result<Done> stopped = bridge.stop();
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error(), "Estado interno inválido.");
}

TEST_F(Bridge, ClosingTheBridgeEndsARunningSolver) {
  PendingRun* run = nullptr;
  const auto start = steady_clock::now();
  {
    SolverBridge bridge(state_, progress_.sink(), script("ignores-stop.sh"));
    // Allocated outside the inner scope's lifetime because the reply arrives while the bridge is
    // being destroyed and needs this object still there.
    run = new PendingRun(bridge);
    waitForLine(progress_);
  }
  // No stop was requested and the default grace is twenty seconds, so an end within five comes
  // from the destructor's kill.
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(5));
  // The destructor joins the run's task, and the reply is that task's last step, so it is there as
  // soon as the scope closes.
  EXPECT_TRUE(run->ready());
  delete run;
}

TEST_F(Bridge, DocumentCommandsAreAnsweredWhileASolverRuns) {
  ScopedEnv data("XDG_DATA_HOME", root_ / "dados");
  SolverBridge bridge(state_, progress_.sink(), script("honours-stop.sh"));
  DocumentStorage storage;
  Exports exports([](const std::string&) -> Result<Done> { return Done{}; });
  CommandDispatcher commands(storage, exports, bridge);

  std::promise<Reply> solverReply;
  commands.handle("run_solver", {{"problem", "{}"}}, [&](Reply r) { solverReply.set_value(std::move(r)); });
  waitForLine(progress_);

  // Needs no lock: the replies collected here are expected before `handle` returns, as the size
  // checks right after the calls require.
  std::vector<Reply> replies;
  const std::string target = root_ / "escola.horario";
  commands.handle("save_document", {{"path", target}, {"content", "v1"}}, [&](Reply r) { replies.push_back(r); });
  commands.handle("load_document", {{"path", target}}, [&](Reply r) { replies.push_back(r); });
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_TRUE(replies[0].ok) << replies[0].error;
  EXPECT_EQ(replies[1].value, "v1");

  commands.handle("stop_solver", nlohmann::json::object(), [&](Reply r) { replies.push_back(r); });
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_TRUE(replies[2].ok);
  auto future = solverReply.get_future();
  // The ten seconds lie below the default grace period, so the solver ended because it honoured
  // the stop, not because it was killed. The promise keeps a reply that came before the future was
  // taken.
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  Reply reply = future.get();
  EXPECT_TRUE(reply.ok) << reply.error;
}

}  // namespace
}  // namespace quorvel::host
