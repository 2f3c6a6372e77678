// The solver's answer: its JSON result, the progress reports, and the import into a Timetable.
//
// Days in a result count positions among the active days; the import turns them back into
// document day indices. Nothing is checked here: verifyPlacements follows.
//
//   Result<SolverResult> result = parseSolverResult(text);
//   Timetable timetable = importSolverResult(doc, *result);
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model/document.h"
#include "core/model/result.h"

namespace quorvel {

struct ResultPlacement {
  std::string lesson;
  Whole day = 0;  // position among the active days
  Whole period = 0;
  Whole length = 1;
  bool fixed = false;  // holds a pinned period of the problem
  bool room = false;   // held in the subject's special room
};

struct ResultUnplaced {
  std::string lesson;
  Whole length = 1;
  std::string message;
};

struct ResultIssue {
  std::string level;
  std::string message;
};

struct ResultStats {
  std::string engine;  // "" when absent
  double seconds = 0;
  bool provenMinimum = false;  // minimum_unplaced_proven
  bool stoppedByUser = false;  // stopped_by_user
  Whole classGaps = 0;         // class_gaps
};

struct SolverResult {
  std::string status;  // "complete" | "partial" | "error"
  std::vector<ResultIssue> issues;
  ResultStats stats;
  std::vector<ResultPlacement> placements;
  std::vector<ResultUnplaced> unplaced;
  // The first number of the text that no whole-number field of a school file can hold (a
  // fraction, or beyond 2^53 - 1), as "{place}: {why}", e.g. "stats.class_gaps: Too big:
  // expected int to be <=9007199254740991"; that member reads as absent. The acceptance
  // refuses such a result.
  std::optional<std::string> unreadableNumber;
};

// Reads a result text. Fails only when the text is not JSON or not an object; members of
// an unexpected type read as absent, and so do numbers that are not whole where whole
// numbers belong (noted in unreadableNumber).
[[nodiscard]] Result<SolverResult> parseSolverResult(std::string_view text);
[[nodiscard]] SolverResult solverResultFromJson(const nlohmann::json& value);

// Builds the stored timetable; generatedAt is `now` in UTC with milliseconds.
[[nodiscard]] Timetable importSolverResult(const SchoolDocument& doc, const SolverResult& result,
                                           std::chrono::system_clock::time_point now);
[[nodiscard]] Timetable importSolverResult(const SchoolDocument& doc, const SolverResult& result);

// ISO 8601 in UTC with milliseconds, e.g. 2025-03-01T10:15:30.000Z.
[[nodiscard]] std::string isoTimestamp(std::chrono::system_clock::time_point time);

// The progress display's state: members present in a report replace earlier values.
struct SolverProgress {
  std::optional<std::string> phase;  // "heuristic" | "cpsat"
  std::optional<Whole> attempt;
  std::optional<Whole> attempts;
  std::optional<Whole> unplaced;
  std::optional<Whole> solutions;
};

// Merges one progress line; a line that is not a JSON object leaves the state as it was.
// Counts are whole numbers from 0 to 2^53 - 1: others are cut to that range (fractions
// towards zero).
void mergeSolverProgress(SolverProgress& state, std::string_view line);

}  // namespace quorvel
