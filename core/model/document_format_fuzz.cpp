// libFuzzer target for the school file reader: any bytes must give either a document or
// one of the four failure texts, never a crash, and whatever is read must write back to
// a text that reads as the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/model/document_format.h"

namespace {

bool isKnownFailure(const std::string& message) {
  namespace e = quorvel::document_format_error;
  return message == e::kDamaged || message == e::kNotQuorvel || message == e::kNewerVersion ||
         (message.rfind("O ficheiro tem dados inválidos (", 0) == 0 && message.size() > 2 &&
          message.compare(message.size() - 2, 2, ").") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto doc = quorvel::parseDocument(text);
  if (!doc) {
    if (!isKnownFailure(doc.error())) std::abort();
    return 0;
  }
  std::string written = quorvel::serialiseDocument(*doc);
  auto again = quorvel::parseDocument(written);
  if (!again) std::abort();
  if (quorvel::serialiseDocument(*again) != written) std::abort();
  return 0;
}
