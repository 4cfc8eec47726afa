/*
 * Checks the quoting of single arguments and the joining of an argument list into one command
 * line. Quotes are put around an argument only if it is empty or holds a blank or tab, while a
 * quote character inside is escaped either way. The joined lines show the same quoting applied to
 * each argument, with one blank between them.
 */
#include <gtest/gtest.h>

#include "runner/command_line.h"

namespace tvane::runner {
namespace {

struct QuoteCase {
  const char* name;
  std::string argument;
  std::string quoted;
};

TEST(QuoteArgument, Table) {
  // Backslashes matter only before a quote. In a\\"b the two before the quote become four, and a
  // fifth escapes the quote itself. A run at the end is doubled only if a closing quote follows
  // it.
  const QuoteCase cases[] = {
      {"empty", "", R"("")"},
      {"plain word", "dir", "dir"},
      {"blank", "echo hello", R"("echo hello")"},
      {"tab", "a\tb", "\"a\tb\""},
      {"line feed and carriage return need no quotes", "a\r\nb", "a\r\nb"},
      {"quote without blank", R"(a"b)", R"(a\"b)"},
      {"quotes with blank", R"(echo "a b")", R"("echo \"a b\"")"},
      {"backslashes not before a quote stay single", R"(type C:\tmp\x.txt)",
       R"("type C:\tmp\x.txt")"},
      {"trailing backslash inside quotes doubled", R"(cd C:\tmp\)", R"("cd C:\tmp\\")"},
      {"trailing backslash without quotes stays", R"(C:\tmp\)", R"(C:\tmp\)"},
      {"backslash run before quote doubled", R"(a\\"b)", R"(a\\\\\"b)"},
      {"quote after backslash with blank", R"(echo "x\")", R"("echo \"x\\\"")"},
      {"only a quote", R"(")", R"(\")"},
      {"backslash then blank", "a\\ b", "\"a\\ b\""},
      {"non-ASCII bytes unchanged", "echo \xc3\xa9", "\"echo \xc3\xa9\""},
  };
  for (const QuoteCase& c : cases) {
    EXPECT_EQ(QuoteArgument(c.argument), c.quoted) << c.name;
  }
}

// The argument-list form of a line for cmd; recipe lines take cmd's own form
// instead (interpreter_command_test.cpp).
TEST(BuildCommandLine, InterpreterLines) {
  const std::pair<std::string, std::string> cases[] = {
      {"dir", R"(cmd /c dir)"},
      {"echo hello", R"(cmd /c "echo hello")"},
      {"", R"(cmd /c "")"},
      {R"(echo "a b")", R"(cmd /c "echo \"a b\"")"},
      {R"(type C:\tmp\x.txt)", R"(cmd /c "type C:\tmp\x.txt")"},
      {R"(cd C:\tmp\)", R"(cmd /c "cd C:\tmp\\")"},
      {R"(C:\tmp\)", R"(cmd /c C:\tmp\)"},
      {R"(echo "x\")", R"(cmd /c "echo \"x\\\"")"},
  };
  for (const auto& [line, commandLine] : cases) {
    EXPECT_EQ(BuildCommandLine({"cmd", "/c", line}), commandLine) << line;
  }
}

TEST(BuildCommandLine, EmptyListAndEmptyArguments) {
  EXPECT_EQ(BuildCommandLine({}), "");
  // Without its quotes an empty argument would vanish from the line.
  EXPECT_EQ(BuildCommandLine({"", ""}), R"("" "")");
}

}  // namespace
}  // namespace tvane::runner
