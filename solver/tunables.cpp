#include "solver/tunables.h"

#include <array>

namespace quorvel::solver {
namespace {

constexpr std::array kTunableTable{
    Tunable{"heuristic.attempts", 4, 1, 64, "randomised constructions, each followed by repair"},
    Tunable{"heuristic.share", 0.35, 0.05, 0.9, "part of the time limit for the heuristic phase"},
    Tunable{"repair.stepsPerUnit", 60, 1, 10000, "ejection steps per block before giving up"},
    Tunable{"repair.splitAfter", 12, 1, 1000, "ejections after which a double becomes two singles"},
    Tunable{"polish.stepsPerBlock", 120, 0, 100000, "local-search moves per block after repair"},
    Tunable{"cost.gap", 100, 0, 100000, "one empty period between lessons of a class's day"},
    Tunable{"cost.splitDouble", 30, 0, 100000, "a double-period subject taught as two singles"},
    Tunable{"cost.pref", 3, 0, 100000, "per period away from the subject's preferred end"},
    Tunable{"cost.spread", 8, 0, 100000, "a second period of the same lesson on one day"},
    Tunable{"sat.proofShare", 0.5, 0.05, 1, "part of the remaining time for the minimum proof"},
    Tunable{"sat.coreShrinkCalls", 40, 0, 10000, "calls that shrink a shortfall's explanation"},
    Tunable{"sat.stallSeconds", 3, 0.1, 3600, "seconds without improvement that end the soft goals"},
    Tunable{"sat.buildMicrosPerVariable", 30, 1, 10000, "expected microseconds of formula per period variable"},
};

Tunables fromTable() {
  auto v = [](std::string_view name) { return findTunable(name)->value; };
  return Tunables{
      static_cast<int>(v("heuristic.attempts")),   v("heuristic.share"),
      static_cast<int>(v("repair.stepsPerUnit")),  static_cast<int>(v("repair.splitAfter")),
      static_cast<int>(v("polish.stepsPerBlock")), static_cast<int>(v("cost.gap")),
      static_cast<int>(v("cost.splitDouble")),     static_cast<int>(v("cost.pref")),
      static_cast<int>(v("cost.spread")),          v("sat.proofShare"),
      static_cast<int>(v("sat.coreShrinkCalls")), v("sat.stallSeconds"),
      static_cast<int>(v("sat.buildMicrosPerVariable")),
  };
}

}  // namespace

const Tunable* findTunable(std::string_view name) {
  for (const Tunable& t : kTunableTable) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

const Tunables& defaultTunables() {
  static const Tunables kDefaults = fromTable();
  return kDefaults;
}

}  // namespace quorvel::solver
