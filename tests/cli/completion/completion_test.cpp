// The parts of completion that the end-to-end requests cannot reach: the
// names of directive bits this program never answers with, the cleaning of
// candidates with line feeds and blanks, and the filling of the scripts for
// other program names.
#include <gtest/gtest.h>

#include <string>

#include "cli/completion/request.h"
#include "cli/completion/script.h"

namespace tvane::cli::completion {
namespace {

// The directive is a set of bits, and the names come out from the lowest bit up, however the value
// was put together: 16 | 8 | 1 is 25 and names Error, FilterFileExt and FilterDirs. Zero has no
// bit to name and gets a name of its own.
TEST(DirectiveName, ListsSetBitsInValueOrder) {
  struct Case {
    std::uint32_t directive;
    const char* name;
  } const cases[] = {
      {0, "ShellCompDirectiveDefault"},
      {1, "ShellCompDirectiveError"},
      {4, "ShellCompDirectiveNoFileComp"},
      {2 | 4, "ShellCompDirectiveNoSpace, ShellCompDirectiveNoFileComp"},
      {16 | 8 | 1,
       "ShellCompDirectiveError, ShellCompDirectiveFilterFileExt, ShellCompDirectiveFilterDirs"},
      {31,
       "ShellCompDirectiveError, ShellCompDirectiveNoSpace, ShellCompDirectiveNoFileComp, "
       "ShellCompDirectiveFilterFileExt, ShellCompDirectiveFilterDirs"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectiveName(c.directive), c.name) << c.directive;
  }
}

// Only the first line of a candidate counts, the part from the tab on goes when descriptions are
// off, and blanks are trimmed at the outer ends alone. With descriptions the blanks before the tab
// therefore stay, while without them the same blanks are at the end and go.
TEST(CleanCandidate, DropsDescriptionLineFeedAndOuterSpace) {
  struct Case {
    const char* candidate;
    bool descriptions;
    const char* cleaned;
  } const cases[] = {
      {"up\tRuns", true, "up\tRuns"},
      {"up\tRuns", false, "up"},
      {"up\t", true, "up"},  // an empty description loses its tab
      {"  up  \tRuns  ", true, "up  \tRuns"},
      {"  up  \tRuns", false, "up"},
      {"up\tfirst line\nsecond line", true, "up\tfirst line"},
      {"up\nrest\tdescription", false, "up"},
      {"\n", true, ""},
      {" \t ", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CleanCandidate(c.candidate, c.descriptions), c.cleaned)
        << c.candidate << " descriptions=" << c.descriptions;
  }
}

// The name holds a dash and a colon, so that the scripts are filled for a name that cannot serve
// as a shell identifier unchanged.
TEST(CompletionScript, FillsEveryPlaceholderForAnyName) {
  for (const CompletionShell shell : {CompletionShell::Bash, CompletionShell::Zsh,
                                      CompletionShell::Fish, CompletionShell::PowerShell}) {
    const std::string script = CompletionScript(shell, "my-tool:x", false);
    EXPECT_EQ(script.find("{{"), std::string::npos);
    EXPECT_NE(script.find("__completeNoDesc"), std::string::npos);
    // The blank after the word matters: without it the search would also find __completeNoDesc,
    // which has to be there.
    EXPECT_EQ(script.find("__complete "), std::string::npos);
    EXPECT_EQ(script.back(), '\n');
  }
  // One script uses three forms of the name: my_tool inside a function name, MY_TOOL in the
  // variable, and my-tool unchanged where the command itself is meant.
  const std::string fish = CompletionScript(CompletionShell::Fish, "my-tool", true);
  EXPECT_NE(fish.find("function __my_tool_prepare_completions\n"), std::string::npos);
  EXPECT_NE(fish.find("MY_TOOL_ACTIVE_HELP=0"), std::string::npos);
  EXPECT_NE(fish.find("complete -c my-tool -e\n"), std::string::npos);
}

TEST(CompletionScript, HeaderPadsTheNameToThirtySixColumns) {
  const std::string shortName = CompletionScript(CompletionShell::Zsh, "tvane", true);
  // The search starts at 20 to pass the line feeds at 14 and 15, so the cut ends after the third
  // line. The name's 5 characters and 31 blanks make up the 36 columns.
  EXPECT_EQ(shortName.substr(0, shortName.find('\n', 20) + 1),
            "#compdef tvane\n\n# zsh completion for tvane" + std::string(31, ' ') +
                " -*- shell-script -*-\n");
  // Forty characters are more than the column holds: the name is neither cut nor padded.
  const std::string longName(40, 'n');
  const std::string bash = CompletionScript(CompletionShell::Bash, longName, true);
  EXPECT_EQ(bash.substr(0, bash.find('\n')),
            "# bash completion V2 for " + longName + " -*- shell-script -*-");
}

// Dash and colon both become underscores; the variable's name is put in upper case as well.
TEST(ScriptNames, ReplaceCharactersShellsRefuse) {
  EXPECT_EQ(VariableSafeName("tvane"), "tvane");
  EXPECT_EQ(VariableSafeName("my-tool:x"), "my_tool_x");
  EXPECT_EQ(ActiveHelpVariable("tvane"), "TVANE_ACTIVE_HELP");
  EXPECT_EQ(ActiveHelpVariable("my-tool"), "MY_TOOL_ACTIVE_HELP");
}

}  // namespace
}  // namespace tvane::cli::completion
