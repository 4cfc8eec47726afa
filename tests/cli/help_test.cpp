// Help and usage texts of the program's commands, and the layout rules
// behind them: sorted command list, name column, flag alignment, trimming.
#include "cli/help.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/case_name.h"
#include "cli/flag_parser.h"
#include "test_tree.h"

namespace tvane::cli {
namespace {

using testing::Child;

// Descriptions start twelve columns after the start of the name, two blanks past the ten letters
// of "completion". The text ends with a single line feed, so the cases that use it put the empty
// line before the next section themselves.
const std::string kCommandList =
    "Available Commands:\n"
    "  completion  Generate the autocompletion script for the specified shell\n"
    "  down        Runs the 'down' commands specified in the yaml file\n"
    "  help        Help about any command\n"
    "  up          Runs the 'up' commands specified in the yaml file\n";

struct RenderCase {
  const char* name;
  // Picks the command from the tree, registering what the path registers.
  std::function<CliCommand&(CliCommand& root)> pick;
  bool help;  // HelpText, else UsageText
  std::string expected;
};

// Each case gets a tree of its own, because picking a command may add a switch to it.
class RenderTest : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderTest, Renders) {
  auto root = testing::ProgramTree();
  // The picked command lives inside the tree, so root must outlive the rendering on the next line.
  CliCommand& command = GetParam().pick(*root);
  EXPECT_EQ(GetParam().help ? HelpText(command) : UsageText(command), GetParam().expected);
}

// Registers -h, --help on the command and hands the same command back, so that a case can pick and
// prepare it in one expression. The switch shows in the result: with it "up" renders "tvane up
// [flags]" and a Flags section, without it just "tvane up".
CliCommand& WithHelpSwitch(CliCommand& command) {
  EnsureHelpSwitch(command);
  return command;
}

// The closing "Use ..." line appears for the root, which has subcommands, and not for "up" or
// "zsh". Help text is the description, one empty line and then the usage, while usage text starts
// at "Usage:" directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderTest,
    ::testing::Values(
        RenderCase{"root_help", [](CliCommand& r) -> CliCommand& { return WithHelpSwitch(r); }, true,
                   "Tellvane is a CLI to read a YAML slice of code inside a README.md file\n\n"
                   "Usage:\n  tvane [command]\n\n" +
                       kCommandList +
                       "\nFlags:\n  -h, --help   help for tvane\n\n"
                       "Use \"tvane [command] --help\" for more information about a command.\n"},
        RenderCase{"root_usage_without_help_switch", [](CliCommand& r) -> CliCommand& { return r; }, false,
                   "Usage:\n  tvane [command]\n\n" + kCommandList +
                       "\nUse \"tvane [command] --help\" for more information about a command.\n"},
        RenderCase{"up_help", [](CliCommand& r) -> CliCommand& { return WithHelpSwitch(Child(r, "up")); },
                   true,
                   "Runs the 'up' commands specified in the yaml file\n\n"
                   "Usage:\n  tvane up [flags]\n\nFlags:\n  -h, --help   help for up\n"},
        RenderCase{"up_usage_without_flags", [](CliCommand& r) -> CliCommand& { return Child(r, "up"); },
                   false, "Usage:\n  tvane up\n"},
        RenderCase{"help_help", [](CliCommand& r) -> CliCommand& { return WithHelpSwitch(Child(r, "help")); },
                   true,
                   "Help provides help for any command in the application.\n"
                   "Simply type tvane help [path to command] for full details.\n\n"
                   "Usage:\n  tvane help [command] [flags]\n\nFlags:\n  -h, --help   help for help\n"},
        RenderCase{"request_usage",
                   [](CliCommand& r) -> CliCommand& {
                     // The use line ends at "[command-line]" with no "[flags]", although a Flags
                     // section follows. The Aliases section lists the command's own name first.
                     return WithHelpSwitch(Child(r, "__complete"));
                   },
                   false,
                   "Usage:\n  tvane __complete [command-line]\n\n"
                   "Aliases:\n  __complete, __completeNoDesc\n\n"
                   "Flags:\n  -h, --help   help for __complete\n"},
        RenderCase{"bash_usage_keeps_flags_out_of_use_line",
                   [](CliCommand& r) -> CliCommand& {
                     // The use line spells out the whole path, "tvane completion bash", while the
                     // help switch names just the last word, "help for bash". It has the same two
                     // flags as zsh, yet "[flags]" is left out here and shown there.
                     return WithHelpSwitch(Child(Child(r, "completion"), "bash"));
                   },
                   false,
                   "Usage:\n  tvane completion bash\n\nFlags:\n"
                   "  -h, --help              help for bash\n"
                   "      --no-descriptions   disable completion descriptions\n"},
        RenderCase{"zsh_usage",
                   [](CliCommand& r) -> CliCommand& { return WithHelpSwitch(Child(Child(r, "completion"), "zsh")); },
                   false,
                   "Usage:\n  tvane completion zsh [flags]\n\nFlags:\n"
                   "  -h, --help              help for zsh\n"
                   "      --no-descriptions   disable completion descriptions\n"}),
    tvane::testing::CaseName());

