// The flag parser on the arguments of `up`: every syntax edge, the switch
// values, and the texts of its four failures.
#include "cli/flag_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/case_name.h"
#include "cli/commands.h"

namespace tvane::cli {
namespace {

// One command line for the up command and what parsing it must give. Rows that expect an error
// leave the fields after it at their defaults, because the test returns before it reads them.
struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  std::string error;  // empty: the parse succeeds
  std::vector<std::string> positional = {};
  bool help = false;
  // Tells a switch that was set to false from one never given: -h=0 leaves the value false but
  // marks it as changed.
  bool helpChanged = false;
};

class ParseCommandFlagsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandFlagsTest, OnUp) {
  const ParseCase& c = GetParam();
  auto up = NewUpCommand();
  // The parser knows help only as a registered flag, so the switch has to be added before the
  // parse; the last test of this file shows what happens without it.
  EnsureHelpSwitch(*up);
  const MaybeError failure = ParseCommandFlags(*up, c.args);
  if (!c.error.empty()) {
    // A fatal check, since the next line reads the failure and there must be one to read.
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Text(), c.error);
    return;
  }
  // The text after the check is evaluated only when the check fails, which is just when there is a
  // failure to read.
  ASSERT_FALSE(failure.has_value()) << failure->Text();
  EXPECT_EQ(up->flags.positional, c.positional);
  // Lookup gives null for a name that is not registered; the lines below rely on EnsureHelpSwitch
  // having added this one.
  const CliFlag* help = up->flags.Lookup("help");
  EXPECT_EQ(help->value, c.help);
  EXPECT_EQ(help->changed, c.helpChanged);
}

// The rejected value stands in the text twice, as the argument and again in the ParseBool part,
// and both places quote it.
const std::string kMaybe =
    "invalid argument \"maybe\" for \"-h, --help\" flag: ParseBool: parsing \"maybe\": invalid syntax";

// The failure for a cluster shows what is left from the refused letter on: in -hx the h is
// accepted first, so the text names -x and not -hx. The letter itself is a single byte, not a
// character: U+202E starts with the byte E2, which is shown as U+00E2, while the rest of the
// cluster is escaped as text. An unknown long flag is named without its value. A cluster that
// starts with -test. is neither an error nor a positional argument, and after a lone -- everything
// is positional, a second -- included.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandFlagsTest,
    ::testing::Values(
        ParseCase{"nothing", {}, "", {}},
        ParseCase{"positional_then_long", {"recipe.yaml", "--help"}, "", {"recipe.yaml"}, true, true},
        ParseCase{"short_then_positional", {"-h", "recipe.yaml"}, "", {"recipe.yaml"}, true, true},
        ParseCase{"empty_and_lone_dash_are_positional", {"", "-", "b"}, "", {"", "-", "b"}},
        ParseCase{"cluster_unknown_second_letter", {"-hx"}, "unknown shorthand flag: 'x' in -x"},
        ParseCase{"cluster_rest_named", {"-xyz"}, "unknown shorthand flag: 'x' in -xyz"},
        ParseCase{"short_equals_empty", {"-h="}, "unknown shorthand flag: '=' in -="},
        // A byte that is no UTF-8 shows as an escape in the cluster, and as
        // the character of its code point in the quoted letter.
        ParseCase{"short_high_byte", {"-\xe9"}, "unknown shorthand flag: '\xc3\xa9' in -\\xe9"},
        ParseCase{"short_control", {"-\x1b" "c"}, "unknown shorthand flag: '\\x1b' in -\\x1bc"},
        ParseCase{"triple_dash", {"---x"}, "bad flag syntax: ---x"},
        ParseCase{"long_equals_name", {"--=x"}, "bad flag syntax: --=x"},
        ParseCase{"unknown_long", {"--verbose"}, "unknown flag: --verbose"},
        ParseCase{"unknown_long_value_cut", {"--verbose=1"}, "unknown flag: --verbose"},
        ParseCase{"unknown_long_controls", {"--x\x1b]0;t\a\xc2\x9b"}, "unknown flag: --x\\x1b]0;t\\a\\u009b"},
        ParseCase{"bad_syntax_controls", {"---\n\x7f"}, "bad flag syntax: ---\\n\\x7f"},
        // The same escapes in every text, for a character that would turn
        // the rest of the line around.
        ParseCase{"unknown_long_direction_override", {"--a\u202eb"}, "unknown flag: --a\\u202eb"},
        ParseCase{"bad_syntax_direction_override", {"---\u202e"}, "bad flag syntax: ---\\u202e"},
        ParseCase{"short_direction_override", {"-\u202e"}, "unknown shorthand flag: '\xc3\xa2' in -\\u202e"},
        ParseCase{"bad_value_direction_override", {"--help=\u2067"},
                  "invalid argument \"\\u2067\" for \"-h, --help\" flag: ParseBool: parsing \"\\u2067\": "
                  "invalid syntax"},
        ParseCase{"long_bad_value", {"--help=maybe"}, kMaybe},
        ParseCase{"long_empty_value", {"--help="},
                  "invalid argument \"\" for \"-h, --help\" flag: ParseBool: parsing \"\": invalid syntax"},
        ParseCase{"short_bad_value", {"-h=yes"},
                  "invalid argument \"yes\" for \"-h, --help\" flag: ParseBool: parsing \"yes\": invalid syntax"},
        ParseCase{"bad_value_quoted", {"--help=a\"b"},
                  "invalid argument \"a\\\"b\" for \"-h, --help\" flag: ParseBool: parsing \"a\\\"b\": "
                  "invalid syntax"},
        ParseCase{"long_false", {"--help=false", "recipe.yaml"}, "", {"recipe.yaml"}, false, true},
        ParseCase{"short_zero", {"-h=0"}, "", {}, false, true},
        ParseCase{"long_T", {"--help=T"}, "", {}, true, true},
        ParseCase{"long_TRUE", {"--help=TRUE"}, "", {}, true, true},
        ParseCase{"long_1", {"--help=1"}, "", {}, true, true},
        ParseCase{"long_False", {"--help=False"}, "", {}, false, true},
        ParseCase{"last_value_wins", {"-h", "--help=f"}, "", {}, false, true},
        ParseCase{"dash_dash", {"--", "-x.yaml"}, "", {"-x.yaml"}},
        ParseCase{"dash_dash_after_positional", {"a", "--", "--help", "--"}, "", {"a", "--help", "--"}},
        ParseCase{"test_cluster_passed_over", {"-test.v", "recipe.yaml"}, "", {"recipe.yaml"}},
        ParseCase{"first_failure_wins_over_help", {"-h", "--bogus"}, "unknown flag: --bogus"},
        ParseCase{"first_of_two_failures", {"--bogus", "-x"}, "unknown flag: --bogus"}),
    tvane::testing::CaseName());

