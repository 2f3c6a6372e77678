#include "core/timetable/result_acceptance.h"

namespace quorvel {

namespace {

// The error notification has room for a few lines; the rest would only push the first away.
constexpr std::size_t kShownErrorMessages = 6;

}  // namespace

ResultAcceptance acceptSolverResult(const SchoolDocument& doc, const SolverResult& result,
                                    std::chrono::system_clock::time_point now) {
  ResultAcceptance decision;
  if (result.status == "error") {
    decision.outcome = ResultOutcome::Error;
    for (const ResultIssue& issue : result.issues) {
      if (issue.level == "error" && decision.messages.size() < kShownErrorMessages) {
        decision.messages.push_back(issue.message);
      }
    }
    if (decision.messages.empty()) decision.messages.push_back("Erro desconhecido.");
    return decision;
  }
  Timetable timetable = importSolverResult(doc, result, now);
  std::vector<Conflict> conflicts = verifyPlacements(doc, timetable.placements);
  if (!conflicts.empty()) {
    decision.outcome = ResultOutcome::Rejected;
    decision.rejection = "A verificação encontrou " + std::to_string(conflicts.size()) +
                         " problema(s): " + conflicts.front().message;
    decision.conflicts = std::move(conflicts);
    return decision;
  }
  decision.outcome = ResultOutcome::Accepted;
  decision.timetable = std::move(timetable);
  return decision;
}

ResultAcceptance acceptSolverResult(const SchoolDocument& doc, const SolverResult& result) {
  return acceptSolverResult(doc, result, std::chrono::system_clock::now());
}

}  // namespace quorvel
