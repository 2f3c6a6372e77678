// Saves and exports whose writes, syncs or read-backs fail for real, through the faults
// injected into this test binary's system calls (io_faults.h).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "host/base64.h"
#include "host/exports.h"
#include "host/io_faults.h"
#include "host/storage.h"
#include "host/test_support.h"

namespace quorvel::host {
namespace {

namespace faults = testing::faults;
using testing::entryNames;
using testing::exists;
using testing::readFile;
using testing::ScopedEnv;
using testing::TemporaryFolder;
using testing::writeFile;

// Expected where the write calls report success and only comparing the text read back shows the
// damage.
constexpr const char* kMismatch = "A verificação da gravação falhou; o ficheiro original não foi alterado.";

// Keeps school and backups inside one temporary folder and stops the clock, so that each backup of
// escola.horario made here gets the same name, escola-1767000000.horario.
class Faults : public ::testing::Test {
 protected:
  Faults() : data_("XDG_DATA_HOME", root_ / "dados"), storage_([]() -> Result<int64_t> { return 1767000000; }) {}
  // Covers a test that ends before its own disarm, so that the fault cannot reach the next one.
  ~Faults() override { faults::disarm(); }

  std::string backups() const { return root_ / "dados/mz.quorvel.Horarios/copias-de-seguranca"; }

  // Must stay declared before data_, whose initialiser builds its path from root_.
  TemporaryFolder root_;
  ScopedEnv data_;
  DocumentStorage storage_;
};

TEST_F(Faults, EachFailingStepOfASaveLeavesTheSchoolAsItWas) {
  // The temporary name of a backup also ends in .tmp, but the school's own temporary file is
  // written first and the save ends there.
  const struct {
    const char* label;
    faults::Fault fault;
    std::string error;
  } cases[] = {
      {"a full disk", {faults::Kind::FailWrite, ".tmp", ENOSPC}, "Erro ao gravar: No space left on device (os error 28)"},
      {"a failing sync", {faults::Kind::FailSync, ".tmp", EIO}, "Erro ao gravar no disco: Input/output error (os error 5)"},
      {"bytes changed on their way to the disk", {faults::Kind::CorruptWrite, ".tmp"}, kMismatch},
      {"a write that stores less than it says", {faults::Kind::ShortWrite, ".tmp"}, kMismatch},
  };
  const std::string target = root_ / "escola.horario";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    writeFile(target, "precious");
    faults::arm(c.fault);
    Result<Done> saved = storage_.save(target, "{\"format\":\"quorvel\",\"novo\":true}");
    // Read while the fault is still armed, so the count does not depend on what disarming does to
    // it.
    const int struck = faults::strikes();
    // Disarmed before the checks, so that reading the results back cannot be struck as well.
    faults::disarm();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), c.error);
    EXPECT_GT(struck, 0) << "the fault must have reached the save";
    EXPECT_EQ(readFile(target), "precious");
    EXPECT_EQ(entryNames(root_.path()), std::vector<std::string>{"escola.horario"})
        << "no temporary file and no backup: the save stopped before both";
  }
  // The failed saves ran in this same process: had one of them kept the folder's lock, this save
  // would wait for it and give up.
  ASSERT_TRUE(storage_.save(target, "next")) << "the next save works again";
  EXPECT_EQ(readFile(target), "next");
}

TEST_F(Faults, ATemporaryFileSwappedBeforeTheRenameNeverReplacesTheSchool) {
  const std::string target = root_ / "escola.horario";
  writeFile(target, "precious");
  // The full path with its trailing dot fits the temporary file beside the school, but neither the
  // school itself nor the copy in the backup folder.
  faults::arm({faults::Kind::SwapOnSync, root_ / "escola.horario."});
  Result<Done> saved = storage_.save(target, "new");
  const int struck = faults::strikes();
  faults::disarm();
  ASSERT_GT(struck, 0);
  ASSERT_FALSE(saved);
  // This is the text of a failed rename, so writing, syncing, reading back and the backup had all
  // passed and the swap was caught at the last step.
  EXPECT_EQ(saved.error(),
            "Não foi possível substituir o ficheiro: o ficheiro temporário foi trocado por outro antes de ser usado");
  EXPECT_EQ(readFile(target), "precious");
}

