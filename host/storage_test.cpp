/*
 * Runs DocumentStorage on real files in a temporary folder and checks both the text it returns and
 * what is left on the disk. The fixture sends backups to a folder of its own and supplies a clock
 * that stands still until a test moves it, so backup names are known in advance. Tests first plant
 * files, links or folders, then save and compare the target, the backup set and the folder's
 * listing. The listings are compared whole, because that also exposes a temporary file left
 * behind. Backup names and the folder lock are tested directly as well.
 */
#include "host/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/safe_write.h"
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
  // The clock captures the fixture and reads now_ at each call, so changing now_ changes the name
  // of the next backup.
  Storage() : data_("XDG_DATA_HOME", dataHome()), storage_([this]() -> Result<int64_t> { return now_; }) {}

  std::string dataHome() const { return root_ / "dados"; }
  std::string backups() const { return dataHome() + "/mz.quorvel.Horarios/copias-de-seguranca"; }
  std::string school(const std::string& name) const { return root_ / name; }

  // A missing folder gives an empty list, as if no backup had been made. The names are sorted so
  // that front and back mean oldest and newest within one stem.
  std::vector<std::string> backupNames() const {
    Result<std::vector<std::string>> names = listFolder(backups());
    if (!names) return {};
    std::sort(names->begin(), names->end());
    return *names;
  }

  // Declared first because dataHome() reads it while data_ is being initialised.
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
  // With no target to copy, makeBackupLocked returns before it asks for the backup folder, and so
  // nothing creates it.
  EXPECT_FALSE(exists(dataHome())) << "no backup folder for a new school";
}

