// What a child is given, and the composition of a Windows command line from
// an argument list, in the form that the C runtime's splitting
// (CommandLineToArgvW) reads back unchanged. Plain code on every system, so
// that both test it alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvane::runner {

// What a child is given: the argument list, which a POSIX system hands over
// as it stands, and the command line, which Windows hands over instead and
// which the child splits by its own rules. Both describe the same words.
struct ChildCommand {
  std::vector<std::string> arguments;  // the first is the bare program name
  std::string commandLine;
};


// The arguments quoted with QuoteArgument and joined by single blanks.
std::string BuildCommandLine(const std::vector<std::string>& arguments);

// One argument as the Windows C runtime's command-line splitting reads it
// back: enclosed in double quotes only when it holds a blank or a tab (or is
// empty), double quotes escaped with backslashes.
std::string QuoteArgument(std::string_view argument);

}  // namespace tvane::runner
