/*
 * Gives the same words in two forms, as an argument list and as a command line, for the chosen
 * interpreter style.
 */
#include "runner/interpreter_command.h"

#include <string>
#include <utility>
#include <vector>

#include "runner/command_line.h"

namespace tvane::runner {

InterpreterCommand InterpreterCommandFor(std::string_view line, platform::InterpreterStyle style) {
  if (style == platform::InterpreterStyle::WindowsCmd) {
    // The line `echo "a b"` becomes `cmd /s /c "echo "a b""`, its inner quotes untouched.
    std::string commandLine = "cmd /s /c \"";
    commandLine += line;
    commandLine += '"';
    return {"cmd", {{"cmd", "/s", "/c", std::string(line)}, std::move(commandLine)}};
  }
  std::vector<std::string> arguments = {"sh", "-c", "--", std::string(line)};
  // Must come before the return, which moves the arguments away.
  std::string commandLine = BuildCommandLine(arguments);
  return {"sh", {std::move(arguments), std::move(commandLine)}};
}

}  // namespace tvane::runner
