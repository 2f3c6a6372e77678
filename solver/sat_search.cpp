// Minimum first, then the soft goals, each by tightening a totalizer bound until the
// solver refutes it (the "solution-improving" linear search of MaxSAT solvers such as
// QMaxSAT); the minimum itself is approached from below with cores (the lower-bounding
// linear search of core-guided MaxSAT), so that an unsatisfiable answer is a proof.
#include "solver/sat_search.h"

#include <algorithm>
#include <optional>
#include <set>

#include "solver/bounds.h"
#include "solver/feasibility.h"
#include "solver/sat_model.h"
#include "solver/tight_search.h"

namespace quorvel::solver {
namespace {

constexpr int kLeaveOutTries = 4;  // choices of the periods to leave out, asked one by one

std::string coreMessage(const Model& m, const std::vector<int>& lessons) {
  const Problem& p = *m.problem;
  std::set<std::string> teachers, classes, rooms;
  std::string list;
  for (std::size_t i = 0; i < lessons.size(); ++i) {
    const ProblemLesson& l = p.lessons[lessons[i]];
    if (i < 12) list += (i ? "; " : "") + p.lessonLabel(lessons[i]);
    if (l.teacher >= 0) teachers.insert(p.teachers[l.teacher].name);
    classes.insert(p.classes[l.classIndex].name);
    int room = p.subjects[l.subject].room;
    if (room >= 0) rooms.insert(p.rooms[room].name);
  }
  if (lessons.size() > 12) list += "; e mais " + std::to_string(lessons.size() - 12);
  auto names = [](const std::set<std::string>& s) {
    std::string out;
    for (const std::string& n : s) out += (out.empty() ? "" : ", ") + n;
    return out;
  };
  std::string message = lessons.size() == 1 ? "Esta aula não cabe no horário: " + list + "."
                                            : "Estas " + std::to_string(lessons.size()) +
                                                  " aulas não cabem todas no horário: " + list + ".";
  if (teachers.size() == 1) message += " Professor em comum: " + names(teachers) + ".";
  if (classes.size() == 1) message += " Turma em comum: " + names(classes) + ".";
  if (!rooms.empty() && rooms.size() <= 2) message += " Sala especial: " + names(rooms) + ".";
  return message;
}

struct Search {
  const Model& model;
  const Tunables& tunables;
  Monitor& monitor;
  SatModel sat;
  CpsatOutcome out;
  std::vector<Block> current;
  int unplaced = 0;
  int relaxRounds = 0;
  Rng rng;
  int hoodSize = 2;  // classes set free in a neighbourhood call; adapts to the answers
  std::vector<std::vector<int>> neighboursOf;  // per class, the classes sharing one of its teachers

  Search(const Model& m, const Tunables& t, Monitor& mon, const std::vector<Block>& start)
      : model(m),
        tunables(t),
        monitor(mon),
        sat(m, pinsOf(start), [&mon] { return mon.shouldStop(); }),
        current(start),
        rng(static_cast<std::uint64_t>(m.problem->seed) * 0x9E3779B97F4A7C15ULL + 17) {
    const Problem& p = *m.problem;
    neighboursOf.resize(p.classes.size());
    for (const std::vector<int>& lessons : m.lessonsOfTeacher) {
      std::set<int> classes;
      for (int l : lessons) classes.insert(p.lessons[l].classIndex);
      for (int a : classes) {
        for (int b : classes) {
          if (a != b) neighboursOf[a].push_back(b);
        }
      }
    }
    for (std::vector<int>& n : neighboursOf) {
      std::sort(n.begin(), n.end());
      n.erase(std::unique(n.begin(), n.end()), n.end());
    }
  }

  static std::vector<Block> pinsOf(const std::vector<Block>& blocks) {
    std::vector<Block> pins;
    for (const Block& b : blocks) {
      if (b.fixed) pins.push_back(b);
    }
    return pins;
  }

