// The classes come from unicode_tables.inc, generated from UnicodeData.txt
// (see cmake/unicode_tables.cmake). Nearly every character the program
// quotes or trims is ASCII or Latin-1, and those never reach the range
// search.
#include "text/categories.h"

#include <array>

#include "text/unicode_tables.h"

namespace tvane::text {

namespace {

using unicode::CodePointRange;
using unicode::kGraphicRanges;
using unicode::kSeparatorRanges;
using unicode::InRanges;

// Latin-1 answered from a bitmap made from the same table, since accented
// letters are the most common non-ASCII text in the messages.
constexpr auto kLatin1Printable = [] {
  std::array<bool, 256> printable{};
  for (const CodePointRange& r : kGraphicRanges) {
    for (char32_t c = r.first; c <= r.last && c < printable.size(); ++c) printable[c] = true;
  }
  return printable;
}();

}  // namespace

bool IsPrintable(char32_t c) {
  if (c < kLatin1Printable.size()) return c == U' ' || kLatin1Printable[c];
  return InRanges(kGraphicRanges, c);
}

bool IsSpace(char32_t c) {
  if (c < 0x80) return c == U' ' || (c >= U'\t' && c <= U'\r');
  if (c == 0x85) return true;
  return InRanges(kSeparatorRanges, c);
}

}  // namespace tvane::text
