// An exact search that shares a few periods' lesson periods out among those periods again,
// so that no class, teacher or room is taken twice in any of them.
//
// Idea: the fully booked search gets stuck with a room twice in one period and missing in
// another; recolouring a handful of periods together, exactly, finds the way out that no
// chain between two periods has. It is an exact cover, as in Knuth's dancing links: every
// period of a class, teacher or room busy in all of them must be covered once, every lesson
// period placed once. The search branches on whatever has the fewest ways left (a period
// that only one lesson can still fill is filled at once), and lesson periods that are
// alike (same class, teacher and room) are placed as one kind, in rising order of period,
// so that no answer is looked at twice. On five periods of a fully booked 14- or 15-class
// school a call takes about 0.2 ms and 500 branchings, most of them forced (CaDiCaL, given
// the same question as clauses, took 0.9 ms, half of it to set up).
//
//   CoverProblem p{5, {{0, 0, 0, 2}, ...}, {1, 1, ...}};
//   CoverAnswer a = coverPeriods(p, 20000);
//   if (a.found) use(a.periodsOfKind);
#pragma once

#include <cstdint>
#include <vector>

namespace quorvel::solver {

struct CoverKind {
  int cls = 0;
  int teacher = 0;
  int room = -1;  // -1: no room of limited places
  int count = 0;  // lesson periods of this kind to place
};

struct CoverProblem {
  int periods = 0;               // at most 32
  std::vector<CoverKind> kinds;
  std::vector<int> capacity;     // per room
  // Whether the periods may be renamed freely (nothing tells one from another): class 0,
  // when it is busy in all of them, then takes its kinds in order, which leaves out every
  // answer that is another's periods renamed.
  bool periodsAlike = true;
};

struct CoverAnswer {
  bool found = false;
  bool exhausted = false;  // the whole search was done: there is no answer
  std::vector<std::uint32_t> periodsOfKind;  // bit j: a lesson period of the kind in period j
  std::int64_t nodes = 0;
};

// Stops after `nodeBudget` branchings, with neither found nor exhausted.
[[nodiscard]] CoverAnswer coverPeriods(const CoverProblem& problem, std::int64_t nodeBudget);

}  // namespace quorvel::solver
