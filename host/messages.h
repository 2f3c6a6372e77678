// Every Portuguese failure text the host sends to the interface, built in one place so that
// the wording cannot drift between commands. {path} is always the path as the interface
// passed it; {e} an error description from errors.h.
//
//   messages::cannotOpen("/h/escola.horario", osError(ENOENT))
//   // "Não foi possível abrir /h/escola.horario: No such file or directory (os error 2)"
#pragma once

#include <string>
#include <string_view>

namespace quorvel::host::messages {

using std::string;
using std::string_view;

// School files.
string cannotOpen(string_view path, string_view e);
string cannotWriteTo(string_view path, string_view e);
string writeFailed(string_view e);
string syncFailed(string_view e);
string verifyReadFailed(string_view e);
inline constexpr const char* kDocumentVerifyMismatch =
    "A verificação da gravação falhou; o ficheiro original não foi alterado.";
string dataFolderUnavailable(string_view e);
string cannotCreateFolder(string_view folder, string_view e);
string backupFailed(string_view e);
string cannotReplaceFile(string_view e);
// The school changed on disk between reading it and saving the work done on it.
string changedSinceRead(string_view path);

// Logo images.
string cannotReadImage(string_view e);
inline constexpr const char* kImageTooLarge = "A imagem é demasiado grande (máximo 3 MB).";
inline constexpr const char* kImageFormat = "Formato de imagem não suportado (use PNG ou JPG).";

// Exports.
inline constexpr const char* kExportKind = "Só é possível exportar ficheiros PDF ou Excel (.xlsx).";
string invalidData(string_view e);
inline constexpr const char* kExportVerifyMismatch = "A verificação da gravação falhou.";
string cannotReplaceExport(string_view path, string_view e);
string cannotWriteExport(string_view path, string_view e);
inline constexpr const char* kOpenKind = "Só é possível abrir ficheiros PDF ou Excel.";
string fileMissing(string_view path);
string cannotOpenFile(string_view e);

// Solver.
inline constexpr const char* kSolverBusy = "Já está a decorrer um cálculo.";
inline constexpr const char* kBrokenState = "Estado interno inválido.";
string cacheFolderUnavailable(string_view e);
string cannotWriteProblem(string_view e);
string solverNotFound(string_view e);
string cannotStartSolver(string_view e);
string solverReadError(string_view s);
string solverEndedWithoutResult(string_view code, string_view e);
string cannotRequestStop(string_view e);

// The dispatcher's own refusals, for requests the interface never sends.
string unknownCommand(string_view name);
string badArgument(string_view command, string_view argument);
// A message from anything but the application's own page (another frame, say).
inline constexpr const char* kForeignPage = "Pedido recusado: só a página da aplicação pode usar o programa.";
// A text argument that has no exact UTF-8 form (half of a surrogate pair).
string inexactText(string_view command, string_view argument);
// A fault in the host itself (such as memory running out) caught at the command boundary.
string internalError(string_view e);

// Start-up.
string startupFailed(string_view description);

}  // namespace quorvel::host::messages
