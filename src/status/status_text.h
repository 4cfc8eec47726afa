// The text of the status line, made to fit a terminal row: what it shows,
// how text from a recipe or a child becomes safe to write to a terminal,
// and how a text too wide for the row is cut. Plain code, the same on every
// system.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace tvane::status {

// Text as it may be written to a terminal: escape sequences removed, a tab
// or any other space shown as a blank, other control characters and format
// characters left out, any byte or character a terminal could not show as
// one cell or two becoming "?"; blanks at either end trimmed. Letters of any
// script stay as they are.
std::string TerminalText(std::string_view raw);

// The columns a terminal gives a TerminalText (ColumnWidth of each
// character).
int DisplayWidth(std::string_view text);

// A TerminalText cut to at most `columns` columns by taking out its middle,
// which "..." stands for; cut at its end when not even that fits. Cuts fall
// between characters, never inside one; a wide character that would cross
// the limit is left out, so the result may be a column narrower.
std::string ElideMiddle(std::string_view text, int columns);

// Elapsed time as the status line shows it: "9s", "1m05s", "2h03m".
std::string FormatElapsed(std::chrono::seconds elapsed);

// What the status line says of the running line.
struct StatusFacts {
  std::size_t place = 0;  // 1 for the first line of the list
  std::size_t count = 0;  // lines in the list
  std::chrono::seconds elapsed{};
  std::string_view line;    // the recipe line, raw
  std::string_view output;  // the child's latest output (OutputTail), raw
};

// "[3/12] 5s <line> | <output>", or without " | <output>" while the line
// has written nothing, at most `columns` columns wide: the place and time
// are kept, the line and the output share the rest, each cut in its middle
// when they do not both fit, the line keeping at least half unless the
// output needs less.
std::string StatusText(const StatusFacts& facts, int columns);

}  // namespace tvane::status
