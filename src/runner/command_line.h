// Composition of a Windows command line from an argument list, in the form
// that the C runtime's splitting (CommandLineToArgvW) reads back unchanged.
// Plain code on every system, so that both test it alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvane::runner {

// The arguments quoted with QuoteArgument and joined by single blanks.
std::string BuildCommandLine(const std::vector<std::string>& arguments);

// One argument as the Windows C runtime's command-line splitting reads it
// back: enclosed in double quotes only when it holds a blank or a tab (or is
// empty), double quotes escaped with backslashes.
std::string QuoteArgument(std::string_view argument);

}  // namespace tvane::runner
