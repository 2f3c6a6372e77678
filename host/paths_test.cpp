/*
 * Checks the path functions on literal paths and the folder functions against the real environment
 * and the running binary. The name tests touch no files. The folder tests change process-wide
 * environment variables, so they use a fixture that puts the old values back.
 */
#include "host/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quorvel::host {
namespace {

struct TemporaryCase {
  const char* target;
  const char* temporary;
};

// Two cases are easy to break: ".horario" has no extension, so the whole ending is appended, and
// the dot in "pasta.v2" belongs to a folder and must not be cut.
TEST(Paths, TemporaryDocumentNameReplacesOnlyTheLastExtension) {
  const TemporaryCase cases[] = {
      {"/h/Escola 2025.horario", "/h/Escola 2025.horario.tmp"},
      {"/h/escola", "/h/escola.horario.tmp"},
      {"/h/turmas.json", "/h/turmas.horario.tmp"},
      {"/h/.horario", "/h/.horario.horario.tmp"},
      {"/h/a.b.c", "/h/a.b.horario.tmp"},
      {"/h/pasta.v2/escola", "/h/pasta.v2/escola.horario.tmp"},
      {"relativo.horario", "relativo.horario.tmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(temporaryDocumentPath(c.target), c.temporary) << c.target;
}

// Only the extension is lowered; the capital in "Horario" stays.
TEST(Paths, TemporaryExportNameUsesTheLowerCaseExtension) {
  EXPECT_EQ(temporaryExportPath("/h/relatorio.PDF"), "/h/relatorio.pdf.tmp");
  EXPECT_EQ(temporaryExportPath("/h/Horario.Xlsx"), "/h/Horario.xlsx.tmp");
}

TEST(Paths, NamesStemsAndExtensions) {
  EXPECT_EQ(fileName("/h/escola.horario/"), "escola.horario");
  EXPECT_EQ(fileName("/h/escola.horario/."), "escola.horario");
  EXPECT_EQ(fileName("/"), std::nullopt);
  EXPECT_EQ(fileName("/h/.."), std::nullopt);
  EXPECT_EQ(fileName(""), std::nullopt);
  EXPECT_EQ(fileStem("/h/Escola Primária.horario"), "Escola Primária");
  EXPECT_EQ(fileStem("/h/.horario"), ".horario");
  EXPECT_EQ(extension("/h/.horario"), std::nullopt);
  // An empty extension and none at all are different results, as the neighbouring cases show.
  EXPECT_EQ(extension("/h/escola."), "");
  EXPECT_EQ(extension("/h/logo.PNG"), "PNG");
  EXPECT_EQ(extension("/h/logo"), std::nullopt);
}

// Saves the three variables before a test and restores them afterwards, also when an assertion has
// failed, so later tests see the environment they started with.
class UserFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      const char* value = std::getenv(name);
      // nullopt records a variable that was not set, which is not the same as an empty one;
      // TearDown unsets it again instead of writing an empty value.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(UserFolders, FollowXdgVariablesOnlyWhenAbsolute) {
  setenv("HOME", "/casa/ana", 1);
  setenv("XDG_DATA_HOME", "/dados", 1);
  setenv("XDG_CACHE_HOME", "/cache", 1);
  EXPECT_EQ(*dataFolder(), "/dados/mz.quorvel.Horarios");
  EXPECT_EQ(*cacheFolder(), "/cache/mz.quorvel.Horarios");
  // The variables are read on every call, so the new values take effect at once. A relative value
  // and an unset variable must both lead to the fallback under HOME.
  setenv("XDG_DATA_HOME", "relativo", 1);
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(*dataFolder(), "/casa/ana/.local/share/mz.quorvel.Horarios");
  EXPECT_EQ(*cacheFolder(), "/casa/ana/.cache/mz.quorvel.Horarios");
}

TEST(ExecutableFolder, IsTheFolderOfThisTestBinary) {
  Result<std::string> folder = executableFolder();
  ASSERT_TRUE(folder) << folder.error();
  EXPECT_EQ(folder->front(), '/');
  // Compares two conditions: the folder may end in a slash only if it is the root.
  EXPECT_EQ(folder->back() == '/', *folder == "/");
}

}  // namespace
}  // namespace quorvel::host
