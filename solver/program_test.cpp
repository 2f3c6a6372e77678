// The program as the host runs it: arguments, exit status, progress lines, result file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "solver/test_problems.h"

namespace quorvel::solver {
namespace {

namespace fs = std::filesystem;

struct Exit {
  // Stays -1 when the program did not exit by itself, for example when a signal ended it, so it
  // matches none of the expected statuses.
  int status = -1;
  std::string errors;  // standard error
};

// Gives each test its own directory and runs the real binary in a shell. Standard output is
// discarded; standard error and the result file are read back after the process has ended.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time out of each
    // other's files.
    dir_ = fs::temp_directory_path() / ("quorvel-solver-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // The arguments go into the shell command as they are, so they are split at spaces. std::system
  // waits for the program, which means standard error is complete when it is read.
  Exit run(const std::string& arguments) {
    std::string command = std::string(QUORVEL_SOLVER_BINARY) + " " + arguments + " 2>" + path("stderr") + " >/dev/null";
    Exit r;
    int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only if
    // WIFEXITED holds.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(path("stderr"));
    std::stringstream s;
    s << in.rdbuf();
    r.errors = s.str();
    return r;
  }
  Exit runOn(const std::string& problemText) {
    // The temporary stream closes at the end of this statement, so the problem is on disk before
    // the program starts.
    std::ofstream(path("problem.json")) << problemText;
    return run("--input " + path("problem.json") + " --output " + path("result.json") + " --stop-file " + path("stop"));
  }
  // Parses with exceptions on, so a missing or broken result file throws and fails the test.
  nlohmann::json result() const {
    std::ifstream in(path("result.json"));
    return nlohmann::json::parse(in);
  }

  fs::path dir_;
};

TEST_F(Program, WrongArgumentsPrintUsageAndExitWithTwo) {
  // In order: no arguments, a missing option, an option without its value, an unknown option, a
  // repeated one, and a surplus one after a full set.
  const std::string cases[] = {
      "",
      "--input a --output b",
      "--input a --output b --stop-file",
      "--input a --output b --halt c",
      "--input a --input b --stop-file c",
      "--input a --output b --stop-file c --extra",
  };
  for (const std::string& args : cases) {
    Exit r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.errors.find("Utilização: quorvel-solver --input"), std::string::npos) << args;
  }
}

TEST_F(Program, MissingOrBrokenProblemGivesAnErrorResult) {
  // Even without a readable problem the program must write a result file, which is what result()
  // reads next.
  Exit missing = run("--input " + path("none.json") + " --output " + path("result.json") + " --stop-file " + path("s"));
  EXPECT_EQ(missing.status, 1);
  nlohmann::json r = result();
  EXPECT_EQ(r["status"], "error");
  ASSERT_EQ(r["issues"].size(), 1u);
  EXPECT_EQ(r["issues"][0]["level"], "error");
  EXPECT_EQ(r["issues"][0]["message"], "Não foi possível ler o ficheiro do problema: " + path("none.json"));

  // The second text lacks more than the settings, but they are the first member parseProblem
  // reads, so the message names them.
  for (auto [text, message] : {std::pair{"not json", "O ficheiro do problema não é JSON válido."},
                               {"{\"days\":[]}", "Problema inválido: falta o campo «settings»."}}) {
    EXPECT_EQ(runOn(text).status, 1) << text;
    nlohmann::json e = result();
    EXPECT_EQ(e["status"], "error");
    EXPECT_EQ(e["issues"][0]["message"], message);
    EXPECT_TRUE(e["placements"].empty());
  }
}

TEST_F(Program, AbsurdLimitsAreClampedAndAbsurdSizesRefused) {
  auto school = [] {
    quorvel::solver::testing::TestProblem t;
    t.shift("m", 5).subject("s").klass("a", "m").teacher("p").lesson("l1", "a", "s", "p", 4);
    return t;
  };
  // A time limit past any sense still gives the timetable, not an empty answer.
  for (double limit : {1e16, 1e300}) {
    quorvel::solver::testing::TestProblem t = school();
    t.setting("timeLimit", limit);
    EXPECT_EQ(runOn(t.text()).status, 0) << limit;
    nlohmann::json r = result();
    EXPECT_EQ(r["status"], "complete") << limit;
    EXPECT_EQ(r["placements"].size(), 4u) << limit;
  }
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> damage;
    const char* message;
  };
  // The 1e15 hours are a whole number below the reader's bound, become 1000000 in clampInt and
  // then exceed 168.
  const Case cases[] = {
      {"weekly periods", [](nlohmann::json& j) { j["lessons"][0]["hours"] = 1e15; },
       "Problema demasiado grande para o motor de cálculo: mais de 168 tempos semanais de uma aula."},
      {"lessons", [](nlohmann::json& j) {
         // Makes 50002 lessons that share one id. The count is checked before the first lesson is
         // read, so the size message wins over the one for duplicates.
         for (int i = 0; i < 50001; ++i) j["lessons"].push_back(j["lessons"][0]);
       },
       "Problema demasiado grande para o motor de cálculo: mais de 50000 aulas."},
      {"periods", [](nlohmann::json& j) {
         // Brings the shift from 5 to 25 periods, one above the limit.
         for (int i = 0; i < 20; ++i) j["shifts"][0]["periods"].push_back(j["shifts"][0]["periods"][0]);
       },
       "Problema demasiado grande para o motor de cálculo: mais de 24 tempos num turno."},
  };
  for (const Case& c : cases) {
    quorvel::solver::testing::TestProblem t = school();
    // Edits the builder's own JSON in place, so the text() call below includes the damage.
    c.damage(t.json());
    EXPECT_EQ(runOn(t.text()).status, 1) << c.name;
    nlohmann::json r = result();
    EXPECT_EQ(r["status"], "error") << c.name;
    ASSERT_EQ(r["issues"].size(), 1u) << c.name;
    EXPECT_EQ(r["issues"][0]["message"], c.message) << c.name;
  }
}

