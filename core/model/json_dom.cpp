/*
 * Reads JSON text into flat arrays instead of a tree of separately allocated nodes, and looks up
 * object members in them. Document::parse empties the arrays and runs a recursive-descent Parser,
 * which appends each value to values_ and refers to it by index. A container's entries wait in a
 * pending list until its closing bracket, then go as one run to children_ and keys_, where first
 * and count locate them. Strings are views into the input or, if they had escapes, into decoded_,
 * so the text passed in must outlive any use of them.
 */
#include "core/model/json_dom.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quorvel::json_dom {

namespace {

// Nesting deeper than any school file, shallow enough for the web view's stack.
constexpr int kMaxDepth = 256;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes the shortest UTF-8 form for the size of the code: 0xE9 becomes C3 A9 and 0x20AC becomes
// E2 82 AC. Surrogates are not refused here, because the escape decoder passes lone ones on
// purpose.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

double toDouble(std::string_view text) {
  double value = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone; JavaScript gives Infinity or 0.
    std::string copy(text);
    // strtod needs a terminated string, hence the copy. 1e999 becomes infinity and 1e-999 becomes
    // 0, so an out-of-range number does not fail the parse.
    value = std::strtod(copy.c_str(), nullptr);
  }
#else
  std::string copy(text);
  value = std::strtod(copy.c_str(), nullptr);
#endif
  return value;
}

// Whether the 8 bytes at p are ASCII other than control characters, quote and backslash.
bool plainAscii8(const char* p) {
  // Copying avoids an unaligned read. Byte order does not matter, since every byte gets the same
  // tests.
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  // A byte under 0x20 borrows in the subtraction and ends up with its high bit set, as 0x0A - 0x20
  // gives 0xEA. The borrow may also mark the byte above it, which is harmless because the result
  // is only compared with zero.
  std::uint64_t below20 = (w - kOnes * 0x20) & ~w & kHigh;
  // The xor turns a quote or backslash into a zero byte, which hasZero detects.
  return ((w & kHigh) | below20 | hasZero(w ^ (kOnes * '"')) | hasZero(w ^ (kOnes * '\\'))) == 0;
}

}  // namespace

// One pass over the text with a single cursor, pos. The readers return false on malformed input,
// leaving the cursor and the arrays as they are, so a failure must end the whole parse.
struct Document::Parser {
  Document& doc;
  std::string_view s;
  std::size_t pos = 0;
  std::vector<std::uint32_t> pending;        // entries of the containers being read
  // Runs parallel to pending, with an empty key for an array entry, so that one mark cuts both
  // lists.
  std::vector<std::string_view> pendingKeys;

  void skipSpace() {
    while (pos < s.size()) {
      char c = s[pos];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      ++pos;
    }
  }

  // Does not look at what follows the word: in nullx the x is refused by the caller, which expects
  // a separator, a closing bracket or the end.
  bool literal(std::string_view word) {
    if (s.compare(pos, word.size(), word) != 0) return false;
    pos += word.size();
    return true;
  }

  // Steps over one UTF-8 sequence starting at pos (a byte >= 0x80); false if malformed.
  bool utf8Sequence() {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(pos);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 could only start overlong forms, bytes below them are stray continuation bytes,
    // and anything above F4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // E0 followed by less than A0 would encode a code that fits in two bytes. The F0 and F4
      // limits below likewise exclude overlong forms and codes beyond U+10FFFF.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (pos + length > s.size()) return false;
    unsigned char second = byte(pos + 1);
    if (second < low || second > high) return false;
    for (std::size_t i = 2; i < length; ++i)
      if ((byte(pos + i) & 0xC0) != 0x80) return false;
    pos += length;
    return true;
  }

