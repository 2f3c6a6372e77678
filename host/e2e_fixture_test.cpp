// The end-to-end test saves its school through the interface and expects the very bytes of
// its fixture back; this says early, and plainly, when the file layout has moved on and the
// fixture must be written again (parse it and serialise it with the core).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/model/document_format.h"

namespace quorvel::host {
namespace {

std::string fixture(const char* name) {
  std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/tests/e2e/fixtures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EndToEndFixtures, SchoolIsAlreadyInTheExactWrittenLayout) {
  const std::string text = fixture("escola-primaria.horario");
  ASSERT_FALSE(text.empty());
  Result<SchoolDocument> doc = parseDocument(text);
  ASSERT_TRUE(doc) << doc.error();
  EXPECT_EQ(doc->school.name, "Escola Primária de Chamanculo");
  EXPECT_EQ(doc->school.year, 2026);
  EXPECT_EQ(serialiseDocument(*doc), text);
}

TEST(EndToEndFixtures, DamagedFileIsRefusedAsDamaged) {
  Result<SchoolDocument> doc = parseDocument(fixture("danificado.horario"));
  ASSERT_FALSE(doc);
  EXPECT_EQ(doc.error(), "O ficheiro está danificado ou não é um ficheiro do Quorvel.");
}

}  // namespace
}  // namespace quorvel::host
