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

struct Tunables {
  int attempts;                 // constructive attempts of the heuristic phase
  double heuristicShare;        // fraction of the time limit the heuristic phase may use
  int repairStepsPerUnit;       // ejection-chain steps per block before an attempt gives up
  int splitAfterEjections;      // a double block ejected this often is cut into two singles
  int polishStepsPerBlock;      // local-search moves per placed block after construction
  int gapWeight;                // cost of one empty period inside a class's day
  int splitDoubleWeight;        // cost of a double-period subject taught in two singles
  int prefWeight;               // cost per period away from the preferred end of the day
  int spreadWeight;             // cost of a second period of one lesson on the same day
  double satShareForProof;      // fraction of the remaining time for proving the minimum
  int coreShrinkCalls;
  double satStallSeconds;
  int satBuildMicrosPerVariable;  // expected cost of building the formula, to decide whether to start it       // an improving call that finds nothing for this long ends the phase          // solver calls spent shrinking the explanation of a shortfall
};

// The defaults, as listed in kTunableTable.
[[nodiscard]] const Tunables& defaultTunables();
[[nodiscard]] const Tunable* findTunable(std::string_view name);

}  // namespace quorvel::solver
