// Character classes from Unicode's general categories, from a compact table
// generated from the Unicode data files, and a strict UTF-8 decoder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tvane::logging {

// Letters, marks, numbers, punctuation, symbols and the ASCII blank.
bool IsPrintable(char32_t c);

// The white space that trimming removes: tab, line feed, vertical tab, form
// feed, carriage return, blank, U+0085, U+00A0, the space separators (Zs)
// and the line and paragraph separators U+2028 and U+2029 (Zl, Zp).
bool IsSpace(char32_t c);

struct DecodedRune {
  char32_t rune = 0;       // U+FFFD when invalid
  std::size_t length = 0;  // bytes used; 1 for an invalid byte
  bool valid = false;
};

// `text` with its ASCII letters in lower or upper case; every other byte,
// those of non-ASCII letters included, stays as it is.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// Decodes the UTF-8 sequence that starts at `text[pos]`; overlong forms,
// surrogates, code points above U+10FFFF and sequences cut short by the end
// of the text or by a byte that does not continue them are invalid, and use
// one byte. A `pos` at or past the end gives an invalid rune of length 0.
DecodedRune DecodeUtf8(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

}  // namespace tvane::logging
