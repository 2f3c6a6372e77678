/*
 * Appends JSON tokens to a string the caller owns: quoted text, whole numbers, doubles and
 * literals. Nothing here clears that string or writes commas, colons or brackets, so the caller
 * puts those between calls. Text is copied in runs broken only where a byte needs an escape; a
 * double goes through a search for its shortest digits and then one of four layouts.
 */
#include "core/timetable/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorvel::json_text {

namespace {

const char kHex[] = "0123456789abcdef";

void appendUnitEscape(std::string& out, unsigned unit) {
  out += "\\u";
  out += kHex[(unit >> 12) & 0xF];
  out += kHex[(unit >> 8) & 0xF];
  out += kHex[(unit >> 4) & 0xF];
  out += kHex[unit & 0xF];
}

}  // namespace

void appendString(std::string& out, std::string_view text) {
  out += '"';
  const std::size_t n = text.size();
  std::size_t plain = 0;  // start of the run of bytes written unchanged
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c != 0xED) continue;
    // 0xED also leads ordinary characters up to U+D7FF; a second byte of 0xA0 to 0xBF marks a
    // surrogate. ED A0 80 becomes 0xD000 | (0x20 << 6) | 0 = 0xD800.
    const bool lone = c == 0xED && i + 2 < n && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0xA0;
    if (c == 0xED && !lone) continue;
    out.append(text, plain, i - plain);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (lone) {
          // A surrogate encoded on its own (WTF-8): what a lone UTF-16 surrogate becomes on
          // its way in. JSON.stringify escapes it, so do we.
          const unsigned unit = 0xD000u | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                                (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
          appendUnitEscape(out, unit);
          // Passes over the two continuation bytes, so that the next plain run starts after the
          // whole sequence.
          i += 2;
        } else {
          appendUnitEscape(out, c);
        }
    }
    plain = i + 1;
  }
  out.append(text, plain, n - plain);
  out += '"';
}

void appendWhole(std::string& out, Whole value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Negative zero compares equal to 0 as well and so loses its sign, as in JavaScript.
  if (value == 0) {
    out += '0';
    return;
  }
  if (value < 0) {
    out += '-';
    value = -value;
  }
  // The shortest decimal that reads back as the same double, then JavaScript's layout of it.
  char buffer[40];
  // Seventeen significant digits are enough for any double to read back equal; 0.1 already stops
  // at precision 1.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int k = static_cast<int>(digits.size());
  // The value is 0.digits times ten to the n. 60 has digit 6, k 1 and n 2, so one zero follows;
  // 2.5 has k 2 and n 1, so the point falls after the 2; 1e21 has n 22 and takes the exponent
  // form.
  const int n = exponent + 1;
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    // 0.000001 has n = -5 and gets five zeros before its 1; 1e-7 has n = -6 and falls through to
    // the exponent form.
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += n - 1 >= 0 ? '+' : '-';
    out += std::to_string(std::abs(n - 1));
  }
}

void appendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

void appendNull(std::string& out) { out += "null"; }

}  // namespace quorvel::json_text
