#include "solver/run.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>

#include "solver/final_check.h"
#include "solver/finish.h"
#include "solver/heuristic.h"
#include "solver/reasons.h"
#include "solver/sat_search.h"
#include "solver/tight_search.h"

namespace quorvel::solver {
namespace {

Assignment assignmentOf(const Model& model, const std::vector<Block>& blocks) {
  Assignment a(model);
  for (const Block& b : blocks) a.place(b.part, b.day, b.period, b.length, b.fixed, b.outside);
  return a;
}

void weeklyMaximumWarnings(const Assignment& a, std::vector<Issue>& issues) {
  const Model& m = a.model();
  const Problem& p = *m.problem;
  for (int t = 0; t < static_cast<int>(p.teachers.size()); ++t) {
    int total = 0;
    for (int l : m.lessonsOfTeacher[t]) total += a.placedOfLesson(l);
    if (total > p.teachers[t].maxPerWeek) {
      issues.push_back({"warning", p.teachers[t].name + ": " + std::to_string(total) +
                                       " tempos por semana, acima do máximo de " +
                                       std::to_string(p.teachers[t].maxPerWeek) + "."});
    }
  }
}

}  // namespace

Outcome solveProblem(const Problem& problem, Monitor& monitor, const Tunables& tunables) {
  Model model = buildModel(problem);
  Outcome outcome;
  // Where every class and teacher is busy in (nearly) every period, the heuristic's repair
  // stalls with room periods outside or unplaced, while the fully booked search mostly
  // completes the school in a fraction of a second: it goes first there, and the heuristic
  // runs only when it came short; the better of the two timetables goes on.
  HeuristicOutcome heuristic;
  std::optional<TightResult> tight;
  if (tightSearchApplies(model)) {
    monitor.setBestUnplaced(model.totalPeriods());
    monitor.heuristic(1, tunables.attempts);
    tight = tightSearch(model, {}, monitor, tunables, static_cast<std::uint64_t>(problem.seed));
  }
  auto takeTight = [&] {
    heuristic.blocks = tight->blocks;
    heuristic.unplaced = 0;
    heuristic.cost = totalCost(assignmentOf(model, heuristic.blocks), tunables);
    monitor.setBestUnplaced(0);
    monitor.setBestOutside(tight->roomClashes);
  };
  if (tight && tight->roomClashes == 0) {
    takeTight();
  } else {
    heuristic = runHeuristic(model, tunables, monitor, problem.seed, monitor.deadlineMs(), outcome.issues);
    const SoftProfile found = softProfile(model, heuristic.blocks);
    if (tight && (found.unplaced > 0 || tight->roomClashes < found.outside)) takeTight();
  }

  CpsatOutcome cpsat = runCpsat(model, heuristic.blocks, tunables, monitor);
  std::vector<Block> blocks = heuristic.blocks;
  outcome.engine = "heuristic";
  if (cpsat.improved) {
    blocks = cpsat.blocks;
    outcome.engine = "cpsat";
  }
  outcome.provenMinimum = cpsat.provenMinimum;
  if (cpsat.settled && !monitor.stoppedByUser()) monitor.settled();
  outcome.issues.insert(outcome.issues.end(), cpsat.issues.begin(), cpsat.issues.end());

  Assignment a = assignmentOf(model, blocks);
  // After a stop asked by the user the timetable stays as the search left it.
  if (!monitor.stoppedByUser()) fillOpenPlaces(a);
  bringIntoRooms(a);
  // Never hand back a timetable the application would reject.
  a = assignmentOf(model, keepAcceptable(model, a.liveBlocks()));
  outcome.placements = toPlacements(model, a.liveBlocks());
  outcome.unplaced = unplacedEntries(a);
  if (outcome.provenMinimum && a.unplacedPeriods() != cpsat.minimumUnplaced) {
    outcome.provenMinimum = false;  // the final check had to take something out
  }
  std::vector<Issue> outside = outsideIssues(a);
  outcome.issues.insert(outcome.issues.end(), outside.begin(), outside.end());
  outcome.roomPeriodsOutside = a.outsidePeriods();
  weeklyMaximumWarnings(a, outcome.issues);
  outcome.classGaps = a.classGaps();
  outcome.status = outcome.unplaced.empty() ? "complete" : "partial";
  outcome.stoppedByUser = monitor.stoppedByUser();
  outcome.seconds = static_cast<double>(monitor.elapsedMs()) / 1000.0;
  return outcome;
}

int runSolver(const RunFiles& files, const Monitor::Sink& progress) {
  const auto started = std::chrono::steady_clock::now();
  Outcome outcome;
  std::ifstream in(files.input, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in) {
    outcome = errorOutcome("Não foi possível ler o ficheiro do problema: " + files.input, 0);
  } else {
    Result<Problem> problem = parseProblem(text.str());
    if (!problem) {
      outcome = errorOutcome(problem.error(), 0);
    } else {
      Monitor monitor(files.stopFile, problem->timeLimitSeconds, progress, started);
      outcome = solveProblem(*problem, monitor, defaultTunables());
    }
  }
  if (!writeResultFile(files.output, resultJson(outcome).dump())) {
    if (progress) progress("Não foi possível gravar o resultado em " + files.output);
    return 1;
  }
  return outcome.status == "error" ? 1 : 0;
}

}  // namespace quorvel::solver
