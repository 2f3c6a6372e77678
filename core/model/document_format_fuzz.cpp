// libFuzzer target for the school file reader: any bytes must give either a document or
// one of the four failure texts, never a crash, and whatever is read must write back to
// a text that reads as the same document. The reader's own JSON parser is also checked
// against nlohmann's on the same bytes.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/model/document_format.h"
#include "core/model/json_dom.h"

namespace {

bool isKnownFailure(const std::string& message) {
  namespace e = quorvel::document_format_error;
  return message == e::kDamaged || message == e::kNotQuorvel || message == e::kNewerVersion ||
         (message.rfind("O ficheiro tem dados inválidos (", 0) == 0 && message.size() > 2 &&
          message.compare(message.size() - 2, 2, ").") == 0);
}

// Whether some run of number characters in the text reads as a number beyond a double's
// range, written with an exponent (1e400) or without one (a 310-digit integer).
bool hasOverflowingNumber(std::string_view text) {
  const auto numberChar = [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
  };
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && numberChar(text[i])) ++i;
    const std::string token(text.substr(start, i - start));
    if (std::isinf(std::strtod(token.c_str(), nullptr))) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    quorvel::json_dom::Document dom;
    bool ours = dom.parse(text);
    bool theirs = nlohmann::json::accept(text);
    // Known, intended differences: nlohmann skips a byte-order mark and stops at a NUL
    // byte (JSON.parse refuses both), and it refuses numbers that overflow a double and
    // escapes of lone surrogates (JSON.parse reads them as Infinity and keeps them).
    bool bom = text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF";
    bool nul = text.find('\0') != std::string_view::npos;
    bool overflow = hasOverflowingNumber(text);
    bool unicodeEscape = text.find("\\u") != std::string_view::npos;
    if (theirs && !ours && !bom && !nul) std::abort();
    if (ours && !theirs && !overflow && !unicodeEscape) std::abort();
  }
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
