/*
 * Decides when a search must end and turns its reports into JSON lines for the sink. The report
 * methods store their figures in shared fields and emit() builds each line from all of them, so a
 * line also carries what earlier calls left there. shouldStop() doubles as the heartbeat, which
 * therefore beats only while the search keeps asking.
 */
#include "solver/monitor.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

namespace quorvel::solver {
namespace {

constexpr std::int64_t kStopCheckEveryMs = 100;
constexpr std::int64_t kHeartbeatEveryMs = 1500;

// Writing the result and re-checking it must fit inside the limit as well.
std::int64_t searchDeadlineMs(double timeLimitSeconds) {
  double total = timeLimitSeconds * 1000.0;
  // A tenth of the limit is held back, between 0.4 and 2.5 seconds, but the search keeps at least
  // half. A limit of 60 s gives 57.5 s of search, and 0.5 s gives 250 ms rather than 100.
  double reserve = std::clamp(total * 0.1, 400.0, 2500.0);
  return static_cast<std::int64_t>(std::max(total - reserve, total * 0.5));
}

}  // namespace

Monitor::Monitor(std::string stopFile, double timeLimitSeconds, Sink sink,
                 std::chrono::steady_clock::time_point startedAt)
    : stopFile_(std::move(stopFile)),
      sink_(std::move(sink)),
      start_(startedAt),
      deadlineMs_(searchDeadlineMs(timeLimitSeconds)),
      traces_(std::getenv("QUORVEL_SOLVER_TRACE") != nullptr) {}

void Monitor::trace(const std::string& text) {
  if (traces_ && sink_) sink_("# " + std::to_string(elapsedMs()) + " " + text);
}

std::int64_t Monitor::elapsedMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
      .count();
}

bool Monitor::shouldStop() {
  if (stoppedByUser_) return true;
  std::int64_t now = elapsedMs();
  if (now >= nextStopCheckMs_) {
    nextStopCheckMs_ = now + kStopCheckEveryMs;
    // With the error code passed in, a failed look at the file counts as "not there" instead of
    // throwing.
    std::error_code ignored;
    if (!stopFile_.empty() && std::filesystem::exists(stopFile_, ignored)) {
      stoppedByUser_ = true;
      return true;
    }
  }
  if (now - lastLineMs_ >= kHeartbeatEveryMs && (attempts_ > 0 || cpsatPhase_)) emit();
  return now >= deadlineMs_;
}

void Monitor::heuristic(int attempt, int attempts) {
  cpsatPhase_ = false;
  attempt_ = attempt;
  attempts_ = attempts;
  emit();
}

void Monitor::cpsat(int solutions) {
  cpsatPhase_ = true;
  solutions_ = solutions;
  emit();
}

void Monitor::settled() {
  settled_ = true;
  emit();
}

void Monitor::setBestOutside(int outside) {
  if (bestOutside_ >= 0 && outside >= bestOutside_) return;
  bestOutside_ = outside;
  if (outside == 0 && bestUnplaced_ == 0 && (attempts_ > 0 || cpsatPhase_)) emit();
}

void Monitor::setBestUnplaced(int unplaced) {
  bool better = bestUnplaced_ >= 0 && unplaced < bestUnplaced_;
  // The old outside count belongs to a worse timetable. Going from 3 unplaced with 2 outside to 1
  // unplaced with 5 outside, setBestOutside() would refuse the 5 if the 2 were still stored.
  if (better) bestOutside_ = -1;
  bestUnplaced_ = unplaced;
  // The first complete timetable is news worth a line at once; other gains wait a little.
  if (better && (attempts_ > 0 || cpsatPhase_) && (unplaced == 0 || elapsedMs() - lastLineMs_ >= 250)) emit();
}

void Monitor::emit() {
  nlohmann::ordered_json line;
  if (cpsatPhase_) {
    line["phase"] = "cpsat";
    line["solutions"] = solutions_;
  } else {
    line["phase"] = "heuristic";
    line["attempt"] = attempt_;
    line["attempts"] = attempts_;
  }
  if (bestUnplaced_ >= 0) line["unplaced"] = bestUnplaced_;
  if (bestOutside_ >= 0) line["outside"] = bestOutside_;
  if (settled_) line["settled"] = true;
  lastLineMs_ = elapsedMs();
  if (sink_) sink_(line.dump());
}

}  // namespace quorvel::solver
