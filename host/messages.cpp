/*
 * Builds the host's failure messages by joining fixed Portuguese wording with the paths, names and
 * error descriptions the caller supplies. The functions keep no state and share one helper, join,
 * so a message depends on nothing but its arguments. They neither detect an error nor translate
 * its description: both happen before the call, and the finished text is returned as a new string.
 */
#include "host/messages.h"

namespace quorvel::host::messages {
namespace {

// Adds no separator of its own, so the spaces, colons and brackets must be part of the wording
// passed in. An empty part contributes nothing. The views are read only during the call, and the
// result owns its text.
string join(std::initializer_list<string_view> parts) {
  string out;
  for (string_view part : parts) out.append(part);
  return out;
}

}  // namespace

string cannotOpen(string_view path, string_view e) { return join({"Não foi possível abrir ", path, ": ", e}); }
string cannotWriteTo(string_view path, string_view e) { return join({"Não foi possível gravar em ", path, ": ", e}); }
string writeFailed(string_view e) { return join({"Erro ao gravar: ", e}); }
string syncFailed(string_view e) { return join({"Erro ao gravar no disco: ", e}); }
string verifyReadFailed(string_view e) { return join({"Erro ao verificar a gravação: ", e}); }
string dataFolderUnavailable(string_view e) { return join({"Pasta de dados indisponível: ", e}); }
string cannotCreateFolder(string_view folder, string_view e) {
  return join({"Não foi possível criar ", folder, ": ", e});
}
string backupFailed(string_view e) { return join({"Não foi possível criar a cópia de segurança: ", e}); }
string cannotReplaceFile(string_view e) { return join({"Não foi possível substituir o ficheiro: ", e}); }
// Takes no error description, because the refusal comes from a comparison and not from a failed
// call. The text promises that nothing was written, so it fits only while the target is still
// untouched.
string changedSinceRead(string_view path) {
  return join({"O ficheiro ", path,
               " foi alterado por outro programa depois de ser lido; nada foi gravado. Repita com o ficheiro como "
               "está agora."});
}

string cannotReadImage(string_view e) { return join({"Não foi possível ler a imagem: ", e}); }

string invalidData(string_view e) { return join({"Dados inválidos: ", e}); }
// The likely remedy comes before the technical description, which is put in brackets at the end:
// with e = "x" the message ends in "(x)".
string cannotReplaceExport(string_view path, string_view e) {
  return join({"Não foi possível substituir ", path,
               ". Se o ficheiro estiver aberto (por exemplo no leitor de PDF ou no Excel), feche-o e "
               "tente de novo. (",
               e, ")"});
}
string cannotWriteExport(string_view path, string_view e) { return join({"Não foi possível gravar ", path, ": ", e}); }
string fileMissing(string_view path) { return join({"O ficheiro ", path, " não existe."}); }
string cannotOpenFile(string_view e) { return join({"Não foi possível abrir o ficheiro: ", e}); }

string cacheFolderUnavailable(string_view e) { return join({"Pasta temporária indisponível: ", e}); }
string cannotWriteProblem(string_view e) { return join({"Não foi possível gravar os dados: ", e}); }
string solverNotFound(string_view e) { return join({"Motor de cálculo não encontrado: ", e}); }
string cannotStartSolver(string_view e) { return join({"Não foi possível iniciar o motor de cálculo: ", e}); }
string solverReadError(string_view s) { return join({"Erro no motor de cálculo: ", s}); }
// The code arrives as text, so the caller formats the number: "0" gives "(código 0)".
string solverEndedWithoutResult(string_view code, string_view e) {
  return join({"O motor terminou sem resultado (código ", code, "): ", e});
}
string cannotRequestStop(string_view e) { return join({"Não foi possível pedir a paragem: ", e}); }

string unknownCommand(string_view name) { return join({"Comando desconhecido: ", name}); }
string badArgument(string_view command, string_view argument) {
  return join({"O comando ", command, " precisa do argumento ", argument, " como texto."});
}

// As it says that nothing was done, this belongs before any effect of the command.
string inexactText(string_view command, string_view argument) {
  return join({"O comando ", command, " recebeu no argumento ", argument,
               " um texto com um carácter inválido (metade de um par UTF-16), que não pode ser convertido sem "
               "perdas; nada foi feito."});
}

string internalError(string_view e) { return join({"Erro interno do programa: ", e}); }

string startupFailed(string_view description) { return join({"erro ao iniciar a aplicação: ", description}); }

}  // namespace quorvel::host::messages
