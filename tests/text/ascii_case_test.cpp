/*
 * Runs AsciiLower and AsciiUpper over one shared table, each row holding a text and the exact
 * bytes expected in either case.
 */
#include "text/ascii_case.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tvane::text {
namespace {

TEST(AsciiCase, ChangesAsciiLettersOnly) {
  const struct {
    const char* name;
    std::string_view text;
    std::string_view lower;
    // '@', '[', '`' and '{' sit just outside the letter ranges, so a range one too wide would turn
    // '@' into '`'.
    std::string_view upper;
  } cases[] = {
      {"empty", "", "", ""},
      {"letters", "Up-Down", "up-down", "UP-DOWN"},
      {"neighbours of the letter ranges", "@Z[`a{", "@z[`a{", "@Z[`A{"},
      {"digits and signs", "x_1.EXE;", "x_1.exe;", "X_1.EXE;"},
      {"accented letters keep their bytes", "\xC3\xA9\xC3\x89", "\xC3\xA9\xC3\x89", "\xC3\xA9\xC3\x89"},
      {"invalid bytes kept", "\xFF" "a", "\xFF" "a", "\xFF" "A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsciiLower(c.text), c.lower) << c.name;
    EXPECT_EQ(AsciiUpper(c.text), c.upper) << c.name;
  }
}

}  // namespace
}  // namespace tvane::text
