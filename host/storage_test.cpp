#include "host/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/test_support.h"

namespace quorvel::host {
namespace {

using testing::exists;
using testing::Immutable;
using testing::readFile;
using testing::ScopedEnv;
using testing::TemporaryFolder;
using testing::writeFile;

// A school folder, a data folder for backups and a clock the test moves by hand.
class Storage : public ::testing::Test {
 protected:
  Storage() : data_("XDG_DATA_HOME", dataHome()), storage_([this]() -> Result<int64_t> { return now_; }) {}

  std::string dataHome() const { return root_ / "dados"; }
  std::string backups() const { return dataHome() + "/mz.quorvel.Horarios/copias-de-seguranca"; }
  std::string school(const std::string& name) const { return root_ / name; }

  std::vector<std::string> backupNames() const {
    Result<std::vector<std::string>> names = listFolder(backups());
    if (!names) return {};
    std::sort(names->begin(), names->end());
    return *names;
  }

  TemporaryFolder root_;
  ScopedEnv data_;
  int64_t now_ = 1767000000;
  DocumentStorage storage_;
};

TEST_F(Storage, FirstSaveWritesTheFileAndMakesNoBackup) {
  const std::string target = school("Escola Primária.horario");
  ASSERT_TRUE(storage_.save(target, "{\"format\":\"quorvel\"}\n"));
  EXPECT_EQ(readFile(target), "{\"format\":\"quorvel\"}\n");
  EXPECT_FALSE(exists(target + ".tmp"));
  EXPECT_FALSE(exists(dataHome())) << "no backup folder for a new school";
}

TEST_F(Storage, SecondSaveKeepsThePreviousVersionWithItsPermissionBits) {
  const std::string target = school("Escola Primária.horario");
  ASSERT_TRUE(storage_.save(target, "v1"));
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  now_ += 5;
  ASSERT_TRUE(storage_.save(target, "v2"));
  EXPECT_EQ(readFile(target), "v2");
  const std::string backup = backups() + "/Escola Primária-1767000005.horario";
  EXPECT_EQ(readFile(backup), "v1");
  struct stat info{};
  ASSERT_EQ(stat(backup.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(Storage, SavingTwiceInOneSecondOverwritesThatSecondsBackup) {
  const std::string target = school("escola.horario");
  ASSERT_TRUE(storage_.save(target, "v1"));
  ASSERT_TRUE(storage_.save(target, "v2"));
  ASSERT_TRUE(storage_.save(target, "v3"));
  EXPECT_EQ(backupNames(), std::vector<std::string>{"escola-1767000000.horario"});
  EXPECT_EQ(readFile(backups() + "/escola-1767000000.horario"), "v2");
}

TEST_F(Storage, BackupSetRotatesToTwentyAndSparesOtherDocumentsAndStrangers) {
  ASSERT_TRUE(storage_.backupFolder());
  // 25 old backups of escola (copied in by hand), plus neighbours that are not its set.
  for (int i = 0; i < 25; ++i) writeFile(backups() + "/escola-" + std::to_string(1700000000 + i) + ".horario", "old");
  const std::vector<std::string> strangers = {"escola-norte-1700000000.horario", "escola-1700000000.horario.bak",
                                              "escola-.horario", "escola-12a.horario", "notas.txt"};
  for (const std::string& name : strangers) writeFile(backups() + "/" + name, "keep");

  const std::string target = school("escola.horario");
  writeFile(target, "current");
  ASSERT_TRUE(storage_.save(target, "next"));

  std::vector<std::string> set;
  for (const std::string& name : backupNames()) {
    if (isBackupOf(name, "escola")) set.push_back(name);
  }
  ASSERT_EQ(set.size(), 20u);
  EXPECT_EQ(set.front(), "escola-1700000006.horario") << "the six oldest are gone";
  EXPECT_EQ(set.back(), "escola-1767000000.horario");
  EXPECT_EQ(readFile(backups() + "/escola-1767000000.horario"), "current");
  for (const std::string& name : strangers) EXPECT_TRUE(exists(backups() + "/" + name)) << name;

  // The next save with 20 present drops exactly the oldest one.
  now_ += 1;
  ASSERT_TRUE(storage_.save(target, "after"));
  set.clear();
  for (const std::string& name : backupNames()) {
    if (isBackupOf(name, "escola")) set.push_back(name);
  }
  ASSERT_EQ(set.size(), 20u);
  EXPECT_EQ(set.front(), "escola-1700000007.horario");
}

TEST_F(Storage, SavingEscolaNorteNeverTouchesTheBackupsOfEscola) {
  ASSERT_TRUE(storage_.backupFolder());
  for (int i = 0; i < 22; ++i) writeFile(backups() + "/escola-" + std::to_string(1700000000 + i) + ".horario", "e");
  const std::string norte = school("escola-norte.horario");
  writeFile(norte, "norte");
  ASSERT_TRUE(storage_.save(norte, "norte 2"));
  const auto names = backupNames();
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return isBackupOf(n, "escola"); }), 22);
  EXPECT_TRUE(exists(backups() + "/escola-norte-1767000000.horario"));
}

TEST(BackupSet, MatchesStemHyphenDigitsAndExtensionOnly) {
  EXPECT_TRUE(isBackupOf("escola-1767000000.horario", "escola"));
  EXPECT_TRUE(isBackupOf("escola-7.horario", "escola"));
  EXPECT_FALSE(isBackupOf("escola-norte-1767000000.horario", "escola"));
  EXPECT_FALSE(isBackupOf("escola-.horario", "escola"));
  EXPECT_FALSE(isBackupOf("escola1767000000.horario", "escola"));
  EXPECT_FALSE(isBackupOf("escola-1767000000.horario.tmp", "escola"));
  EXPECT_EQ(backupStem("/"), "escola");
  EXPECT_EQ(backupStem("/h/Turma \xFF.horario"), "Turma \xEF\xBF\xBD");
}

TEST_F(Storage, PathWithoutExtensionUsesItsNameForTheTemporaryFile) {
  const std::string target = school("escola");
  writeFile(target + ".horario.tmp", "stale leftover of a failed save, longer than the content");
  ASSERT_TRUE(storage_.save(target, "ok"));
  EXPECT_EQ(readFile(target), "ok");
  EXPECT_FALSE(exists(target + ".horario.tmp"));
}

TEST_F(Storage, MissingFolderFailsToCreateTheTemporaryFile) {
  const std::string target = school("nao-existe/escola.horario");
  Result<Done> saved = storage_.save(target, "x");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Não foi possível gravar em " + target + ": No such file or directory (os error 2)");
}

TEST_F(Storage, FailedWriteLeavesTheTargetAndTheTemporaryFileBehind) {
  const std::string target = school("escola.horario");
  writeFile(target, "precious");
  // The temporary file name leads to a device that is always full.
  ASSERT_EQ(symlink("/dev/full", (target + ".tmp").c_str()), 0);
  Result<Done> saved = storage_.save(target, "new content");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Erro ao gravar: No space left on device (os error 28)");
  EXPECT_EQ(readFile(target), "precious");
  EXPECT_TRUE(exists(target + ".tmp"));
  EXPECT_FALSE(exists(dataHome()));
}

TEST_F(Storage, FolderInPlaceOfTheTemporaryFileIsReported) {
  const std::string target = school("escola.horario");
  writeFile(target, "precious");
  ASSERT_EQ(mkdir((target + ".tmp").c_str(), 0755), 0);
  Result<Done> saved = storage_.save(target, "x");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Não foi possível gravar em " + target + ": Is a directory (os error 21)");
  EXPECT_EQ(readFile(target), "precious");
}

TEST_F(Storage, UnreadableBackupFolderStopsTheSaveBeforeTheTargetChanges) {
  const std::string target = school("escola.horario");
  writeFile(target, "precious");
  // A file where the data folder should be: creating the backup folder fails for root too.
  writeFile(dataHome(), "not a folder");
  Result<Done> saved = storage_.save(target, "new");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Não foi possível criar " + backups() + ": Not a directory (os error 20)");
  EXPECT_EQ(readFile(target), "precious");
  EXPECT_EQ(readFile(target + ".tmp"), "new") << "the verified temporary file stays for the next try";
}

TEST_F(Storage, FolderAtTheTargetFailsTheBackupCopyAndStaysUntouched) {
  const std::string target = school("escola.horario");
  ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
  writeFile(target + "/dentro", "inside");
  Result<Done> saved = storage_.save(target, "new");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Não foi possível criar a cópia de segurança: Is a directory (os error 21)");
  EXPECT_EQ(readFile(target + "/dentro"), "inside");
}

TEST_F(Storage, TargetThatCannotBeReplacedStaysWithTheBackupMadeAndTheTemporaryKept) {
  const std::string target = school("escola.horario");
  writeFile(target, "precious");
  Immutable locked(target);
  if (!locked.set()) GTEST_SKIP() << "this file system or user cannot mark files immutable";
  Result<Done> saved = storage_.save(target, "new");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Não foi possível substituir o ficheiro: Operation not permitted (os error 1)");
  EXPECT_EQ(readFile(target), "precious");
  EXPECT_EQ(readFile(target + ".tmp"), "new");
  EXPECT_EQ(readFile(backups() + "/escola-1767000000.horario"), "precious");
}

TEST_F(Storage, FolderThatRefusesNewFilesFailsToCreateTheTemporaryFile) {
  // Root ignores permission bits, so as root the folder is made immutable instead.
  const std::string folder = school("so-leitura");
  ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
  std::optional<Immutable> locked;
  std::string expected = "Permission denied (os error 13)";
  if (testing::runningAsRoot()) {
    locked.emplace(folder);
    if (!locked->set()) GTEST_SKIP() << "running as root on a file system without immutable folders";
    expected = "Operation not permitted (os error 1)";
  }
  Result<Done> saved = storage_.save(folder + "/escola.horario", "x");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Não foi possível gravar em " + folder + "/escola.horario: " + expected);
}

TEST_F(Storage, ClockBefore1970FailsTheBackupWithTheClocksText) {
  DocumentStorage early([]() -> Result<int64_t> { return Failure{"second time provided was later than self"}; });
  const std::string target = school("escola.horario");
  writeFile(target, "precious");
  Result<Done> saved = early.save(target, "new");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "second time provided was later than self");
  EXPECT_EQ(readFile(target), "precious");
}

TEST_F(Storage, BackupFolderCommandCreatesAndNamesTheFolder) {
  Result<std::string> folder = storage_.backupFolder();
  ASSERT_TRUE(folder) << folder.error();
  EXPECT_EQ(*folder, backups());
  struct stat info{};
  ASSERT_EQ(stat(folder->c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(Storage, LoadReturnsTextAndReportsEachFailure) {
  const std::string good = school("boa.horario");
  writeFile(good, "{\"nome\":\"Escola Secundária\"}");
  EXPECT_EQ(*storage_.load(good), "{\"nome\":\"Escola Secundária\"}");

  const std::string empty = school("vazia.horario");
  writeFile(empty, "");
  EXPECT_EQ(*storage_.load(empty), "");

  const std::string latin1 = school("latin1.horario");
  writeFile(latin1, "Escola Prim\xE1ria");
  const std::string folder = school("pasta.horario");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const struct {
    std::string path;
    std::string error;
  } failures[] = {
      {latin1, "stream did not contain valid UTF-8"},
      {school("falta.horario"), "No such file or directory (os error 2)"},
      {folder, "Is a directory (os error 21)"},
  };
  for (const auto& f : failures) {
    Result<std::string> loaded = storage_.load(f.path);
    ASSERT_FALSE(loaded) << f.path;
    EXPECT_EQ(loaded.error(), "Não foi possível abrir " + f.path + ": " + f.error);
  }
}

}  // namespace
}  // namespace quorvel::host
