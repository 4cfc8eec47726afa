// Splitting of a Windows command line into its words, by the rules that
// CommandLineToArgvW and the C runtime document, so that the Windows program
// needs no SHELL32 (whose load pulls in a chain of other libraries) to read
// its arguments. Plain code, tested on every system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvane::text {

// The words of a command line in UTF-8, the program name first:
// - the program name runs to the first blank (space or tab), or, when the
//   line starts with a double quote, to the next double quote; it knows no
//   escapes. A line that starts with a blank has an empty program name.
// - the arguments follow, separated by runs of blanks. Inside an argument,
//   2n backslashes before a double quote give n backslashes and the quote
//   opens or closes a quoted run, 2n+1 give n backslashes and a literal
//   quote; other backslashes are themselves. In a quoted run blanks are
//   part of the argument and "" gives one literal quote, the run going on,
//   as the C runtime documents today (Wine's CommandLineToArgvW, like the
//   older rules, ends the run there); a run still open at the end of the
//   line ends there.
// Only ASCII characters steer the split, so splitting UTF-8 gives what
// splitting the UTF-16 line would, converted.
std::vector<std::string> SplitWindowsCommandLine(std::string_view line);

}  // namespace tvane::text
