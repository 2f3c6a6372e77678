// quorvel-cli generate FICHEIRO [--keep-locked]: computes the timetable of a school file with
// the solver engine, in-process, and stores it in the file once the verification accepts it.
#include <ostream>

#include "cli/commands.h"
#include "core/model/validation.h"
#include "core/timetable/problem.h"
#include "core/timetable/result_import.h"
#include "solver/run.h"

namespace quorvel::cli {

int runGenerate(const Args& args, std::ostream& out, std::ostream& err) {
  const auto parsed = fileArgs(args, {"--keep-locked"}, "generate", err);
  if (!parsed) return kExitBadInput;
  std::string schoolText;
  auto doc = loadSchool(parsed->path, err, &schoolText);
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
  // The result goes through the same reading as a result file given to import.
  Result<SolverResult> result = parseSolverResult(solver::resultJson(outcome).dump());
  if (!result) {
    err << result.error() << '\n';
    return kExitFindings;
  }
  // The search may take minutes: a window that saved the school meanwhile keeps its save.
  return storeSolverResult(std::move(*doc), *result, parsed->path, schoolText, out, err);
}

}  // namespace quorvel::cli
