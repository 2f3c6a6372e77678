// quorvel-bench-solver: solves the benchmark schools with the real programs, as the
// application does (document -> `quorvel-cli problem` -> quorvel-solver -> import ->
// verification), and prints one row of figures per school.
//
//   quorvel-bench-solver [--sizes S,M,L,XL,T,I] [--time-limit 60] [--seed 1] [--folder DIR]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/generator/school_generator.h"
#include "core/model/document_format.h"
#include "core/model/study_plan.h"
#include "core/timetable/result_import.h"
#include "core/timetable/verify.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Row {
  std::string key;
  std::size_t classes = 0, teachers = 0, lessons = 0;
  long periods = 0, placed = 0, unplaced = 0;
  double firstComplete = -1, total = 0;
  long gaps = 0, doubles = 0, doublesWanted = 0;
  bool proven = false;
  std::size_t conflicts = 0;
  std::string status;
  std::vector<std::string> reasons, issues;
};

Row solveOne(const quorvel::bench::SizeInfo& info, std::uint64_t seed, double timeLimit, const fs::path& folder,
             const fs::path& bin) {
  Row row;
  row.key = std::string(info.key);
  quorvel::SchoolDocument doc = quorvel::bench::generateSchool(info.size, seed);
  doc.rules.timeLimit = timeLimit;
  const fs::path school = folder / (row.key + ".horario");
  const fs::path problem = folder / (row.key + ".problema.json");
  const fs::path result = folder / (row.key + ".resultado.json");
  const fs::path stop = folder / (row.key + ".parar");
  std::ofstream(school, std::ios::binary) << quorvel::serialiseDocument(doc);
  fs::remove(result);
  if (std::system(("" + quoted(bin / "quorvel-cli") + " problem " + quoted(school) + " > " + quoted(problem)).c_str()) != 0) {
    row.status = "quorvel-cli problem falhou";
    return row;
  }
  std::string command = quoted(bin / "quorvel-solver") + " --input " + quoted(problem) + " --output " +
                        quoted(result) + " --stop-file " + quoted(stop) + " 2>&1 >/dev/null";
  Clock::time_point start = Clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
    nlohmann::json line = nlohmann::json::parse(buffer, nullptr, false);
    if (row.firstComplete < 0 && line.is_object() && line.value("unplaced", -1) == 0) {
      row.firstComplete = std::chrono::duration<double>(Clock::now() - start).count();
    }
  }
  if (pipe) pclose(pipe);
  row.total = std::chrono::duration<double>(Clock::now() - start).count();

  quorvel::Result<quorvel::SolverResult> parsed = quorvel::parseSolverResult(readText(result));
  if (!parsed) {
    row.status = "sem resultado";
    return row;
  }
  row.status = parsed->status;
  quorvel::Timetable timetable = quorvel::importSolverResult(doc, *parsed);
  row.conflicts = quorvel::verifyPlacements(doc, timetable.placements).size();
  row.classes = doc.classes.size();
  row.teachers = doc.teachers.size();
  std::map<std::string, const quorvel::Subject*> subjects;
  for (const quorvel::Subject& s : doc.subjects) subjects[s.id] = &s;
  std::map<std::string, long> doublesOf;
  for (const quorvel::Placement& g : timetable.placements) {
    row.placed += g.length;
    if (g.length == 2) ++doublesOf[g.lessonId];
  }
  for (const quorvel::Lesson& l : doc.lessons) {
    long hours = quorvel::lessonHours(doc, l);
    if (hours <= 0) continue;
    ++row.lessons;
    row.periods += hours;
    if (subjects[l.subjectId]->isDouble) {
      row.doublesWanted += hours / 2;
      row.doubles += std::min(doublesOf[l.id], hours / 2);
    }
  }
  row.unplaced = row.periods - row.placed;
  row.gaps = timetable.classGaps;
  row.proven = timetable.provenMinimum;
  std::set<std::string> seen;
  for (const quorvel::UnplacedBlock& u : timetable.unplaced) {
    if (seen.insert(u.message).second) row.reasons.push_back(u.message);
  }
  for (const quorvel::ResultIssue& i : parsed->issues) row.issues.push_back(i.level + ": " + i.message);
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sizes = "S,M,L,XL,T,I";
  double timeLimit = 60;
  std::uint64_t seed = 1;
  fs::path folder = fs::temp_directory_path() / "quorvel-bench";
  const char* usage =
      "Utilização: quorvel-bench-solver [--sizes S,M,L,XL,T,I] [--time-limit 60] [--seed 1] [--folder PASTA]\n";
  for (int i = 1; i < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "-h" || flag == "--help") {
      std::cout << usage;
      return 0;
    }
    bool known = flag == "--sizes" || flag == "--time-limit" || flag == "--seed" || flag == "--folder";
    if (!known || i + 1 >= argc) {
      std::cerr << usage;
      return 2;
    }
    std::string value = argv[i + 1];
    try {
      if (flag == "--sizes") sizes = value;
      else if (flag == "--time-limit") timeLimit = std::stod(value);
      else if (flag == "--seed") seed = std::stoull(value);
      else folder = value;
    } catch (const std::exception&) {
      std::cerr << usage;
      return 2;
    }
  }
  fs::create_directories(folder);
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  std::vector<Row> rows;
  for (const quorvel::bench::SizeInfo& info : quorvel::bench::schoolSizes()) {
    if (("," + sizes + ",").find("," + std::string(info.key) + ",") == std::string::npos) continue;
    rows.push_back(solveOne(info, seed, timeLimit, folder, bin));
    const Row& r = rows.back();
    std::cerr << r.key << ": " << r.status << ", " << r.unplaced << " por colocar, " << std::fixed
              << std::setprecision(1) << r.total << " s\n";
  }
  std::cout << "| school | classes | teachers | lessons | periods | placed | unplaced | first complete (s) | total (s) "
               "| class gaps | doubles honoured | proven | conflicts |\n";
  std::cout << "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const Row& r : rows) {
    std::ostringstream first;
    if (r.firstComplete >= 0) first << std::fixed << std::setprecision(2) << r.firstComplete;
    else first << "—";
    std::cout << "| " << r.key << " | " << r.classes << " | " << r.teachers << " | " << r.lessons << " | " << r.periods
              << " | " << r.placed << " | " << r.unplaced << " | " << first.str() << " | " << std::fixed
              << std::setprecision(1) << r.total << " | " << r.gaps << " | " << r.doubles << "/" << r.doublesWanted
              << " | " << (r.proven ? "yes" : "no") << " | " << r.conflicts << " |\n";
  }
  for (const Row& r : rows) {
    if (r.reasons.empty() && r.issues.empty()) continue;
    std::cout << "\n" << r.key << ":\n";
    for (const std::string& s : r.issues) std::cout << "  " << s << "\n";
    for (const std::string& s : r.reasons) std::cout << "  por colocar: " << s << "\n";
  }
  return 0;
}