  // Conflicts an improving call may spend: the tunable on a school of up to 150 000
  // variables, less on larger ones, whose conflicts cost more each.
  int stallBudget() const {
    const double scale = std::min(1.0, 150000.0 / std::max(1, sat.variables()));
    return std::max(200, static_cast<int>(tunables.stallConflicts * scale));
  }

  // Stops only at the user's limit or stop file; the conflict budget ends the call otherwise.
  int solve(const std::vector<int>& assumptions, int conflicts, const char* what = "") {
    const std::int64_t before = sat.conflicts();
    const std::int64_t startMs = monitor.elapsedMs();
    int status = sat.solve(assumptions, [&] { return monitor.shouldStop(); }, conflicts);
    if (monitor.traces()) {
      monitor.trace(std::string("sat ") + what + " status " + std::to_string(status) + " conflicts " +
                    std::to_string(sat.conflicts() - before) + " ms " + std::to_string(monitor.elapsedMs() - startMs));
    }
    return status;
  }

  void found() {
    current = sat.extract();
    unplaced = softProfile(model, current).unplaced;
    ++out.solutions;
    if (unplaced < monitor.bestUnplaced()) monitor.setBestUnplaced(unplaced);
    if (unplaced == monitor.bestUnplaced()) monitor.setBestOutside(softProfile(model, current).outside);
    monitor.cpsat(out.solutions);
  }

  // Local search on the current timetable between two goals: it closes gaps and joins
  // doubles that a bound-tightening call would need many conflicts for. Kept only when it
  // is better and no goal already fixed (the first `fixedGoals` after the unplaced count)
  // got worse.
  void relax(int fixedGoals) {
    if (monitor.shouldStop()) return;
    std::vector<Block> polished = polishBlocks(model, tunables, monitor, current,
                                               static_cast<std::uint64_t>(model.problem->seed) + ++relaxRounds);
    SoftProfile before = softProfile(model, current), after = softProfile(model, polished);
    const int b[] = {before.unplaced, before.outside, before.gaps, before.missingDoubles, before.comfort};
    const int a[] = {after.unplaced, after.outside, after.gaps, after.missingDoubles, after.comfort};
    if (!(after < before)) return;
    for (int i = 0; i <= fixedGoals; ++i) {
      if (a[i] > b[i]) return;
    }
    if (monitor.traces()) monitor.trace("local search kept");
    current = std::move(polished);
    sat.hint(current);
  }

  // Parts whose "complete" assumption is among the failed ones.
  std::vector<int> failedParts(const std::vector<int>& parts) {
    std::vector<int> core;
    for (int part : parts) {
      if (sat.failed(sat.placedAtLeast()[part].back())) core.push_back(part);
    }
    return core;
  }

  std::vector<int> completeAssumptions(const std::vector<int>& parts) {
    std::vector<int> a;
    for (int part : parts) a.push_back(sat.placedAtLeast()[part].back());
    if (parts.size() == placedParts()) a.push_back(sat.allPlaced());
    return a;
  }

  std::size_t placedParts() const {
    std::size_t n = 0;
    for (const Part& part : model.parts) n += part.periods > 0 ? 1 : 0;
    return n;
  }

  // Deletion-based shrinking of an unsatisfiable set of complete parts.
  std::vector<int> shrink(std::vector<int> core) {
    int calls = tunables.coreShrinkCalls;
    for (std::size_t i = 0; i < core.size() && calls > 0;) {
      if (monitor.shouldStop()) break;
      std::vector<int> without = core;
      without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
      --calls;
      int status = solve(completeAssumptions(without), tunables.coreShrinkConflicts, "shrink");
      if (status == 20) {
        core = failedParts(without);
        i = 0;
        continue;
      }
      if (status == 10) found();  // a better timetable is welcome too
      ++i;
    }
    return core;
  }

