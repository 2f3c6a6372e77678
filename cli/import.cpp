// quorvel-cli import FICHEIRO RESULTADO: stores a solver result, computed elsewhere, in the school
// file, under the same acceptance rule as the timetable page. Nothing is written unless the
// verification accepts every placement.
#include <ostream>

#include "cli/commands.h"
#include "cli/read_file.h"
#include "core/model/document_format.h"
#include "core/timetable/result_acceptance.h"
#include "core/timetable/result_import.h"
#include "core/timetable/verify.h"
#include "host/storage.h"

namespace quorvel::cli {

// Decides, counts, saves, and only then reports success. A refusal goes to `out` as a finding, a
// failed write to `err`. `doc` is the caller's copy to give up, since the accepted timetable is
// put into it; `readText` must be the text loadSchool handed out, not a new serialisation.
int storeSolverResult(SchoolDocument doc, const SolverResult& result, const std::string& schoolPath,
                      const std::string& readText, std::ostream& out, std::ostream& err) {
  ResultAcceptance decision = acceptSolverResult(doc, result);
  switch (decision.outcome) {
    case ResultOutcome::Error:
      out << "O motor de cálculo não produziu um horário. Nada foi gravado.\n";
      for (const std::string& message : decision.messages) out << "erro\t" << plainField(message) << '\n';
      return kExitFindings;
    case ResultOutcome::Rejected:
      out << plainField(decision.rejection) << "\nNada foi gravado.\n";
      for (const Conflict& c : decision.conflicts) out << c.code << '\t' << plainField(c.message) << '\n';
      return kExitFindings;
    case ResultOutcome::Accepted:
      // The one outcome that goes on to the save; the other two have returned.
      break;
  }

  // Counted before the next line, which moves the timetable out of `decision`.
  const PlacementTotals totals = placementTotals(doc, decision.timetable.placements);
  doc.timetable = std::move(decision.timetable);
  // When the file no longer holds `readText`, this fails and the other program's save stays.
  Result<host::Done> saved = host::DocumentStorage().saveIfUnchanged(schoolPath, serialiseDocument(doc), readText);
  if (!saved) {
    err << saved.error() << '\n';
    return kExitBadInput;
  }
  out << "Horário gravado em " << schoolPath << ": " << totals.placed << " / " << totals.total
      << " tempos colocados.\n";
  for (const UnplacedBlock& u : doc.timetable->unplaced) out << "por colocar\t" << plainField(u.message) << '\n';
  // A partial timetable is a result like any other: the page stores it too.
  return kExitOk;
}

// Sorts its arguments itself, because fileArgs takes a single file. A file that cannot be read or
// parsed gives kExitBadInput; a result that parses but is refused gives kExitFindings, from
// storeSolverResult.
int runImport(const Args& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> paths;
  for (const std::string& arg : args) {
    if (arg.size() > 1 && arg[0] == '-') {
      err << "quorvel-cli import: opção desconhecida: " << arg << "\nExperimente 'quorvel-cli --help'.\n";
      return kExitBadInput;
    }
    paths.push_back(arg);
  }
  if (paths.size() != 2) {
    err << "quorvel-cli import: "
        << (paths.empty() ? "falta o ficheiro da escola." : paths.size() == 1 ? "falta o ficheiro do resultado."
                                                                              : "só se indicam dois ficheiros.")
        << "\nExperimente 'quorvel-cli --help'.\n";
    return kExitBadInput;
  }
  const std::string& schoolPath = paths[0];
  const std::string& resultPath = paths[1];

  std::string schoolText;
  // The school is read first, so when both files are bad its failure is the one reported.
  auto doc = loadSchool(schoolPath, err, &schoolText);
  if (!doc) return kExitBadInput;
  Result<std::string> text = readTextFile(resultPath);
  if (!text) {
    err << text.error() << '\n';
    return kExitBadInput;
  }
  Result<SolverResult> result = parseSolverResult(*text);
  if (!result) {
    // The parser sees only text, so the path is added here; readTextFile's own messages already
    // name it.
    err << resultPath << ": " << result.error() << '\n';
    return kExitBadInput;
  }

  return storeSolverResult(std::move(*doc), *result, schoolPath, schoolText, out, err);
}

}  // namespace quorvel::cli
