// Every knob of the search in one table, with its default, its range and what it does.
//
// The values are compiled in: the application passes no options, and a school should get
// the same timetable from the same data and seed on every machine.
//
//   const Tunable& t = tunable("heuristic.attempts");
//   int attempts = static_cast<int>(t.value);
#pragma once

#include <string_view>

namespace quorvel::solver {

struct Tunable {
  std::string_view name;
  double value;  // the default, used as is
  double min;
  double max;
  std::string_view help;
};

// Every budget of a phase is counted in steps of that phase (moves, conflicts), never in
// seconds: the same problem and seed then give the same timetable however loaded the
// machine is. Only the user's time limit is wall clock.
struct Tunables {
  int attempts;                 // constructive attempts of the heuristic phase
  int repairStepsPerUnit;       // ejection-chain steps per block before an attempt gives up
  int splitAfterEjections;      // a double block ejected this often is cut into two singles
  int polishStepsPerBlock;      // local-search moves per placed block after construction
  int gapWeight;                // cost of one empty period inside a class's day
  int splitDoubleWeight;        // cost of a double-period subject taught in two singles
  int prefWeight;               // cost per period away from the preferred end of the day
  int spreadWeight;             // cost of a second period of one lesson on the same day
  int outsideWeight;            // cost of one room period held outside its room
  int outsideEjections;         // ejections a block outside its room is worth, in the repair
  int proofConflicts;           // conflicts of the call that looks for a complete timetable
  int coreShrinkCalls;          // solver calls spent shrinking the explanation of a shortfall
  int coreShrinkConflicts;      // conflicts of each of those calls
  int stallConflicts;           // an improving call that finds nothing within these ends the goal
  int satBuildMicrosPerVariable;  // expected cost of building the formula, to decide whether to start it
  int satMaxPeriodVariables;      // no formula with more period variables than this (memory)
  int satMaxCounterSize;          // no bound on a soft goal whose counter exceeds inputs x bound
  int tightStepsPerEdge;          // chains the fully booked search tries, per lesson period
  int tightCoolingStepsPerEdge;   // chains of one cooling schedule, per lesson period
  int tightStartTemperature;      // start of each schedule, hundredths of a room clash
  int tightEndTemperature;        // end of each schedule, hundredths of a room clash
  int tightTargetedPerMille;      // chains that take the room to one of its free periods, per mille
  int tightSearches;              // fully booked searches run side by side (one thread each, as cores allow)
  int tightTimeSharePercent;      // share of the time left when they start that those searches may take
  int tightFullTimeSharePercent;  // the same on a fully booked school, where nothing after them completes one
  int tightPairMovesPerMille;     // steps that weigh every set of the chains of two periods, per mille
  int tightFloorPenalty;          // hundredths of a clash added where a fully booked school has two room clashes
  int tightSharePeriods;          // periods shared out again exactly at once near the end, 0 = never
  int tightShareEvery;            // chains between two such share-outs
  int tightShareNodes;            // branchings of each share-out before it gives up
  int tightShareClashes;          // most room clashes at which the search shares periods out
  int tightRestartSchedules;      // schedules without reaching two clashes before a fresh start, 0 = never
};

// The defaults, as listed in kTunableTable.
[[nodiscard]] const Tunables& defaultTunables();
[[nodiscard]] const Tunable* findTunable(std::string_view name);

}  // namespace quorvel::solver