TEST_F(Program, SolvesAndReportsProgressAsJsonLines) {
  quorvel::solver::testing::TestProblem t;
  t.shift("m", 5).subject("s", true).subject("u").klass("a", "m").teacher("p").teacher("q");
  t.lesson("l1", "a", "s", "p", 4).lesson("l2", "a", "u", "q", 3);
  Exit r = runOn(t.text());
  EXPECT_EQ(r.status, 0);
  nlohmann::json res = result();
  EXPECT_EQ(res["status"], "complete");
  EXPECT_EQ(res["stats"]["stopped_by_user"], false);
  EXPECT_EQ(res["stats"]["minimum_unplaced_proven"], true);
  EXPECT_TRUE(res["stats"]["engine"].is_string());
  EXPECT_EQ(res["stats"]["room_periods_outside"], 0);
  int periods = 0;
  for (const auto& g : res["placements"]) {
    EXPECT_EQ(g.size(), 6u);
    // Adds up lengths rather than counting placements, since one placement may cover more than one
    // period; 4 + 3 hours make the 7 expected below.
    periods += g["length"].get<int>();
  }
  EXPECT_EQ(periods, 7);
  std::istringstream lines(r.errors);
  std::string line;
  int reports = 0;
  bool heuristic = false;
  std::string lastLine;
  while (std::getline(lines, line)) {
    lastLine = line;
    // A line that is not JSON yields a discarded value instead of a throw, so the assertion below
    // can show the line.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    ASSERT_TRUE(j.contains("unplaced")) << line;
    // A line without a phase compares as null and leaves the flag unchanged.
    heuristic = heuristic || j["phase"] == "heuristic";
    ++reports;
  }
  EXPECT_TRUE(heuristic);
  EXPECT_GE(reports, 2);
  // Nothing is left to improve on so small a school: the run ends early and its last line
  // says so.
  nlohmann::json last = nlohmann::json::parse(lastLine, nullptr, false);
  EXPECT_EQ(last.value("settled", false), true) << lastLine;
  // No temporary file may remain beside the finished result.
  EXPECT_FALSE(fs::exists(path("result.json.tmp")));
}

}  // namespace
}  // namespace quorvel::solver
