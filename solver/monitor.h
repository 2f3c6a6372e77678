// The clock, the stop file and the progress lines of one run.
//
// The search loops and CaDiCaL's terminator ask shouldStop() often; it looks at the stop
// file at most every 100 ms and repeats the last progress report when two seconds have
// passed without one, so the application's progress display never goes quiet.
//
//   Monitor monitor(stopFile, problem.timeLimitSeconds, std::cerr);
//   while (!monitor.shouldStop()) step();
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quorvel::solver {

class Monitor {
 public:
  using Sink = std::function<void(const std::string& line)>;

  // `startedAt`: when the run began (reading the problem counts against the limit too).
  Monitor(std::string stopFile, double timeLimitSeconds, Sink sink,
          std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now());

  // True once the search deadline has passed or the stop file exists.
  bool shouldStop();
  bool stoppedByUser() const { return stoppedByUser_; }
  std::int64_t elapsedMs() const;  // wall clock, since start
  std::int64_t deadlineMs() const { return deadlineMs_; }
  std::int64_t remainingMs() const { return deadlineMs_ - elapsedMs(); }

  // Progress reports; every line also carries the best unplaced count so far.
  void heuristic(int attempt, int attempts);
  void cpsat(int solutions);
  void setBestUnplaced(int unplaced);
  int bestUnplaced() const { return bestUnplaced_; }
  // Room periods held outside their room in the best timetable so far (the member
  // "outside" of the lines); forgotten when a timetable with fewer unplaced comes.
  void setBestOutside(int outside);
  // The last line of a run that ends early because nothing is left to improve: the
  // member "settled" says so.
  void settled();

  // With QUORVEL_SOLVER_TRACE set, a line "# {ms} {text}" for whoever studies the search
  // (the application ignores lines that are not JSON). `traces()` says whether to bother.
  bool traces() const { return traces_; }
  void trace(const std::string& text);

 private:
  void emit();

  std::string stopFile_;
  Sink sink_;
  std::chrono::steady_clock::time_point start_;
  std::int64_t deadlineMs_;          // end of the search, wall clock since start
  std::int64_t nextStopCheckMs_ = 0;  // wall clock, since start
  std::int64_t lastLineMs_ = 0;       // wall clock, since start
  bool stoppedByUser_ = false;
  bool traces_ = false;
  bool settled_ = false;
  bool cpsatPhase_ = false;
  int attempt_ = 0;
  int attempts_ = 0;
  int solutions_ = 0;
  int bestUnplaced_ = -1;
  int bestOutside_ = -1;
};

}  // namespace quorvel::solver
