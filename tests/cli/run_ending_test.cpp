// The last record of a run: how a recipe line is cut to be named in it,
// what the record says for each tally, and the line the log makes of it.
#include "cli/run_ending.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/allocation_limit.h"
#include "../support/case_name.h"

namespace tvane::cli {
namespace {

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// "0123456789" repeated, cut to `length` bytes: each place tells where it
// stands, so a cut shows what it kept.
std::string Digits(std::size_t length) {
  return Repeat("0123456789", static_cast<int>(length / 10 + 1)).substr(0, length);
}

struct ShownCase {
  const char* name;
  std::string line;
  std::string shown;
};

class ShownLineTextTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownLineTextTest, Cuts) { EXPECT_EQ(ShownLineText(GetParam().line), GetParam().shown); }

// 60 columns shown whole; past them the first 30 columns, the mark and the
// last 29, each cut falling between characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownLineTextTest,
    ::testing::Values(
        ShownCase{"empty", "", ""}, ShownCase{"short", "cc bad.c", "cc bad.c"},
        ShownCase{"sixty_columns_whole", Digits(60), Digits(60)},
        ShownCase{"sixty_one_cut", Digits(61), Digits(30) + "…" + Digits(61).substr(32)},
        ShownCase{"three_hundred_cut", Digits(300), Digits(30) + "…" + Digits(300).substr(271)},
        // A letter beyond ASCII is one column, however many bytes.
        ShownCase{"letters_whole", Repeat("é", 60), Repeat("é", 60)},
        ShownCase{"letters_cut", Repeat("é", 61), Repeat("é", 30) + "…" + Repeat("é", 29)},
        // A wide character is two: the head stops short of its room rather
        // than split one.
        ShownCase{"wide_cut", Repeat("漢", 31), Repeat("漢", 15) + "…" + Repeat("漢", 14)},
        ShownCase{"wide_and_narrow", "a" + Repeat("漢", 30), "a" + Repeat("漢", 14) + "…" + Repeat("漢", 14)},
        // Escaped characters count as the log writes them: \n and \" two
        // columns, \x1b four.
        ShownCase{"line_feeds_whole", Repeat("a\n", 20), Repeat("a\n", 20)},
        ShownCase{"line_feeds_cut", Repeat("a\n", 21), Repeat("a\n", 10) + "…\n" + Repeat("a\n", 9)},
        ShownCase{"quotes_cut", "echo " + Repeat("\"x\" ", 12),
                  "echo \"x\" \"x\" \"x\" \"x\" …x\" \"x\" \"x\" \"x\" \"x\" "},
        ShownCase{"escape_never_split", Repeat("\x1b", 16), Repeat("\x1b", 7) + "…" + Repeat("\x1b", 7)},
        // An invalid byte is a character of its own, \xff.
        ShownCase{"invalid_bytes", Repeat("\xff", 16), Repeat("\xff", 7) + "…" + Repeat("\xff", 7)}),
    tvane::testing::CaseName());

TEST(LineReference, PlaceAndShownText) {
  EXPECT_EQ(LineReference(2, "cc bad.c"), "2: cc bad.c");
  EXPECT_EQ(LineReference(12, Digits(61)), "12: " + ShownLineText(Digits(61)));
  // Raw for the log to quote: nothing escaped twice.
  EXPECT_EQ(LineReference(1, "echo \"a\"\n"), "1: echo \"a\"\n");
}

struct Failure {
  std::size_t place;
  std::string line;
  std::string verdict;
};

struct EndingCase {
  const char* name;
  std::size_t lines;
  std::vector<Failure> failures;
  std::size_t notRun;
  logging::Level level;
  std::string message;
  std::string failed;  // empty: no field
};

class EndingOfTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingOfTest, Says) {
  const EndingCase& c = GetParam();
  RunTally tally(c.lines);
  for (const Failure& f : c.failures) tally.LineFailed(f.place, f.line, Error(f.verdict));
  tally.LinesNotRun(c.notRun);
  const RunEnding ending = EndingOf(tally);
  EXPECT_EQ(ending.level, c.level);
  EXPECT_EQ(ending.message, c.message);
  if (c.failed.empty()) {
    EXPECT_TRUE(ending.fields.empty());
  } else {
    ASSERT_EQ(ending.fields.size(), 1u);
    EXPECT_EQ(ending.fields[0].key, "failed");
    EXPECT_EQ(ending.fields[0].value, c.failed);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndingOfTest,
    ::testing::Values(
        EndingCase{"empty_list", 0, {}, 0, logging::Level::Info, "Commands completed successfully", ""},
        EndingCase{"no_failure", 3, {}, 0, logging::Level::Info, "Commands completed successfully", ""},
        EndingCase{"only_line", 1, {{1, "exit 3", "exit status 3"}}, 0, logging::Level::Error,
                   "1 of 1 command failed", "1: exit 3 (exit status 3)"},
        EndingCase{"first_and_last", 5,
                   {{2, "cc bad.c", "exit status 1"}, {4, "./deploy.sh", "exit status 7"}}, 0,
                   logging::Level::Error, "2 of 5 commands failed",
                   "2: cc bad.c (exit status 1); 4: ./deploy.sh (exit status 7)"},
        EndingCase{"not_run", 3, {{1, "exit 3", "exit status 3"}}, 2, logging::Level::Error,
                   "1 of 3 commands failed; 2 not run", "1: exit 3 (exit status 3)"},
        EndingCase{"stopped_at_the_last", 3, {{3, "exit 3", "exit status 3"}}, 0, logging::Level::Error,
                   "1 of 3 commands failed", "3: exit 3 (exit status 3)"},
        EndingCase{"long_line_cut", 1, {{1, Digits(300), "exit status 9"}}, 0, logging::Level::Error,
                   "1 of 1 command failed", "1: " + ShownLineText(Digits(300)) + " (exit status 9)"},
        EndingCase{"verdict_whole", 2, {{2, "x", "exec: \"sh\": executable file not found in $PATH"}}, 0,
                   logging::Level::Error, "1 of 2 commands failed",
                   "2: x (exec: \"sh\": executable file not found in $PATH)"}),
    tvane::testing::CaseName());

platform::CivilTime FixedTime() { return {2024, 3, 5, 14, 7, 9, -3 * 3600}; }

class LinesSink final : public logging::LogSink {
 public:
  bool PrepareConsole() override { return false; }
  bool IsFile() override { return false; }
  MaybeError WriteConsole(std::string_view line) override { return WriteStream(line); }
  MaybeError WriteStream(std::string_view line) override {
    written += line;
    return std::nullopt;
  }
  std::string written;
};

std::string Logged(const RunTally& tally) {
  LinesSink sink;
  logging::Logger logger(sink, &FixedTime);
  EndingOf(tally).Log(logger);
  return sink.written;
}

TEST(RunEnding, SuccessIsTheLineOfOld) {
  EXPECT_EQ(Logged(RunTally(2)),
            "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"Commands completed successfully\"\n");
}

// The line texts are quoted once, as every value is; the record stays one
// line whatever they hold.
TEST(RunEnding, FailedLinesAreOneQuotedField) {
  RunTally tally(5);
  tally.LineFailed(2, "cc \"bad.c\"", Error("exit status 1"));
  tally.LineFailed(4, "echo a\necho café\n", Error("exit status 7"));
  tally.LinesNotRun(1);
  EXPECT_EQ(Logged(tally),
            "time=\"2024-03-05T14:07:09-03:00\" level=error msg=\"2 of 5 commands failed; 1 not run\" "
            "failed=\"2: cc \\\"bad.c\\\" (exit status 1); 4: echo a\\necho café\\n (exit status 7)\"\n");
}

// Out of memory for the names of the failed lines: the count still ends the
// run, without a list that would leave some out.
TEST(RunEnding, WithoutMemoryForTheNamesTheCountStands) {
  RunTally lost(3);
  {
    testing::ScopedAllocationLimit limit(8);
    lost.LineFailed(1, "exit 1", Error("exit status 1"));
  }
  lost.LineFailed(3, "exit 3", Error("exit status 3"));
  EXPECT_EQ(lost.FailedCount(), 2u);
  EXPECT_FALSE(lost.AllFailedKept());
  const RunEnding fromLost = EndingOf(lost);
  EXPECT_EQ(fromLost.message, "2 of 3 commands failed");
  EXPECT_TRUE(fromLost.fields.empty());

  RunTally kept(1);
  kept.LineFailed(1, "exit 1", Error(std::string(1000, 'v')));
  RunEnding fromKept;
  {
    testing::ScopedAllocationLimit limit(200);
    fromKept = EndingOf(kept);
  }
  EXPECT_EQ(fromKept.message, "1 of 1 command failed");
  EXPECT_TRUE(fromKept.fields.empty());
}

}  // namespace
}  // namespace tvane::cli
