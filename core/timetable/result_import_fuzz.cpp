// libFuzzer target: any text the solver may hand back goes through parsing, import, both
// verifications and the progress merge without crashing.
// Built by hand (it is not part of the CMake build):
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. -I<build>/generated
//     core/timetable/{result_import_fuzz,problem,problem_check,result_import,signature,json_text,verify}.cpp
//     core/model/{calendar,study_plan,collate,collate_icu,ids}.cpp -licuuc -licui18n
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/timetable/problem.h"
#include "core/timetable/problem_check.h"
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
  return 0;
}
