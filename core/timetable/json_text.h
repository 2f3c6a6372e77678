// A small compact JSON writer whose output is fixed to the last character.
//
// The data signature hashes this text, and signatures stored in existing files were made by
// a JavaScript writer, so numbers and escapes follow JSON.stringify exactly.
//
//   std::string out;
//   appendJsonString(out, "Sábado");   // "Sábado" (accents unescaped)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/model/document.h"

namespace quorvel::json_text {

// Quotes a UTF-8 text: \" \\ \b \f \n \r \t, \u00xx for other controls and \udxxx for a lone
// surrogate (WTF-8 bytes); every other character, the slash included, unchanged.
void appendString(std::string& out, std::string_view text);
void appendWhole(std::string& out, Whole value);
// A number as JavaScript writes it (60, 2.5, 1e+21); null when it is not finite.
void appendNumber(std::string& out, double value);
void appendBool(std::string& out, bool value);
void appendNull(std::string& out);

template <typename T, typename Write>
void appendOptional(std::string& out, const std::optional<T>& value, Write write) {
  if (value) {
    write(out, *value);
  } else {
    appendNull(out);
  }
}

}  // namespace quorvel::json_text
