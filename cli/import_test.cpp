// quorvel-cli import: a result reaches the school file only when the verification accepts it,
// and a refused or unreadable result leaves the file byte for byte as it was.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cli/commands.h"
#include "core/model/document_format.h"
#include "core/timetable/result_import.h"
#include "core/timetable/signature.h"
#include "core/timetable/test_school.h"

namespace quorvel::cli {
namespace {

namespace fs = std::filesystem;

// Calls the commands in-process, with string streams in place of the terminal. SetUp writes a
// school that already has a timetable and keeps its text in `original`, against which the tests
// compare the file afterwards.
class Import : public ::testing::Test {
 protected:
  fs::path dir;
  std::string schoolPath;
  std::string original;
  std::string backups;
  std::ostringstream out, err;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("quorvel-import-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The backups of the previous version go beside the test's folder, not into the user's.
    backups = dir.string() + "-dados";
    ::setenv("XDG_DATA_HOME", backups.c_str(), 1);
    // First the data folder the environment variable needs, from here on the folder below it where
    // the copies land.
    backups += "/mz.quorvel.Horarios/copias-de-seguranca";
    // A timetable already stored: an accepted import replaces it, a refused one keeps it.
    SchoolDocument doc = testing::testSchool();
    doc.timetable = Timetable{};
    // A lesson of 8B, which no result in these tests places, so a surviving old timetable cannot
    // pass for a new one.
    doc.timetable->placements = {testing::block("8B-mat", 4, 5)};
    original = serialiseDocument(doc);
    schoolPath = write("escola.horario", original);
  }
  void TearDown() override {
    fs::remove_all(dir);
    fs::remove_all(dir.string() + "-dados");
    ::unsetenv("XDG_DATA_HOME");
  }

  // Replaces a file of the same name, which lets a test put another school in place midway. The
  // stream closes within the statement, so the text is complete before a command reads it.
  std::string write(const std::string& name, const std::string& content) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::string schoolText() const {
    std::ifstream file(schoolPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  // Shows a temporary file left behind by a save; sorted, as a folder is listed in no fixed order.
  std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct RefusedCase {
  const char* name;
  const char* result;
  std::string head;                // how the printed outcome begins
  std::vector<std::string> codes;  // the first field of every line with a tab, in order
};

// Picks out the finding lines and passes over headings, which have no tab: "Nada foi
// gravado.\nclass\tA turma 8A\n" gives {"class"}.
std::vector<std::string> tabbedCodes(const std::string& text) {
  std::vector<std::string> codes;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) codes.push_back(line.substr(0, tab));
  }
  return codes;
}

// Covers the two ways to refuse: the solver's own error, and a result whose data or placements are
// not accepted. Both exit with 1, since the input itself could be read.
TEST_F(Import, RefusedResultsLeaveTheFileUntouchedAndExitWithOne) {
  // In the first case both 8A lessons claim day 0, period 0, and the third lies on day 7: two
  // conflicts, so the heading counts 2, quotes the first, and the codes are "class" and "day" in
  // that order.
  const RefusedCase cases[] = {
      {"two lessons of one class at once, and a day past the week",
       R"({"status":"complete","placements":[
           {"lesson":"8A-mat","day":0,"period":0,"length":1},{"lesson":"8A-fis","day":0,"period":0,"length":1},
           {"lesson":"8A-por","day":7,"period":0,"length":1}]})",
       "A verificação encontrou 2 problema(s): A turma 8A tem duas aulas no mesmo tempo (Segunda-feira, 1.º tempo).\n"
       "Nada foi gravado.\n"
       "class\tA turma 8A tem duas aulas no mesmo tempo (Segunda-feira, 1.º tempo).\n",
       {"class", "day"}},
      {"a partial result naming a lesson the school does not have",
       R"({"status":"partial","placements":[{"lesson":"9Z-mat","day":1,"period":1,"length":1}]})",
       "A verificação encontrou 1 problema(s): ", {"unknown"}},
      {"the solver's own error, warnings left out, placements ignored",
       R"({"status":"error","issues":[{"level":"warning","message":"Aviso."},
           {"level":"error","message":"Sem professores."},{"level":"error","message":"Sem salas."}],
           "placements":[{"lesson":"8A-mat","day":0,"period":0,"length":1}]})",
       "O motor de cálculo não produziu um horário. Nada foi gravado.\nerro\tSem professores.\nerro\tSem salas.\n",
       {"erro", "erro"}},
      {"a block three periods long, which no school file holds",
       R"({"status":"complete","placements":[{"lesson":"8A-por","day":0,"period":0,"length":3}]})",
       "O resultado do motor de cálculo tem dados inválidos (placements.0.length: Too big: expected number to be "
       "<=2).\nNada foi gravado.\n",
       {}},
      {"class gaps past the largest whole number of a school file",
       R"({"status":"partial","stats":{"class_gaps":1e16},"unplaced":[{"lesson":"8A-por","length":2,"message":"x"}]})",
       "O resultado do motor de cálculo tem dados inválidos (stats.class_gaps: Too big: expected int to be "
       "<=9007199254740991).\nNada foi gravado.\n",
       {}},
      {"an error without a message",
       R"({"status":"error"})",
       "O motor de cálculo não produziu um horário. Nada foi gravado.\nerro\tErro desconhecido.\n", {"erro"}},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    out.str(""), err.str("");
    const std::string resultPath = write("resultado.json", c.result);
    EXPECT_EQ(runImport({schoolPath, resultPath}, out, err), kExitFindings);
    // `head` may stop short of the full text, so only as many bytes as it has are compared; the
    // codes cover the lines after it.
    EXPECT_EQ(out.str().substr(0, c.head.size()), c.head);
    EXPECT_EQ(tabbedCodes(out.str()), c.codes) << out.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(schoolText(), original);
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"escola.horario", "resultado.json"}));
  }
}