// Rendering has a side effect that this test pins down: the children are unsorted before UsageText
// and sorted in the tree itself afterwards, not just in the printed list.
TEST(UsageTextTest, ListsByNameWhateverTheOrderOfAdding) {
  CliCommand root("tool", "");
  // An action that does nothing but report success, which makes the listed children runnable.
  const RunAction run = [](CliCommand&, const std::vector<std::string>&) -> RunResult { return Outcome::Ok; };
  for (const char* name : {"zeta", "alpha", "a-very-long-name", "mid"}) {
    root.AddCommand(std::make_unique<CliCommand>(name, std::string("about ") + name)).run = run;
  }
  // At 18 characters this is the longest name. The descriptions therefore start 19 columns after
  // the start of each name, which leaves three blanks after the 16 characters of
  // "a-very-long-name".
  root.AddCommand(std::make_unique<CliCommand>("hidden-one-longest", "never")).hidden = true;
  EXPECT_FALSE(root.ChildrenSorted());
  // The hidden child is not listed but widens the column.
  EXPECT_EQ(UsageText(root),
            "Usage:\n  tool [command]\n\nAvailable Commands:\n"
            "  a-very-long-name   about a-very-long-name\n"
            "  alpha              about alpha\n"
            "  mid                about mid\n"
            "  zeta               about zeta\n\n"
            "Use \"tool [command] --help\" for more information about a command.\n");
  EXPECT_TRUE(root.ChildrenSorted());
  // The hyphen sorts before letters, so "a-very-long-name" comes ahead of "alpha".
  EXPECT_EQ(root.Children().front()->Name(), "a-very-long-name");
}

// The command has neither a run action nor children, so no usage follows and the description
// stands alone. Its trailing line feeds, tab and blank are all trimmed, then one line end and one
// empty line are put back.
TEST(HelpTextTest, LongDescriptionTrimmedToOneEmptyLine) {
  CliCommand command("plain", "short");
  command.longDescription = "Long text.\n\t \n\n";
  EXPECT_EQ(HelpText(command), "Long text.\n\n");
  // With both descriptions empty nothing is printed at all, not even the empty line that would
  // follow a description.
  command.longDescription.clear();
  command.shortDescription.clear();
  EXPECT_EQ(HelpText(command), "");
}

// Serves both the padding and the trimming cases below.
struct PadCase {
  const char* name;
  std::string text;
  // Target width in characters for PadRight; the trimming cases leave it 0 because their test does
  // not read it.
  std::size_t width;
  std::string expected;
};

class PadRightTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadRightTest, Pads) { EXPECT_EQ(PadRight(GetParam().text, GetParam().width), GetParam().expected); }

// The width is a minimum and text is never cut: "completion" at width 4 stays whole. Characters
// count, not bytes: the accented word has five bytes but three characters, so width 4 adds one
// blank.
INSTANTIATE_TEST_SUITE_P(Cases, PadRightTest,
                         ::testing::Values(PadCase{"shorter", "up", 11, "up         "},
                                           PadCase{"exact", "completion", 10, "completion"},
                                           PadCase{"longer_kept_whole", "completion", 4, "completion"},
                                           PadCase{"empty", "", 3, "   "},
                                           PadCase{"counts_characters", "\xc3\xa9t\xc3\xa9", 4, "\xc3\xa9t\xc3\xa9 "}),
                         tvane::testing::CaseName());

class TrimTrailingSpaceTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(TrimTrailingSpaceTest, Trims) { EXPECT_EQ(TrimTrailingSpace(GetParam().text), GetParam().expected); }

// White space beyond ASCII is trimmed as whole UTF-8 characters. The byte a0 goes when it ends the
// pair c2 a0, a no-break space, but stays when it stands alone, since it is then no valid
// character.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimTrailingSpaceTest,
    ::testing::Values(PadCase{"ascii_blanks", "a b \t\r\n\v\f", 0, "a b"}, PadCase{"nothing", "a", 0, "a"},
                      PadCase{"all_space", " \n", 0, ""}, PadCase{"leading_kept", "  a", 0, "  a"},
                      PadCase{"no_break_space", "a\xc2\xa0", 0, "a"},
                      PadCase{"next_line", "a\xc2\x85", 0, "a"},
                      PadCase{"ideographic_space", "a\xe3\x80\x80", 0, "a"},
                      PadCase{"invalid_byte_kept", "a\xa0", 0, "a\xa0"}),
    tvane::testing::CaseName());

// The left parts are "      --alpha" with 13 characters and "  -z, --zeta" with 12, so three and
// four blanks follow them. Lines are ordered by long name, not by the order of adding.
TEST(FlagUsageLinesTest, AlignsDescriptionsThreeBlanksAfterLongestLeftPart) {
  CliFlagSet flags;
  flags.Add(CliFlag{.longName = "zeta", .shortName = "z", .description = "last"});
  // A flag without a short name keeps the room of "-z, " blank, so that the long names line up.
  flags.Add(CliFlag{.longName = "alpha", .shortName = "", .description = "first"});
  // Unlike a hidden command, a hidden flag does not widen the column: counting "--hidden" would
  // put a fourth blank after "--alpha".
  flags.Add(CliFlag{.longName = "hidden", .shortName = "", .description = "never", .hidden = true});
  EXPECT_EQ(FlagUsageLines(flags),
            "      --alpha   first\n"
            "  -z, --zeta    last\n");
  EXPECT_EQ(FlagUsageLines(CliFlagSet{}), "");
}

}  // namespace
}  // namespace tvane::cli
