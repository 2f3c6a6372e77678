// Native collation through ICU's pt-PT tailoring (the same data WebKit's Intl.Collator uses).
#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include "core/model/collate.h"

namespace quorvel {
namespace {

// Creating a collator loads tailoring data; do it once per digit mode. ICU collators may be
// used for comparison from several threads at once.
std::unique_ptr<icu::Collator> makeCollator(bool numeric) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("pt", "PT"), status));
  // If Portuguese data cannot be loaded, the root collator takes its place. The status has to be
  // cleared first, because ICU functions do nothing when they are handed a failed one.
  if (U_FAILURE(status) || !collator) {
    status = U_ZERO_ERROR;
    collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  // Null is returned only when both attempts failed; collate then compares bytes.
  if (!collator) return nullptr;
  status = U_ZERO_ERROR;
  // Tertiary strength compares base letters, then accents, then case.
  collator->setStrength(icu::Collator::TERTIARY);
  collator->setAttribute(UCOL_NUMERIC_COLLATION, numeric ? UCOL_ON : UCOL_OFF, status);
  return collator;
}

// Both collators are created on the first call, whichever mode it asks for. Static initialisation
// runs once even if threads arrive together.
const icu::Collator* collatorFor(Digits digits) {
  static const std::unique_ptr<icu::Collator> plain = makeCollator(false);
  static const std::unique_ptr<icu::Collator> numeric = makeCollator(true);
  return digits == Digits::Numeric ? numeric.get() : plain.get();
}

bool isAscii(std::string_view text) {
  for (char c : text) {
    // The cast matters where char is signed: bytes of 0x80 and above would otherwise be negative.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string upperCase(std::string_view text) {
  std::string out;
  if (isAscii(text)) {
    out.assign(text);
    for (char& c : out) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  }
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale keeps the result independent of the machine's language settings. The text may
  // grow, as "ß" becomes "SS".
  unicode.toUpper(icu::Locale::getRoot());
  unicode.toUTF8String(out);
  return out;
}

int collate(std::string_view a, std::string_view b, Digits digits) {
  const icu::Collator* collator = collatorFor(digits);
  if (collator == nullptr) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = collator->compareUTF8(
      icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
      icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  // A failed comparison falls back to byte order, still as -1, 0 or 1.
  if (U_FAILURE(status)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

}  // namespace quorvel
