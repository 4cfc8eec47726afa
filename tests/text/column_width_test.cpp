/*
 * Pins ColumnWidth at the edges of its wide ranges, where the answer changes between one and two
 * columns, as from 0x115F (2) to 0x1160 (1).
 */
#include "text/column_width.h"

#include <gtest/gtest.h>

namespace tvane::text {
namespace {

struct WidthCase {
  const char* name;
  char32_t c;
  // Either 1 or 2 in these rows: a combining mark such as 0x301 still counts one column, and the
  // reserved 0x3FFFD counts two.
  int expected;
};

TEST(ColumnWidth, BoundaryCodePoints) {
  const WidthCase cases[] = {
      {"ascii letter", U'a', 1},
      {"e acute", 0xE9, 1},
      {"combining acute", 0x301, 1},
      {"before hangul jamo", 0x10FF, 1},
      {"hangul jamo first", 0x1100, 2},
      {"hangul jamo last", 0x115F, 2},
      {"after hangul jamo", 0x1160, 1},
      {"watch", 0x231A, 2},
      {"box drawing", 0x2500, 1},
      {"ideographic space", 0x3000, 2},
      {"hiragana a", 0x3042, 2},
      {"cjk ideograph", 0x4E2D, 2},
      {"hangul syllable last", 0xD7A3, 2},
      {"after hangul syllables", 0xD7A4, 1},
      {"fullwidth a", 0xFF21, 2},
      {"halfwidth katakana", 0xFF71, 1},
      {"replacement character", 0xFFFD, 1},
      {"grinning face", 0x1F600, 2},
      {"cjk extension b", 0x20000, 2},
      {"reserved in plane 3", 0x3FFFD, 2},
      {"plane 4", 0x40000, 1},
      {"last code point", 0x10FFFF, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnWidth(c.c), c.expected) << c.name;
}

}  // namespace
}  // namespace tvane::text
