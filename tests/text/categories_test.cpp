/*
 * Checks two yes-or-no classifiers, IsPrintable and IsSpace, one code point at a time. Both tests
 * fill tables of the same row type, choosing mostly values at the edge of a range, where a table
 * or search that is off by one gives the wrong answer.
 */
#include "text/categories.h"

#include <gtest/gtest.h>

namespace tvane::text {
namespace {

struct ClassCase {
  const char* name;
  // A char32_t can hold values that are no character at all, so the rows can include a surrogate
  // (0xD800) and a number past Unicode's end (0x110000).
  char32_t c;
  bool expected;
};

// Range ends come in pairs: 0xD7A3 is printable and 0xD7A4 is not. The rows for unassigned code
// points, such as 0x378 and 0xE5C, hold only as long as Unicode leaves them unassigned.
TEST(IsPrintable, BoundaryCodePoints) {
  const ClassCase cases[] = {
      {"ascii blank", U' ', true},
      {"unit separator", 0x1F, false},
      {"tilde", U'~', true},
      {"delete", 0x7F, false},
      {"c1 control", 0x80, false},
      {"no-break space", 0xA0, false},
      {"inverted exclamation", 0xA1, true},
      {"soft hyphen", 0xAD, false},
      {"e acute", 0xE9, true},
      {"unassigned greek gap", 0x378, false},
      {"thai last before gap", 0xE5B, true},
      {"thai gap", 0xE5C, false},
      {"lao first after gap", 0xE81, true},
      {"zero width space", 0x200B, false},
      {"line separator", 0x2028, false},
      {"cjk extension a first", 0x3400, true},
      {"cjk extension a last", 0x4DBF, true},
      {"hangul first", 0xAC00, true},
      {"hangul last", 0xD7A3, true},
      {"after hangul", 0xD7A4, false},
      {"surrogate", 0xD800, false},
      {"private use", 0xE000, false},
      {"byte order mark", 0xFEFF, false},
      {"replacement character", 0xFFFD, true},
      {"noncharacter", 0xFFFF, false},
      {"grinning face", 0x1F600, true},
      {"cjk extension b last", 0x2A6DF, true},
      {"after cjk extension b", 0x2A6E0, false},
      {"cjk extension g last", 0x3134A, true},
      {"after cjk extension g", 0x3134B, false},
      {"language tag", 0xE0001, false},
      {"last code point", 0x10FFFF, false},
      {"beyond unicode", 0x110000, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPrintable(c.c), c.expected) << c.name;
}

// Being a space is independent of being printable: U' ' is both, 0xA0 is a space but not
// printable, and 0x200B is neither.
TEST(IsSpace, BoundaryCodePoints) {
  const ClassCase cases[] = {
      {"backspace", 0x08, false},  {"tab", U'\t', true},
      {"line feed", U'\n', true},  {"vertical tab", U'\v', true},
      {"form feed", U'\f', true},  {"carriage return", U'\r', true},
      {"shift out", 0x0E, false},  {"blank", U' ', true},
      {"letter", U'a', false},     {"next line", 0x85, true},
      {"no-break space", 0xA0, true}, {"ogham space", 0x1680, true},
      {"mongolian vowel separator", 0x180E, false}, {"en quad", 0x2000, true},
      {"hair space", 0x200A, true}, {"zero width space", 0x200B, false},
      {"line separator", 0x2028, true}, {"paragraph separator", 0x2029, true},
      {"narrow no-break space", 0x202F, true}, {"medium math space", 0x205F, true},
      {"ideographic space", 0x3000, true}, {"byte order mark", 0xFEFF, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSpace(c.c), c.expected) << c.name;
}

}  // namespace
}  // namespace tvane::text