TEST_F(Storage, SecondSaveKeepsThePreviousVersionWithItsPermissionBits) {
  const std::string target = school("Escola Primária.horario");
  ASSERT_TRUE(storage_.save(target, "v1"));
  // Set after the first save, so that the mode belongs to the version about to be backed up.
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  now_ += 5;
  ASSERT_TRUE(storage_.save(target, "v2"));
  EXPECT_EQ(readFile(target), "v2");
  // The first save made no backup, so the name carries the time of the second: 1767000000 + 5.
  const std::string backup = backups() + "/Escola Primária-1767000005.horario";
  EXPECT_EQ(readFile(backup), "v1");
  struct stat info{};
  ASSERT_EQ(stat(backup.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The first save has nothing to keep, the second copies v1 and the third copies v2 to the same
// name, so v1 is gone.
TEST_F(Storage, SavingTwiceInOneSecondOverwritesThatSecondsBackup) {
  const std::string target = school("escola.horario");
  ASSERT_TRUE(storage_.save(target, "v1"));
  ASSERT_TRUE(storage_.save(target, "v2"));
  ASSERT_TRUE(storage_.save(target, "v3"));
  EXPECT_EQ(backupNames(), std::vector<std::string>{"escola-1767000000.horario"});
  EXPECT_EQ(readFile(backups() + "/escola-1767000000.horario"), "v2");
}

TEST_F(Storage, BackupSetRotatesToTwentyAndSparesOtherDocumentsAndStrangers) {
  // Creates the folder, so that the files below can be planted in it.
  ASSERT_TRUE(storage_.backupFolder());
  // 25 old backups of escola (copied in by hand), plus neighbours that are not its set.
  for (int i = 0; i < 25; ++i) writeFile(backups() + "/escola-" + std::to_string(1700000000 + i) + ".horario", "old");
  // Each name breaks the pattern in its own way: letters after the hyphen, a further extension, no
  // digits, a letter among the digits, and no stem at all.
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
  // 25 planted and 1 new make 26, six above the limit, so the names ending in 00 to 05 go and 06
  // becomes the oldest.
  EXPECT_EQ(set.front(), "escola-1700000006.horario") << "the six oldest are gone";
  EXPECT_EQ(set.back(), "escola-1767000000.horario");
  EXPECT_EQ(readFile(backups() + "/escola-1767000000.horario"), "current");
  for (const std::string& name : strangers) EXPECT_TRUE(exists(backups() + "/" + name)) << name;

  // The next save with 20 present drops exactly the oldest one.
  now_ += 1;
  // The clock had to move: within the same second this save would overwrite the newest backup, and
  // the set would stay at 20 without dropping anything.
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
  // 22 is above the limit of 20 on purpose: if saving escola-norte trimmed this set as well, two
  // of them would disappear.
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
  // At 15 bytes this is one short of the smallest possible match for "escola".
  EXPECT_FALSE(isBackupOf("escola-.horario", "escola"));
  EXPECT_FALSE(isBackupOf("escola1767000000.horario", "escola"));
  EXPECT_FALSE(isBackupOf("escola-1767000000.horario.tmp", "escola"));
  // A path that names no file still needs a stem, and this is the fallback.
  EXPECT_EQ(backupStem("/"), "escola");
  // The byte FF cannot occur in UTF-8, so it becomes the replacement character, which is EF BF BD
  // in UTF-8.
  EXPECT_EQ(backupStem("/h/Turma \xFF.horario"), "Turma \xEF\xBF\xBD");
}

TEST_F(Storage, SaveLeavesNoTemporaryFileAndClearsThoseOfKilledSaves) {
  // Without an extension the temporaries are named escola.horario.{random}.tmp.
  const std::string target = school("escola");
  // Of the three planted files only this one has both the target's prefix and a random part before
  // .tmp. The next lacks the random part and the last belongs to another stem, so both must
  // survive.
  writeFile(school("escola.horario.Ab12Cd.tmp"), "left behind by a save that was killed");
  writeFile(school("escola.horario.tmp"), "someone else's file");
  writeFile(school("outra.horario.Ab12Cd.tmp"), "another school's save in progress");
  ASSERT_TRUE(storage_.save(target, "ok"));
  EXPECT_EQ(readFile(target), "ok");
  // There is no dados folder in the list because the target did not exist before this save, which
  // therefore made no backup.
  EXPECT_EQ(testing::entryNames(root_.path()),
            (std::vector<std::string>{"escola", "escola.horario.tmp", "outra.horario.Ab12Cd.tmp"}));
}

TEST_F(Storage, ThingsPlantedAtTheTemporaryNameAreNeitherFollowedNorTouched) {
  const std::string victim = root_ / "alheio.txt";
  // Each plant returns 0 on success, like the system call it wraps, and takes the fixed name
  // without a random part, which a save must not use.
  const struct {
    const char* label;
    std::function<int(const std::string&)> plant;
  } plants[] = {
      {"a link to another file", [&](const std::string& at) { return symlink(victim.c_str(), at.c_str()); }},
      {"a link to a full device", [](const std::string& at) { return symlink("/dev/full", at.c_str()); }},
      {"a dangling link", [&](const std::string& at) { return symlink((root_ / "nada").c_str(), at.c_str()); }},
      {"a folder", [](const std::string& at) { return mkdir(at.c_str(), 0755); }},
  };
  for (const auto& p : plants) {
    SCOPED_TRACE(p.label);
    // A new folder for each case keeps one plant from meeting the next. The file that the first
    // link points to lies outside it, in root_.
    TemporaryFolder folder;
    writeFile(victim, "not the school");
    const std::string target = folder / "Escola.horario";
    writeFile(target, "v1");
    ASSERT_EQ(p.plant(folder / "Escola.horario.tmp"), 0);
    Result<Done> saved = storage_.save(target, "v2");
    // Writing through the link to /dev/full would fail with a full-disk error, so success shows
    // that the link was not followed.
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(readFile(target), "v2");
    EXPECT_EQ(readFile(victim), "not the school");
    // Opening the dangling link for creation would have made this file.
    EXPECT_FALSE(exists(root_ / "nada"));
    EXPECT_EQ(testing::entryNames(folder.path()), (std::vector<std::string>{"Escola.horario", "Escola.horario.tmp"}));
  }
}

TEST_F(Storage, SavingKeepsTheFilesMode) {
  const std::string target = school("privada.horario");
  // With the common umask of 022, a file created with mode 0664 would end up as 0644. The last
  // case therefore needs the mode to be set explicitly on the new file.
  for (mode_t mode : {0600, 0640, 0664}) {
    writeFile(target, "before");
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(storage_.save(target, "after"));
    struct stat info{};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(readFile(target), "after");
  }
}

TEST_F(Storage, SavingThroughALinkWritesTheFileItPointsTo) {
  ASSERT_EQ(mkdir(school("real").c_str(), 0755), 0);
  const std::string real = school("real/Escola.horario");
  writeFile(real, "v1");
  ASSERT_EQ(chmod(real.c_str(), 0600), 0);
  // A relative link to a link, as a user's shortcut to a school on a shared drive might be.
  ASSERT_EQ(symlink("real/Escola.horario", school("atalho.horario").c_str()), 0);
  // The chain runs from atalho2 to atalho to real/Escola.horario, and each relative target counts
  // from the folder that holds the link.
  ASSERT_EQ(symlink("atalho.horario", school("atalho2.horario").c_str()), 0);

  ASSERT_TRUE(storage_.save(school("atalho2.horario"), "v2"));
  EXPECT_EQ(readFile(real), "v2");
  struct stat info{};
  // Plain stat would follow the link and report the file behind it, hiding a link that had been
  // replaced by a regular file.
  ASSERT_EQ(lstat(school("atalho2.horario").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
  ASSERT_EQ(lstat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  // The temporary file belongs beside the real file, not beside the link, so this is the folder
  // where a leftover would show.
  EXPECT_EQ(testing::entryNames(school("real")), std::vector<std::string>{"Escola.horario"});
  EXPECT_EQ(readFile(backups() + "/atalho2-1767000000.horario"), "v1") << "backups are named as the user knows it";

  // A link to a school that does not exist yet: the first save creates the file it names.
  ASSERT_EQ(symlink("real/Nova.horario", school("nova.horario").c_str()), 0);
  // The link dangles at this point, and the save must resolve it to a name that does not exist yet
  // instead of replacing the link.
  ASSERT_TRUE(storage_.save(school("nova.horario"), "new"));
  EXPECT_EQ(readFile(school("real/Nova.horario")), "new");
  ASSERT_EQ(lstat(school("nova.horario").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));

  // A link that loops is refused without touching anything.
  ASSERT_EQ(symlink("ciclo.horario", school("ciclo.horario").c_str()), 0);
  Result<Done> loop = storage_.save(school("ciclo.horario"), "x");
  ASSERT_FALSE(loop);
  EXPECT_EQ(loop.error(), "Não foi possível gravar em " + school("ciclo.horario") +
                              ": Too many levels of symbolic links (os error 40)");
}

TEST_F(Storage, SchoolKeptInTheBackupFolderItselfStillSaves) {
  // Someone opens a backup and saves it where it is: the save locks that folder once only.
  ASSERT_TRUE(storage_.backupFolder());
  const std::string target = backups() + "/recuperada.horario";
  writeFile(target, "v1");
  ASSERT_TRUE(storage_.save(target, "v2"));
  EXPECT_EQ(readFile(target), "v2");
  // The backup lands beside the school it came from. The school's own name has no hyphen and
  // digits, so isBackupOf does not count it and trimming cannot remove it.
  EXPECT_EQ(readFile(backups() + "/recuperada-1767000000.horario"), "v1");
}

TEST_F(Storage, LeftoversOfAKilledBackupAreNeitherCountedNorKept) {
  ASSERT_TRUE(storage_.backupFolder());
  // A full set of 20: the new copy makes 21 and pushes out exactly one.
  for (int i = 0; i < 20; ++i) writeFile(backups() + "/escola-" + std::to_string(1700000000 + i) + ".horario", "old");
  // What a save killed while copying leaves: a partial copy under a temporary name.
  writeFile(backups() + "/.escola.horario.Qw3rTy.tmp", "par");
  // Leftovers are removed by the pattern of the saved school's stem, which this name does not fit.
  // Removing it could break a save of the other school.
  writeFile(backups() + "/.outra.horario.Qw3rTy.tmp", "another school's copy in progress");
  const std::string target = school("escola.horario");
  writeFile(target, "current");
  ASSERT_TRUE(storage_.save(target, "next"));
  const std::vector<std::string> names = backupNames();
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return isBackupOf(n, "escola"); }), 20);
  EXPECT_FALSE(exists(backups() + "/.escola.horario.Qw3rTy.tmp"));
  EXPECT_TRUE(exists(backups() + "/.outra.horario.Qw3rTy.tmp"));
  // The leftover did not get in the way of the new copy, which is complete under its final name.
  EXPECT_EQ(readFile(backups() + "/escola-1767000000.horario"), "current");
}

TEST_F(Storage, SaveIfUnchangedKeepsWhatAnotherProgramSavedMeanwhile) {
  const std::string target = school("escola.horario");
  writeFile(target, "read by a long calculation");
  ASSERT_TRUE(storage_.saveIfUnchanged(target, "with its timetable", "read by a long calculation"));
  EXPECT_EQ(readFile(target), "with its timetable");

  writeFile(target, "saved by the window meanwhile");
  // The expected text is what the first call saved, but the window has written since. The
  // comparison in saveChecked therefore fails before any new text is written.
  Result<Done> late = storage_.saveIfUnchanged(target, "calculation on old data", "with its timetable");
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error(), "O ficheiro " + target +
                              " foi alterado por outro programa depois de ser lido; nada foi gravado. Repita com o "
                              "ficheiro como está agora.");
  EXPECT_EQ(readFile(target), "saved by the window meanwhile");
  // The comparison happens when the temporary file already exists, so the refused save had to
  // remove it. The dados folder comes from the first save.
  EXPECT_EQ(testing::entryNames(root_.path()), (std::vector<std::string>{"dados", "escola.horario"}));
  EXPECT_EQ(backupNames(), std::vector<std::string>{"escola-1767000000.horario"}) << "only the first save's backup";
}

// Both attempts come from one process, so the lock has to hold between two FolderLock objects and
// not merely between two programs.
TEST(FolderLock, ASecondLockOnTheSameFolderWaitsAndGivesUp) {
  TemporaryFolder folder;
  Result<FolderLock> first = FolderLock::acquire(folder.path());
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->locked());
  // The short wait replaces the default one and keeps the test quick, since this attempt is bound
  // to run out.
  Result<FolderLock> second = FolderLock::acquire(folder.path(), std::chrono::milliseconds(20));
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "outra gravação na mesma pasta não terminou; tente de novo");
  Result<FolderLock> beside = FolderLock::acquireBeside(*first, folder.path(), std::chrono::milliseconds(20));
  EXPECT_TRUE(beside) << "the holder's own folder counts as locked";
  { FolderLock released = std::move(*first); }
  // The block above moved the lock into an object that ended at its closing brace. The folder must
  // be free from then on, although first is still in scope and was the original holder.
  Result<FolderLock> third = FolderLock::acquire(folder.path(), std::chrono::milliseconds(20));
  EXPECT_TRUE(third && third->locked());
}

