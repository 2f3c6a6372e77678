/*
 * Pins the exact wording of osError and of a sample of the message builders, so that a changed
 * word, accent or bracket fails here.
 */
#include "host/messages.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "host/errors.h"

namespace quorvel::host {
namespace {

// The expected numbers are Linux's, and the texts are the C library's untranslated ones, so a
// translated locale would not match.
TEST(OsError, DescribesWithTheCLibraryTextAndTheNumber) {
  EXPECT_EQ(osError(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(osError(ENOSPC), "No space left on device (os error 28)");
  EXPECT_EQ(osError(EISDIR), "Is a directory (os error 21)");
}

TEST(Messages, WrapTheDescriptionInTheFixedWording) {
  EXPECT_EQ(messages::cannotOpen("/h/a.horario", kInvalidUtf8),
            "Não foi possível abrir /h/a.horario: stream did not contain valid UTF-8");
  EXPECT_EQ(messages::solverEndedWithoutResult("0", osError(ENOENT)),
            "O motor terminou sem resultado (código 0): No such file or directory (os error 2)");
  // The literals are split at other places than in the builder; only the joined text is compared.
  EXPECT_EQ(messages::cannotReplaceExport("/h/r.pdf", "x"),
            "Não foi possível substituir /h/r.pdf. Se o ficheiro estiver aberto (por exemplo no leitor de PDF "
            "ou no Excel), feche-o e tente de novo. (x)");
  EXPECT_EQ(messages::startupFailed("cannot open display: :9"), "erro ao iniciar a aplicação: cannot open display: :9");
}

}  // namespace
}  // namespace quorvel::host