// Follows one accepted result through to the end: the printed outcome, the timetable in the file,
// the untouched rest of the school, the backup, the file's mode, and a last run of runVerify.
TEST_F(Import, AnAcceptedResultReplacesTheStoredTimetable) {
  ::chmod(schoolPath.c_str(), 0640);
  // The second placement is "fixed", which the school file must show as `locked`. The unplaced
  // block keeps the result partial, yet it is stored.
  const std::string resultPath = write("resultado.json", R"({"status":"partial","stats":{"seconds":1.5},
      "placements":[{"lesson":"8A-mat","day":0,"period":0,"length":1,"fixed":false,"room":false},
                    {"lesson":"8A-fis","day":1,"period":2,"length":1,"fixed":true,"room":true}],
      "unplaced":[{"lesson":"8A-por","length":2,"message":"Não há tempo para Português na 8A."}]})");
  ASSERT_EQ(runImport({schoolPath, resultPath}, out, err), kExitOk) << err.str();
  EXPECT_EQ(err.str(), "");
  // 2 of the 3 lessons' 11 periods in each of the 3 classes.
  EXPECT_EQ(out.str(), "Horário gravado em " + schoolPath +
                           ": 2 / 33 tempos colocados.\npor colocar\tNão há tempo para Português na 8A.\n");

  Result<SchoolDocument> saved = parseDocument(schoolText());
  ASSERT_TRUE(saved) << saved.error();
  ASSERT_TRUE(saved->timetable);
  const Timetable& t = *saved->timetable;
  ASSERT_EQ(t.placements.size(), 2u);
  EXPECT_EQ(t.placements[0].lessonId, "8A-mat");
  EXPECT_EQ(t.placements[1].lessonId, "8A-fis");
  EXPECT_EQ(t.placements[1].day, 1);
  EXPECT_EQ(t.placements[1].period, 2);
  EXPECT_TRUE(t.placements[1].locked);
  ASSERT_EQ(t.unplaced.size(), 1u);
  EXPECT_EQ(t.unplaced[0].lessonId, "8A-por");
  // Computed afresh from the reloaded school: the stored signature must describe the very data it
  // lies beside.
  EXPECT_EQ(t.dataSignature, computeDataSignature(*saved));
  // The file is the document's own serialisation, the rest of the school as it was.
  EXPECT_EQ(schoolText(), serialiseDocument(*saved));
  // With the timetable taken out of both documents, an equal serialisation shows that nothing else
  // the file holds about the school changed.
  saved->timetable.reset();
  SchoolDocument before = *parseDocument(original);
  before.timetable.reset();
  EXPECT_EQ(serialiseDocument(*saved), serialiseDocument(before));

  // Written through a temporary file that is gone, with the permissions of the file it replaced,
  // and the replaced version kept among the backups.
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"escola.horario", "resultado.json"}));
  // Must hold before the listing, as directory_iterator throws on a folder that does not exist.
  ASSERT_EQ(fs::exists(backups), true);
  std::vector<std::string> copies;
  for (const auto& entry : fs::directory_iterator(backups)) copies.push_back(entry.path().string());
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream copy(copies[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), original);
  struct stat info {};
  ASSERT_EQ(::stat(schoolPath.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // What the file now holds passes the stored timetable's own check.
  out.str("");
  EXPECT_EQ(runVerify({schoolPath}, out, err), kExitOk);
  EXPECT_EQ(out.str(), "");
}

// Messages carry names and the solver's own texts, which may hold line breaks; each finding
// stays on its one line, whatever the outcome.
TEST_F(Import, EveryPrintedFindingStaysOnOneLine) {
  // The class name brings a line break in through the school; the other texts bring theirs in
  // through the result.
  SchoolDocument doc = testing::testSchool();
  doc.classes[0].name = "8A\nManhã";
  // The \n and \t in the raw strings are JSON escapes that become real control characters on
  // parsing. "Sem\r\nprofessores." must come out with one blank for the pair, while the tab and
  // the line break in the last case lie apart and give one blank each.
  const struct {
    const char* result;
    int status;
    std::string printed;
  } cases[] = {
      {R"({"status":"complete","placements":[{"lesson":"8A-mat","day":0,"period":0,"length":1},
           {"lesson":"8A-fis","day":0,"period":0,"length":1}]})",
       kExitFindings,
       "A verificação encontrou 1 problema(s): A turma 8A Manhã tem duas aulas no mesmo tempo (Segunda-feira, 1.º "
       "tempo).\nNada foi gravado.\nclass\tA turma 8A Manhã tem duas aulas no mesmo tempo (Segunda-feira, 1.º tempo).\n"},
      {R"({"status":"error","issues":[{"level":"error","message":"Sem\r\nprofessores."}]})", kExitFindings,
       "O motor de cálculo não produziu um horário. Nada foi gravado.\nerro\tSem professores.\n"},
      {R"({"status":"partial","unplaced":[{"lesson":"8A-por","length":2,"message":"Não cabe\tna\n8A."}]})", kExitOk,
       "Horário gravado em " + schoolPath + ": 0 / 33 tempos colocados.\npor colocar\tNão cabe na 8A.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // Puts this test's school over the one from SetUp and gives each case the same start, whatever
    // an earlier one stored.
    write("escola.horario", serialiseDocument(doc));
    out.str(""), err.str("");
    EXPECT_EQ(runImport({schoolPath, write("resultado.json", c.result)}, out, err), c.status) << err.str();
    EXPECT_EQ(out.str(), c.printed);
  }
}

