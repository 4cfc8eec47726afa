// Lower case by Unicode's simple mapping: one code point to one, in any
// script, and nothing else (no folding of compatibility forms).
#include "text/letter_case.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tvane::text {
namespace {

// The result may differ in length from the input: U+0130 shrinks from two bytes to one, and U+023A
// grows from two to three, so the mapping cannot overwrite the text byte for byte. Bytes that are
// not valid UTF-8 are copied, and lowering resumes right after them: in the last row the stray C3
// stays and the B behind it still becomes b.
TEST(SimpleLower, MapsEachCharacterByItsSimpleMapping) {
  const struct {
    const char* name;
    std::string_view text;
    std::string_view lower;
  } cases[] = {
      {"empty", "", ""},
      {"ascii", "Up-DOWN_1", "up-down_1"},
      {"latin-1 letters", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},                   // ÉTÉ
      {"alternating block, upper then lower", "\xC4\x80\xC4\x81", "\xC4\x81\xC4\x81"},  // Āā
      {"capital I with dot becomes a plain i, one byte shorter", "complet\xC4\xB0", "completi"},
      {"dotless i has no upper-case form to leave", "\xC4\xB1", "\xC4\xB1"},
      {"greek", "\xCE\xA3\xCE\x9F\xCE\xA6", "\xCF\x83\xCE\xBF\xCF\x86"},  // ΣΟΦ
      {"cyrillic", "\xD0\x94\xD0\x90", "\xD0\xB4\xD0\xB0"},              // ДА
      {"kelvin sign becomes an ascii k", "\xE2\x84\xAA", "k"},
      {"a longer form: U+023A to U+2C65", "\xC8\xBA", "\xE2\xB1\xA5"},
      {"fullwidth letters stay fullwidth", "\xEF\xBC\xB5\xEF\xBC\xB0", "\xEF\xBD\x95\xEF\xBD\x90"},  // ＵＰ
      {"outside the basic plane", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // U+10400 to U+10428
      {"last range's end", "\xF0\x9E\xA4\xA1", "\xF0\x9E\xA5\x83"},         // U+1E921 to U+1E943
      {"no case: digits, signs, ideographs", "1+\xE4\xB8\x8A", "1+\xE4\xB8\x8A"},
      {"invalid bytes stay as they are", "A\xFF\xC3" "B", "a\xFF\xC3" "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SimpleLower(c.text), c.lower) << c.name;
  }
}

// Some ranges map only every second code point: 0x100 goes to 0x101, while 0x101 is already lower
// case and must not move on to 0x102. 0xD7 lies among capitals that map by adding 0x20; doing the
// same to it would give 0xF7, the division sign.
TEST(SimpleLowerRune, RangeEdges) {
  const struct {
    const char* name;
    char32_t c;
    // Equals `c` where the character has no lower-case mapping.
    char32_t lower;
  } cases[] = {
      {"before A", U'@', U'@'},
      {"Z", U'Z', U'z'},
      {"after Z", U'[', U'['},
      {"multiplication sign inside a letter run", 0xD7, 0xD7},
      {"even step: first", 0x100, 0x101},
      {"even step: the odd one between is lower already", 0x101, 0x101},
      {"even step: last", 0x12E, 0x12F},
      {"above the last range", 0x1E944, 0x1E944},
      {"largest code point", 0x10FFFF, 0x10FFFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SimpleLowerRune(c.c), c.lower) << c.name;
  }
}

}  // namespace
}  // namespace tvane::text
