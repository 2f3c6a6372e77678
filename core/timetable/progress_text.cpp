/*
 * Turns merged solver progress into one Portuguese status sentence, chosen by phase and extended
 * with the counts that are present.
 */
#include "core/timetable/progress_text.h"

namespace quorvel {

std::string progressText(const SolverProgress& p) {
  if (p.phase == "cpsat") {
    std::string text = "A optimizar (CP-SAT)";
    if (p.solutions && *p.solutions != 0) text += " — " + std::to_string(*p.solutions) + " solução(ões) encontradas";
    return text;
  }
  if (p.phase == "heuristic") {
    std::string text = "A construir o horário";
    if (p.attempt && *p.attempt != 0) {
      text += " — tentativa " + std::to_string(*p.attempt) + " de " + (p.attempts ? std::to_string(*p.attempts) : "?");
    }
    // Unlike the counters above, a present 0 is shown: it says nothing is left to place.
    if (p.unplaced) text += ", " + std::to_string(*p.unplaced) + " bloco(s) por colocar";
    return text;
  }
  return "A preparar os dados…";
}

}  // namespace quorvel
