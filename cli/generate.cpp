// quorvel-cli generate FICHEIRO [--keep-locked]: computes the timetable of a school file with
// the solver engine, in-process, and stores it in the file once the verification accepts it.
#include <cstdio>
#include <fstream>
#include <ostream>

#include "cli/commands.h"
#include "core/model/document_format.h"
#include "core/model/validation.h"
#include "core/timetable/problem.h"
#include "core/timetable/result_import.h"
#include "core/timetable/verify.h"
#include "solver/run.h"

namespace quorvel::cli {
namespace {

bool writeAtomically(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    if (!file) return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int runGenerate(const Args& args, std::ostream& out, std::ostream& err) {
  const auto parsed = fileArgs(args, {"--keep-locked"}, "generate", err);
  if (!parsed) return kExitBadInput;
  auto doc = loadSchool(parsed->path, err);
  if (!doc) return kExitBadInput;
  // The application generates only from data without errors; so does the command.
  bool blocked = false;
  for (const DataIssue& issue : validateDocument(*doc)) {
    if (issue.level != IssueLevel::Error) continue;
    err << "erro\t" << issue.page << '\t' << issue.message << '\n';
    blocked = true;
  }
  if (blocked) return kExitFindings;

  const std::string text = problemText(buildSolverProblem(*doc, {.keepLocked = parsed->has("--keep-locked")}));
  Result<solver::Problem> problem = solver::parseProblem(text);
  if (!problem) {
    err << problem.error() << '\n';
    return kExitFindings;
  }
  solver::Monitor monitor("", problem->timeLimitSeconds, [&](const std::string& line) { err << line << '\n'; });
  const solver::Outcome outcome = solver::solveProblem(*problem, monitor, solver::defaultTunables());
  const SolverResult result = solverResultFromJson(solver::resultJson(outcome));
  Timetable timetable = importSolverResult(*doc, result);
  const std::vector<Conflict> conflicts = verifyPlacements(*doc, timetable.placements);
  if (!conflicts.empty()) {
    err << conflicts.front().message << '\n';
    return kExitFindings;
  }
  const PlacementTotals totals = placementTotals(*doc, timetable.placements);
  doc->timetable = std::move(timetable);
  if (!writeAtomically(parsed->path, serialiseDocument(*doc))) {
    err << "Não foi possível gravar " << parsed->path << '\n';
    return kExitBadInput;
  }
  out << totals.placed << " / " << totals.total << " tempos colocados\n";
  for (const UnplacedBlock& u : doc->timetable->unplaced) out << "por colocar\t" << u.message << '\n';
  return result.status == "complete" ? kExitOk : kExitFindings;
}

}  // namespace quorvel::cli