TEST_F(Storage, UnreadableBackupFolderStopsTheSaveBeforeTheTargetChanges) {
  const std::string target = school("escola.horario");
  writeFile(target, "precious");
  // A file where the data folder should be: creating the backup folder fails for root too.
  writeFile(dataHome(), "not a folder");
  Result<Done> saved = storage_.save(target, "new");
  ASSERT_FALSE(saved);
  // The message names the whole backup path, although the obstacle is its parent dados.
  EXPECT_EQ(saved.error(), "Não foi possível criar " + backups() + ": Not a directory (os error 20)");
  EXPECT_EQ(readFile(target), "precious");
  EXPECT_EQ(testing::entryNames(root_.path()), (std::vector<std::string>{"dados", "escola.horario"}))
      << "the failed save takes its temporary file away";
}

TEST_F(Storage, FolderAtTheTargetFailsTheBackupCopyAndStaysUntouched) {
  const std::string target = school("escola.horario");
  ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
  writeFile(target + "/dentro", "inside");
  Result<Done> saved = storage_.save(target, "new");
  ASSERT_FALSE(saved);
  // A folder also has a status, so the save does not take the target for a new school. It goes on
  // to the copy, and reading a folder as a file fails there, before any rename.
  EXPECT_EQ(saved.error(), "Não foi possível criar a cópia de segurança: Is a directory (os error 21)");
  EXPECT_EQ(readFile(target + "/dentro"), "inside");
}

