// WebAssembly collation: the page's own Intl.Collator('pt-PT'), which WebKit backs with ICU,
// so the interface sorts exactly as the native build does.
#include <emscripten/val.h>

#include <string>

#include "core/model/collate.h"

namespace quorvel {
namespace {

emscripten::val makeCompare(bool numeric) {
  emscripten::val options = emscripten::val::object();
  options.set("sensitivity", std::string("variant"));
  options.set("numeric", numeric);
  emscripten::val collator =
      emscripten::val::global("Intl")["Collator"].new_(std::string("pt-PT"), options);
  return collator["compare"];
}

bool isAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string upperCase(std::string_view text) {
  std::string out(text);
  if (isAscii(text)) {
    for (char& c : out) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  }
  // String.prototype.toUpperCase applies the same Unicode case mapping as ICU's root locale.
  return emscripten::val(out).call<std::string>("toUpperCase");
}

int collate(std::string_view a, std::string_view b, Digits digits) {
  // The bound compare function is fetched once per mode; each call converts the two texts.
  static const emscripten::val plain = makeCompare(false);
  static const emscripten::val numeric = makeCompare(true);
  const emscripten::val& compare = digits == Digits::Numeric ? numeric : plain;
  const int result = compare(std::string(a), std::string(b)).as<int>();
  return result < 0 ? -1 : (result == 0 ? 0 : 1);
}

}  // namespace quorvel
