// libFuzzer target: any text the solver may hand back goes through parsing, import, both
// verifications and the progress merge without crashing, and a result the acceptance lets
// through is a timetable that the school file writes and reads back unchanged.
// Built and run by scripts/fuzz.sh (scripts/fuzz.sh 60 result_import).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/model/document_format.h"
#include "core/timetable/problem.h"
#include "core/timetable/problem_check.h"
#include "core/timetable/result_acceptance.h"
#include "core/timetable/result_import.h"
#include "core/timetable/test_school.h"
#include "core/timetable/verify.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  static const SchoolDocument doc = testing::testSchool();
  static const nlohmann::json problem = nlohmann::json::parse(problemText(buildSolverProblem(doc)));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SolverProgress progress;
  mergeSolverProgress(progress, text);
  Result<SolverResult> result = parseSolverResult(text);
  if (!result) return 0;
  const Timetable timetable = importSolverResult(doc, *result);
  (void)verifyPlacements(doc, timetable.placements);
  (void)verifyAgainstProblem(problem, result->placements);
  (void)missingBlocks(doc, timetable.placements);
  ResultAcceptance decision = acceptSolverResult(doc, *result);
  if (decision.outcome == ResultOutcome::Accepted) {
    SchoolDocument stored = doc;
    stored.timetable = std::move(decision.timetable);
    Result<SchoolDocument> again = parseDocument(serialiseDocument(stored));
    if (!again || !(*again == stored)) {
      std::fprintf(stderr, "accepted result does not survive the school file: %s\n",
                   again ? "read back different" : again.error().c_str());
      std::abort();
    }
  }
  return 0;
}
