/*
 * Checks the steps that turn a command and its output into one row of text. TerminalText() removes
 * what could steer the terminal, DisplayWidth() measures in columns rather than bytes,
 * ElideMiddle() shortens to a number of columns, and FormatElapsed() writes the time. StatusText()
 * is tested last, with raw text going in and a row no wider than allowed coming out. Widths matter
 * throughout because a letter may take several bytes and one or two columns.
 */
#include "status/status_text.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/case_name.h"

namespace tvane::status {
namespace {

struct TextCase {
  std::string name;
  std::string raw;
  std::string shown;
};

class TerminalTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(TerminalTextCases, WritesNothingRawToTheTerminal) {
  EXPECT_EQ(TerminalText(GetParam().raw), GetParam().shown);
}

// Some literals are split, as in "\x1b" "7saved", because a hex escape takes in all hex digits
// that follow it. Control characters that break text become one blank each, so "\r\n" leaves two.
// A cut character gives one question mark per stray byte. An unfinished escape sequence ends at
// the line break instead of swallowing "next", and after U+009B is dropped its "31m" stays as
// plain text.
INSTANTIATE_TEST_SUITE_P(
    Table, TerminalTextCases,
    ::testing::Values(
        TextCase{"plain", "npm ci", "npm ci"},
        TextCase{"trimmed", "  npm ci \t", "npm ci"},
        TextCase{"tab_and_line_breaks_are_blanks", "a\tb\nc\r\nd", "a b c  d"},
        TextCase{"other_controls_dropped", std::string("a\x01\x07\x08\x7f", 5) + std::string(1, '\0') + "b", "ab"},
        TextCase{"colour_sequence_removed", "\x1b[1;32mok\x1b[0m done", "ok done"},
        TextCase{"cursor_moves_removed", "\x1b[2K\x1b[1Gstep", "step"},
        TextCase{"title_sequence_removed", "\x1b]0;title\x07text \x1b]8;;http://x\x1b\\link", "text link"},
        TextCase{"two_byte_escape_removed", "\x1b" "7saved\x1b" "8", "saved"},
        TextCase{"broken_sequence_keeps_the_text", "\x1b[12\nnext", "next"},
        TextCase{"escape_at_the_end", "text\x1b", "text"},
        TextCase{"latin_letters_kept", "caf\xc3\xa9 na\xc3\xafve", "caf\xc3\xa9 na\xc3\xafve"},
        TextCase{"wide_letters_kept", "\xe4\xb8\xad\xe6\x96\x87", "\xe4\xb8\xad\xe6\x96\x87"},
        TextCase{"emoji_kept", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        TextCase{"invalid_byte_is_a_question_mark", "caf\x82 ok", "caf? ok"},
        TextCase{"cut_sequence_is_a_question_mark", "ab\xe4\xb8", "ab??"},
        TextCase{"c1_control_dropped", "a\xc2\x9b" "31mb", "a31mb"},
        TextCase{"no_break_space_is_a_blank", "a\xc2\xa0" "b", "a b"},
        TextCase{"direction_override_dropped", "a\xe2\x80\xae" "b", "ab"},
        TextCase{"private_use_is_a_question_mark", "a\xee\x80\x80" "b", "a?b"},
        TextCase{"only_blanks", " \t\r\n", ""}),
    tvane::testing::CaseName());

// Neither bytes nor characters give the answer: the two ideographs are 6 bytes but 4 columns, and
// "a" with an emoji is 5 bytes but 3 columns.
TEST(DisplayWidth, CountsWideCharactersTwice) {
  EXPECT_EQ(DisplayWidth(""), 0);
  EXPECT_EQ(DisplayWidth("abc"), 3);
  EXPECT_EQ(DisplayWidth("caf\xc3\xa9"), 4);
  EXPECT_EQ(DisplayWidth("\xe4\xb8\xad\xe6\x96\x87"), 4);
  EXPECT_EQ(DisplayWidth("a\xf0\x9f\x98\x80"), 3);
}

struct ElideCase {
  std::string name;
  std::string text;
  int columns;
  std::string elided;
};

class ElideMiddleCases : public ::testing::TestWithParam<ElideCase> {};

TEST_P(ElideMiddleCases, FitsTheColumnsCuttingBetweenCharacters) {
  const std::string elided = ElideMiddle(GetParam().text, GetParam().columns);
  EXPECT_EQ(elided, GetParam().elided);
  // The negative row needs the max(): no text is narrower than 0 columns, so comparing with -4
  // would fail even for the empty string.
  EXPECT_LE(DisplayWidth(elided), std::max(GetParam().columns, 0));
}

// 15 bytes but 10 columns, so a cut made by bytes or by characters would miss the widths expected
// below.
const std::string kWide = "\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b\xe4\xba\x94";  // five ideographs

// The dots take 3 columns and the rest is shared, the odd one going to the head: 8 columns leave
// 5, hence "012" and "89". With 3 columns or fewer the dots are left out and the text is simply
// cut. A wide character that does not fit its half is dropped whole, so kWide in 9 columns has 3
// for each half, fills 2 of them and comes out 7 wide.
INSTANTIATE_TEST_SUITE_P(
    Table, ElideMiddleCases,
    ::testing::Values(
        ElideCase{"fits", "npm ci", 6, "npm ci"},
        ElideCase{"fits_with_room", "npm ci", 40, "npm ci"},
        ElideCase{"middle_out", "0123456789", 9, "012...789"},
        ElideCase{"odd_room_goes_to_the_head", "0123456789", 8, "012...89"},
        ElideCase{"just_the_ellipsis_and_one", "0123456789", 4, "0..."},
        ElideCase{"no_room_for_the_ellipsis", "0123456789", 3, "012"},
        ElideCase{"one_column", "0123456789", 1, "0"},
        ElideCase{"no_columns", "0123456789", 0, ""},
        ElideCase{"negative_columns", "0123456789", -4, ""},
        ElideCase{"two_byte_letters_stay_whole", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 5,
                  "\xc3\xa9...\xc3\xa9"},
        ElideCase{"wide_fits_exactly", kWide, 10, kWide},
        ElideCase{"wide_halves_narrower_than_their_room", kWide, 9, "\xe4\xb8\x80...\xe4\xba\x94"},
        ElideCase{"wide_left_out_when_it_would_cross", "a\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89", 6, "a..."},
        ElideCase{"wide_at_the_end_cut", kWide, 3, "\xe4\xb8\x80"}),
    tvane::testing::CaseName());

// From an hour on the seconds are dropped, not rounded: 3839 seconds are 1h 3m 59s and read
// "1h03m". A negative time reads as zero.
TEST(FormatElapsed, SecondsMinutesHours) {
  EXPECT_EQ(FormatElapsed(std::chrono::seconds(0)), "0s");
  EXPECT_EQ(FormatElapsed(std::chrono::seconds(59)), "59s");
  EXPECT_EQ(FormatElapsed(std::chrono::seconds(60)), "1m00s");
  EXPECT_EQ(FormatElapsed(std::chrono::seconds(65)), "1m05s");
  EXPECT_EQ(FormatElapsed(std::chrono::seconds(3599)), "59m59s");
  EXPECT_EQ(FormatElapsed(std::chrono::seconds(3600 + 3 * 60 + 59)), "1h03m");
  EXPECT_EQ(FormatElapsed(std::chrono::seconds(-5)), "0s");
}

struct StatusCase {
  std::string name;
  std::string line;
  std::string output;
  int columns;
  std::string text;
};

class StatusTextCases : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusTextCases, NeverWiderThanTheColumns) {
  const StatusCase& c = GetParam();
  // Place and time are the same for every row, so "[3/12] 5s " always asks for 10 columns and the
  // rows vary only in what is left.
  const std::string text = StatusText(StatusFacts{3, 12, std::chrono::seconds(5), c.line, c.output}, c.columns);
  EXPECT_EQ(text, c.text);
  EXPECT_LE(DisplayWidth(text), c.columns);
}

// The separator takes 3 columns, so a width of 40 leaves 40 - 10 - 3 = 27 for command and output.
// When both are too long the command gets 13 and the output 14. When the output needs only 7, the
// command may use the other 20. In 20 columns "make all" leaves just 2, so the output goes
// altogether, separator included.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusTextCases,
    ::testing::Values(
        StatusCase{"line_alone", "npm ci", "", 79, "[3/12] 5s npm ci"},
        StatusCase{"line_and_output", "npm ci", "added 200 packages", 79, "[3/12] 5s npm ci | added 200 packages"},
        StatusCase{"exactly_full", "npm ci", "added 200", 28, "[3/12] 5s npm ci | added 200"},
        StatusCase{"output_cut_in_the_middle", "npm ci", "added 200 packages in 3s", 36,
                   "[3/12] 5s npm ci | added 2...s in 3s"},
        StatusCase{"long_line_keeps_half", "make -C build -j 8 all install", "compiling main.c", 40,
                   "[3/12] 5s make ...stall | compil...ain.c"},
        StatusCase{"short_output_leaves_the_line_more", "make -C build -j 8 all install", "ok done", 40,
                   "[3/12] 5s make -C b... install | ok done"},
        StatusCase{"output_left_out_in_a_narrow_row", "make all", "compiling main.c", 20, "[3/12] 5s make all"},
        StatusCase{"line_cut_when_alone", "make -C build -j 8 all install", "", 20, "[3/12] 5s make...all"},
        StatusCase{"place_and_time_cut_last", "npm ci", "", 6, "[3/12]"},
        StatusCase{"controls_in_line_and_output", "echo a\techo b", "\x1b[32mgreen\x1b[0m\r", 79,
                   "[3/12] 5s echo a echo b | green"},
        StatusCase{"wide_output", "echo", "\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b\xe4\xba\x94", 35,
                   "[3/12] 5s echo | \xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b\xe4\xba\x94"},
        StatusCase{"blank_output_is_none", "npm ci", "   ", 79, "[3/12] 5s npm ci"}),
    tvane::testing::CaseName());

}  // namespace
}  // namespace tvane::status