  void minimise(const LowerBound& bound) {
    std::vector<int> allParts;
    for (int part = 0; part < static_cast<int>(model.parts.size()); ++part) {
      if (model.parts[part].periods > 0) allParts.push_back(part);
    }
    int status = solve(completeAssumptions(allParts), tunables.proofConflicts, "complete");
    if (status == 10) {
      found();
      out.provenMinimum = true;
      return;
    }
    if (status != 20) return;
    std::vector<int> core = failedParts(allParts);
    std::vector<int> explained = shrink(core);
    std::vector<int> lessons;
    for (int part : explained) {
      int l = model.parts[part].lesson;
      if (std::find(lessons.begin(), lessons.end(), l) == lessons.end()) lessons.push_back(l);
    }
    std::string explanation = coreMessage(model, lessons);

    // Lower-bounding search: relax only the parts seen in cores.
    std::set<int> relaxed(core.begin(), core.end());
    int k = std::max(1, bound.total);
    while (k < unplaced) {
      std::vector<int> soft, others;
      for (int part : allParts) {
        if (relaxed.count(part)) {
          for (int lit : sat.unplacedLiterals(part)) soft.push_back(lit);
        } else {
          others.push_back(part);
        }
      }
      std::vector<int> atLeast = totalizer(sat, soft, k + 1);
      std::vector<int> assumptions = completeAssumptions(others);
      if (static_cast<int>(atLeast.size()) > k) assumptions.push_back(-atLeast[k]);
      status = solve(assumptions, tunables.proofConflicts, "lower bound");
      if (status == 10) {
        found();
        break;
      }
      if (status != 20) return;
      std::vector<int> more = failedParts(others);
      if (more.empty()) {
        ++k;
      } else {
        relaxed.insert(more.begin(), more.end());
      }
    }
    out.provenMinimum = true;
    out.issues.push_back({"warning", explanation});
  }

  // One soft goal: its literals, its measure on a timetable, a value no timetable can go
  // below, and the counter over its literals (built on first use, from the value then).
  struct Goal {
    const char* name;
    const std::vector<int>* literals;
    int (*measure)(const SoftProfile&);
    int floor;
    std::vector<int> atMost;
    bool proven = false;  // no better value under the bounds it was tightened with
  };
  enum class Tightened { kProven, kBudgetSpent, kStopped };

  // The counter would be too large to build (inputs times bound past the cap); such a
  // goal is left to the local search and bounds nothing.
  bool tooLarge(const Goal& g, int value) const {
    return g.atMost.empty() && static_cast<double>(g.literals->size()) * (value + 1) > tunables.satMaxCounterSize;
  }

  // The assumption "at most the goal's present value", empty when it needs none.
  std::vector<int> boundOf(Goal& g) {
    const int value = g.measure(softProfile(model, current));
    if (tooLarge(g, value)) return {};
    if (g.atMost.empty()) g.atMost = totalizer(sat, *g.literals, value + 1);
    if (value < static_cast<int>(g.atMost.size())) return {-g.atMost[value]};
    return {};
  }

  // Tightens the goal's bound while the solver finds better, starting from its true value
  // in the current timetable (the literals themselves may be set needlessly), under
  // `bounds`. A call that spends `conflicts` without an answer ends the attempt.
  Tightened improve(Goal& g, const std::vector<int>& bounds, int conflicts) {
    int value = g.measure(softProfile(model, current));
    if (monitor.traces()) monitor.trace(std::string("goal ") + g.name + " from " + std::to_string(value));
    if (value <= g.floor) return Tightened::kProven;
    // The bound's counter grows with inputs times bound; past the cap it would cost more
    // to build and to search than the goal is worth, and the local search has the goal.
    if (tooLarge(g, value)) return Tightened::kBudgetSpent;
    boundOf(g);
    // The counter may have been cut when the goal stood lower: a goal ranked before it has
    // since changed the timetable and raised this one past what the counter counts (on one
    // of the benchmark schools, from 37 to 116). The bounds below the present value need it
    // longer; reading past its end handed the solver a stray literal, and once one so large
    // that the process asked for 95 GiB and died without a result.
    if (value - 1 >= static_cast<int>(g.atMost.size())) {
      if (static_cast<double>(g.literals->size()) * value > tunables.satMaxCounterSize ||
          !countUpTo(sat, *g.literals, g.atMost, value - 1)) {
        return Tightened::kBudgetSpent;
      }
    }
    int step = std::max(1, (value - g.floor) / 8);
    while (value > g.floor) {
      int target = std::max(g.floor, value - step);
      std::vector<int> assumptions = bounds;
      assumptions.push_back(-g.atMost[target]);  // at most `target`
      int status = solve(assumptions, conflicts, "improve");
      if (status == 0) return monitor.shouldStop() ? Tightened::kStopped : Tightened::kBudgetSpent;
      if (status == 20) {
        if (step == 1) return Tightened::kProven;
        step = 1;
        continue;
      }
      found();
      value = std::min(g.measure(softProfile(model, current)), target);
    }
    return Tightened::kProven;
  }

