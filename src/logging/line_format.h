// The one form of a log line: key=value pairs for time, level, message and
// fields, values bare when they are made of safe characters and quoted
// otherwise, ending in a line feed. Pure, so that tests drive it with any
// time, zone and text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "error.h"
#include "logging/level.h"
#include "platform/platform.h"

namespace tvane::logging {

struct Field {
  std::string_view key;
  std::string_view value;
};

// The whole line, line feed included: time, level, msg (only when `message`
// is not empty), then the fields ordered by key in ascending byte order.
std::string FormatLine(const platform::CivilTime& time, Level level, std::string_view message,
                       std::span<const Field> fields = {});

// Where WriteLine hands a line, piece by piece, in order.
class LinePieces {
 public:
  virtual MaybeError Put(std::string_view piece) = 0;

 protected:
  constexpr LinePieces() = default;
  ~LinePieces() = default;
};

// The line of FormatLine, handed to `to` in pieces, so that a message as
// large as a child's whole output needs memory for one piece only, never
// for a second copy of itself. A piece is `pieceSize` bytes or up to ten
// more, and ends where a character ends: an escape, a UTF-8 sequence or an
// invalid byte's \x form is never cut. A shorter line goes in one piece.
// The first failure of `to` ends the line: no piece follows, and it is
// returned.
MaybeError WriteLine(LinePieces& to, std::size_t pieceSize, const platform::CivilTime& time, Level level,
                     std::string_view message, std::span<const Field> fields = {});

// RFC 3339 with whole seconds and the zone as "Z" or ±hh:mm, such as
// 2024-03-05T14:07:09-03:00.
void AppendTimestamp(std::string& out, const platform::CivilTime& time);

// A value as the line writes it: bare when empty or made only of ASCII
// letters, digits and - . _ / @ ^ +; otherwise quoted by text::AppendQuoted.
void AppendValue(std::string& out, std::string_view value);

}  // namespace tvane::logging