  // Moves the cursor only after four valid digits; on failure code may hold a partial value.
  bool hex4(std::uint32_t& code) {
    if (pos + 4 > s.size()) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      int h = hexValue(s[pos + i]);
      if (h < 0) return false;
      code = code * 16 + static_cast<std::uint32_t>(h);
    }
    pos += 4;
    return true;
  }

  // At the opening quote. Strings without escapes stay views into the text.
  bool string(std::string_view& out) {
    std::size_t start = ++pos;
    while (pos < s.size()) {
      // Eight plain ASCII bytes at a time: a logo is megabytes of Base64.
      while (pos + 8 <= s.size() && plainAscii8(s.data() + pos)) pos += 8;
      if (pos >= s.size()) break;
      auto c = static_cast<unsigned char>(s[pos]);
      if (c == '"') {
        out = s.substr(start, pos - start);
        ++pos;
        return true;
      }
      // The cursor stays on the backslash, so the decoding loop below starts with an empty run and
      // handles the escape itself.
      if (c == '\\') break;
      if (c < 0x20) return false;
      if (c < 0x80) {
        ++pos;
      } else if (!utf8Sequence()) {
        return false;
      }
    }
    if (pos >= s.size()) return false;
    // Escapes: decode into a string of our own, copying the plain runs between them whole.
    std::string decoded(s.substr(start, pos - start));
    while (pos < s.size()) {
      std::size_t run = pos;
      while (pos + 8 <= s.size() && plainAscii8(s.data() + pos)) pos += 8;
      while (pos < s.size()) {
        auto c = static_cast<unsigned char>(s[pos]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        if (c < 0x80) {
          ++pos;
        } else if (!utf8Sequence()) {
          return false;
        }
        // After a non-ASCII character or a short stretch, goes back to the fast path as soon as
        // eight plain bytes lie ahead. The outer loop saves the run so far before starting the
        // next.
        if (pos + 8 <= s.size() && plainAscii8(s.data() + pos)) break;
      }
      decoded.append(s.data() + run, pos - run);
      if (pos >= s.size()) return false;
      auto c = static_cast<unsigned char>(s[pos]);
      if (c == '"') {
        ++pos;
        doc.decoded_.push_back(std::move(decoded));
        // The view is taken after the move, from the stored string. It holds only while decoded_
        // keeps its strings in place as more are added.
        out = doc.decoded_.back();
        return true;
      }
      if (c != '\\') {
        if (c < 0x20) return false;
        continue;  // more plain text after an 8-byte block
      }
      if (++pos >= s.size()) return false;
      char e = s[pos++];
      switch (e) {
        case '"': decoded.push_back('"'); break;
        case '\\': decoded.push_back('\\'); break;
        case '/': decoded.push_back('/'); break;
        case 'b': decoded.push_back('\b'); break;
        case 'f': decoded.push_back('\f'); break;
        case 'n': decoded.push_back('\n'); break;
        case 'r': decoded.push_back('\r'); break;
        case 't': decoded.push_back('\t'); break;
        case 'u': {
          std::uint32_t code;
          if (!hex4(code)) return false;
          if (code >= 0xD800 && code <= 0xDBFF && s.compare(pos, 2, "\\u") == 0) {
            std::size_t back = pos;
            pos += 2;
            std::uint32_t low;
            if (hex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
              // Each half carries ten bits: for D83D and DE00 this is 0x10000 + 0xF400 + 0x200 =
              // 0x1F600.
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else {
              pos = back;  // a lone high surrogate; the next escape is read on its own
            }
          }
          // A lone surrogate (JavaScript strings may hold one) is kept as its three-byte
          // form, which the writer turns back into the same escape.
          appendUtf8(decoded, code);
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  // Follows the JSON grammar, so a leading plus, a bare point and an empty exponent fail. After a
  // leading zero no more integer digits are read: 01 yields 0 and the caller then refuses the 1.
  // The caller must ensure that pos is inside the text.
  bool number(double& out) {
    std::size_t start = pos;
    if (s[pos] == '-') ++pos;
    if (pos >= s.size()) return false;
    if (s[pos] == '0') {
      ++pos;
    } else if (s[pos] >= '1' && s[pos] <= '9') {
      while (pos < s.size() && isDigit(s[pos])) ++pos;
    } else {
      return false;
    }
    bool plain = true;
    if (pos < s.size() && s[pos] == '.') {
      ++pos;
      if (pos >= s.size() || !isDigit(s[pos])) return false;
      while (pos < s.size() && isDigit(s[pos])) ++pos;
      plain = false;
    }
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
      ++pos;
      if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
      if (pos >= s.size() || !isDigit(s[pos])) return false;
      while (pos < s.size() && isDigit(s[pos])) ++pos;
      plain = false;
    }
    std::string_view text = s.substr(start, pos - start);
    bool negative = text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    if (plain && digits.size() <= 15) {
      // Exact in a double, and by far the common case.
      std::int64_t n = 0;
      for (char c : digits) n = n * 10 + (c - '0');
      out = negative ? -static_cast<double>(n) : static_cast<double>(n);
      if (negative && n == 0) out = -0.0;
    } else {
      out = toDouble(text);
    }
    return true;
  }

  // Returns an index because values_ may reallocate as it grows, which would leave a pointer to an
  // open container dangling.
  std::uint32_t add(Value value) {
    doc.values_.push_back(value);
    return static_cast<std::uint32_t>(doc.values_.size() - 1);
  }

  // Moves the entries gathered since mark into the document, contiguously.
  void close(std::uint32_t container, std::size_t mark) {
    // The reference is good here because nothing is added to values_ before it is last used. Inner
    // containers close first: for [1,[2,3],4] children_ becomes 3, 4, 1, 2, 5, with the inner
    // array at first 0, count 2 and the outer at first 2, count 3.
    Value& v = doc.values_[container];
    v.first = static_cast<std::uint32_t>(doc.children_.size());
    v.count = static_cast<std::uint32_t>(pending.size() - mark);
    doc.children_.insert(doc.children_.end(), pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    doc.keys_.insert(doc.keys_.end(), pendingKeys.begin() + static_cast<std::ptrdiff_t>(mark), pendingKeys.end());
    pending.resize(mark);
    pendingKeys.resize(mark);
  }

  // Reads one value of any kind and sets out to its index. Anything that starts no other kind is
  // tried as a number, which also refuses stray characters such as the closing bracket after a
  // trailing comma.
  bool value(std::uint32_t& out, int depth) {
    skipSpace();
    if (pos >= s.size()) return false;
    Value v;
    switch (s[pos]) {
      case 'n':
        if (!literal("null")) return false;
        out = add(v);
        return true;
      case 't':
      case 'f':
        v.kind = Kind::kBoolean;
        v.boolean = s[pos] == 't';
        if (!literal(v.boolean ? "true" : "false")) return false;
        out = add(v);
        return true;
      case '"':
        v.kind = Kind::kString;
        if (!string(v.text)) return false;
        out = add(v);
        return true;
      case '[': return array(out, depth);
      case '{': return object(out, depth);
      default:
        v.kind = Kind::kNumber;
        if (!number(v.number)) return false;
        out = add(v);
        return true;
    }
  }

  bool array(std::uint32_t& out, int depth) {
    // The root has depth 0, so 256 nested containers are accepted and the next one fails, which
    // bounds the recursion.
    if (depth >= kMaxDepth) return false;
    ++pos;
    Value v;
    v.kind = Kind::kArray;
    // The container is added before its entries and so has a lower index than they do; close fills
    // in first and count later.
    out = add(v);
    std::size_t mark = pending.size();
    skipSpace();
    if (pos < s.size() && s[pos] == ']') {
      ++pos;
      close(out, mark);
      return true;
    }
    while (true) {
      std::uint32_t entry;
      if (!value(entry, depth + 1)) return false;
      pending.push_back(entry);
      pendingKeys.emplace_back();
      skipSpace();
      if (pos >= s.size()) return false;
      if (s[pos] == ',') {
        ++pos;
        continue;
      }
      if (s[pos] != ']') return false;
      ++pos;
      close(out, mark);
      return true;
    }
  }

  // Works like array but requires a string key and a colon before each value. Duplicate keys are
  // all stored, and member decides between them.
  bool object(std::uint32_t& out, int depth) {
    if (depth >= kMaxDepth) return false;
    ++pos;
    Value v;
    v.kind = Kind::kObject;
    out = add(v);
    std::size_t mark = pending.size();
    skipSpace();
    if (pos < s.size() && s[pos] == '}') {
      ++pos;
      close(out, mark);
      return true;
    }
    while (true) {
      skipSpace();
      if (pos >= s.size() || s[pos] != '"') return false;
      std::string_view key;
      if (!string(key)) return false;
      skipSpace();
      if (pos >= s.size() || s[pos] != ':') return false;
      ++pos;
      std::uint32_t entry;
      if (!value(entry, depth + 1)) return false;
      pending.push_back(entry);
      pendingKeys.push_back(key);
      skipSpace();
      if (pos >= s.size()) return false;
      if (s[pos] == ',') {
        ++pos;
        continue;
      }
      if (s[pos] != '}') return false;
      ++pos;
      close(out, mark);
      return true;
    }
  }
};

bool Document::parse(std::string_view text) {
  values_.clear();
  children_.clear();
  keys_.clear();
  decoded_.clear();
  // A rough guess that avoids most regrowth on school files (one value per ~20 bytes
  // outside the logo); capped so a large logo does not reserve much.
  std::size_t guess = std::min<std::size_t>(text.size() / 24, 1u << 20) + 16;
  // A text of 2400 bytes reserves room for 116 entries in each array.
  values_.reserve(guess);
  children_.reserve(guess);
  keys_.reserve(guess);
  Parser parser{*this, text, 0, {}, {}};
  std::uint32_t root;
  if (!parser.value(root, 0)) return false;
  parser.skipSpace();
  // Only white space may follow the root value, so two values in a row are refused.
  if (parser.pos != text.size()) return false;
  // Set only on success. After a failure the arrays hold whatever was read so far, so the result
  // must be checked before the document is used.
  root_ = root;
  return true;
}

// Searches linearly from the last entry, so with duplicate keys the last one wins, as in
// JavaScript: {"a":1,"a":2} gives 2. Keys are compared in decoded form. The pointer goes into
// values_ and is valid only until the next parse; a missing key gives null.
const Value* Document::member(const Value& object, std::string_view key) const {
  for (std::size_t i = object.count; i-- > 0;)
    if (keys_[object.first + i] == key) return &values_[children_[object.first + i]];
  return nullptr;
}

}  // namespace quorvel::json_dom
