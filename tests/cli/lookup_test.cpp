// Command lookup from the root: which words may name commands, how far the
// lookup goes, and the unknown-command error with its suggestions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/case_name.h"
#include "cli/dispatch.h"
#include "cli/flag_parser.h"
#include "test_tree.h"

namespace tvane::cli {
namespace {

using Args = std::vector<std::string>;

// Pairs a command line with the words of it that may name a command, in their order.
struct CandidateCase {
  const char* name;
  Args args;
  Args expected;
};

class CandidateWordsTest : public ::testing::TestWithParam<CandidateCase> {};

// The help switch is deliberately not registered, so even -h counts as an unknown flag in these
// cases.
TEST_P(CandidateWordsTest, OnRootWithoutHelpSwitch) {
  auto root = testing::ProgramTree();
  EXPECT_EQ(CandidateWords(GetParam().args, *root), GetParam().expected);
}

// An unknown flag without "=" is assumed to take the next word: in "--bogus up r" the word "up" is
// its value and "r" is left. This holds for a single short letter too, but not for a cluster such
// as -hx, which is skipped alone. A flag at the very end has nothing to take and yields an empty
// list.
INSTANTIATE_TEST_SUITE_P(
    Cases, CandidateWordsTest,
    ::testing::Values(CandidateCase{"words", {"up", "recipe.yaml"}, {"up", "recipe.yaml"}},
                      CandidateCase{"dash_dash_stops", {"a", "--", "up"}, {"a"}},
                      CandidateCase{"unknown_long_takes_value", {"--bogus", "up", "r"}, {"r"}},
                      CandidateCase{"unknown_short_takes_value", {"-h", "up", "r"}, {"r"}},
                      CandidateCase{"long_with_equals", {"--x=1", "up"}, {"up"}},
                      CandidateCase{"short_with_equals", {"-=", "up"}, {"up"}},
                      CandidateCase{"cluster_passed_over", {"-hx", "up"}, {"up"}},
                      CandidateCase{"lone_dash_and_empty", {"-", "", "up"}, {"up"}},
                      CandidateCase{"value_at_end", {"--bogus"}, {}}),
    tvane::testing::CaseName());

// Once registered, -h is known to be a switch, so "up" after it stays a candidate, where the
// unregistered -h in the cases above swallows it. Whether EnsureHelpSwitch runs before the lookup
// thus changes the result.
TEST(CandidateWordsTest, KnownSwitchTakesNoValue) {
  auto root = testing::ProgramTree();
  EnsureHelpSwitch(*root);
  EXPECT_EQ(CandidateWords({"-h", "up"}, *root), Args{"up"});
  EXPECT_EQ(CandidateWords({"--help", "up"}, *root), Args{"up"});
}

struct FindCase {
  const char* name;
  Args args;
  std::string path;  // command path reached
  // Arguments remaining once the command names are taken out.
  Args left;
  // Whole error text with its suggestions; empty when the lookup must succeed.
  std::string error;
};

class FindCommandTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindCommandTest, FromRoot) {
  const FindCase& c = GetParam();
  auto root = testing::ProgramTree();
  const FindResult found = FindCommand(*root, c.args);
  // A command is expected even when the lookup fails: the one where it stopped, here the root. The
  // check ends the test before the pointer is used.
  ASSERT_NE(found.command, nullptr);
  EXPECT_EQ(found.command->CommandPath(), c.path);
  EXPECT_EQ(found.args, c.left);
  EXPECT_EQ(found.error ? found.error->Text() : "", c.error);
}

// Only the root rejects a word it does not know: "completion foo" stops at completion and leaves
// "foo" as an argument. On an error the arguments come back untouched. Names must match exactly
// and in case, while suggestions are looser: "UP" and "compl" select nothing but bring up "up" and
// "completion". For "--x up rr" the word "up" is a flag value, so "rr" is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindCommandTest,
    ::testing::Values(
        FindCase{"no_args", {}, "tvane", {}, ""},
        FindCase{"up", {"up", "recipe.yaml"}, "tvane up", {"recipe.yaml"}, ""},
        FindCase{"extra_args_stay", {"up", "a", "b"}, "tvane up", {"a", "b"}, ""},
        FindCase{"nested", {"completion", "bash", "--no-descriptions"}, "tvane completion bash",
                 {"--no-descriptions"}, ""},
        FindCase{"flag_value_is_no_command", {"--x", "up", "rr"}, "tvane", {"--x", "up", "rr"},
                 "unknown command \"rr\" for \"tvane\"\n\nDid you mean this?\n\tup\n"},
        FindCase{"help_topic_ignores_rest", {"help", "up", "extra"}, "tvane help", {"up", "extra"}, ""},
        FindCase{"unknown_with_suggestion", {"uo"}, "tvane", {"uo"},
                 "unknown command \"uo\" for \"tvane\"\n\nDid you mean this?\n\tup\n"},
        FindCase{"case_sensitive", {"UP", "recipe.yaml"}, "tvane", {"UP", "recipe.yaml"},
                 "unknown command \"UP\" for \"tvane\"\n\nDid you mean this?\n\tup\n"},
        FindCase{"no_suggestion", {"foo"}, "tvane", {"foo"}, "unknown command \"foo\" for \"tvane\""},
        FindCase{"quoted_word", {"a\"b"}, "tvane", {"a\"b"}, "unknown command \"a\\\"b\" for \"tvane\""},
        FindCase{"prefix_selects_nothing", {"compl"}, "tvane", {"compl"},
                 "unknown command \"compl\" for \"tvane\"\n\nDid you mean this?\n\tcompletion\n"},
        FindCase{"dash_dash_hides_words", {"--", "up"}, "tvane", {"--", "up"}, ""},
        FindCase{"non_root_group_takes_words", {"completion", "foo"}, "tvane completion", {"foo"}, ""}),
    tvane::testing::CaseName());