TEST_F(Faults, AFailingBackupLeavesNoPartialCopyAndTheSchoolUnchanged) {
  // These faults strike only in the backup folder, when the school's new text is already written
  // and verified in its temporary file, which must then be removed too.
  const struct {
    faults::Fault fault;
    std::string error;
  } cases[] = {
      {{faults::Kind::FailWrite, "copias-de-seguranca", ENOSPC},
       "Não foi possível criar a cópia de segurança: No space left on device (os error 28)"},
      {{faults::Kind::FailSync, "copias-de-seguranca", EIO},
       "Não foi possível criar a cópia de segurança: Input/output error (os error 5)"},
  };
  const std::string target = root_ / "escola.horario";
  for (const auto& c : cases) {
    writeFile(target, "precious");
    faults::arm(c.fault);
    Result<Done> saved = storage_.save(target, "new");
    faults::disarm();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), c.error);
    EXPECT_EQ(readFile(target), "precious");
    EXPECT_EQ(entryNames(backups()), std::vector<std::string>{});
    // The dados folder stays: backupFolder creates it before the copy begins, and a failed copy
    // does not take it away again.
    EXPECT_EQ(entryNames(root_.path()), (std::vector<std::string>{"dados", "escola.horario"}));
  }
}

// Runs a save in a child process that the armed fault kills part-way through a write.
void saveAndGetKilled(const DocumentStorage& storage, const std::string& target, const faults::Fault& fault) {
  // The kill must end only the process that saves. The fault is armed after the fork, in the
  // child's own memory, so the parent has nothing to disarm.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    faults::arm(fault);
    (void)storage.save(target, std::string(100000, 'n'));
    // The child must not return into the test that the parent is still running. Reaching this line
    // means that the save was not killed, and the normal exit makes the signal check below fail.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was meant to be killed";
}

TEST_F(Faults, ASaveKilledWhileWritingLeavesTheSchoolAndCompleteBackupsOnly) {
  const std::string target = root_ / "escola.horario";
  writeFile(target, "v1");
  ASSERT_TRUE(storage_.save(target, "v2"));  // one complete backup, of v1

  // Killed while copying the backup, then while writing the new school.
  saveAndGetKilled(storage_, target, {faults::Kind::KillOnWrite, "copias-de-seguranca"});
  // The first child died with its school temporary file already complete, so both folders hold
  // leftovers by now. This save must still get the folder's lock, or it would end without being
  // killed.
  saveAndGetKilled(storage_, target, {faults::Kind::KillOnWrite, "escola.horario."});
  EXPECT_EQ(readFile(target), "v2");
  std::vector<std::string> complete;
  for (const std::string& name : entryNames(backups())) {
    if (isBackupOf(name, "escola")) complete.push_back(name);
  }
  // The killed copy of this second was never renamed: the backup of v1 is still whole.
  EXPECT_EQ(complete, std::vector<std::string>{"escola-1767000000.horario"});
  // The clock stands still, so the killed copy was bound for this very name. Copying straight to
  // it would have destroyed the backup of v1.
  EXPECT_EQ(readFile(backups() + "/escola-1767000000.horario"), "v1");

  // The next save clears what the killed ones left behind.
  ASSERT_TRUE(storage_.save(target, "v3"));
  EXPECT_EQ(entryNames(root_.path()), (std::vector<std::string>{"dados", "escola.horario"}));
  EXPECT_EQ(entryNames(backups()), std::vector<std::string>{"escola-1767000000.horario"});
  // The same second gives the same name, so the copy of v2 replaces that of v1 and the set still
  // has one entry.
  EXPECT_EQ(readFile(backups() + "/escola-1767000000.horario"), "v2");
}

TEST_F(Faults, EachFailingStepOfAnExportKeepsTheOldExport) {
  // The callback does nothing and reports success, so the failures below can come only from the
  // write itself.
  Exports exports([](const std::string&) -> Result<Done> { return Done{}; });
  const struct {
    faults::Fault fault;
    std::string error;
  } cases[] = {
      {{faults::Kind::FailWrite, ".tmp", ENOSPC}, "Erro ao gravar: No space left on device (os error 28)"},
      {{faults::Kind::FailSync, ".tmp", EIO}, "Erro ao gravar no disco: Input/output error (os error 5)"},
      {{faults::Kind::ShortWrite, ".tmp"}, "A verificação da gravação falhou."},
  };
  const std::string target = root_ / "Horario.PDF";
  for (const auto& c : cases) {
    writeFile(target, "old export");
    faults::arm(c.fault);
    Result<Done> saved = exports.saveExport(target, encodeBase64("%PDF-1.7 novo"));
    faults::disarm();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), c.error);
    EXPECT_EQ(readFile(target), "old export");
    // The list has no dados folder either: a failed export leaves neither a temporary file nor a
    // backup folder.
    EXPECT_EQ(entryNames(root_.path()), std::vector<std::string>{"Horario.PDF"});
  }
}

}  // namespace
}  // namespace quorvel::host
