// The subcommands of quorvel-cli. Each gets its arguments (after the subcommand's name) and
// the two output streams, and returns the exit status: 0 all well (for import and generate: a
// timetable was stored, complete or partial), 1 findings (errors, conflicts, a refused
// result), 2 bad input (unreadable or unwritable file, not a school file, wrong arguments).
//
//   int status = runVerify({"escola.horario", "--json"}, std::cout, std::cerr);
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/document.h"
#include "core/timetable/result_import.h"

namespace quorvel::cli {

using Args = std::vector<std::string>;
using CommandFunction = int (*)(const Args& args, std::ostream& out, std::ostream& err);

inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1;
inline constexpr int kExitBadInput = 2;

int runValidate(const Args& args, std::ostream& out, std::ostream& err);
int runProblem(const Args& args, std::ostream& out, std::ostream& err);
int runSignature(const Args& args, std::ostream& out, std::ostream& err);
int runVerify(const Args& args, std::ostream& out, std::ostream& err);
// import FICHEIRO RESULTADO: stores a solver result file in the school file once verified.
int runImport(const Args& args, std::ostream& out, std::ostream& err);
// In generate.cpp (the solver's command), when that file is part of the build.
int runGenerate(const Args& args, std::ostream& out, std::ostream& err);

// Splits a command's arguments into the one file and the allowed flags; prints the failure
// on err and gives nothing for anything else.
struct FileArgs {
  std::string path;
  std::vector<std::string> flags;
  bool has(std::string_view flag) const;
};
std::optional<FileArgs> fileArgs(const Args& args, const std::vector<std::string_view>& allowedFlags,
                                 std::string_view command, std::ostream& err);

// A text as one field of a plain output line: each run of line breaks, tabs and other
// control characters (the Unicode line and paragraph separators too) becomes one blank, so
// a name typed with a line break cannot split a finding over two lines.
std::string plainField(std::string_view text);

// Reads and parses the school file; prints the application's failure text on err. `text`,
// when given, receives what the file held.
std::optional<SchoolDocument> loadSchool(const std::string& path, std::ostream& err, std::string* text = nullptr);

// The one road of a solver result into a school file, for import and generate alike: the
// page's acceptance rule, then the window's save (verified temporary file, backup, the
// file's mode and links kept), and only while the file still holds `readText`, the text
// `doc` was read from. Prints the outcome; returns 0 when a timetable, complete or partial,
// was stored, 1 when the result was refused, 2 when the file could not be written.
int storeSolverResult(SchoolDocument doc, const SolverResult& result, const std::string& schoolPath,
                      const std::string& readText, std::ostream& out, std::ostream& err);

}  // namespace quorvel::cli
