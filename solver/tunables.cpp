/*
 * Turns one compiled-in table of named numbers into the settings struct the search reads. A row
 * carries a default, a range and a help text; findTunable looks a row up by name, and fromTable
 * pulls the defaults through it into a Tunables. defaultTunables runs that conversion on its first
 * call and hands out the same constant object afterwards. A new setting therefore needs a row
 * here, a field in the struct and an entry at the matching position in fromTable.
 */
#include "solver/tunables.h"

#include <array>

namespace quorvel::solver {
namespace {

// Columns are name, default, min, max, help. The array length is deduced from the rows, so adding
// one needs no count to be updated. The range is not applied when the defaults are read: a default
// has to be written inside its own min and max.
constexpr std::array kTunableTable{
    Tunable{"heuristic.attempts", 4, 1, 64, "randomised constructions, each followed by repair"},
    Tunable{"repair.stepsPerUnit", 60, 1, 10000, "ejection steps per block before giving up"},
    Tunable{"repair.splitAfter", 12, 1, 1000, "ejections after which a double becomes two singles"},
    Tunable{"polish.stepsPerBlock", 120, 0, 100000, "local-search moves per block after repair"},
    Tunable{"cost.gap", 100, 0, 100000, "one empty period between lessons of a class's day"},
    Tunable{"cost.splitDouble", 30, 0, 100000, "a double-period subject taught as two singles"},
    Tunable{"cost.pref", 3, 0, 100000, "per period away from the subject's preferred end"},
    Tunable{"cost.spread", 8, 0, 100000, "a second period of the same lesson on one day"},
    Tunable{"cost.outside", 400, 0, 1000000, "one room period held outside its room"},
    Tunable{"repair.outsideEjections", 3, 0, 1000, "ejections one block outside its room is worth"},
    Tunable{"sat.proofConflicts", 400000, 1000, 100000000, "conflicts of the call for a complete timetable"},
    Tunable{"sat.coreShrinkCalls", 40, 0, 10000, "calls that shrink a shortfall's explanation"},
    Tunable{"sat.coreShrinkConflicts", 5000, 100, 10000000, "conflicts of each shrinking call"},
    Tunable{"sat.stallConflicts", 10000, 100, 100000000, "conflicts without improvement that end a soft goal"},
    Tunable{"sat.buildMicrosPerVariable", 30, 1, 10000, "expected microseconds of formula per period variable"},
    Tunable{"sat.maxPeriodVariables", 2000000, 1000, 100000000, "largest formula built, in period variables"},
    Tunable{"sat.maxCounterSize", 1000000, 1000, 1000000000, "largest soft-goal counter, inputs times bound"},
    Tunable{"tight.stepsPerEdge", 2000000, 0, 100000000, "chains the fully booked search tries, per lesson period"},
    Tunable{"tight.coolingStepsPerEdge", 20000, 1, 100000000, "chains of one cooling schedule, per lesson period"},
    Tunable{"tight.startTemperature", 40, 1, 10000, "start of each schedule, hundredths of a room clash"},
    Tunable{"tight.endTemperature", 15, 1, 10000, "end of each schedule, hundredths of a room clash"},
    Tunable{"tight.targetedPerMille", 500, 0, 1000, "chains that take the room to one of its free periods"},
    Tunable{"tight.searches", 2, 1, 16, "fully booked searches side by side, from both halves of the colourings"},
    Tunable{"tight.timeSharePercent", 75, 1, 100, "share of the time left that the fully booked searches may take"},
    Tunable{"tight.fullTimeSharePercent", 95, 1, 100, "the same where every class and teacher is busy in every period"},
    Tunable{"tight.pairMovesPerMille", 200, 0, 1000, "steps that choose among all the chains of two periods at once"},
    Tunable{"tight.floorPenalty", 100, 0, 100, "hundredths of a clash added where a fully booked school has two room clashes left"},
    Tunable{"tight.sharePeriods", 5, 0, 32, "periods shared out again exactly at once near the end, 0 = never"},
    Tunable{"tight.shareEvery", 300, 1, 100000000, "chains between two such share-outs"},
    Tunable{"tight.shareNodes", 20000, 1, 100000000, "branchings of each share-out before it gives up"},
    Tunable{"tight.shareClashes", 2, 1, 100000, "most room clashes at which the search shares periods out again"},
    Tunable{"tight.restartSchedules", 2, 0, 1000, "schedules without reaching two clashes before a fresh start, 0 = never"},
};

Tunables fromTable() {
  // The name must be spelled exactly as in the table, because the lookup result is dereferenced
  // without a null check. The cast drops any fraction, so a default of 2.5 would arrive as 2.
  auto v = [](std::string_view name) { return static_cast<int>(findTunable(name)->value); };
  // Values are matched to fields by position, not by name: the fourth entry, 120, becomes
  // polishStepsPerBlock because that is the fourth field. All fields are int, so two swapped
  // entries still compile, and a field left without an entry at the end becomes 0.
  return Tunables{
      v("heuristic.attempts"),       v("repair.stepsPerUnit"),    v("repair.splitAfter"),
      v("polish.stepsPerBlock"),     v("cost.gap"),               v("cost.splitDouble"),
      v("cost.pref"),                v("cost.spread"),            v("cost.outside"),
      v("repair.outsideEjections"),  v("sat.proofConflicts"),     v("sat.coreShrinkCalls"),
      v("sat.coreShrinkConflicts"),  v("sat.stallConflicts"),     v("sat.buildMicrosPerVariable"),
      v("sat.maxPeriodVariables"),   v("sat.maxCounterSize"),     v("tight.stepsPerEdge"),
      v("tight.coolingStepsPerEdge"), v("tight.startTemperature"), v("tight.endTemperature"),
      v("tight.targetedPerMille"),   v("tight.searches"),        v("tight.timeSharePercent"),
      v("tight.fullTimeSharePercent"), v("tight.pairMovesPerMille"),  v("tight.floorPenalty"),      v("tight.sharePeriods"),
      v("tight.shareEvery"),         v("tight.shareNodes"),       v("tight.shareClashes"),
      v("tight.restartSchedules"),
  };
}

}  // namespace

// Scans the rows in order for an exact, case-sensitive match; with a duplicated name the earlier
// row wins. The pointer refers into the constant table and stays valid for the whole run.
const Tunable* findTunable(std::string_view name) {
  for (const Tunable& t : kTunableTable) {
    if (t.name == name) return &t;
  }
  // An unknown name gives null, which callers must rule out before reading the row.
  return nullptr;
}

const Tunables& defaultTunables() {
  // Built once, on first use; C++ guarantees this initialisation is done by a single thread even
  // when several searches ask at the same time.
  static const Tunables kDefaults = fromTable();
  return kDefaults;
}

}  // namespace quorvel::solver
