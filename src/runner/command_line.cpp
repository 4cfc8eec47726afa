#include "runner/command_line.h"

#include <cstddef>

namespace tvane::runner {

std::string QuoteArgument(std::string_view argument) {
  if (argument.empty()) return "\"\"";
  // Without quotes and backslashes the loop below copies the argument as it
  // stands, so one pass serves every form.
  const bool blank = argument.find_first_of(" \t") != std::string_view::npos;
  std::string quoted;
  quoted.reserve(argument.size() + 8);
  if (blank) quoted += '"';
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '"') {
      // The run of backslashes before a quote is doubled, and one more
      // escapes the quote itself.
      quoted.append(backslashes + 1, '\\');
      backslashes = 0;
    } else if (c == '\\') {
      ++backslashes;
    } else {
      backslashes = 0;
    }
    quoted += c;
  }
  if (blank) {
    // A trailing run would otherwise escape the closing quote.
    quoted.append(backslashes, '\\');
    quoted += '"';
  }
  return quoted;
}

std::string BuildCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += ' ';
    line += QuoteArgument(arguments[i]);
  }
  return line;
}

}  // namespace tvane::runner
