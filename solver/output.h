// The result file: blocks turned into the result format, the unplaced periods with their
// reasons, the issues and the figures of the run.
//
//   nlohmann::ordered_json result = resultJson(outcome);
//   writeResultFile(path, result.dump());
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/timetable/result_import.h"
#include "solver/heuristic.h"
#include "solver/state.h"

namespace quorvel::solver {

// Result placements of the blocks, in lesson order. Neighbouring single blocks of the same
// part of a double-period subject are joined when the break between them allows it.
[[nodiscard]] std::vector<ResultPlacement> toPlacements(const Model& model, std::vector<Block> blocks);

struct Outcome {
  std::string status;  // "complete" | "partial" | "error"
  std::vector<Issue> issues;
  std::string engine;
  double seconds = 0;
  bool provenMinimum = false;
  bool stoppedByUser = false;
  int classGaps = 0;
  int roomPeriodsOutside = 0;  // periods of subjects with a special room held outside it
  std::vector<ResultPlacement> placements;
  std::vector<ResultUnplaced> unplaced;
};

[[nodiscard]] nlohmann::ordered_json resultJson(const Outcome& outcome);
[[nodiscard]] Outcome errorOutcome(const std::string& message, double seconds);

// Writes through a temporary file beside the target, so a reader never sees half a result.
[[nodiscard]] bool writeResultFile(const std::string& path, const std::string& text);

}  // namespace quorvel::solver
