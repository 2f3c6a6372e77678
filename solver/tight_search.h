// A dedicated local search for schools where every class and every teacher is busy in
// (nearly) every period of the week, and the special rooms are as full.
//
// Idea: on such a school a timetable is a colouring of the class-teacher multigraph (one
// edge per lesson period) with one colour per period of the week, in which the edges of a
// class, of a teacher and of a room of one place all get different colours. The classes and
// teachers alone form a regular bipartite multigraph, which König's theorem always colours
// properly; the search keeps that colouring proper at every step and only counts the
// periods a room is asked for more than it holds. Its moves are Kempe chains: the edges of
// two periods form alternating cycles, and swapping the two periods along one cycle keeps
// every class and teacher busy exactly once in each. The chains are chosen by simulated
// annealing, as Thompson and Dowsland did for examination timetables: a chain through a
// clash and another period (often one where the clashing room is free), accepted by the
// Metropolis rule, the temperature falling over a schedule and starting again. A fifth of
// the steps instead weigh every set of the cycles of the two periods at once and draw one
// by its change in clashes, which finds two cycles that only help together. On a fully
// booked school the search soon reaches two clashes, the fewest short of none, and would
// wander there for minutes; such colourings count a clash more, so that it rather goes up
// to three or four and comes back elsewhere (15-class schools: 18 runs of 50 complete
// within 88 s, against 9 without). There, every few hundred chains, the two clashing
// periods and three others are shared out again among themselves by an exact search (see
// period_cover.h), which finds ways out that no chain between two periods has: 15-class
// schools complete within 43 s of search on 33 runs of 80 against 13 of 60 without. Annealing beat a tabu search over the same chains by far
// here: near the end the chains are long and few, and the tabu search circled among them. A
// class or teacher with a few free periods simply lacks those colours: a chain through it
// ends there as a path, and swapping the path moves the free period, so a class's free
// periods may fall with any teacher's.
//
// On a fully booked school no chain changes the product over the periods of the signs of
// the class-to-teacher permutations, so one search only ever sees the half of the
// colourings it started in, and a school may have timetables in one half only. Several
// searches therefore run side by side (one thread each where there are cores), every
// second one from a colouring of the other half; they meet between rounds of a fixed
// number of chains, so a seed still gives one answer.
//
//   if (tightSearchApplies(model)) {
//     TightResult r = tightSearch(model, heuristicBlocks, monitor, tunables, seed);
//     if (r.roomClashes == 0) use(r.blocks);
//   }
#pragma once

#include <cstdint>
#include <vector>

#include "solver/monitor.h"
#include "solver/state.h"
#include "solver/tunables.h"

namespace quorvel::solver {

// Whether the school has that shape: one shift, no pinned periods, nobody away, no daily
// limit that can bite, a teacher for every lesson, and classes and teachers busy in all
// periods of the week but a few (at most a tenth of them free over all).
// `leaveOut[part]`: periods of a part left without a place on purpose (where the school has
// more than fits); they count for nobody's week.
[[nodiscard]] bool tightSearchApplies(const Model& model, const std::vector<int>& leaveOut = {});

struct TightResult {
  // Every period of every part, single blocks; the periods whose room is over-full are
  // held outside it. Empty when the search does not apply.
  std::vector<Block> blocks;
  int roomClashes = -1;     // room periods asked beyond capacity in `blocks`; 0 = complete
  std::int64_t steps = 0;   // chains tried, by all the searches
  std::int64_t shareCalls = 0, shareFound = 0;  // exact share-outs of a few periods, tried and taken
  std::int64_t shareSearched = 0;  // share-outs searched, not already known to have no answer
  std::int64_t restarts = 0;  // fresh starts of a search that stayed above two clashes
};

// Runs until a search has no room clash left, every search has spent the step budget of
// `tunables` (per lesson period) or the monitor stops; the answer is the search with the
// fewest clashes (the first of equals). `hint` (the heuristic's timetable, may be empty) gives the
// first colouring where it keeps classes and teachers apart; the rest is coloured along
// alternating paths. Deterministic for a seed.
[[nodiscard]] TightResult tightSearch(const Model& model, const std::vector<Block>& hint, Monitor& monitor,
                                      const Tunables& tunables, std::uint64_t seed,
                                      const std::vector<int>& leaveOut = {});

}  // namespace quorvel::solver
