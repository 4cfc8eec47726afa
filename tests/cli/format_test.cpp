// The placeholders of the command line's messages: %q of texts and
// letters, %#q of lists, and the filling of formats.
#include "cli/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/case_name.h"

namespace tvane::cli {
namespace {

// A text and its form for %q, quotes included.
struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

class QuoteTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(QuoteTextTest, Quotes) { EXPECT_EQ(QuoteText(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteTextTest,
    ::testing::Values(TextCase{"plain", "uo", "\"uo\""}, TextCase{"empty", "", "\"\""},
                      TextCase{"quote_and_backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                      TextCase{"named_controls", "\a\b\f\n\r\t\v", "\"\\a\\b\\f\\n\\r\\t\\v\""},
                      TextCase{"other_controls", std::string("\x01\x1f\x7f", 3), "\"\\x01\\x1f\\x7f\""},
                      TextCase{"invalid_utf8", "a\xff", "\"a\\xff\""},
                      TextCase{"printable_non_ascii", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
                      TextCase{"single_quote_kept", "it's", "\"it's\""},
                      TextCase{"no_break_space", "\xc2\xa0", "\"\\u00a0\""},
                      TextCase{"bom", "\xef\xbb\xbf", "\"\\ufeff\""},
                      TextCase{"direction_override", "a\u202eb", "\"a\\u202eb\""},
                      TextCase{"direction_isolate", "\u2066a\u2069", "\"\\u2066a\\u2069\""},
                      TextCase{"direction_mark", "\u200f", "\"\\u200f\""}),
    tvane::testing::CaseName());

// A single byte and its form for %q as a letter, between single quotes.
struct LetterCase {
  const char* name;
  char input;
  std::string expected;
};

class QuoteLetterTest : public ::testing::TestWithParam<LetterCase> {};

TEST_P(QuoteLetterTest, Quotes) { EXPECT_EQ(QuoteLetter(GetParam().input), GetParam().expected); }

// Here the single quote is escaped and the double quote is not, the reverse of the texts above.
// Where char is signed, '\xe9' is negative, so the rows with high bytes hold only if the byte is
// widened as unsigned: E9 then gives U+00E9, written as C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteLetterTest,
    ::testing::Values(LetterCase{"letter", 'x', "'x'"}, LetterCase{"equals", '=', "'='"},
                      LetterCase{"single_quote", '\'', "'\\''"}, LetterCase{"double_quote", '"', "'\"'"},
                      LetterCase{"backslash", '\\', "'\\\\'"}, LetterCase{"tab", '\t', "'\\t'"},
                      LetterCase{"nul", '\0', "'\\x00'"}, LetterCase{"del", '\x7f', "'\\x7f'"},
                      // A high byte stands for the code point of that value.
                      LetterCase{"latin_letter", '\xe9', "'\xc3\xa9'"},
                      LetterCase{"c1_control", '\x85', "'\\u0085'"},
                      LetterCase{"no_break_space", '\xa0', "'\\u00a0'"}),
    tvane::testing::CaseName());

// A list and its form for %#q, brackets included.
struct ListCase {
  const char* name;
  std::vector<std::string> input;
  std::string expected;
};

class QuoteListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(QuoteListTest, Quotes) { EXPECT_EQ(QuoteList(GetParam().input), GetParam().expected); }

// Each item chooses its own quotes, as the mixed row shows. Backquotes are used when the item can
// stand between them unchanged, which holds for tabs, double quotes, backslashes and the zero
// width joiner. A backquote, a line feed, DEL, invalid UTF-8, the byte order mark or a direction
// control moves the item to double quotes with escapes. The literal of the C1 row is split because
// a hex escape would otherwise take in the 2 that follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteListTest,
    ::testing::Values(ListCase{"empty", {}, "[]"}, ListCase{"one", {"foo"}, "[`foo`]"},
                      ListCase{"two", {"foo", "bar"}, "[`foo` `bar`]"},
                      ListCase{"empty_item", {""}, "[``]"},
                      ListCase{"tab_and_quotes_backquoted", {"a\tb\"c\\"}, "[`a\tb\"c\\`]"},
                      ListCase{"backquote", {"a`b"}, "[\"a`b\"]"},
                      ListCase{"newline", {"a\nb"}, "[\"a\\nb\"]"},
                      ListCase{"del", {"a\x7f"}, "[\"a\\x7f\"]"},
                      ListCase{"invalid_utf8", {"\xc3"}, "[\"\\xc3\"]"},
                      ListCase{"bom", {"\xef\xbb\xbfx"}, "[\"\\ufeffx\"]"},
                      ListCase{"non_ascii_backquoted", {"\xc3\xa9t\xc3\xa9"}, "[`\xc3\xa9t\xc3\xa9`]"},
                      // A terminal may act on a C1 control as on its ESC form.
                      ListCase{"c1_control", {"a\xc2\x9b" "2J"}, "[\"a\\u009b2J\"]"},
                      // A direction control would reorder the rest of the line.
                      ListCase{"direction_override", {"a\u202eb"}, "[\"a\\u202eb\"]"},
                      ListCase{"direction_isolate", {"x", "\u2067y"}, "[`x` \"\\u2067y\"]"},
                      ListCase{"arabic_letter_mark", {"\u061c"}, "[\"\\u061c\"]"},
                      ListCase{"zero_width_joiner_backquoted", {"a\u200db"}, "[`a\u200db`]"},
                      ListCase{"mixed", {"ok", "no`"}, "[`ok` \"no`\"]"}),
    tvane::testing::CaseName());

TEST(FormatTest, FillsPlaceholdersInOrder) {
  const std::vector<std::string> words = {"foo", "bar"};
  // The empty last argument fills %s with nothing, so a message can carry an optional tail without
  // a second format.
  EXPECT_EQ(Format("unknown command %q for %q%s", {"uo", "tvane", ""}),
            "unknown command \"uo\" for \"tvane\"");
  // The two numbers differ in type, std::size_t and int, and %d has to take both.
  EXPECT_EQ(Format("requires at least %d arg(s), only received %d", {std::size_t{1}, 0}),
            "requires at least 1 arg(s), only received 0");
  // The type of the argument picks the quotes of %q: a Letter gets single ones, a text double
  // ones.
  EXPECT_EQ(Format("unknown shorthand flag: %q in -%s", {Letter{'x'}, "x"}),
            "unknown shorthand flag: 'x' in -x");
  // The inner braces hold one argument, the whole list, and not one argument for each word.
  EXPECT_EQ(Format("Unknown help topic %#q\n", {words}), "Unknown help topic [`foo` `bar`]\n");
  // With %v the items are parted by blanks and get no quotes of their own.
  EXPECT_EQ(Format("args %v", {words}), "args [foo bar]");
  // %% gives one percent sign and uses up no argument, so done still goes to %s.
  EXPECT_EQ(Format("100%% %s", {"done"}), "100% done");
  // A placeholder without an argument stays visible rather than reading
  // past the list.
  EXPECT_EQ(Format("%s and %s", {"one"}), "one and %s");
}

// What %s and %v fill in is often typed by the user: a control character in
// it reaches the terminal as an escape, not as itself, and everything
// printable stays as typed.
TEST(FormatTest, PlainPlaceholdersEscapeControls) {
  // The row with the NUL gives its length, 4, as a string built from the literal alone would end
  // after the a. In the C1 row the literal is split so that the hex escape does not take in the
  // digits after it. The last row shows the difference from %q: backslashes and double quotes stay
  // as typed, and so does the zero width space, which is no direction control.
  struct Case {
    const char* name;
    std::string format;
    std::string text;
    std::string expected;
  } const cases[] = {
      {"title sequence", "unknown flag: --%s", "x\x1b]0;PWNED\a", "unknown flag: --x\\x1b]0;PWNED\\a"},
      {"line breaks", "bad flag syntax: %s", "---a\r\nb\tc", "bad flag syntax: ---a\\r\\nb\\tc"},
      {"nul and delete", "%v", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"c1 control", "%s", "\xc2\x9b" "31m", "\\u009b31m"},
      {"invalid utf8", "%s", "a\xff\xc3", "a\\xff\\xc3"},
      {"direction override", "unknown flag: --%s", "a\u202eb", "unknown flag: --a\\u202eb"},
      {"direction controls", "%s", "\u061c\u200e\u200f\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069",
       "\\u061c\\u200e\\u200f\\u202a\\u202b\\u202c\\u202d\\u2066\\u2067\\u2068\\u2069"},
      {"printable kept", "%s", "C:\\dir \"caf\xc3\xa9\" \xe2\x80\x8b\xf0\x9f\x98\x80",
       "C:\\dir \"caf\xc3\xa9\" \xe2\x80\x8b\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(c.format, {c.text}), c.expected) << c.name;
  }
  // Within a list the escapes apply to each item, while the brackets and the blanks between items
  // come from the format.
  const std::vector<std::string> words = {"a\x1b[2J", "b\n"};
  EXPECT_EQ(Format("Unable to find a command for arguments: %v", {words}),
            "Unable to find a command for arguments: [a\\x1b[2J b\\n]");
  // With %s a Letter loses its quotes but not its escape.
  EXPECT_EQ(Format("%s", {Letter{'\x1b'}}), "\\x1b");
  const std::vector<std::string> reordering = {"a\u202eb", "\u2066c"};
  EXPECT_EQ(Format("args %v", {reordering}), "args [a\\u202eb \\u2066c]");
  // A block this program laid out itself keeps its line feeds and tabs.
  EXPECT_EQ(Format("unknown command %q for %q%s",
                   {"u\x1bp", "tvane", Verbatim{"\n\nDid you mean this?\n\tup\n"}}),
            "unknown command \"u\\x1bp\" for \"tvane\"\n\nDid you mean this?\n\tup\n");
}

}  // namespace
}  // namespace tvane::cli
