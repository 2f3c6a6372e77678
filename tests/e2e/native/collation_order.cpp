// Prints the lines of its standard input in the Portuguese order of the native build (the
// core's collation over ICU), one per line; with --numeric, runs of digits compare by value.
// The end-to-end tests hold the order the window's WebAssembly core shows against this one.
//
//   printf 'Óscar\nana\nÁlvaro\n' | collation_order            # Álvaro, ana, Óscar
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/collate.h"

int main(int argc, char** argv) {
  quorvel::Digits digits = quorvel::Digits::AsCharacters;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--numeric") {
      digits = quorvel::Digits::Numeric;
    } else {
      std::cerr << "utilização: collation_order [--numeric] < linhas\n";
      return 2;
    }
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(std::cin, line);) lines.push_back(line);
  std::stable_sort(lines.begin(), lines.end(), quorvel::CollateLess{digits});
  for (const std::string& line : lines) std::cout << line << '\n';
  return 0;
}
