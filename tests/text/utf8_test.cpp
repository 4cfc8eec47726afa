/*
 * Checks UTF-8 decoding and encoding, first apart against byte sequences written out by hand, then
 * together over the whole code point range. The hand-written tables matter because a round trip
 * alone would not notice an encoder and a decoder that share the same mistake.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tvane::text {
namespace {

// A malformed sequence gives 0xFFFD with length 1, however many of its bytes looked right, so a
// caller can step on by one byte and try again: E2 82 z fails at E2, and the 82 is then a lone
// continuation.
TEST(DecodeUtf8, Sequences) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::size_t pos;
    char32_t rune;
    // Zero only when `pos` is at the end of the text; a loop that advances by it must therefore
    // check for the end first.
    std::size_t length;
    // Tells a failure from a genuine U+FFFD in the text, which has the same rune but is valid and
    // three bytes long.
    bool valid;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      {"ascii", "a", 0, U'a', 1, true},
      {"nul", "\0"sv, 0, 0, 1, true},
      {"smallest two bytes", "\xC2\x80", 0, 0x80, 2, true},
      {"e acute after ascii", "a\xC3\xA9", 1, 0xE9, 2, true},
      {"overlong two bytes c0", "\xC0\x80", 0, 0xFFFD, 1, false},
      {"overlong two bytes c1", "\xC1\xBF", 0, 0xFFFD, 1, false},
      {"smallest three bytes", "\xE0\xA0\x80", 0, 0x800, 3, true},
      {"overlong three bytes", "\xE0\x9F\xBF", 0, 0xFFFD, 1, false},
      {"before surrogates", "\xED\x9F\xBF", 0, 0xD7FF, 3, true},
      {"first surrogate", "\xED\xA0\x80", 0, 0xFFFD, 1, false},
      {"last surrogate", "\xED\xBF\xBF", 0, 0xFFFD, 1, false},
      {"after surrogates", "\xEE\x80\x80", 0, 0xE000, 3, true},
      {"replacement character itself", "\xEF\xBF\xBD", 0, 0xFFFD, 3, true},
      {"largest three bytes", "\xEF\xBF\xBF", 0, 0xFFFF, 3, true},
      {"smallest four bytes", "\xF0\x90\x80\x80", 0, 0x10000, 4, true},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0, 0xFFFD, 1, false},
      {"last code point", "\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4, true},
      {"beyond last code point", "\xF4\x90\x80\x80", 0, 0xFFFD, 1, false},
      {"lead f5", "\xF5\x80\x80\x80", 0, 0xFFFD, 1, false},
      {"lead ff", "\xFF", 0, 0xFFFD, 1, false},
      {"lone continuation", "\x82", 0, 0xFFFD, 1, false},
      {"truncated by the end", "\xE2\x82", 0, 0xFFFD, 1, false},
      {"truncated four bytes", "\xF0\x9F\x98", 0, 0xFFFD, 1, false},
      {"broken by ascii", "\xE2\x82z", 0, 0xFFFD, 1, false},
      {"broken by a new lead", "\xC3\xC3\xA9", 0, 0xFFFD, 1, false},
      {"at the end", "ab", 2, 0xFFFD, 0, false},
  };
  for (const auto& c : cases) {
    const DecodedRune r = DecodeUtf8(c.bytes, c.pos);
    EXPECT_EQ(r.rune, c.rune) << c.name;
    EXPECT_EQ(r.length, c.length) << c.name;
    EXPECT_EQ(r.valid, c.valid) << c.name;
  }
}

TEST(AppendUtf8, EncodesEachLengthAtItsBoundaries) {
  const struct {
    char32_t rune;
    // The row for 0x00 passes a length because a view built from a plain literal would end at the
    // zero byte and be empty.
    std::string_view bytes;
  } cases[] = {
      {0x00, std::string_view("\0", 1)}, {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},             {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},        {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},  {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    // The leading x stays out of the comparison; it makes the encoder append to a string that
    // already holds something.
    std::string out = "x";
    AppendUtf8(out, c.rune);
    EXPECT_EQ(out.substr(1), c.bytes) << std::hex << static_cast<unsigned>(c.rune);
  }
}

TEST(DecodeUtf8, WalksEveryCodePointBackFromItsEncoding) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    std::string s;
    AppendUtf8(s, c);
    const DecodedRune r = DecodeUtf8(s, 0);
    // Surrogates have no valid UTF-8 form, so whatever AppendUtf8 writes for one must be refused
    // by the decoder. Writing U+FFFD in its place would fail here, since that decodes as valid.
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    ASSERT_EQ(r.valid, !surrogate) << std::hex << static_cast<unsigned>(c);
    if (!surrogate) {
      ASSERT_EQ(r.rune, c);
      ASSERT_EQ(r.length, s.size());
    }
  }
}

}  // namespace
}  // namespace tvane::text