TEST_F(Storage, TargetThatCannotBeReplacedStaysWithTheBackupMade) {
  const std::string target = school("escola.horario");
  writeFile(target, "precious");
  // An immutable file can still be read but not replaced, so the backup succeeds and only the
  // final rename fails.
  Immutable locked(target);
  if (!locked.set()) GTEST_SKIP() << "this file system or user cannot mark files immutable";
  Result<Done> saved = storage_.save(target, "new");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Não foi possível substituir o ficheiro: Operation not permitted (os error 1)");
  EXPECT_EQ(readFile(target), "precious");
  EXPECT_EQ(testing::entryNames(root_.path()), (std::vector<std::string>{"dados", "escola.horario"}));
  // The backup is made before the rename and is not withdrawn when that fails. It holds the same
  // text as the target.
  EXPECT_EQ(readFile(backups() + "/escola-1767000000.horario"), "precious");
}

TEST_F(Storage, FolderThatRefusesNewFilesFailsToCreateTheTemporaryFile) {
  // Root ignores permission bits, so as root the folder is made immutable instead.
  const std::string folder = school("so-leitura");
  ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
  // Empty unless the test runs as root, since the folder's mode 0555 is enough to stop any other
  // user.
  std::optional<Immutable> locked;
  std::string expected = "Permission denied (os error 13)";
  if (testing::runningAsRoot()) {
    locked.emplace(folder);
    if (!locked->set()) GTEST_SKIP() << "running as root on a file system without immutable folders";
    // The two obstacles give different system errors: 13 for missing permission bits and 1 for the
    // immutable flag.
    expected = "Operation not permitted (os error 1)";
  }
  Result<Done> saved = storage_.save(folder + "/escola.horario", "x");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Não foi possível gravar em " + folder + "/escola.horario: " + expected);
}

