/*
 * Carries out the subcommands that only read a school, and holds the helpers other commands share.
 * A subcommand has fileArgs sort its arguments, gives the path to loadSchool, and passes the
 * parsed document to the core functions, printing what they return on `out`. The two helpers have
 * already written their failure text on `err` when they come back empty, so the caller adds
 * nothing and returns kExitBadInput. No state is kept between calls.
 */
#include "cli/commands.h"

#include <algorithm>
#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/read_file.h"
#include "core/model/document_format.h"
#include "core/model/validation.h"
#include "core/timetable/problem.h"
#include "core/timetable/signature.h"
#include "core/timetable/verify.h"

namespace quorvel::cli {

namespace {

using nlohmann::json;

// Non-ASCII as itself; a stray invalid byte must not end the program.
std::string dumpLine(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

// Works on bytes and decodes nothing beyond the few sequences it drops, so accented letters and
// even invalid bytes pass through unchanged. For example "8A\r\nManhã" becomes "8A Manhã".
std::string plainField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inBreak = false;
  for (std::size_t i = 0; i < text.size();) {
    // Where plain char is signed, the bytes of an accented letter are negative and would pass the
    // `< 0x20` test below without this cast.
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;  // bytes of a character to drop
    if (c < 0x20 || c == 0x7f) length = 1;
    else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) length = 2;  // NEL
    else if (c == 0xe2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
             (static_cast<unsigned char>(text[i + 2]) == 0xa8 || static_cast<unsigned char>(text[i + 2]) == 0xa9))
      length = 3;  // line and paragraph separators
    if (length == 0) {
      out.push_back(text[i]);
      inBreak = false;
      ++i;
      continue;
    }
    // An ordinary blank is no break and ends the run: a tab, a line break and a blank give two
    // blanks.
    if (!inBreak) out.push_back(' ');
    inBreak = true;
    i += length;
  }
  return out;
}

bool FileArgs::has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<FileArgs> fileArgs(const Args& args, const std::vector<std::string_view>& allowedFlags,
                                 std::string_view command, std::ostream& err) {
  FileArgs parsed;
  // Kept apart from `path`, since an empty argument also counts as the file and must not let a
  // second one in.
  bool havePath = false;
  for (const std::string& arg : args) {
    // A lone "-" is taken as a file name, not as an option.
    if (arg.size() > 1 && arg[0] == '-') {
      if (std::find(allowedFlags.begin(), allowedFlags.end(), arg) == allowedFlags.end()) {
        err << "quorvel-cli " << command << ": opção desconhecida: " << arg << "\n"
            << "Experimente 'quorvel-cli --help'.\n";
        return std::nullopt;
      }
      parsed.flags.push_back(arg);
    } else if (!havePath) {
      parsed.path = arg;
      havePath = true;
    } else {
      err << "quorvel-cli " << command << ": só se indica um ficheiro: " << arg << "\n"
          << "Experimente 'quorvel-cli --help'.\n";
      return std::nullopt;
    }
  }
  if (!havePath) {
    err << "quorvel-cli " << command << ": falta o ficheiro da escola.\n"
        << "Experimente 'quorvel-cli --help'.\n";
    return std::nullopt;
  }
  return parsed;
}

std::optional<SchoolDocument> loadSchool(const std::string& path, std::ostream& err, std::string* read) {
  Result<std::string> text = readTextFile(path);
  if (!text) {
    err << text.error() << "\n";
    return std::nullopt;
  }
  // Handed over before parsing, as read: storeSolverResult later compares the file with this text,
  // which a fresh serialisation might not match.
  if (read != nullptr) *read = *text;
  Result<SchoolDocument> doc = parseDocument(*text);
  if (!doc) {
    err << doc.error() << "\n";
    return std::nullopt;
  }
  return std::move(doc).value();
}

int runValidate(const Args& args, std::ostream& out, std::ostream& err) {
  const auto parsed = fileArgs(args, {"--json"}, "validate", err);
  if (!parsed) return kExitBadInput;
  const auto doc = loadSchool(parsed->path, err);
  if (!doc) return kExitBadInput;
  const std::vector<DataIssue> issues = validateDocument(*doc);
  bool anyError = false;
  json list = json::array();
  for (const DataIssue& issue : issues) {
    // One error is enough to decide the status; issues of other levels are printed but leave it at
    // kExitOk.
    anyError = anyError || issue.level == IssueLevel::Error;
    if (parsed->has("--json")) {
      list.push_back({{"level", issueLevelName(issue.level)}, {"page", issue.page}, {"message", issue.message}});
    } else {
      out << issueLevelName(issue.level) << '\t' << issue.page << '\t' << plainField(issue.message) << '\n';
    }
  }
  // Without issues this still prints an empty array, where the plain form prints nothing.
  if (parsed->has("--json")) out << dumpLine(list) << '\n';
  return anyError ? kExitFindings : kExitOk;
}

// Does not validate first, unlike runGenerate, so the problem of a school with data errors can be
// printed too.
int runProblem(const Args& args, std::ostream& out, std::ostream& err) {
  const auto parsed = fileArgs(args, {"--keep-locked"}, "problem", err);
  if (!parsed) return kExitBadInput;
  const auto doc = loadSchool(parsed->path, err);
  if (!doc) return kExitBadInput;
  // Exactly the bytes the solver receives: no line break after them.
  out << problemText(buildSolverProblem(*doc, {.keepLocked = parsed->has("--keep-locked")}));
  return kExitOk;
}

int runSignature(const Args& args, std::ostream& out, std::ostream& err) {
  const auto parsed = fileArgs(args, {}, "signature", err);
  if (!parsed) return kExitBadInput;
  const auto doc = loadSchool(parsed->path, err);
  if (!doc) return kExitBadInput;
  out << computeDataSignature(*doc) << '\n';
  return kExitOk;
}

int runVerify(const Args& args, std::ostream& out, std::ostream& err) {
  const auto parsed = fileArgs(args, {"--json"}, "verify", err);
  if (!parsed) return kExitBadInput;
  const auto doc = loadSchool(parsed->path, err);
  if (!doc) return kExitBadInput;
  // A school without a timetable has no conflicts and exits with kExitOk.
  const std::vector<Conflict> conflicts =
      doc->timetable ? verifyPlacements(*doc, doc->timetable->placements) : std::vector<Conflict>{};
  if (parsed->has("--json")) {
    json list = json::array();
    for (const Conflict& c : conflicts) {
      json cells = json::array();
      for (const ConflictCell& cell : c.cells) {
        json item = json::object();
        // An absent class or teacher leaves its key out instead of writing null.
        if (cell.classId) item["classId"] = *cell.classId;
        if (cell.teacherId) item["teacherId"] = *cell.teacherId;
        item["day"] = cell.day;
        item["period"] = cell.period;
        cells.push_back(std::move(item));
      }
      list.push_back({{"code", c.code}, {"message", c.message}, {"cells", std::move(cells)}});
    }
    out << dumpLine(list) << '\n';
  } else {
    for (const Conflict& c : conflicts) out << c.code << '\t' << plainField(c.message) << '\n';
  }
  return conflicts.empty() ? kExitOk : kExitFindings;
}

}  // namespace quorvel::cli
