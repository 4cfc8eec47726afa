/*
 * Cuts the program name off by its own simple rule, then builds one argument per turn of a loop.
 * Within an argument the quoted flag decides whether a blank ends it, and backslashes are taken as
 * whole runs, since only the byte after a run tells what it means.
 */
#include "text/windows_command_line.h"

#include <cstddef>
#include <utility>

namespace tvane::text {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitWindowsCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  const std::size_t end = line.size();

  if (pos < end && line[pos] == '"') {
    const std::size_t close = line.find('"', pos + 1);
    const std::size_t stop = close == std::string_view::npos ? end : close;
    words.emplace_back(line.substr(pos + 1, stop - pos - 1));
    // Without a blank after the closing quote the next argument starts at once: "a"b gives a and
    // b.
    pos = close == std::string_view::npos ? end : close + 1;
  } else {
    while (pos < end && !isBlank(line[pos])) ++pos;
    words.emplace_back(line.substr(0, pos));
  }

  for (;;) {
    while (pos < end && isBlank(line[pos])) ++pos;
    if (pos == end) break;
    std::string word;
    bool quoted = false;
    while (pos < end && (quoted || !isBlank(line[pos]))) {
      const char c = line[pos];
      if (c == '\\') {
        std::size_t run = 0;
        while (pos + run < end && line[pos + run] == '\\') ++run;
        // Three backslashes and a quote give one backslash and a literal quote, which leaves the
        // quoted flag alone.
        if (pos + run < end && line[pos + run] == '"') {
          word.append(run / 2, '\\');
          pos += run;
          if (run % 2 == 1) {
            word += '"';
            ++pos;
          }
          // After an even run the quote is left for the next turn, where
          // it opens or closes a quoted run.
        } else {
          word.append(run, '\\');
          pos += run;
        }
      } else if (c == '"') {
        if (quoted && pos + 1 < end && line[pos + 1] == '"') {
          word += '"';
          pos += 2;
        } else {
          quoted = !quoted;
          ++pos;
        }
      } else {
        word += c;
        ++pos;
      }
    }
    // The word is kept even when empty, so a bare "" is an empty argument.
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace tvane::text
