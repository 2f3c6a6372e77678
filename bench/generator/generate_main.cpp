// quorvel-bench-generate FOLDER [SEED]: writes S.horario, M.horario, ... into FOLDER.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/generator/school_generator.h"
#include "core/model/document_format.h"

namespace {

constexpr const char* kUsage = "Utilização: quorvel-bench-generate PASTA [SEMENTE]\n";

// A seed is a plain decimal number; anything else is a mistyped command line.
bool readSeed(const std::string& text, std::uint64_t& seed) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19) return false;
  seed = std::stoull(text);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "-h" || first == "--help") {
    std::cout << kUsage;
    return 0;
  }
  std::uint64_t seed = 1;
  if (argc < 2 || argc > 3 || first.empty() || first[0] == '-' || (argc == 3 && !readSeed(argv[2], seed))) {
    std::cerr << kUsage;
    return 2;
  }
  std::filesystem::path folder = first;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "Não foi possível criar " << folder.string() << ": " << error.message() << "\n";
    return 2;
  }
  for (const quorvel::bench::SizeInfo& info : quorvel::bench::schoolSizes()) {
    quorvel::SchoolDocument doc = quorvel::bench::generateSchool(info.size, seed);
    std::filesystem::path file = folder / (std::string(info.key) + ".horario");
    std::ofstream out(file, std::ios::binary);
    out << quorvel::serialiseDocument(doc);
    out.close();
    if (!out) {
      std::cerr << "Não foi possível gravar " << file.string() << "\n";
      return 2;
    }
    std::cout << file.string() << ": " << doc.classes.size() << " turmas, " << doc.teachers.size()
              << " professores, " << doc.lessons.size() << " aulas\n";
  }
  return 0;
}
