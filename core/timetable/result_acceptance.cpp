/*
 * Decides whether a solver result becomes a timetable, in a fixed order: the solver's own error,
 * then values the school file could not store, then conflicts among the imported placements. The
 * first of these that applies ends the decision, so the value check always runs before
 * importSolverResult and verifyPlacements.
 */
#include "core/timetable/result_acceptance.h"

#include <cmath>
#include <optional>

#include "core/model/document_format.h"

namespace quorvel {

namespace {

// The error notification has room for a few lines; the rest would only push the first away.
constexpr std::size_t kShownErrorMessages = 6;

// The first value, in the result's order, that the stored timetable could not hold, as
// "{place}: {why}" in the file reader's words.
std::optional<std::string> unstorableValue(const SolverResult& result) {
  // Already in "{place}: {why}" form. It reports numbers such as a day of 1e300, which the loops
  // below could not notice from the parsed members.
  if (result.unreadableNumber) return result.unreadableNumber;
  auto whole = [](const std::string& place, Whole value) -> std::optional<std::string> {
    // The cast may round above 2^53, but not back under the limit: 9007199254740993 becomes
    // 9007199254740992, still over 9007199254740991.
    if (auto problem = wholeNumberProblem(static_cast<double>(value))) return place + ": " + *problem;
    return std::nullopt;
  };
  if (!std::isfinite(result.stats.seconds)) return "stats.seconds: Invalid input: expected number, received number";
  if (auto problem = whole("stats.class_gaps", result.stats.classGaps)) return problem;
  for (std::size_t i = 0; i < result.placements.size(); ++i) {
    const ResultPlacement& p = result.placements[i];
    const std::string at = "placements." + std::to_string(i) + ".";
    if (auto problem = whole(at + "period", p.period)) return problem;
    if (auto problem = whole(at + "length", p.length)) return problem;
    // Tested after the whole-number range, so a length of 2^60 is reported against that limit and
    // a length of 3 against 2.
    if (p.length < 1) return at + "length: Too small: expected number to be >=1";
    if (p.length > 2) return at + "length: Too big: expected number to be <=2";
  }
  for (std::size_t i = 0; i < result.unplaced.size(); ++i) {
    // Unplaced lengths need only be storable; the 1 to 2 range is for placements.
    if (auto problem = whole("unplaced." + std::to_string(i) + ".length", result.unplaced[i].length)) return problem;
  }
  return std::nullopt;
}

}  // namespace

ResultAcceptance acceptSolverResult(const SchoolDocument& doc, const SolverResult& result,
                                    std::chrono::system_clock::time_point now) {
  ResultAcceptance decision;
  if (result.status == "error") {
    decision.outcome = ResultOutcome::Error;
    for (const ResultIssue& issue : result.issues) {
      // Issues of other levels are skipped and use up none of the places.
      if (issue.level == "error" && decision.messages.size() < kShownErrorMessages) {
        decision.messages.push_back(issue.message);
      }
    }
    if (decision.messages.empty()) decision.messages.push_back("Erro desconhecido.");
    return decision;
  }
  if (std::optional<std::string> unstorable = unstorableValue(result)) {
    decision.outcome = ResultOutcome::Rejected;
    decision.rejection = "O resultado do motor de cálculo tem dados inválidos (" + *unstorable + ").";
    return decision;
  }
  Timetable timetable = importSolverResult(doc, result, now);
  std::vector<Conflict> conflicts = verifyPlacements(doc, timetable.placements);
  if (!conflicts.empty()) {
    decision.outcome = ResultOutcome::Rejected;
    // The count and first message are read before the list is moved into the decision.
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
