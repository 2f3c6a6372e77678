// quorvel-solver --input PROBLEM --output RESULT --stop-file STOP
#include <cstring>
#include <iostream>
#include <string>

#include "solver/run.h"
#include "solver/sat_model.h"

namespace {

constexpr const char* kUsage =
    "Utilização: quorvel-solver --input PROBLEMA --output RESULTADO --stop-file PARAGEM\n"
    "  --input      ficheiro JSON com o problema a resolver\n"
    "  --output     ficheiro onde o resultado é escrito\n"
    "  --stop-file  ficheiro cuja criação pede o fim da procura\n";

}  // namespace

int main(int argc, char** argv) {
  quorvel::solver::RunFiles files;
  bool input = false, output = false, stop = false;
  // Seven counts the program name and three pairs of flag and value, which may come in any order.
  bool ok = argc == 7;
  for (int i = 1; ok && i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    std::string value = argv[i + 1];
    bool* seen = nullptr;
    if (flag == "--input") { seen = &input; files.input = value; }
    else if (flag == "--output") { seen = &output; files.output = value; }
    else if (flag == "--stop-file") { seen = &stop; files.stopFile = value; }
    // An unknown flag, a repeated one or an empty value ends the loop. This test must come before
    // the flag is marked as seen, or its first appearance would count as a repeat.
    ok = seen != nullptr && !*seen && !value.empty();
    if (seen) *seen = true;
  }
  if (!ok || !input || !output || !stop) {
    std::cerr << kUsage;
    return 2;
  }
  quorvel::solver::SatModel::leaveSolversToProcessExit(true);
  // The result of the run becomes the exit code. Each line is flushed so that a reader of the
  // error stream gets it at once.
  return quorvel::solver::runSolver(files, [](const std::string& line) {
    std::cerr << line << '\n' << std::flush;
  });
}
