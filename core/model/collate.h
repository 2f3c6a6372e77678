// Portuguese alphabetical order, the one seam every sorted list goes through.
//
// Base letters decide first; accents and then letter case only break ties. Natively this is
// ICU's pt-PT collator; in the web view it is the page's Intl.Collator('pt-PT'), so both
// builds sort alike.
//
//   std::sort(names.begin(), names.end(), CollateLess{});  // "Abel", "Álvaro", "Ana", "Bruno"
//   std::sort(rooms.begin(), rooms.end(), CollateLess{Digits::Numeric});  // "Sala 2", "Sala 10"
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

enum class Digits {
  AsCharacters,  // "A10" before "A2" (class names)
  Numeric,       // digit runs compared by value: "Sala 2" before "Sala 10"
};

// Negative, zero or positive, like strcmp, by Portuguese collation of the UTF-8 texts.
// Zero only for texts the collator holds equal (e.g. identical texts).
int collate(std::string_view a, std::string_view b, Digits digits = Digits::AsCharacters);

// Strict weak order for sorting: collation first, then the bytes, so that the order of a list
// never depends on its input order.
struct CollateLess {
  Digits digits = Digits::AsCharacters;
  bool operator()(std::string_view a, std::string_view b) const {
    int c = collate(a, b, digits);
    return c != 0 ? c < 0 : a < b;
  }
};

// The text without blanks (white space, including no-break spaces) at either end.
std::string_view trimBlanks(std::string_view text);

// Upper case of a UTF-8 text by Unicode rules ("ção" → "ÇÃO"), as codes are stored.
std::string upperCase(std::string_view text);

// How codes and class names are compared: trimmed, then upper case. Empty keys are never
// duplicates of one another.
std::string comparisonKey(std::string_view text);

}  // namespace quorvel