TEST_F(Storage, ClockBefore1970FailsTheBackupWithTheClocksText) {
  // A storage of its own, because the fixture's clock cannot report a failure.
  DocumentStorage early([]() -> Result<int64_t> { return Failure{"second time provided was later than self"}; });
  const std::string target = school("escola.horario");
  writeFile(target, "precious");
  Result<Done> saved = early.save(target, "new");
  ASSERT_FALSE(saved);
  // The clock's text reaches the user without a prefix, unlike the other backup failures, because
  // makeBackupLocked passes it on as it is.
  EXPECT_EQ(saved.error(), "second time provided was later than self");
  EXPECT_EQ(readFile(target), "precious");
}

TEST_F(Storage, BackupFolderCommandCreatesAndNamesTheFolder) {
  // Neither dados nor the folder below it exists yet, so this call must create the parents as
  // well.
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
  // An empty file is a success with empty text, not an error.
  EXPECT_EQ(*storage_.load(empty), "");

  const std::string latin1 = school("latin1.horario");
  // E1 is a letter in Latin-1, but in UTF-8 it opens a three-byte sequence, which the plain "r"
  // after it breaks.
  writeFile(latin1, "Escola Prim\xE1ria");
  const std::string folder = school("pasta.horario");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // A FIFO with no writer would block an ordinary open for ever; /dev/zero never ends.
  const std::string fifo = school("canal.horario");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", school("zeros.horario").c_str()), 0);
  const std::string huge = school("enorme.horario");
  writeFile(huge, "");
  // Extending an empty file to one byte above the limit gives it the size without writing the
  // data, and checks the exact edge.
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(kReadLimit) + 1), 0);
  const std::string special = "não é um ficheiro normal (é um dispositivo, um canal ou outro objecto especial)";
  // /dev/null is among the cases because reading it would succeed with no bytes and pass for an
  // empty school.
  const struct {
    std::string path;
    std::string error;
  } failures[] = {
      {latin1, "stream did not contain valid UTF-8"},
      {school("falta.horario"), "No such file or directory (os error 2)"},
      {folder, "Is a directory (os error 21)"},
      {fifo, special},
      {school("zeros.horario"), special},
      {"/dev/null", special},
      {huge, "o ficheiro é demasiado grande (máximo 256 MB)"},
  };
  for (const auto& f : failures) {
    Result<std::string> loaded = storage_.load(f.path);
    ASSERT_FALSE(loaded) << f.path;
    EXPECT_EQ(loaded.error(), "Não foi possível abrir " + f.path + ": " + f.error);
  }
}

}  // namespace
}  // namespace quorvel::host
