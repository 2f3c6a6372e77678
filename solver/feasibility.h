// A complete timetable with every room period in its room, asked of CaDiCaL directly.
//
// Idea: on a fully booked school (every class, teacher and room busy in every period, the
// classic class-teacher-room benchmarks of de Werra's school timetabling) the repair and
// the step-by-step bounds of the optimising phase stall a few periods short, while a SAT
// solver given only the hard rules, as exactly-one constraints, finds a timetable at once.
// This formula has nothing else: one variable per part and period (room parts in their
// room), at most one per class and teacher and period, room capacities, daily limits,
// exact weekly periods, and at least one per period for whoever has to fill them all (with
// counted free periods for whoever has only a few free).
// The heuristic's best timetable gives the phases.
//
//   std::optional<std::vector<Block>> blocks = completeInRooms(model, start, monitor, 400000);
#pragma once

#include <optional>
#include <vector>

#include "solver/monitor.h"
#include "solver/state.h"

namespace quorvel::solver {

// Blocks of single periods with the pins of `start` kept; nothing when the conflict budget
// runs out, the monitor stops, or no such timetable exists. `leaveOut[part]`: periods of the
// part left without a place on purpose (where the school has more than fits), none if empty.
[[nodiscard]] std::optional<std::vector<Block>> completeInRooms(const Model& model, const std::vector<Block>& start,
                                                               Monitor& monitor, int conflicts,
                                                               const std::vector<int>& leaveOut = {});

}  // namespace quorvel::solver
