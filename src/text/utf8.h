// UTF-8 decoding and encoding, strict about what counts as valid, for the
// quoting of texts, the widths of help columns and the YAML layer's escapes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tvane::text {

struct DecodedRune {
  char32_t rune = 0;       // U+FFFD when invalid
  std::size_t length = 0;  // bytes used; 1 for an invalid byte
  bool valid = false;
};

// Decodes the UTF-8 sequence that starts at `text[pos]`; overlong forms,
// surrogates, code points above U+10FFFF and sequences cut short by the end
// of the text or by a byte that does not continue them are invalid, and use
// one byte. A `pos` at or past the end gives an invalid rune of length 0.
DecodedRune DecodeUtf8(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

}  // namespace tvane::text
