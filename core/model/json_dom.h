// A compact, read-only JSON tree for reading school files quickly: strings without
// escapes point into the source text (a 3 MB logo is not copied while parsing), values
// live in one flat array, and the accepted language is exactly that of JSON.parse.
//
//   json_dom::Document dom;
//   if (!dom.parse(text)) fail();   const json_dom::Value* v = dom.member(dom.root(), "school");
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::json_dom {

enum class Kind : std::uint8_t { kNull, kBoolean, kNumber, kString, kArray, kObject };

struct Value {
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;       // as JavaScript holds it: every number is a double
  std::string_view text;   // kString: the decoded contents
  std::uint32_t first = 0;  // kArray, kObject: the entries' position in the document
  std::uint32_t count = 0;  // kArray, kObject: number of entries (duplicate keys included)
};

class Document {
 public:
  // Parses text as JSON.parse would. Raw bytes must be UTF-8; a \u escape of an unpaired
  // surrogate is kept in its three-byte form (ED A0..BF xx), as a JavaScript string keeps
  // it, and the school file writer escapes it again. The text must outlive the document.
  bool parse(std::string_view text);

  const Value& root() const { return values_[root_]; }

  // The value of key in an object, or nullptr. With a repeated key the last one counts.
  const Value* member(const Value& object, std::string_view key) const;
  const Value& item(const Value& array, std::size_t index) const { return values_[children_[array.first + index]]; }
  // Entry index of an object, in the order written (duplicates included).
  std::string_view keyAt(const Value& object, std::size_t index) const { return keys_[object.first + index]; }
  const Value& valueAt(const Value& object, std::size_t index) const { return item(object, index); }

 private:
  struct Parser;

  std::vector<Value> values_;
  std::vector<std::uint32_t> children_;  // entries of each container, contiguous
  std::vector<std::string_view> keys_;   // parallel to children_; empty for array entries
  std::deque<std::string> decoded_;      // strings that had escapes
  std::uint32_t root_ = 0;
};

}  // namespace quorvel::json_dom
