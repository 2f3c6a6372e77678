// quorvel-bench-generate FOLDER [SEED] [--family S|H]: writes the benchmark schools into
// FOLDER: S.horario, M.horario, ... (family S, the default), or the fully booked H4.horario
// ... H15.horario with their H- and H+ variants (family H).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/generator/school_generator.h"
#include "bench/generator/tight_generator.h"
#include "core/model/document_format.h"

namespace {

constexpr const char* kUsage = "Utilização: quorvel-bench-generate PASTA [SEMENTE] [--family S|H]\n";

// A seed is a plain decimal number; anything else is a mistyped command line.
bool readSeed(const std::string& text, std::uint64_t& seed) {
  // The 19-digit limit keeps the value within 64 bits: 9999999999999999999 is below 2^64, so
  // stoull cannot throw out of range. The digit check also refuses the signs and leading spaces
  // that stoull would accept.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19) return false;
  seed = std::stoull(text);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
    std::cout << kUsage;
    return 0;
  }
  std::string family = "S";
  // The option and its value are erased wherever they stand, leaving just the folder and the seed
  // by position. The loop stops after one removal, so a second --family stays in the list and ends
  // in the usage message.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--family") continue;
    if (i + 1 >= args.size() || (args[i + 1] != "S" && args[i + 1] != "H")) {
      std::cerr << kUsage;
      return 2;
    }
    family = args[i + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    break;
  }
  std::uint64_t seed = 1;
  // readSeed runs only when there are two arguments, and writes the seed only on success; with a
  // folder alone the seed stays 1.
  if (args.empty() || args.size() > 2 || args[0].empty() || args[0][0] == '-' ||
      (args.size() == 2 && !readSeed(args[1], seed))) {
    std::cerr << kUsage;
    return 2;
  }
  std::filesystem::path folder = args[0];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "Não foi possível criar " << folder.string() << ": " << error.message() << "\n";
    return 2;
  }
  // All the documents are built before the first file is opened, so an exception from a generator
  // leaves no partial set of files.
  std::vector<std::pair<std::string, quorvel::SchoolDocument>> schools;
  if (family == "S") {
    for (const quorvel::bench::SizeInfo& info : quorvel::bench::schoolSizes()) {
      schools.emplace_back(std::string(info.key), quorvel::bench::generateSchool(info.size, seed));
    }
  } else {
    for (const quorvel::bench::TightInfo& info : quorvel::bench::tightSizes()) {
      schools.emplace_back(info.key, quorvel::bench::generateTightSchool(info.classes, info.variant, seed));
    }
  }
  for (const auto& [key, doc] : schools) {
    std::filesystem::path file = folder / (key + ".horario");
    std::ofstream out(file, std::ios::binary);
    out << quorvel::serialiseDocument(doc);
    // Closing flushes the buffered text, so a write that fails only then, as on a full disk, still
    // shows in the stream state tested next. A file that could not be opened is caught by the same
    // test.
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
