/*
 * Carries status text to the terminal either as escape sequences through a replaceable write
 * function or through the platform's cursor-row call, turning a reported write error into false,
 * on which StatusLine stops drawing.
 */
#include "status/painter.h"

#include "platform/platform.h"

namespace tvane::status {

namespace {

// A width of 0 or less counts as unknown: 80 is used, so SequencePainter then reports 79.
int orDefault(int columns) { return columns > 0 ? columns : kDefaultColumns; }

}  // namespace

std::string ShowSequence(std::string_view text) {
  std::string sequence = "\r";
  sequence += text;
  sequence += "\x1b[K";
  return sequence;
}

SequencePainter::SequencePainter()
    : SequencePainter(&platform::WriteErrorTerminal, &platform::ErrorTerminalColumns) {}

int SequencePainter::Columns() { return orDefault(width_()) - 1; }

bool SequencePainter::Show(std::string_view text) { return !write_(ShowSequence(text)); }

bool SequencePainter::Erase() { return !write_(kEraseSequence); }

bool SequencePainter::Progress(bool busy) {
  return !write_(busy ? kProgressBusySequence : kProgressClearSequence);
}

int ConsoleRowPainter::Columns() { return orDefault(platform::ErrorTerminalColumns()); }

bool ConsoleRowPainter::Show(std::string_view text) { return !platform::ShowInCursorRow(text); }

bool ConsoleRowPainter::Erase() { return !platform::ShowInCursorRow(""); }

}  // namespace tvane::status
