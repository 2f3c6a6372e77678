// quorvel-cli generate, run as the program it is: the solver computes the timetable, the
// page's acceptance decides, and the window's save writes it, complete or partial alike.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "core/model/document_format.h"
#include "core/timetable/test_school.h"
#include "core/timetable/verify.h"

namespace quorvel::cli {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and runs the built program on it through the shell, so the
// tests see what a user sees: exit status, printed text and files. The school lies in `escolas`
// and the program's backups go under `dados`, so either can be listed alone.
class Generate : public ::testing::Test {
 protected:
  fs::path dir;
  std::string schoolPath;

  void SetUp() override {
    // Process id and test name keep tests that run at the same time apart; leftovers under the
    // same name are cleared first.
    dir = fs::temp_directory_path() / ("quorvel-generate-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // Only `escolas` is made here; `dados` appears when the program makes a backup, which the test
    // of refused data relies on.
    fs::create_directories(dir / "escolas");
    schoolPath = (dir / "escolas/escola.horario").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Takes a copy, so the caller's document keeps its own name and time limit. The limit of 10 is
  // there for the solver's search.
  void writeSchool(SchoolDocument doc) {
    doc.school.name = "Escola Secundária de Teste";
    doc.rules.timeLimit = 10;
    std::ofstream(schoolPath, std::ios::binary) << serialiseDocument(doc);
  }
  std::string schoolText() const {
    std::ifstream file(schoolPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  // Runs the program with its backups kept in the test's folder; gives the exit status. The
  // output is standard output, followed by standard error when asked for.
  int run(const std::string& args, std::string& output, bool withErrors = false) const {
    // The assignment before the program's name holds for that one process, and the quotes keep a
    // path with blanks whole.
    const std::string command = "XDG_DATA_HOME='" + (dir / "dados").string() + "' " + QUORVEL_CLI_BINARY + " " +
                                args + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    output.clear();
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // pclose waits for the program to end and returns a wait status, from which the exit code
    // still has to be taken.
    return WEXITSTATUS(::pclose(pipe));
  }
  std::vector<std::string> namesIn(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(Generate, StoresTheTimetableLikeTheWindowKeepingModeAndBackup) {
  writeSchool(testing::testSchool());
  // 0600 is not what a new file gets under the usual umask, so a save that lost the mode would
  // show.
  ASSERT_EQ(::chmod(schoolPath.c_str(), 0600), 0);
  const std::string before = schoolText();
  std::string output;
  ASSERT_EQ(run("generate '" + schoolPath + "'", output), 0) << output;
  // The 33 are the 11 weekly periods of each of the 3 classes.
  EXPECT_EQ(output, "Horário gravado em " + schoolPath + ": 33 / 33 tempos colocados.\n");

  Result<SchoolDocument> saved = parseDocument(schoolText());
  ASSERT_TRUE(saved) << saved.error();
  ASSERT_TRUE(saved->timetable);
  EXPECT_TRUE(verifyPlacements(*saved, saved->timetable->placements).empty());
  struct stat info{};
  ASSERT_EQ(::stat(schoolPath.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u) << "the file keeps its mode";
  EXPECT_EQ(namesIn(dir / "escolas"), std::vector<std::string>{"escola.horario"}) << "no temporary file left";
  const fs::path backups = dir / "dados/mz.quorvel.Horarios/copias-de-seguranca";
  const std::vector<std::string> copies = namesIn(backups);
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream copy(backups / copies[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), before) << "the previous version is kept";
}

TEST_F(Generate, APartialTimetableIsStoredAndExitsWithZeroAsImportDoes) {
  // Ana teaches mathematics to all three classes, 12 periods, but at most one a day.
  SchoolDocument doc = testing::testSchool();
  // Twelve periods at one a day need twelve days, more than a week has, so some must stay
  // unplaced.
  for (Teacher& t : doc.teachers) {
    if (t.id == "ana") t.maxPerDay = 1;
  }
  writeSchool(doc);
  std::string output;
  ASSERT_EQ(run("generate '" + schoolPath + "'", output), 0) << output;
  // Only the start is compared, because how many periods get placed is up to the search.
  EXPECT_EQ(output.rfind("Horário gravado em " + schoolPath + ": ", 0), 0u) << output;
  EXPECT_NE(output.find("por colocar\t"), std::string::npos) << output;
  Result<SchoolDocument> saved = parseDocument(schoolText());
  ASSERT_TRUE(saved && saved->timetable);
  EXPECT_FALSE(saved->timetable->unplaced.empty());
  EXPECT_TRUE(verifyPlacements(*saved, saved->timetable->placements).empty());
}

TEST_F(Generate, DataWithErrorsExitsWithOneAndWritesNothing) {
  SchoolDocument doc = testing::testSchool();
  // A lesson without a teacher is an error to validateDocument, so the command stops before the
  // solver.
  doc.lessons[0].teacherId.reset();
  writeSchool(doc);
  const std::string before = schoolText();
  std::string output;
  EXPECT_EQ(run("generate '" + schoolPath + "'", output), 1);
  EXPECT_EQ(schoolText(), before);
  EXPECT_FALSE(fs::exists(dir / "dados"));
}

// Schools a screen never produces but a file can hold: each either reaches the solver mended
// or stops at the validation with a plain message, never at the solver's own complaint.
TEST_F(Generate, DataTheSolverWouldRefuseIsMendedOrStoppedByTheValidation) {
  // The first two cases are mended and stored, the other two stopped by the validation. An "@" in
  // the expected line stands for the school's path, known only when the test runs.
  const struct {
    const char* label;
    std::function<void(SchoolDocument&)> change;
    int status;
    std::string line;  // one whole line of what the program prints
  } cases[] = {
      {"a removed special room", [](SchoolDocument& d) { d.rooms.clear(); }, 0,
       "Horário gravado em @: 33 / 33 tempos colocados."},
      {"a time limit below the range", [](SchoolDocument& d) { d.rules.timeLimit = 0; }, 0,
       "Horário gravado em @: 33 / 33 tempos colocados."},
      {"a negative number of periods", [](SchoolDocument& d) { d.lessons[0].hoursOverride = -3; }, 1,
       "erro\tatribuicoes\tMatemática na turma 8A: -3 tempos semanais; o número de tempos não pode ser negativo."},
      {"two lessons with one id", [](SchoolDocument& d) { d.lessons[1].id = d.lessons[0].id; }, 1,
       "erro\tatribuicoes\tAtribuições: há registos com o mesmo identificador interno «8A-mat» (Matemática na "
       "turma 8A, Física na turma 8A). Apague-os e volte a criá-los."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SchoolDocument doc = testing::testSchool();
    doc.school.name = "Escola Secundária de Teste";
    c.change(doc);
    // Written here and not by writeSchool, which would set the time limit back to 10 and undo the
    // second case.
    std::ofstream(schoolPath, std::ios::binary | std::ios::trunc) << serialiseDocument(doc);
    std::string output;
    // Validation errors go to standard error, so both streams are asked for.
    EXPECT_EQ(run("generate '" + schoolPath + "'", output, true), c.status) << output;
    std::string expected = c.line;
    if (const size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, schoolPath);
    // Line breaks around both texts make this match a whole line, the first one included.
    EXPECT_NE(("\n" + output).find("\n" + expected + "\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("Problema inválido"), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace quorvel::cli
