// The mapping comes from unicode_tables.inc, generated from UnicodeData.txt
// (see cmake/unicode_tables.cmake); ASCII, most of what is typed, never
// reaches the range search.
#include "text/letter_case.h"

#include <cstdint>

#include "text/unicode_tables.h"
#include "text/utf8.h"

namespace tvane::text {

namespace {

constexpr bool isAsciiUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }

}  // namespace

char32_t SimpleLowerRune(char32_t c) {
  if (c < 0x80) return isAsciiUpper(c) ? c - U'A' + U'a' : c;
  const unicode::CaseRange* range = unicode::FindRange(unicode::kLowerCaseRanges, c);
  if (range == nullptr || (c - range->first) % range->step != 0) return c;
  return static_cast<char32_t>(static_cast<std::int64_t>(c) + range->delta);
}

std::string SimpleLower(std::string_view text) {
  std::string lower;
  lower.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      lower += static_cast<char>(SimpleLowerRune(byte));
      ++pos;
      continue;
    }
    const DecodedRune decoded = DecodeUtf8(text, pos);
    if (decoded.valid) {
      AppendUtf8(lower, SimpleLowerRune(decoded.rune));
    } else {
      lower += text[pos];
    }
    pos += decoded.length;
  }
  return lower;
}

}  // namespace tvane::text
