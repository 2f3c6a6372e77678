// quorvel-cli's commands run in-process on files written by the tests, plus the program itself
// for what only main() does (help, unknown commands).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/read_file.h"
#include "core/model/document_format.h"
#include "core/timetable/problem.h"
#include "core/timetable/test_school.h"

namespace quorvel::cli {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory and a pair of string streams, so the commands run in-process
// and their exact text can be compared.
class Cli : public ::testing::Test {
 protected:
  fs::path dir;
  std::ostringstream out, err;

  void SetUp() override {
    // The process id and the test name keep tests running at the same time out of each other's
    // files.
    dir = fs::temp_directory_path() / ("quorvel-cli-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Binary mode keeps the bytes exactly as given, which the encoding tests depend on. The
  // temporary stream closes at the end of its statement, so the file is complete before the path
  // is returned.
  std::string write(const std::string& name, const std::string& content) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  // The file name is fixed, so a second call in the same test replaces the first document under
  // the same path.
  std::string school(const SchoolDocument& doc) { return write("escola.horario", serialiseDocument(doc)); }
  // The commands write to the same two streams on each run; without this, a comparison would also
  // see the text of the previous run.
  void reset() {
    out.str(""), err.str("");
  }
};

TEST_F(Cli, BadInputExitsWithTwoAndTheApplicationsTexts) {
  const std::string missing = (dir / "nada.horario").string();
  EXPECT_EQ(runVerify({missing}, out, err), kExitBadInput);
  EXPECT_EQ(err.str(), "Não foi possível abrir " + missing + ": No such file or directory (os error 2)\n");
  reset();
  // The test's own directory stands in for a path that exists but cannot be read as a file.
  EXPECT_EQ(runValidate({dir.string()}, out, err), kExitBadInput);
  EXPECT_EQ(err.str(), "Não foi possível abrir " + dir.string() + ": Is a directory (os error 21)\n");
  reset();
  // The literal is split because b, a and d are hex digits and would be absorbed into the escape.
  // The lone E1 byte announces a three-byte character, but a plain letter follows it.
  const std::string latin1 = write("latin1.horario", "{\"name\":\"S\xE1" "bado\"}");
  EXPECT_EQ(runSignature({latin1}, out, err), kExitBadInput);
  EXPECT_EQ(err.str(), "Não foi possível abrir " + latin1 + ": stream did not contain valid UTF-8\n");
  reset();
  // An empty array is valid JSON, so this gets past reading and decoding and fails only when the
  // content is recognised as no school document.
  EXPECT_EQ(runProblem({write("x.horario", "[]")}, out, err), kExitBadInput);
  EXPECT_EQ(err.str(), std::string(document_format_error::kNotQuorvel) + "\n");
  EXPECT_EQ(out.str(), "");
  reset();
  EXPECT_EQ(runVerify({}, out, err), kExitBadInput);
  EXPECT_EQ(runVerify({"a", "b"}, out, err), kExitBadInput);
  EXPECT_EQ(runProblem({"a", "--json"}, out, err), kExitBadInput);
}

TEST_F(Cli, ProblemAndSignatureOfAFile) {
  SchoolDocument doc = testing::testSchool();
  doc.timetable = Timetable{};
  Placement locked = testing::block("8A-mat", 1, 1);
  locked.locked = true;
  doc.timetable->placements = {locked};
  const std::string path = school(doc);
  // What the file reads back as, so that both sides see the same document.
  const SchoolDocument read = *parseDocument(serialiseDocument(doc));
  EXPECT_EQ(runProblem({path}, out, err), kExitOk);
  EXPECT_EQ(out.str(), problemText(buildSolverProblem(read)));
  reset();
  EXPECT_EQ(runProblem({"--keep-locked", path}, out, err), kExitOk);
  // The locked block at day 1, period 1 must reach the solver as a fixed lesson when the option is
  // given.
  EXPECT_NE(out.str().find(R"("fixed":[{"lesson":"8A-mat","day":1,"period":1}])"), std::string::npos);
  reset();
  EXPECT_EQ(runSignature({path}, out, err), kExitOk);
  // Eight characters and the line break. Only the length is pinned, so the test does not depend on
  // the signature's value.
  EXPECT_EQ(out.str().size(), 9u);
  EXPECT_EQ(out.str().back(), '\n');
}

TEST_F(Cli, VerifyListsConflictsAndExitsWithOne) {
  SchoolDocument doc = testing::testSchool();
  doc.timetable = Timetable{};
  // Two lessons of class 8A share day 0, period 0, which must be reported as exactly one conflict.
  doc.timetable->placements = {testing::block("8A-mat", 0, 0), testing::block("8A-fis", 0, 0)};
  const std::string path = school(doc);
  EXPECT_EQ(runVerify({path}, out, err), kExitFindings);
  EXPECT_EQ(out.str(), "class\tA turma 8A tem duas aulas no mesmo tempo (Segunda-feira, 1.º tempo).\n");
  reset();
  EXPECT_EQ(runVerify({path, "--json"}, out, err), kExitFindings);
  const nlohmann::json list = nlohmann::json::parse(out.str());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["code"], "class");
  EXPECT_EQ(list[0]["cells"][0], nlohmann::json({{"classId", "8A"}, {"teacherId", "rui"}, {"day", 0}, {"period", 0}}));
  reset();
  // Dropping the second block removes the clash. The JSON form must then still print an empty
  // list, so that its output can always be parsed.
  doc.timetable->placements.pop_back();
  EXPECT_EQ(runVerify({school(doc), "--json"}, out, err), kExitOk);
  EXPECT_EQ(out.str(), "[]\n");
}

TEST_F(Cli, ValidateWritesOneLinePerFinding) {
  SchoolDocument doc = testing::testSchool();
  doc.lessons[0].teacherId.reset();  // an assignment without a teacher is an error
  const std::string path = school(doc);
  EXPECT_EQ(runValidate({path}, out, err), kExitFindings);
  const std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("error\tatribuicoes\t"), std::string::npos) << text;
  reset();
  EXPECT_EQ(runValidate({path, "--json"}, out, err), kExitFindings);
  const nlohmann::json list = nlohmann::json::parse(out.str());
  ASSERT_FALSE(list.empty());
  EXPECT_TRUE(list[0].contains("level") && list[0].contains("page") && list[0].contains("message"));
}

// Names come from the user and may hold line breaks (pasted from elsewhere); the plain output
// keeps one finding per line with its fields, and the JSON output keeps the names as they are.
TEST_F(Cli, PlainLinesStayOneLinePerFindingWhateverTheNames) {
  // The names carry a line feed, a carriage return, a tab, U+2028 and U+0085. The missing teacher
  // gives validate something to report, and the two blocks in one cell do the same for verify.
  SchoolDocument doc = testing::testSchool();
  doc.classes[0].name = "8A\nManhã";
  doc.subjects[0].name = "Mate\r\nmática\u2028\t1";
  doc.teachers[1].name = "Rui\u0085Mate";
  doc.lessons[0].teacherId.reset();
  doc.timetable = Timetable{};
  doc.timetable->placements = {testing::block("8A-mat", 0, 0), testing::block("8A-fis", 0, 0)};
  const std::string path = school(doc);
  struct Command {
    const char* name;
    CommandFunction run;
    std::size_t fields;
  };
  // The last number is the count of tab-separated fields: level, page and message for validate,
  // code and message for verify.
  for (const Command& command : {Command{"validate", runValidate, 3}, Command{"verify", runVerify, 2}}) {
    SCOPED_TRACE(command.name);
    reset();
    // The JSON run comes first to supply the expected number of findings and to show that the
    // breaks really reach the messages; otherwise the checks on the plain lines could pass without
    // testing anything.
    command.run({path, "--json"}, out, err);
    const nlohmann::json findings = nlohmann::json::parse(out.str());
    ASSERT_FALSE(findings.empty());
    bool anyBreak = false;
    for (const auto& finding : findings) anyBreak = anyBreak || finding["message"].get<std::string>().find('\n') != std::string::npos;
    EXPECT_TRUE(anyBreak) << "the fixture must put a line break into some message";
    reset();
    command.run({path}, out, err);
    std::istringstream lines(out.str());
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      // getline splits at line feeds, so one left inside a name shows up here as a surplus line,
      // and the assertion stops at the first.
      ASSERT_LT(count, findings.size()) << out.str();
      // A tab surviving from a name would raise this count above the separators between fields.
      EXPECT_EQ(static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')), command.fields - 1) << line;
      EXPECT_EQ(line.find('\r'), std::string::npos) << line;
      EXPECT_EQ(line.find("\u2028"), std::string::npos) << line;
      EXPECT_EQ(line.find("\u0085"), std::string::npos) << line;
    }
    EXPECT_EQ(count, findings.size()) << out.str();
  }
  reset();
  runVerify({path}, out, err);
  // The line feed inside the class name must come out as a single space.
  EXPECT_EQ(out.str(), "class\tA turma 8A Manhã tem duas aulas no mesmo tempo (Segunda-feira, 1.º tempo).\n");
}

// The accepted text mixes one-, two- and four-byte characters. Among the rejected ones, C0 AF
// would spell a slash in two bytes, ED A0 80 would be U+D800, and F4 90 80 80 would be U+110000,
// one past the limit.
TEST(ReadFile, Utf8Validation) {
  EXPECT_TRUE(isValidUtf8("S\xC3\xA1" "bado \xF0\x9F\x98\x80"));
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
  EXPECT_FALSE(isValidUtf8("\xE2\x82"));          // cut short
}

// Runs the built program through the shell, so args is split into words there, and folds stderr
// into the captured text. Reading to the end before pclose lets the program finish writing; pclose
// then waits for it and returns a status from which the exit code must be extracted.
int runBinary(const std::string& args, std::string& output) {
  FILE* pipe = ::popen((std::string(QUORVEL_CLI_BINARY) + " " + args + " 2>&1").c_str(), "r");
  char buffer[4096];
  output.clear();
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  return WEXITSTATUS(::pclose(pipe));
}

TEST(CliProgram, HelpIsPortugueseAndUnknownCommandsExitWithTwo) {
  std::string output;
  EXPECT_EQ(runBinary("--help", output), 0);
  EXPECT_NE(output.find("Utilização: quorvel-cli COMANDO FICHEIRO"), std::string::npos);
  // The two leading spaces tie the match to the indented command list, so a mention of the command
  // elsewhere in the help is less likely to satisfy it.
  for (const char* command : {"validate", "problem", "signature", "verify"}) {
    EXPECT_NE(output.find(std::string("  ") + command + " FICHEIRO"), std::string::npos) << command;
  }
  // A stored partial timetable is a success for import and generate alike.
  EXPECT_NE(output.find("  0  sem erros nem conflitos; em import e generate, o horário foi gravado, completo ou parcial"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("  1  há erros nos dados ou conflitos no horário, ou o resultado foi recusado"), std::string::npos);
  EXPECT_NE(output.find("  2  o ficheiro não pode ser lido ou gravado"), std::string::npos);
  EXPECT_EQ(runBinary("gerar x", output), 2);
  EXPECT_NE(output.find("comando desconhecido: gerar"), std::string::npos);
  // Calling the program with no command at all counts as bad usage, with the same exit code as an
  // unknown one.
  EXPECT_EQ(runBinary("", output), 2);
}

}  // namespace
}  // namespace quorvel::cli