struct BadInputCase {
  const char* name;
  Args args;  // "@school" and "@result" stand for the test's files
  std::string error;  // "" when only the exit status is checked
};

TEST_F(Import, UnreadableInputExitsWithTwoAndSavesNothing) {
  const std::string result = write("resultado.json", R"({"status":"complete","placements":[]})");
  const std::string missing = (dir / "nada.json").string();
  // 0xE1 is "á" in Latin-1; in UTF-8 it opens a three-byte character, and the "b" after it cannot
  // continue one. The literal is split because "bad" would otherwise be read as more hex digits of
  // the escape.
  const std::string latin1 = write("latin1.json", "{\"status\":\"S\xE1" "bado\"}");
  // Ends after a comma, so it is no JSON; the two files below are valid JSON but hold an array
  // where an object is needed.
  const std::string notJson = write("partido.json", "{\"status\":\"complete\",");
  const std::string array = write("lista.json", "[]");
  const std::string notSchool = write("outro.horario", "[]");
  // A FIFO nobody writes to: an ordinary open would wait for ever.
  const std::string fifo = (dir / "canal.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // The numbers in the texts are the system's own: 2 for a path that does not exist, 21 for a
  // folder opened as a file. /dev/zero has no end, so reading it whole would never finish.
  const BadInputCase cases[] = {
      {"missing result", {schoolPath, missing},
       "Não foi possível abrir " + missing + ": No such file or directory (os error 2)\n"},
      {"result is a folder", {schoolPath, dir.string()},
       "Não foi possível abrir " + dir.string() + ": Is a directory (os error 21)\n"},
      {"result not UTF-8", {schoolPath, latin1},
       "Não foi possível abrir " + latin1 + ": stream did not contain valid UTF-8\n"},
      {"result cut short", {schoolPath, notJson},
       notJson + ": A resposta do motor de cálculo não é um resultado válido.\n"},
      {"result not an object", {schoolPath, array},
       array + ": A resposta do motor de cálculo não é um resultado válido.\n"},
      {"result is a FIFO", {schoolPath, fifo},
       "Não foi possível abrir " + fifo +
           ": não é um ficheiro normal (é um dispositivo, um canal ou outro objecto especial)\n"},
      {"school is a device", {"/dev/zero", result},
       "Não foi possível abrir /dev/zero: não é um ficheiro normal (é um dispositivo, um canal ou outro objecto "
       "especial)\n"},
      {"missing school", {(dir / "nada.horario").string(), result},
       "Não foi possível abrir " + (dir / "nada.horario").string() + ": No such file or directory (os error 2)\n"},
      {"not a school file", {notSchool, result}, std::string(document_format_error::kNotQuorvel) + "\n"},
      {"no arguments", {}, "quorvel-cli import: falta o ficheiro da escola.\nExperimente 'quorvel-cli --help'.\n"},
      {"no result", {schoolPath},
       "quorvel-cli import: falta o ficheiro do resultado.\nExperimente 'quorvel-cli --help'.\n"},
      {"three files", {schoolPath, result, result}, ""},
      {"an option", {schoolPath, result, "--json"}, ""},
  };
  for (const BadInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    out.str(""), err.str("");
    EXPECT_EQ(runImport(c.args, out, err), kExitBadInput);
    if (!c.error.empty()) EXPECT_EQ(err.str(), c.error);
    EXPECT_NE(err.str(), "");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(schoolText(), original);
  }
}

// Calls storeSolverResult directly, because the change has to fall between the reading and the
// saving, which runImport does in one go.
TEST_F(Import, AResultIsNotStoredOverASaveMadeSinceTheSchoolWasRead) {
  SchoolDocument doc = *parseDocument(original);
  // An empty but complete result is accepted, so only the changed file can stop this save.
  Result<SolverResult> result = parseSolverResult(R"({"status":"complete","placements":[]})");
  ASSERT_TRUE(result);
  // A window saves the school while the result is being computed from what was read.
  const std::string saved = serialiseDocument(testing::testSchool());
  write("escola.horario", saved);
  // `original` plays the text that was read; the file now holds `saved`, which lacks the 8B
  // placement, so the two differ.
  EXPECT_EQ(storeSolverResult(doc, *result, schoolPath, original, out, err), kExitBadInput);
  EXPECT_EQ(err.str(), "O ficheiro " + schoolPath +
                           " foi alterado por outro programa depois de ser lido; nada foi gravado. Repita com o "
                           "ficheiro como está agora.\n");
  EXPECT_EQ(schoolText(), saved);
  EXPECT_EQ(out.str(), "");
}

TEST_F(Import, ASchoolReachedThroughALinkIsSavedIntoTheFileItNames) {
  const std::string link = (dir / "atalho.horario").string();
  // A relative target is looked up from the link's own folder, so it names the school beside it.
  ASSERT_EQ(::symlink("escola.horario", link.c_str()), 0);
  const std::string resultPath = write("resultado.json", R"({"status":"complete","placements":[]})");
  ASSERT_EQ(runImport({link, resultPath}, out, err), kExitOk) << err.str();
  // A save that renamed its temporary file onto the given path would have replaced the link with a
  // plain file.
  EXPECT_TRUE(fs::is_symlink(link));
  Result<SchoolDocument> saved = parseDocument(schoolText());
  ASSERT_TRUE(saved && saved->timetable);
  // schoolText reads the real file, not the link; SetUp stored one placement there, so an empty
  // list shows the new timetable arrived.
  EXPECT_TRUE(saved->timetable->placements.empty());
}

}  // namespace
}  // namespace quorvel::cli
