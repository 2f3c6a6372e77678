// Manual placement operations: move, swap, remove, lock and place blocks by hand.
//
// Every operation is a pure function of the document and a placement list: it returns a new
// list or a refusal with a Portuguese reason, never changing its inputs. A change is accepted
// only when it adds no conflict to those the timetable already has.
//
//   EditResult r = movePlacement(doc, placements, "8A-mat|0|0", 1, 2);
//   if (!r.ok) show(*r.reason); else store(r.placements);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/document.h"
#include "core/timetable/verify.h"

namespace quorvel {

struct EditResult {
  bool ok = false;
  std::vector<Placement> placements;  // the new list, or the input unchanged when refused
  std::optional<std::string> reason;  // only when refused
};

// What is dragged or selected in the class editor: a block of the grid (with its key) or a
// block from the list of missing blocks (without).
struct DragItem {
  std::optional<std::string> key;
  std::string lessonId;
  Whole length = 1;
};

struct TargetState {
  bool ok = false;
  std::optional<std::string> reason;
};

// "{day}|{period}" -> state, in day order and then period order.
using TargetMap = std::vector<std::pair<std::string, TargetState>>;

[[nodiscard]] EditResult movePlacement(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                       std::string_view key, Whole day, Whole period);
[[nodiscard]] EditResult removePlacement(const std::vector<Placement>& placements, std::string_view key);
[[nodiscard]] std::vector<Placement> togglePlacementLock(const std::vector<Placement>& placements,
                                                         std::string_view key);
[[nodiscard]] EditResult placeMissingBlock(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                           std::string_view lessonId, Whole length, Whole day, Whole period);

// The answer of movePlacement (item with a key) or placeMissingBlock (without) for every
// period 0..periods-1 of each of `days`.
[[nodiscard]] TargetMap candidateTargets(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                         const DragItem& item, const std::vector<int>& days, Whole periods);

[[nodiscard]] EditResult acceptIfNoNewConflicts(const SchoolDocument& doc, const std::vector<Placement>& before,
                                                const std::vector<Placement>& after);

// The conflicts of `after` that `before` does not have, counted by code and message.
[[nodiscard]] std::vector<Conflict> newConflicts(const std::vector<Conflict>& before,
                                                 const std::vector<Conflict>& after);

// The period count of the shift of the lesson's class; nothing when one of them is missing.
[[nodiscard]] std::optional<Whole> shiftPeriodCount(const SchoolDocument& doc, std::string_view lessonId);

}  // namespace quorvel
