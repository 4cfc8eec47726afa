// How a recipe line reaches the command interpreter on each kind of host.
//
// The two systems hand a child its words differently. POSIX passes a list
// of arguments that sh receives word for word; the "--" before the line
// ends sh's own options, so a line that begins with "-" or "+" is run as a
// command instead of being read as options. Windows passes one command line
// that each program splits by its own rules, and cmd.exe's rules are not
// the C runtime's: it knows no backslash escapes, so a line quoted with
// QuoteArgument would reach it with stray backslashes. With /s, cmd removes
// exactly the first and the last double quote of the text after /c and runs
// what remains as it stands; the line is therefore written between two
// quotes, unchanged.
//
// Both forms live here as plain code, not in the platform files, so that
// the tests of either system check both; the platform layer only names the
// form its host uses (HostConventions), as it does for the program search.
#pragma once

#include <string_view>

#include "platform/platform.h"
#include "runner/command_line.h"

namespace tvane::runner {

struct InterpreterCommand {
  std::string_view program;  // the bare name that FindProgram looks up
  ChildCommand child;
};

// Windows: program "cmd", arguments cmd, /s, /c, the line; command line
// `cmd /s /c "<line>"`. No /d: the user's AutoRun commands still run, as
// they do for any cmd that a program starts.
// POSIX: program "sh", arguments sh, -c, --, the line; the command line is
// the C runtime's form of these arguments, which POSIX never uses.
InterpreterCommand InterpreterCommandFor(std::string_view line, platform::InterpreterStyle style);

}  // namespace tvane::runner
