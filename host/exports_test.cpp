/*
 * Checks reading, saving and opening of exports against real files, links, pipes and folders in a
 * temporary folder. Several tests pass input that breaks two rules at once, so the expected text
 * also fixes the order in which the checks run. Others look at the disk afterwards to see that no
 * temporary file remains and that no unrelated file changed. The desktop is replaced by an opener
 * that records paths and can be told to fail.
 */
#include "host/exports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/base64.h"
#include "host/test_support.h"

namespace quorvel::host {
namespace {

using testing::exists;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

class ExportsTest : public ::testing::Test {
 protected:
  // The opener captures this and reads openerFails_ at each call, so a test can switch it after
  // exports_ has been built. The path is recorded before the failure is returned, so failed
  // attempts are counted too.
  ExportsTest()
      : exports_([this](const std::string& path) -> Result<Done> {
          opened_.push_back(path);
          if (openerFails_) return Failure{"No application is registered as handling this file"};
          return Done{};
        }) {}

  TemporaryFolder folder_;
  std::vector<std::string> opened_;
  bool openerFails_ = false;
  Exports exports_;
};

TEST_F(ExportsTest, ImageTypeComesFromTheExtensionInAnyCase) {
  const struct {
    const char* name;
    const char* prefix;
  } cases[] = {{"logo.PNG", "data:image/png;base64,"},
               {"logo.jpg", "data:image/jpeg;base64,"},
               {"logo.JPEG", "data:image/jpeg;base64,"},
               {"logo.webp", "data:image/webp;base64,"}};
  for (const auto& c : cases) {
    // Three bytes encode to four symbols without padding: "Man" becomes "TWFu". The bytes are no
    // real image, which shows that the content is not inspected.
    writeFile(folder_ / c.name, "Man");
    Result<std::string> url = exports_.readImage(folder_ / c.name);
    ASSERT_TRUE(url) << url.error();
    EXPECT_EQ(*url, std::string(c.prefix) + "TWFu");
  }
}

TEST_F(ExportsTest, UnsupportedOrMissingExtensionIsRefused) {
  // The last name consists only of a dot and "png", so it has no extension and is refused like
  // "logo".
  for (const char* name : {"logo.gif", "logo", ".png"}) {
    writeFile(folder_ / name, "GIF89a");
    Result<std::string> url = exports_.readImage(folder_ / name);
    ASSERT_FALSE(url) << name;
    EXPECT_EQ(url.error(), "Formato de imagem não suportado (use PNG ou JPG).");
  }
}

TEST_F(ExportsTest, SizeLimitIsInclusiveAndCheckedBeforeTheExtension) {
  const std::string exact = folder_ / "exacto.png";
  writeFile(exact, "");
  // truncate() extends the empty file to exactly 3 * 1024 * 1024 bytes without the test writing
  // them.
  ASSERT_EQ(truncate(exact.c_str(), 3145728), 0);
  Result<std::string> url = exports_.readImage(exact);
  ASSERT_TRUE(url) << url.error();
  // The size is a multiple of three, so there is no padding: 3145728 / 3 = 1048576 groups of four
  // symbols, or 4194304 characters after the prefix.
  EXPECT_EQ(url->size(), std::string("data:image/png;base64,").size() + 3145728 / 3 * 4);

  // One byte over the limit is refused. The .gif would also fail the type check, so getting the
  // size message for it proves that size comes first.
  for (const char* name : {"grande.png", "grande.gif"}) {
    const std::string big = folder_ / name;
    writeFile(big, "");
    ASSERT_EQ(truncate(big.c_str(), 3145729), 0);
    Result<std::string> refused = exports_.readImage(big);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "A imagem é demasiado grande (máximo 3 MB).") << name;
  }
}

TEST_F(ExportsTest, EmptyImageEndsRightAfterTheComma) {
  writeFile(folder_ / "vazio.png", "");
  // An empty file is not an error here: the result is the prefix with no symbols after it.
  EXPECT_EQ(*exports_.readImage(folder_ / "vazio.png"), "data:image/png;base64,");
}

TEST_F(ExportsTest, UnreadableImageReportsTheSystemError) {
  Result<std::string> missing = exports_.readImage(folder_ / "falta.png");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Não foi possível ler a imagem: No such file or directory (os error 2)");
  ASSERT_EQ(mkdir((folder_ / "pasta.png").c_str(), 0755), 0);
  // The folder has an accepted extension and a status that can be read, so the refusal comes only
  // from the attempt to read it.
  Result<std::string> folder = exports_.readImage(folder_ / "pasta.png");
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(), "Não foi possível ler a imagem: Is a directory (os error 21)");
}

TEST_F(ExportsTest, SaveWritesThroughTheLowerCaseTemporaryAndKeepsTheGivenName) {
  const std::string target = folder_ / "relatorio.PDF";
  writeFile(target, "old export");
  ASSERT_TRUE(exports_.saveExport(target, encodeBase64("%PDF-1.7 novo")));
  EXPECT_EQ(readFile(target), "%PDF-1.7 novo");
  // The temporary has the extension in lower case although the target keeps .PDF, so this is the
  // name a leftover would have.
  EXPECT_FALSE(exists(folder_ / "relatorio.pdf.tmp"));
  // Empty text is valid base64 for zero bytes, and the size check then compares zero with zero.
  ASSERT_TRUE(exports_.saveExport(folder_ / "vazio.xlsx", ""));
  EXPECT_EQ(readFile(folder_ / "vazio.xlsx"), "");
}

