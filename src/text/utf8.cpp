/*
 * Decodes UTF-8 one sequence at a time and encodes single code points. The lead byte settles the
 * length and the smallest value allowed, each further byte adds six bits, and the range is checked
 * once the value is whole. A failure inside the text reports length 1, so a caller that adds the
 * length always moves on. The encoder checks nothing: it picks the length from the value alone.
 */
#include "text/utf8.h"

namespace tvane::text {

namespace {

constexpr DecodedRune kInvalid{U'\uFFFD', 1, false};

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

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
  // C0 and C1 could only begin overlong forms of ASCII, so the range starts at C2.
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
    // C3 A9 starts with bits 3 and gives (3 << 6) | 0x29 = 0xE9.
    rune = (rune << 6) | (p[i] & 0x3F);
  }
  // E0 80 80 gathers to 0, below 0x800, and ED A0 80 to 0xD800, a surrogate.
  if (rune < lead.smallest || rune > 0x10FFFF || (rune >= 0xD800 && rune <= 0xDFFF)) return kInvalid;
  return DecodedRune{rune, lead.length, true};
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

}  // namespace tvane::text