TEST(FindCommandTest, RemovesTheFirstEqualArgumentWhereverItStands) {
  auto root = testing::ProgramTree();
  // The second "up" names the command; the first, passed over as the value
  // of --x, is the one removed.
  const FindResult found = FindCommand(*root, {"--x", "up", "up"});
  EXPECT_EQ(found.command->CommandPath(), "tvane up");
  EXPECT_EQ(found.args, (Args{"--x", "up"}));
  // Position matters here: taking out the first "up" leaves "--flag up", whereas taking out the
  // last would leave "up --flag".
  const FindResult nested = FindCommand(*root, {"up", "--flag", "up"});
  EXPECT_EQ(nested.command->CommandPath(), "tvane up");
  EXPECT_EQ(nested.args, (Args{"--flag", "up"}));
  // The lookup also records on the command the word that selected it.
  EXPECT_EQ(nested.command->calledAs, "up");
}

// Names of all children are tried before any alias, so adding a command can take over a word that
// used to reach another one through its alias.
TEST(FindCommandTest, MatchesAliasesAfterNames) {
  const RunAction run = [](CliCommand&, const std::vector<std::string>&) -> RunResult { return Outcome::Ok; };
  // "second" is the alias of the first child and the name of the second.
  CliCommand both("tool", "");
  CliCommand& first = both.AddCommand(std::make_unique<CliCommand>("first", ""));
  // The aliased child is added first, so a single pass checking name and alias together would stop
  // at it.
  first.aliases = {"second"};
  first.run = run;
  CliCommand& second = both.AddCommand(std::make_unique<CliCommand>("second", ""));
  second.run = run;
  // Addresses are compared, so the result must be the very child in the tree and not an equal one.
  EXPECT_EQ(FindCommand(both, {"second"}).command, &second);
  // Without a child of that name, the alias leads to its command.
  CliCommand aliasOnly("tool", "");
  CliCommand& aliased = aliasOnly.AddCommand(std::make_unique<CliCommand>("first", ""));
  aliased.aliases = {"second"};
  aliased.run = run;
  const FindResult byAlias = FindCommand(aliasOnly, {"second"});
  EXPECT_EQ(byAlias.command, &aliased);
  // Holds the word as typed, the alias, and not the command's name "first".
  EXPECT_EQ(byAlias.command->calledAs, "second");
}

}  // namespace
}  // namespace tvane::cli
