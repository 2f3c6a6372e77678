// quorvel-cli import FICHEIRO RESULTADO: stores a solver result, computed elsewhere, in the school
// file, under the same acceptance rule as the timetable page. Nothing is written unless the
// verification accepts every placement.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/commands.h"
#include "cli/read_file.h"
#include "core/model/document_format.h"
#include "core/timetable/result_acceptance.h"
#include "core/timetable/result_import.h"
#include "core/timetable/verify.h"

namespace quorvel::cli {
namespace {

std::string osError(int code) { return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")"; }

Failure cannotWrite(const std::string& path, int code) {
  return Failure{"Não foi possível gravar em " + path + ": " + osError(code)};
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Whether the bytes now in the file are the ones meant for it.
bool readsBackAs(int fd, const std::string& text) {
  std::string back;
  back.reserve(text.size());
  char buffer[1 << 16];
  off_t at = 0;
  while (true) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    back.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  return back == text;
}

// A school file is replaced only by a complete, synced copy: a crash or a full disk part-way
// leaves the previous version in place. The copy keeps the permissions of the file it replaces.
Result<bool> replaceFile(const std::string& path, const std::string& text) {
  struct stat target {};
  const mode_t mode = ::stat(path.c_str(), &target) == 0 ? (target.st_mode & 07777) : 0644;
  std::string temporary = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return cannotWrite(path, errno);
  int error = 0;
  if (!writeAll(fd, text) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
    error = errno;
  } else if (!readsBackAs(fd, text)) {
    error = errno != 0 ? errno : EIO;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return cannotWrite(path, error);
  }
  // The rename itself reaches the disk only with the folder.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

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

  auto doc = loadSchool(schoolPath, err);
  if (!doc) return kExitBadInput;
  Result<std::string> text = readTextFile(resultPath);
  if (!text) {
    err << text.error() << '\n';
    return kExitBadInput;
  }
  Result<SolverResult> result = parseSolverResult(*text);
  if (!result) {
    err << resultPath << ": " << result.error() << '\n';
    return kExitBadInput;
  }

  ResultAcceptance decision = acceptSolverResult(*doc, *result);
  switch (decision.outcome) {
    case ResultOutcome::Error:
      out << "O motor de cálculo não produziu um horário. Nada foi gravado.\n";
      for (const std::string& message : decision.messages) out << "erro\t" << message << '\n';
      return kExitFindings;
    case ResultOutcome::Rejected:
      out << decision.rejection << "\nNada foi gravado.\n";
      for (const Conflict& c : decision.conflicts) out << c.code << '\t' << c.message << '\n';
      return kExitFindings;
    case ResultOutcome::Accepted:
      break;
  }

  const PlacementTotals totals = placementTotals(*doc, decision.timetable.placements);
  doc->timetable = std::move(decision.timetable);
  Result<bool> saved = replaceFile(schoolPath, serialiseDocument(*doc));
  if (!saved) {
    err << saved.error() << '\n';
    return kExitBadInput;
  }
  out << "Horário gravado em " << schoolPath << ": " << totals.placed << " / " << totals.total
      << " tempos colocados.\n";
  for (const UnplacedBlock& u : doc->timetable->unplaced) out << "por colocar\t" << u.message << '\n';
  return kExitOk;
}

}  // namespace quorvel::cli
