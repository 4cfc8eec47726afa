// Unicode character classes and UTF-8 decoding for the log's quoting and the
// command line's %q. The classes come from unicode_tables.inc, generated from
// UnicodeData.txt (see cmake/unicode_tables.cmake). Nearly every character
// of a log line is ASCII or Latin-1, and those never reach the range search.
#include "logging/unicode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace tvane::logging {

namespace {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

#include "logging/unicode_tables.inc"

template <std::size_t N>
bool InRanges(const CodePointRange (&ranges)[N], char32_t c) {
  // The first range that ends at or after c is the only one that can hold it.
  const auto* it = std::lower_bound(std::begin(ranges), std::end(ranges), c,
                                    [](const CodePointRange& r, char32_t v) { return r.last < v; });
  return it != std::end(ranges) && it->first <= c;
}

// Latin-1 answered from a bitmap made from the same table, since accented
// letters are the most common non-ASCII text in the messages.
constexpr auto kLatin1Printable = [] {
  std::array<bool, 256> printable{};
  for (const CodePointRange& r : kGraphicRanges) {
    for (char32_t c = r.first; c <= r.last && c < printable.size(); ++c) printable[c] = true;
  }
  return printable;
}();

constexpr DecodedRune kInvalid{U'\uFFFD', 1, false};

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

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

DecodedRune DecodeUtf8(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return DecodedRune{U'\uFFFD', 0, false};
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  const std::size_t left = text.size() - pos;
  const unsigned char b0 = p[0];
  if (b0 < 0x80) return DecodedRune{b0, 1, true};

  // The lead byte fixes the length and the smallest code point that length
  // may carry; anything below it is an overlong form.
  struct Lead {
    std::size_t length;
    char32_t bits;
    char32_t smallest;
  };
  Lead lead;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    lead = {2, b0 & 0x1Fu, 0x80};
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    lead = {3, b0 & 0x0Fu, 0x800};
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    lead = {4, b0 & 0x07u, 0x10000};
  } else {
    return kInvalid;
  }
  if (left < lead.length) return kInvalid;
  char32_t rune = lead.bits;
  for (std::size_t i = 1; i < lead.length; ++i) {
    if (!IsContinuation(p[i])) return kInvalid;
    rune = (rune << 6) | (p[i] & 0x3F);
  }
  if (rune < lead.smallest || rune > 0x10FFFF || (rune >= 0xD800 && rune <= 0xDFFF)) return kInvalid;
  return DecodedRune{rune, lead.length, true};
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace tvane::logging