  // Classes the goal has something to gain in, as the current timetable stands.
  std::vector<int> concernedClasses(const Goal& g) const {
    const Problem& p = *model.problem;
    std::vector<std::vector<Block>> ofClass(p.classes.size());
    for (const Block& b : current) ofClass[p.lessons[model.parts[b.part].lesson].classIndex].push_back(b);
    std::vector<int> classes;
    for (int c = 0; c < static_cast<int>(p.classes.size()); ++c) {
      if (g.measure(softProfile(model, ofClass[c])) > 0) classes.push_back(c);
    }
    return classes;
  }

  // Large neighbourhood search: every class but a few keeps its timetable (assumed), and the
  // goal is asked one below its value under `bounds`. One class is drawn among those the
  // goal concerns, others among the classes sharing a teacher with those taken. A small
  // call answers in few conflicts where one over the whole school would not; the number of
  // classes set free grows when a neighbourhood has nothing better and shrinks when calls
  // run out of conflicts. Spends about `conflicts` in calls of at most `perCall`.
  // Returns false when the monitor stopped the search.
  bool neighbourhoods(Goal& g, const std::vector<int>& bounds, std::int64_t conflicts, int perCall) {
    const Problem& p = *model.problem;
    const int classCount = static_cast<int>(p.classes.size());
    const std::int64_t until = sat.conflicts() + conflicts;
    std::vector<int> concerned = concernedClasses(g);
    while (sat.conflicts() < until && !concerned.empty()) {
      if (monitor.shouldStop()) return false;
      const int value = g.measure(softProfile(model, current));
      if (value <= g.floor || g.atMost.empty() || value > static_cast<int>(g.atMost.size())) return true;
      std::vector<char> free(static_cast<std::size_t>(classCount), 0);
      std::vector<int> taken{concerned[rng.below(static_cast<int>(concerned.size()))]};
      free[taken[0]] = 1;
      for (int tries = 0; static_cast<int>(taken.size()) < std::min(hoodSize, classCount) && tries < 8 * classCount;
           ++tries) {
        const std::vector<int>& near = neighboursOf[taken[rng.below(static_cast<int>(taken.size()))]];
        int c = near.empty() ? rng.below(classCount) : near[rng.below(static_cast<int>(near.size()))];
        if (!free[c]) {
          free[c] = 1;
          taken.push_back(c);
        }
      }
      std::vector<int> assumptions = bounds;
      assumptions.push_back(-g.atMost[value - 1]);
      for (const Block& b : current) {
        if (free[p.lessons[model.parts[b.part].lesson].classIndex]) continue;
        for (int i = 0; i < b.length; ++i) {
          if (int lit = sat.periodLiteral(b.part, b.day, b.period + i, b.outside)) assumptions.push_back(lit);
        }
      }
      const int status = solve(assumptions, perCall, "neighbourhood");
      if (status == 10) {
        found();
        concerned = concernedClasses(g);
      } else if (status == 20) {
        hoodSize = std::min(classCount, hoodSize + 1);
      } else {
        if (monitor.shouldStop()) return false;
        hoodSize = std::max(2, hoodSize - 1);
      }
    }
    return true;
  }
};

// Which periods to leave without a place when counts prove a shortfall: each short group
// (a teacher or class with more periods than it can have) gives up its shortfall, taken
// first from parts whose special room is asked for more than it holds in their shift, so
// that the same period relieves the room too. One choice per leading candidate of the
// first group, at most `tries`, each leaving every room within its capacity.
std::vector<std::vector<int>> leaveOutChoices(const Model& m, const LowerBound& bound, int tries) {
  const Problem& p = *m.problem;
  const int partCount = static_cast<int>(m.parts.size());
  const std::size_t shifts = p.shifts.size();
  auto shiftOf = [&](int part) { return p.classes[p.lessons[m.parts[part].lesson].classIndex].shift; };
  std::vector<int> excess(p.rooms.size() * shifts, 0);  // room periods beyond capacity, per shift
  for (std::size_t r = 0; r < p.rooms.size(); ++r) {
    for (int part : m.partsOfRoom[r]) excess[r * shifts + shiftOf(part)] += m.parts[part].periods;
    for (std::size_t sh = 0; sh < shifts; ++sh) {
      excess[r * shifts + sh] -= p.rooms[r].capacity * m.days * static_cast<int>(p.shifts[sh].periods.size());
    }
  }
  auto relieves = [&](int part) {
    if (!m.parts[part].inRoom) return false;
    const int room = p.subjects[p.lessons[m.parts[part].lesson].subject].room;
    return excess[static_cast<std::size_t>(room) * shifts + shiftOf(part)] > 0;
  };
  std::vector<std::vector<int>> ranked;
  for (const ShortGroup& g : bound.groups) {
    std::vector<int> parts;
    for (int l : g.lessons) {
      for (int part : m.partsOfLesson[l]) {
        if (m.parts[part].periods > 0) parts.push_back(part);
      }
    }
    std::stable_sort(parts.begin(), parts.end(), [&](int a, int b) { return relieves(a) && !relieves(b); });
    ranked.push_back(std::move(parts));
  }
  std::vector<std::vector<int>> choices;
  if (ranked.empty() || ranked[0].empty()) return choices;
  for (std::size_t lead = 0; lead < ranked[0].size() && static_cast<int>(choices.size()) < tries; ++lead) {
    std::vector<int> leaveOut(static_cast<std::size_t>(partCount), 0);
    bool enough = true;
    for (std::size_t gi = 0; gi < ranked.size(); ++gi) {
      int needed = bound.groups[gi].shortfall;
      const std::vector<int>& parts = ranked[gi];
      const std::size_t first = gi == 0 ? lead : 0;
      for (std::size_t k = 0; k < parts.size() && needed > 0; ++k) {
        const int part = parts[(first + k) % parts.size()];
        const int take = std::min(needed, m.parts[part].periods - leaveOut[part]);
        leaveOut[part] += take;
        needed -= take;
      }
      enough = enough && needed == 0;
    }
    if (!enough || outsideBound(m, leaveOut) > 0) continue;
    if (std::find(choices.begin(), choices.end(), leaveOut) == choices.end()) choices.push_back(std::move(leaveOut));
  }
  return choices;
}

}  // namespace

bool worthBuilding(const Model& model, const Tunables& tunables, std::int64_t limitMs) {
  // Building the formula is not free (some 30 µs per period variable); when the limit
  // would go mostly into building it, the heuristic's answer stands. The decision looks
  // at the limit, not the clock, so that it is the same on a loaded machine. A formula
  // past the variable cap would also take more memory than a school's laptop has.
  std::int64_t variables = 0;
  for (const Part& part : model.parts) {
    variables += static_cast<std::int64_t>(model.days) * model.shiftPeriods(part.lesson) * (part.inRoom ? 2 : 1);
  }
  if (variables > tunables.satMaxPeriodVariables) return false;
  const std::int64_t buildMs = variables * tunables.satBuildMicrosPerVariable / 1000;
  return limitMs >= 3 * buildMs + 200;
}

CpsatOutcome runCpsat(const Model& model, const std::vector<Block>& heuristicBlocks, const Tunables& tunables,
                      Monitor& monitor) {
  std::vector<Block> start = heuristicBlocks;
  bool completed = false;  // `start` is a timetable of this phase's, better than the heuristic's
  auto answer = [&](CpsatOutcome out) {
    if (completed && !out.improved) {
      out.improved = true;
      out.blocks = start;
    }
    return out;
  };
  SoftProfile heuristic = softProfile(model, start);
  LowerBound bound = countingBound(model);
  // Short of periods or of room places where no count says it must be: the hard rules
  // alone, asked directly, often complete such a school at once.
  if ((heuristic.unplaced > 0 || heuristic.outside > 0) && bound.total == 0 && outsideBound(model) == 0 &&
      !monitor.shouldStop()) {
    monitor.cpsat(0);
    if (std::optional<std::vector<Block>> complete = completeInRooms(model, start, monitor, tunables.proofConflicts)) {
      start = std::move(*complete);
      completed = true;
      heuristic = softProfile(model, start);
      monitor.setBestUnplaced(heuristic.unplaced);
      monitor.setBestOutside(heuristic.outside);
    }
  }
  // Short by a count: with the periods to leave out chosen, the hard rules alone, asked
  // directly, often place everything else, every room period in its room.
  if (bound.total > 0 && (heuristic.unplaced > bound.total || heuristic.outside > 0) && !monitor.shouldStop()) {
    std::optional<TightResult> closest;  // the fully booked search's best where it came short
    bool tightTried = false;              // once: any of the choices makes the school fully booked alike
    for (const std::vector<int>& leaveOut : leaveOutChoices(model, bound, kLeaveOutTries)) {
      if (monitor.shouldStop()) break;
      monitor.cpsat(0);
      std::optional<std::vector<Block>> rest;
      // With those periods out, a school that was one period too full is fully booked, and
      // the fully booked search mostly places the rest at once where the formula stalls.
      if (!tightTried && tightSearchApplies(model, leaveOut)) {
        tightTried = true;
        TightResult tight = tightSearch(model, start, monitor, tunables, static_cast<std::uint64_t>(model.problem->seed), leaveOut);
        if (tight.roomClashes == 0) {
          rest = std::move(tight.blocks);
        } else if (tight.roomClashes > 0 && (!closest || tight.roomClashes < closest->roomClashes)) {
          closest = std::move(tight);
        }
      }
      if (!rest && !monitor.shouldStop()) {
        rest = completeInRooms(model, start, monitor, tunables.proofConflicts / kLeaveOutTries, leaveOut);
      }
      if (!rest) continue;
      start = std::move(*rest);
      completed = true;
      heuristic = softProfile(model, start);
      monitor.setBestUnplaced(heuristic.unplaced);
      monitor.setBestOutside(heuristic.outside);
      closest.reset();
      break;
    }
    // Nothing placed everything else in its room: the search's few periods outside their room
    // still beat the heuristic's many, with only the periods left out unplaced.
    if (closest) {
      const SoftProfile near = softProfile(model, closest->blocks);
      if (near.unplaced <= heuristic.unplaced && near.outside < heuristic.outside) {
        start = std::move(closest->blocks);
        completed = true;
        heuristic = near;
        monitor.setBestUnplaced(heuristic.unplaced);
        monitor.setBestOutside(heuristic.outside);
      }
    }
  }
  if (monitor.shouldStop()) {
    CpsatOutcome none;
    none.provenMinimum = heuristic.unplaced == bound.total;
    none.minimumUnplaced = heuristic.unplaced;
    return answer(none);
  }
  // Every goal at a value no timetable can beat: as many periods unplaced as a count says
  // must be, no more room periods outside than those periods relieve, and no gap, split
  // double or period away from its preferred end.
  auto atFloor = [&](const SoftProfile& f) {
    return f.unplaced == bound.total && f.outside <= std::max(0, outsideBound(model) - f.unplaced) && f.gaps == 0 &&
           f.missingDoubles == 0 && f.comfort == 0;
  };
  // A fully booked school completed by its own search is there at once: the formula would
  // take the rest of the limit to prove what the counts already do.
  if (atFloor(heuristic)) {
    CpsatOutcome done;
    done.provenMinimum = true;
    done.minimumUnplaced = heuristic.unplaced;
    done.settled = true;
    for (const ShortGroup& g : bound.groups) done.issues.push_back({"warning", g.message});
    return answer(done);
  }
  if (!worthBuilding(model, tunables, monitor.deadlineMs())) {
    CpsatOutcome none;
    none.provenMinimum = heuristic.unplaced == bound.total;
    none.minimumUnplaced = heuristic.unplaced;
    // Without the formula the local search goes on, with fresh draws, for the time left;
    // the run ends early only when every goal is at a value no timetable can beat.
    std::vector<Block> best = start;
    SoftProfile bestProfile = heuristic;
    for (std::uint64_t draw = 1; !atFloor(bestProfile) && !monitor.shouldStop(); ++draw) {
      std::vector<Block> polished =
          polishBlocks(model, tunables, monitor, best, static_cast<std::uint64_t>(model.problem->seed) + draw);
      SoftProfile f = softProfile(model, polished);
      if (!(f < bestProfile)) continue;
      best = std::move(polished);
      bestProfile = f;
      none.improved = true;
      none.blocks = best;
    }
    none.settled = atFloor(bestProfile);
    return answer(none);
  }
  monitor.cpsat(0);
  Search s(model, tunables, monitor, start);
  if (!s.sat.built()) {
    CpsatOutcome none;
    none.provenMinimum = heuristic.unplaced == bound.total;
    none.minimumUnplaced = heuristic.unplaced;
    return answer(none);
  }
  s.unplaced = heuristic.unplaced;
  s.sat.hint(start);
  if (heuristic.unplaced == bound.total) {
    s.out.provenMinimum = true;
    for (const ShortGroup& g : bound.groups) s.out.issues.push_back({"warning", g.message});
  } else {
    s.minimise(bound);
    if (s.out.provenMinimum && s.unplaced > 0) {
      for (const ShortGroup& g : bound.groups) s.out.issues.push_back({"warning", g.message});
    }
  }

  // Soft goals with the unplaced periods held at what we have.
  std::vector<int> fixedBounds;
  std::vector<int> unplacedLits;
  for (int part = 0; part < static_cast<int>(model.parts.size()); ++part) {
    for (int lit : s.sat.unplacedLiterals(part)) unplacedLits.push_back(lit);
  }
  if (s.unplaced == 0) {
    for (int part = 0; part < static_cast<int>(model.parts.size()); ++part) {
      if (model.parts[part].periods > 0) fixedBounds.push_back(s.sat.placedAtLeast()[part].back());
    }
    fixedBounds.push_back(s.sat.allPlaced());
  } else {
    std::vector<int> atLeast = totalizer(s.sat, unplacedLits, s.unplaced + 1);
    if (static_cast<int>(atLeast.size()) > s.unplaced) fixedBounds.push_back(-atLeast[s.unplaced]);
  }
  if (monitor.traces()) {
    monitor.trace("sat model: " + std::to_string(s.sat.variables()) + " variables, " +
                  std::to_string(s.sat.clauses()) + " clauses");
  }
  // A first answer of the solver's own; without one within its budget the goals start
  // from the timetable given, which keeps the bounds too.
  const int first = s.solve(fixedBounds, s.stallBudget(), "first");
  bool going = first != 20 && !monitor.shouldStop();
  if (first == 10) {
    s.found();
    // The goals are tightened from the better of the two timetables: the solver's first
    // answer ignores them, the heuristic's may be far ahead.
    if (heuristic < softProfile(model, s.current) && heuristic.unplaced <= s.unplaced) {
      s.current = start;
      s.unplaced = heuristic.unplaced;
    }
  }
  std::vector<Search::Goal> goals = {
      // Each period left out may relieve one full room by one.
      {"outside", &s.sat.outsideLiterals(), [](const SoftProfile& f) { return f.outside; },
       std::max(0, outsideBound(model) - s.unplaced), {}},
      {"gaps", &s.sat.gapLiterals(), [](const SoftProfile& f) { return f.gaps; }, 0, {}},
      {"doubles", &s.sat.doubleLiterals(), [](const SoftProfile& f) { return f.missingDoubles; }, 0, {}},
      {"comfort", &s.sat.comfortLiterals(), [](const SoftProfile& f) { return f.comfort; }, 0, {}},
  };
  // Every room period in its room, asked directly: on a fully booked school the bound
  // tightened step by step never gets there, while the implied rules make it one call.
  if (going && s.unplaced == 0 && goals[0].floor == 0 && softProfile(model, s.current).outside > 0) {
    std::vector<int> assumptions = fixedBounds;
    assumptions.push_back(s.sat.roomsKept());
    int status = s.solve(assumptions, tunables.proofConflicts, "rooms kept");
    if (status == 10) {
      s.found();
    } else if (status == 0 && monitor.shouldStop()) {
      going = false;
    }
  }
  // Rounds over the goals not yet settled until each is proven or the limit comes: local
  // search, then a call over the whole school with the goal one step below its value, then
  // neighbourhood calls, each goal bounded by those before it only (the goals are ranked).
  // A goal proven stays so while those before it keep their values; a goal that changes
  // opens again the ones after it. Each round gives the calls twice the conflicts of the
  // last, up to a cap, so the run spends its limit while something may still be gained and
  // ends early only on a proof.
  auto measures = [&](const SoftProfile& f) {
    std::vector<int> v;
    for (const Search::Goal& g : goals) v.push_back(g.measure(f));
    return v;
  };
  auto reopenAfter = [&](const std::vector<int>& before) {
    const std::vector<int> now = measures(softProfile(model, s.current));
    for (std::size_t i = 0; i < goals.size(); ++i) {
      if (now[i] == before[i]) continue;
      for (std::size_t j = i + 1; j < goals.size(); ++j) goals[j].proven = false;
      return;
    }
  };
  const int firstConflicts = s.stallBudget();
  int conflicts = firstConflicts;
  for (int round = 0; going; ++round) {
    bool open = false;
    for (std::size_t k = 0; k < goals.size() && going; ++k) {
      Search::Goal& g = goals[k];
      if (g.proven) continue;
      std::vector<int> before = measures(softProfile(model, s.current));
      s.relax(static_cast<int>(k));
      reopenAfter(before);
      std::vector<int> bounds = fixedBounds;
      for (std::size_t j = 0; j < k; ++j) {
        for (int lit : s.boundOf(goals[j])) bounds.push_back(lit);
      }
      before = measures(softProfile(model, s.current));
      Search::Tightened t = s.improve(g, bounds, conflicts);
      going = t != Search::Tightened::kStopped;
      g.proven = t == Search::Tightened::kProven;
      if (going && !g.proven && !g.atMost.empty()) {
        going = s.neighbourhoods(g, bounds, conflicts, std::max(200, firstConflicts / 8));
      }
      reopenAfter(before);
      open = open || !g.proven;
    }
    if (!open) {
      s.out.settled = true;
      break;
    }
    conflicts = std::min(conflicts * 2, firstConflicts * 64);
  }

  s.out.minimumUnplaced = s.unplaced;
  const SoftProfile reached = softProfile(model, s.current);
  if ((s.out.solutions > 0 && reached <= heuristic) || reached < heuristic) {
    s.out.improved = true;
    s.out.blocks = s.current;
  } else {
    s.out.minimumUnplaced = heuristic.unplaced;
    if (heuristic.unplaced != s.unplaced) s.out.provenMinimum = false;
  }
  return answer(s.out);
}

}  // namespace quorvel::solver
