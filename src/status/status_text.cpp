#include "status/status_text.h"

#include <algorithm>
#include <vector>

#include "text/categories.h"
#include "text/column_width.h"
#include "text/utf8.h"

namespace tvane::status {

namespace {

constexpr char kEscape = '\x1b';
constexpr std::string_view kEllipsis = "...";
constexpr std::string_view kOutputSeparator = " | ";

// The end of the escape sequence that starts at `text[pos]` (an ESC): a
// control sequence (ESC [ ... final byte), an operating-system command
// (ESC ] ... BEL or ESC \), or ESC and one character.
std::size_t escapeEnd(std::string_view text, std::size_t pos) {
  std::size_t i = pos + 1;
  if (i >= text.size()) return i;
  if (text[i] == '[') {
    for (++i; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c >= 0x40 && c <= 0x7E) return i + 1;
      if (c < 0x20 || c > 0x3F) return i;  // broken off: the byte is text again
    }
    return i;
  }
  if (text[i] == ']') {
    for (++i; i < text.size(); ++i) {
      if (text[i] == '\a') return i + 1;
      if (text[i] == kEscape) return i + 1 < text.size() && text[i + 1] == '\\' ? i + 2 : i;
    }
    return i;
  }
  const auto c = static_cast<unsigned char>(text[i]);
  return c >= 0x20 && c <= 0x7E ? i + 1 : i;
}

bool isFormat(char32_t c) {
  // Joiners, direction marks and embeddings, the byte-order mark: they
  // take no cell, and a direction override would turn the row around.
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         c == 0xFEFF || c == 0xAD;
}

struct Cell {
  std::size_t offset;  // where the character begins
  int width;
};

std::vector<Cell> cellsOf(std::string_view text) {
  std::vector<Cell> cells;
  for (std::size_t pos = 0; pos < text.size();) {
    const text::DecodedRune rune = text::DecodeUtf8(text, pos);
    cells.push_back(Cell{pos, text::ColumnWidth(rune.rune)});
    pos += std::max<std::size_t>(rune.length, 1);
  }
  return cells;
}

// The longest start of the text no wider than `columns`.
std::string_view headWithin(std::string_view text, const std::vector<Cell>& cells, int columns) {
  int used = 0;
  for (const Cell& cell : cells) {
    if (used + cell.width > columns) return text.substr(0, cell.offset);
    used += cell.width;
  }
  return text;
}

// The longest end of the text no wider than `columns`.
std::string_view tailWithin(std::string_view text, const std::vector<Cell>& cells, int columns) {
  int used = 0;
  std::size_t start = text.size();
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    if (used + it->width > columns) break;
    used += it->width;
    start = it->offset;
  }
  return text.substr(start);
}

}  // namespace

std::string TerminalText(std::string_view raw) {
  std::string shown;
  shown.reserve(raw.size());
  for (std::size_t pos = 0; pos < raw.size();) {
    const auto byte = static_cast<unsigned char>(raw[pos]);
    if (byte == kEscape) {
      pos = escapeEnd(raw, pos);
      continue;
    }
    if (byte < 0x80) {
      if (text::IsSpace(byte)) {
        shown += ' ';
      } else if (byte > ' ' && byte != 0x7F) {
        shown += static_cast<char>(byte);
      }
      ++pos;
      continue;
    }
    const text::DecodedRune rune = text::DecodeUtf8(raw, pos);
    pos += std::max<std::size_t>(rune.length, 1);
    if (!rune.valid) {
      shown += '?';
    } else if (rune.rune < 0xA0 || isFormat(rune.rune)) {
      // C1 controls and format characters show nothing.
    } else if (text::IsSpace(rune.rune)) {
      shown += ' ';
    } else if (text::IsPrintable(rune.rune)) {
      shown.append(raw.substr(pos - rune.length, rune.length));
    } else {
      shown += '?';
    }
  }
  const std::size_t first = shown.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return shown.substr(first, shown.find_last_not_of(' ') - first + 1);
}

int DisplayWidth(std::string_view text) {
  int width = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const text::DecodedRune rune = text::DecodeUtf8(text, pos);
    width += text::ColumnWidth(rune.rune);
    pos += std::max<std::size_t>(rune.length, 1);
  }
  return width;
}

std::string ElideMiddle(std::string_view text, int columns) {
  if (columns <= 0) return {};
  const std::vector<Cell> cells = cellsOf(text);
  int width = 0;
  for (const Cell& cell : cells) width += cell.width;
  if (width <= columns) return std::string(text);
  const int ellipsis = static_cast<int>(kEllipsis.size());
  if (columns <= ellipsis) return std::string(headWithin(text, cells, columns));
  const int room = columns - ellipsis;
  const int tail = room / 2;
  std::string elided(headWithin(text, cells, room - tail));
  elided += kEllipsis;
  elided += tailWithin(text, cells, tail);
  return elided;
}

std::string FormatElapsed(std::chrono::seconds elapsed) {
  const long long s = std::max<long long>(elapsed.count(), 0);
  // Built by appending: g++ 12 at -O3 takes a literal + std::to_string
  // for an overlapping copy and warns.
  const auto twoDigits = [](long long n) {
    std::string digits(n < 10 ? 1 : 0, '0');
    digits += std::to_string(n);
    return digits;
  };
  if (s < 60) return std::to_string(s) + "s";
  if (s < 3600) return std::to_string(s / 60) + "m" + twoDigits(s % 60) + "s";
  return std::to_string(s / 3600) + "h" + twoDigits(s / 60 % 60) + "m";
}

std::string StatusText(const StatusFacts& facts, int columns) {
  std::string status = "[";
  status += std::to_string(facts.place);
  status += '/';
  status += std::to_string(facts.count);
  status += "] ";
  status += FormatElapsed(facts.elapsed);
  const int prefixWidth = DisplayWidth(status) + 1;
  // The place and time are ASCII: one column a byte.
  if (prefixWidth >= columns) return status.substr(0, static_cast<std::size_t>(std::max(columns, 0)));
  status += ' ';
  const int room = columns - prefixWidth;

  const std::string line = TerminalText(facts.line);
  const std::string output = TerminalText(facts.output);
  const int separator = static_cast<int>(kOutputSeparator.size());
  const int lineWidth = DisplayWidth(line);
  const int outputWidth = DisplayWidth(output);
  // Below this the output would be cut to a few letters saying nothing.
  constexpr int kLeastOutput = 8;
  if (!output.empty() && lineWidth + separator + outputWidth <= room) {
    return status + line + std::string(kOutputSeparator) + output;
  }
  if (output.empty() || room < separator + 2 * kLeastOutput) return status + ElideMiddle(line, room);
  const int share = room - separator;
  const int lineRoom = std::min(lineWidth, std::max(share / 2, share - outputWidth));
  const std::string shownLine = ElideMiddle(line, lineRoom);
  status += shownLine;
  status += kOutputSeparator;
  status += ElideMiddle(output, share - DisplayWidth(shownLine));
  return status;
}

}  // namespace tvane::status
