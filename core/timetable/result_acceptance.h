// Whether a solver result may become the school's timetable: the one rule that the timetable
// page and the command line both apply before storing anything.
//
// A status "error" is shown, never stored; otherwise a value that the school file could not
// hold once stored (a placement of length 3, class gaps beyond 2^53 - 1) rejects the result
// whole, and so does a single conflict of the verification of the imported placements.
//
//   ResultAcceptance decision = acceptSolverResult(doc, *parseSolverResult(text));
//   if (decision.outcome == ResultOutcome::Accepted) doc.timetable = std::move(decision.timetable);
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/model/document.h"
#include "core/timetable/result_import.h"
#include "core/timetable/verify.h"

namespace quorvel {

enum class ResultOutcome { Error, Rejected, Accepted };

struct ResultAcceptance {
  ResultOutcome outcome = ResultOutcome::Error;
  // Error: the result's error messages, at most six, "Erro desconhecido." when it gave none.
  std::vector<std::string> messages;
  // Rejected: every conflict, and the summary the user reads:
  // "A verificação encontrou {n} problema(s): {first conflict's message}"; or, with no
  // conflicts, "O resultado do motor de cálculo tem dados inválidos ({place}: {why})."
  std::vector<Conflict> conflicts;
  std::string rejection;
  // Accepted: the timetable to store, stamped with the document's data signature.
  Timetable timetable;
};

[[nodiscard]] ResultAcceptance acceptSolverResult(const SchoolDocument& doc, const SolverResult& result,
                                                  std::chrono::system_clock::time_point now);
[[nodiscard]] ResultAcceptance acceptSolverResult(const SchoolDocument& doc, const SolverResult& result);

}  // namespace quorvel