TEST_F(ExportsTest, SaveRefusesOtherTypesAndBadDataBeforeTouchingFiles) {
  Result<Done> kind = exports_.saveExport(folder_ / "dados.csv", "");
  ASSERT_FALSE(kind);
  EXPECT_EQ(kind.error(), "Só é possível exportar ficheiros PDF ou Excel (.xlsx).");

  // The four symbols at offsets 0 to 3 are valid; the line feed, byte 10 at offset 4, is not
  // skipped as white space but refused.
  Result<Done> data = exports_.saveExport(folder_ / "r.pdf", "TWFu\n");
  ASSERT_FALSE(data);
  EXPECT_EQ(data.error(), "Dados inválidos: Invalid symbol 10, offset 4.");
  EXPECT_FALSE(exists(folder_ / "r.pdf.tmp"));
  EXPECT_FALSE(exists(folder_ / "r.pdf"));
}

TEST_F(ExportsTest, MissingFolderFailsToCreateTheTemporaryFile) {
  // The .pdf extension and the empty data both pass, so the first step to fail is creating the
  // temporary in a folder that does not exist.
  Result<Done> missing = exports_.saveExport(folder_ / "falta/r.pdf", "");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Não foi possível gravar em " + (folder_ / "falta/r.pdf") + ": No such file or directory (os error 2)");
}

TEST_F(ExportsTest, SaveIgnoresAPlantedLinkAndWritesThroughTheUsersOwnLink) {
  const std::string victim = folder_ / "alheio.txt";
  writeFile(victim, "not an export");
  // This link sits at the name a temporary for r.pdf would have. Opening it for writing in the
  // usual way would follow it and overwrite alheio.txt.
  ASSERT_EQ(symlink(victim.c_str(), (folder_ / "r.pdf.tmp").c_str()), 0);
  ASSERT_EQ(mkdir((folder_ / "real").c_str(), 0755), 0);
  writeFile(folder_ / "real/r.pdf", "old");
  ASSERT_EQ(chmod((folder_ / "real/r.pdf").c_str(), 0600), 0);
  // A relative link is resolved from the folder that holds it, so this one leads to real/r.pdf.
  ASSERT_EQ(symlink("real/r.pdf", (folder_ / "r.pdf").c_str()), 0);

  ASSERT_TRUE(exports_.saveExport(folder_ / "r.pdf", encodeBase64("%PDF novo")));
  EXPECT_EQ(readFile(victim), "not an export");
  EXPECT_EQ(readFile(folder_ / "real/r.pdf"), "%PDF novo");
  struct stat info{};
  // lstat() looks at the link itself, so this fails if the save replaced the link with a plain
  // file; the stat() below follows it to the export.
  ASSERT_EQ(lstat((folder_ / "r.pdf").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat((folder_ / "real/r.pdf").c_str(), &info), 0);
  // The new export must take over the old file's 0600, although it is a new file renamed into
  // place.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(testing::entryNames(folder_ / "real"), std::vector<std::string>{"r.pdf"});
}

TEST_F(ExportsTest, ImagesThatAreNotFilesAreRefusedWithoutWaiting) {
  // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never reaches
  // an end. The size check cannot catch them, as both report a size of zero.
  ASSERT_EQ(mkfifo((folder_ / "canal.png").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", (folder_ / "zeros.png").c_str()), 0);
  for (const char* name : {"canal.png", "zeros.png"}) {
    Result<std::string> url = exports_.readImage(folder_ / name);
    ASSERT_FALSE(url) << name;
    EXPECT_EQ(url.error(),
              "Não foi possível ler a imagem: não é um ficheiro normal (é um dispositivo, um canal ou outro objecto "
              "especial)");
  }
}

TEST_F(ExportsTest, TargetThatCannotBeDeletedIsReportedAndTheTemporaryRemoved) {
  // A non-empty folder at the target cannot be unlinked, not even by root.
  const std::string target = folder_ / "r.pdf";
  ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
  // The type and the data are valid and the temporary can be written, so the deletion of the old
  // target is the step that fails.
  Result<Done> saved = exports_.saveExport(target, encodeBase64("new"));
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Não foi possível substituir " + target +
                               ". Se o ficheiro estiver aberto (por exemplo no leitor de PDF ou no Excel), feche-o e "
                               "tente de novo. (Is a directory (os error 21))");
  EXPECT_FALSE(exists(folder_ / "r.pdf.tmp"));
}

TEST_F(ExportsTest, OpenChecksTypeThenExistenceThenAsksTheDesktop) {
  // This name is both of the wrong type and missing; the text about the type shows which check
  // runs first.
  Result<Done> csv = exports_.openExport(folder_ / "falta.csv");
  ASSERT_FALSE(csv);
  EXPECT_EQ(csv.error(), "Só é possível abrir ficheiros PDF ou Excel.");

  Result<Done> missing = exports_.openExport(folder_ / "falta.pdf");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "O ficheiro " + (folder_ / "falta.pdf") + " não existe.");
  // Neither refusal may reach the opener.
  EXPECT_TRUE(opened_.empty());

  writeFile(folder_ / "r.XLSX", "x");
  ASSERT_TRUE(exports_.openExport(folder_ / "r.XLSX"));
  openerFails_ = true;
  Result<Done> failed = exports_.openExport(folder_ / "r.XLSX");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Não foi possível abrir o ficheiro: No application is registered as handling this file");
  // The path appears twice because the opener was called for the success and again for the
  // failure, with the upper-case extension unchanged.
  EXPECT_EQ(opened_, (std::vector<std::string>{folder_ / "r.XLSX", folder_ / "r.XLSX"}));
}

}  // namespace
}  // namespace quorvel::host
