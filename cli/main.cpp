// quorvel-cli: checks school files as the application does, for scripts and support.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "cli/commands.h"
#include "quorvel/product.h"

namespace {

using quorvel::cli::Args;
using quorvel::cli::CommandFunction;

// One row serves both dispatch and help: main compares name with the first argument, while
// printHelp and a command's own help print usage and help. The views own no text, so a row must be
// given strings that outlive the table, as literals do.
struct Command {
  std::string_view name;
  std::string_view usage;  // after "quorvel-cli "
  std::string_view help;
  CommandFunction run;
};

// One entry per subcommand, in the order --help lists them.
const Command kCommands[] = {
    {"validate", "validate FICHEIRO [--json]",
     "verifica os dados da escola; uma linha por achado: nível, página e mensagem", quorvel::cli::runValidate},
    {"problem", "problem FICHEIRO [--keep-locked]",
     "escreve o problema tal como é enviado ao motor de cálculo (--keep-locked: mantém as aulas trancadas)",
     quorvel::cli::runProblem},
    {"signature", "signature FICHEIRO", "escreve a assinatura dos dados (oito dígitos hexadecimais)",
     quorvel::cli::runSignature},
    {"verify", "verify FICHEIRO [--json]", "verifica o horário guardado; uma linha por conflito: código e mensagem",
     quorvel::cli::runVerify},
    {"import", "import FICHEIRO RESULTADO",
     "verifica o resultado do motor de cálculo (JSON) e, se não houver conflitos, grava-o no ficheiro, "
     "com uma cópia de segurança da versão anterior",
     quorvel::cli::runImport},
#ifdef QUORVEL_CLI_GENERATE
    // The solver's command (generate.cpp) goes here when that file is in the build.
    {"generate", "generate FICHEIRO [--keep-locked]",
     "calcula o horário com o motor e, se a verificação o aceitar, grava-o no ficheiro como import",
     quorvel::cli::runGenerate},
#endif
};

void printHelp(std::ostream& out) {
  out << "Utilização: quorvel-cli COMANDO FICHEIRO [opções]\n\n"
      << quorvel::product::kName << " " << quorvel::product::kVersion
      << " — verificação de ficheiros de escola (.horario) na linha de comandos.\n\nComandos:\n";
  // The first pass finds the longest usage so that the second can line up the help column. In a
  // build without generate the longest is problem's, at 32 bytes, so signature's 18 are followed
  // by 32 - 18 + 2 = 16 spaces. Counting bytes works because the usages are plain ASCII; an
  // accented letter there would shift its row.
  std::size_t width = 0;
  for (const Command& c : kCommands) width = std::max(width, c.usage.size());
  for (const Command& c : kCommands) {
    out << "  " << c.usage << std::string(width - c.usage.size() + 2, ' ') << c.help << "\n";
  }
  out << "\nOpções:\n"
      << "  --json       escreve os achados ou os conflitos como uma lista JSON\n"
      << "  -h, --help   mostra esta ajuda\n"
      << "  --version    mostra a versão\n\n"
      << "Estado de saída:\n"
      << "  0  sem erros nem conflitos; em import e generate, o horário foi gravado, completo ou parcial\n"
      << "     (as aulas por colocar são listadas)\n"
      << "  1  há erros nos dados ou conflitos no horário, ou o resultado foi recusado: nada foi gravado\n"
      << "  2  o ficheiro não pode ser lido ou gravado, não é um ficheiro do Quorvel, ou os argumentos\n"
      << "     são inválidos\n";
}

}  // namespace

int main(int argc, char** argv) {
  // A call without arguments fails and prints its help on the error stream, so a script reading
  // standard output gets nothing. Help that was asked for goes to standard output with a success
  // status.
  if (argc < 2) {
    printHelp(std::cerr);
    return quorvel::cli::kExitBadInput;
  }
  const std::string_view first = argv[1];
  if (first == "-h" || first == "--help" || first == "ajuda") {
    printHelp(std::cout);
    return quorvel::cli::kExitOk;
  }
  if (first == "--version") {
    std::cout << quorvel::product::kName << " " << quorvel::product::kVersion << "\n";
    return quorvel::cli::kExitOk;
  }
  for (const Command& c : kCommands) {
    if (c.name != first) continue;
    // The command's name is left out. argc is at least 2 here, so a bare command gives an empty
    // range rather than one past the end.
    const Args args(argv + 2, argv + argc);
    // The whole list is searched before the command runs, so "import a b --help" prints help and
    // writes no file.
    for (const std::string& a : args) {
      if (a == "-h" || a == "--help") {
        std::cout << "Utilização: quorvel-cli " << c.usage << "\n  " << c.help << "\n";
        return quorvel::cli::kExitOk;
      }
    }
    const int status = c.run(args, std::cout, std::cerr);
    // Output still buffered is pushed out before the status is returned.
    std::cout.flush();
    return status;
  }
  std::cerr << "quorvel-cli: comando desconhecido: " << first << "\nExperimente 'quorvel-cli --help'.\n";
  return quorvel::cli::kExitBadInput;
}