// The down command starts without a help flag, and the second call must find the one that the
// first call added instead of adding another.
TEST(EnsureHelpSwitchTest, AddsMarkedSwitchOnce) {
  auto down = NewDownCommand();
  EXPECT_EQ(down->flags.Lookup("help"), nullptr);
  EnsureHelpSwitch(*down);
  EnsureHelpSwitch(*down);
  // Fatal, because front() below needs a list that is not empty.
  ASSERT_EQ(down->flags.flags.size(), 1u);
  const CliFlag& help = down->flags.flags.front();
  EXPECT_EQ(help.shortName, "h");
  EXPECT_EQ(help.description, "help for down");
  EXPECT_TRUE(help.addedByDispatcher);
  EXPECT_FALSE(help.value);
  EXPECT_EQ(help.DisplayName(), "-h, --help");
}

// A help flag that the command brought along is left as it is: it is not marked as the
// dispatcher's, and it gains no -h, so its display name is the long form alone.
TEST(EnsureHelpSwitchTest, KeepsACommandsOwnHelpFlag) {
  CliCommand command("own", "");
  command.flags.Add(CliFlag{.longName = "help", .shortName = "", .description = "own help"});
  EnsureHelpSwitch(command);
  ASSERT_EQ(command.flags.flags.size(), 1u);
  EXPECT_FALSE(command.flags.flags.front().addedByDispatcher);
  EXPECT_EQ(command.flags.flags.front().DisplayName(), "--help");
}

// A plain test may share the suite name with the fixture above, as the parameterised runs are
// registered with the prefix Cases/. Without EnsureHelpSwitch, -h is refused like any other
// unknown letter.
TEST(ParseCommandFlagsTest, UnregisteredHelpIsUnknown) {
  auto up = NewUpCommand();
  const MaybeError failure = ParseCommandFlags(*up, {"-h"});
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->Text(), "unknown shorthand flag: 'h' in -h");
}

}  // namespace
}  // namespace tvane::cli
