// quorvel-bench-generate FOLDER [SEED]: writes S.horario, M.horario, ... into FOLDER.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/generator/school_generator.h"
#include "core/model/document_format.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "Utilização: quorvel-bench-generate PASTA [SEMENTE]\n";
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::uint64_t seed = argc == 3 ? std::stoull(argv[2]) : 1;
  std::filesystem::create_directories(folder);
  for (const quorvel::bench::SizeInfo& info : quorvel::bench::schoolSizes()) {
    quorvel::SchoolDocument doc = quorvel::bench::generateSchool(info.size, seed);
    std::filesystem::path file = folder / (std::string(info.key) + ".horario");
    std::ofstream(file, std::ios::binary) << quorvel::serialiseDocument(doc);
    std::cout << file.string() << ": " << doc.classes.size() << " turmas, " << doc.teachers.size()
              << " professores, " << doc.lessons.size() << " aulas\n";
  }
  return 0;
}
