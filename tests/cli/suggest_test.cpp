// Suggestions for mistyped command names and the byte edit distance.
#include "cli/suggest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/case_name.h"
#include "cli/commands.h"
#include "test_tree.h"

namespace tvane::cli {
namespace {

struct DistanceCase {
  const char* name;
  std::string a;
  std::string b;
  std::size_t expected;
};

class EditDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

// The distance must not depend on which word comes first, so each pair is measured both ways.
TEST_P(EditDistanceTest, CountsBytes) {
  const DistanceCase& c = GetParam();
  EXPECT_EQ(EditDistance(c.a, c.b), c.expected);
  EXPECT_EQ(EditDistance(c.b, c.a), c.expected);
}

// There is no cheaper step for swapped letters: "pu" to "up" costs two. "kitten" to "sitting"
// takes three: k to s, e to i and a final g. "hlp" to "up" takes two: drop the h and turn l into
// u.
INSTANTIATE_TEST_SUITE_P(Cases, EditDistanceTest,
                         ::testing::Values(DistanceCase{"equal", "up", "up", 0},
                                           DistanceCase{"both_empty", "", "", 0},
                                           DistanceCase{"one_empty", "", "down", 4},
                                           DistanceCase{"replace", "uo", "up", 1},
                                           DistanceCase{"insert", "dwn", "down", 1},
                                           DistanceCase{"swap_costs_two", "pu", "up", 2},
                                           DistanceCase{"kitten", "kitten", "sitting", 3},
                                           DistanceCase{"hlp_up", "hlp", "up", 2},
                                           // One accented letter is two bytes.
                                           DistanceCase{"bytes_not_characters", "\xc3\xa9", "e", 2}),
                         tvane::testing::CaseName());

struct SuggestCase {
  const char* name;
  std::string typed;
  // Suggested names in the exact order expected, not merely as a set.
  std::vector<std::string> expected;
};

class SuggestCommandsTest : public ::testing::TestWithParam<SuggestCase> {};

TEST_P(SuggestCommandsTest, OnProgramTree) {
  auto root = testing::ProgramTree();
  EXPECT_EQ(SuggestCommands(*root, GetParam().typed), GetParam().expected);
  // Names up to two edits away are offered, which is why the two-letter "up" turns up for so many
  // short words.
  EXPECT_EQ(root->suggestionDistance, 2);
}

// A name qualifies by distance or by beginning with the typed word: for "c", "up" is two edits
// away and "completion" matches as a prefix. The result is not sorted by name, as "up" comes
// before "down". "help" is left out even for "hlp", one edit away, where "up" at two edits is
// offered. The empty word begins every name, so it brings up all three.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuggestCommandsTest,
    ::testing::Values(SuggestCase{"close", "uo", {"up"}}, SuggestCase{"distance_then_prefix", "do", {"up", "down"}},
                      SuggestCase{"prefix_of_completion", "c", {"up", "completion"}},
                      SuggestCase{"help_never_offered", "hlp", {"up"}}, SuggestCase{"hel", "hel", {}},
                      SuggestCase{"nothing_close", "foo", {}},
                      SuggestCase{"case_ignored", "UP", {"up"}},
                      SuggestCase{"case_ignored_prefix", "COMPL", {"completion"}},
                      // U+0130 lowers to a plain "i": "completi" begins "completion".
                      SuggestCase{"case_ignored_beyond_ascii", "complet\xC4\xB0", {"completion"}},
                      // Fullwidth letters lower to fullwidth letters, far from "up".
                      SuggestCase{"other_script_no_match", "\xEF\xBC\xB5\xEF\xBC\xB0", {}},
                      SuggestCase{"empty_matches_all_available", "", {"up", "down", "completion"}}),
    tvane::testing::CaseName());

// All three names begin with "up" and are one edit from it, so availability alone decides.
TEST(SuggestCommandsTest, SkipsHiddenAndUnrunnable) {
  CliCommand root("tool", "");
  root.AddCommand(std::make_unique<CliCommand>("upx", "")).hidden = true;
  root.AddCommand(std::make_unique<CliCommand>("upy", ""));  // no run action, no children
  // The group has no run action of its own and becomes available through its runnable child.
  CliCommand& group = root.AddCommand(std::make_unique<CliCommand>("upz", ""));
  // This nested command, named exactly as typed, is not suggested itself: only direct children of
  // the given command are considered.
  group.AddCommand(NewUpCommand());
  EXPECT_EQ(SuggestCommands(root, "up"), std::vector<std::string>{"upz"});
}

}  // namespace
}  // namespace tvane::cli
