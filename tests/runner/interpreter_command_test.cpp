/*
 * Checks the command built to run one recipe line through the interpreter of each platform. For
 * cmd the expected result is a ready command line that holds the recipe line as written, along
 * with an argument list; for sh only the argument list is compared. Both cases also check the name
 * of the program to start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/interpreter_command.h"

namespace tvane::runner {
namespace {

using platform::InterpreterStyle;

struct WindowsCase {
  const char* name;
  std::string line;
  std::string commandLine;
};

TEST(InterpreterCommandFor, WindowsWritesTheLineUnchangedBetweenTheQuotesThatSlashSRemoves) {
  // With /s, cmd removes the first and the last quote after /c and keeps the rest as it is.
  // Escaping inner quotes would therefore change the command: echo "a b" has to arrive with its
  // own two quotes and no backslashes.
  const WindowsCase cases[] = {
      {"plain word", "dir", R"(cmd /s /c "dir")"},
      {"empty line is an empty command", "", R"(cmd /s /c "")"},
      {"quotes are not escaped", R"(echo "a b")", R"(cmd /s /c "echo "a b"")"},
      {"quoted program path first", R"("C:\Program Files\Tool\tool.exe" --version)",
       R"(cmd /s /c ""C:\Program Files\Tool\tool.exe" --version")"},
      {"trailing backslash stays single", R"(cd C:\tmp\)", R"(cmd /s /c "cd C:\tmp\")"},
      {"backslash before a quote stays single", R"(echo "x\")", R"(cmd /s /c "echo "x\"")"},
      {"a lone quote", R"(")", R"(cmd /s /c """)"},
      {"operators, carets and variables untouched", R"(echo %PATH%&& dir | find "x" > o.txt ^& y)",
       R"(cmd /s /c "echo %PATH%&& dir | find "x" > o.txt ^& y")"},
      {"tabs and line ends untouched", "a\tb\r\n", "cmd /s /c \"a\tb\r\n\""},
      {"non-ASCII bytes untouched", "echo \xc3\xa9", "cmd /s /c \"echo \xc3\xa9\""},
  };
  for (const WindowsCase& c : cases) {
    const InterpreterCommand command = InterpreterCommandFor(c.line, InterpreterStyle::WindowsCmd);
    EXPECT_EQ(command.program, "cmd") << c.name;
    EXPECT_EQ(command.child.commandLine, c.commandLine) << c.name;
    EXPECT_EQ(command.child.arguments, (std::vector<std::string>{"cmd", "/s", "/c", c.line})) << c.name;
  }
}

TEST(InterpreterCommandFor, PosixHandsTheLineOverAfterTheEndOfOptions) {
  // Several of these lines look like options. Without the -- before them, sh would read -v or +e
  // as a setting instead of as the command to run.
  const std::string lines[] = {"echo hello", "", "-v", "+e", "--", "-c", R"(echo "a b" \)"};
  for (const std::string& line : lines) {
    const InterpreterCommand command = InterpreterCommandFor(line, InterpreterStyle::PosixSh);
    EXPECT_EQ(command.program, "sh") << line;
    EXPECT_EQ(command.child.arguments, (std::vector<std::string>{"sh", "-c", "--", line})) << line;
  }
}

}  // namespace
}  // namespace tvane::runner
