/*
 * Feeds blocks of program output to an OutputTail and checks which single line it then offers for
 * display. Blocks may break a line anywhere, so the state carried from one Feed() to the next is
 * what most rows exercise. An unfinished line counts as the latest as soon as it holds more than
 * blanks. Further tests cover the bound on the length of the text and the return to an empty
 * state.
 */
#include "status/output_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/case_name.h"

namespace tvane::status {
namespace {

struct TailCase {
  std::string name;
  std::vector<std::string> blocks;  // fed one after the other
  std::string latest;
};

class OutputTailCases : public ::testing::TestWithParam<TailCase> {};

TEST_P(OutputTailCases, ShowsTheLatestLineWithMoreThanBlanks) {
  OutputTail tail;
  for (const std::string& block : GetParam().blocks) tail.Feed(block);
  EXPECT_EQ(tail.Latest(), GetParam().latest);
}

// Must stay longer than kShownOutputBytes: the rows that use it expect exactly that many bytes,
// which a shorter string could not supply.
const std::string kLong(3000, 'x');

// A carriage return starts the row over, yet it does not wipe the text by itself: "20%\r" still
// shows "20%". Once blanks are written over the row, its text is gone and the last complete line
// returns, so "done\nworking\r   " gives "done" and not "working".
INSTANTIATE_TEST_SUITE_P(
    Table, OutputTailCases,
    ::testing::Values(
        TailCase{"nothing_yet", {}, ""},
        TailCase{"line_being_written", {"tick 1"}, "tick 1"},
        TailCase{"complete_line", {"tick 1\n"}, "tick 1"},
        TailCase{"last_of_several", {"tick 1\ntick 2\ntick 3\n"}, "tick 3"},
        TailCase{"partial_after_complete", {"tick 1\ntick 2"}, "tick 2"},
        TailCase{"blank_lines_after", {"tick 1\n\n   \n\t\n"}, "tick 1"},
        TailCase{"blank_partial_after", {"tick 1\n  "}, "tick 1"},
        TailCase{"blank_lines_in_later_block", {"tick 1\n", "\n\n"}, "tick 1"},
        TailCase{"line_across_blocks", {"ti", "ck", " 1\nti"}, "ti"},
        TailCase{"line_across_blocks_completed", {"ti", "ck 1", "\n"}, "tick 1"},
        TailCase{"crlf_line_ends", {"tick 1\r\ntick 2\r\n"}, "tick 2"},
        TailCase{"crlf_split_between_blocks", {"tick 1\r", "\n"}, "tick 1"},
        TailCase{"progress_meter", {"\r10% done", "\r20% done", "\r30% done"}, "30% done"},
        TailCase{"progress_in_one_block", {"\r10%\r20%\r30%"}, "30%"},
        TailCase{"meter_with_trailing_return", {"10%\r", "20%\r"}, "20%"},
        TailCase{"meter_then_line_end", {"\r10%\r20%\r30%\n"}, "30%"},
        TailCase{"meter_cleared_with_blanks_shows_the_last_line", {"done\nworking\r   "}, "done"},
        TailCase{"meter_inside_complete_lines", {"a\rb\rc\nnext\n"}, "next"},
        TailCase{"meter_line_among_complete_lines", {"first\n\r1%\r2%\n\n"}, "2%"},
        TailCase{"line_feed_alone", {"\n"}, ""},
        TailCase{"kept_to_the_bound", {kLong}, std::string(kShownOutputBytes, 'x')},
        TailCase{"bound_holds_across_blocks", {kLong, kLong}, std::string(kShownOutputBytes, 'x')},
        TailCase{"bound_restarts_after_return", {kLong, "\rshort"}, "short"},
        // 1023 bytes of 'x', then a two-byte letter that the bound would cut.
        TailCase{"bound_cuts_between_characters",
                 {std::string(kShownOutputBytes - 1, 'x') + "\xc3\xa9" + "after"},
                 std::string(kShownOutputBytes - 1, 'x')},
        TailCase{"non_ascii_kept", {"caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87\n"}, "caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87"}),
    tvane::testing::CaseName());

// The unfinished "tick" has to go along with the complete line. If it survived Clear(), feeding
// "2\n" would complete it to "tick2".
TEST(OutputTail, ClearForgetsEverything) {
  OutputTail tail;
  tail.Feed("tick 1\ntick");
  tail.Clear();
  EXPECT_EQ(tail.Latest(), "");
  tail.Feed("2\n");
  EXPECT_EQ(tail.Latest(), "2");
}

// 64 blocks of 64 KiB make 4 MiB of one open line, and Latest() still has to give exactly
// kShownOutputBytes bytes.
TEST(OutputTail, AFloodWithoutLineEndsKeepsItsStartAndStaysBounded) {
  OutputTail tail;
  const std::string block(64 * 1024, 'y');
  for (int i = 0; i < 64; ++i) tail.Feed(block);
  EXPECT_EQ(tail.Latest(), std::string(kShownOutputBytes, 'y'));
}

}  // namespace
}  // namespace tvane::status
