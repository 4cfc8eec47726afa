// Building one log line. Nothing here can fail or touch the outside world;
// the logger supplies the time and writes the result.
#include "logging/line_format.h"

#include <algorithm>
#include <vector>

#include "logging/log_texts.h"
#include "text/quote.h"

namespace tvane::logging {

namespace {

bool IsBareCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '/' || c == '@' || c == '^' || c == '+';
}

void AppendDigits(std::string& out, int value, int width) {
  char buffer[16];
  int n = 0;
  auto v = static_cast<unsigned>(value);
  if (value < 0) v = 0u - v;
  do {
    buffer[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && n < 16);
  if (value < 0) out.push_back('-');
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(buffer[--n]);
}

bool IsBare(std::string_view value) { return std::all_of(value.begin(), value.end(), IsBareCharacter); }

// Builds a line into one piece, which it hands over whenever it is full.
// Without a receiver the piece is the whole line. After a failed handover
// nothing more is built.
class LineBuilder {
 public:
  LineBuilder(LinePieces& to, std::size_t pieceSize, std::size_t lineSize)
      : to_(to), pieceSize_(pieceSize > 0 ? pieceSize : 1) {
    // An escape may carry a piece past its size; the reserve leaves room
    // for it, so that a piece is allocated once.
    constexpr std::size_t kLongestUnit = 10;
    piece_.reserve(lineSize < pieceSize_ ? lineSize : pieceSize_ + kLongestUnit);
  }

  void Pair(std::string_view key, std::string_view value) {
    Append(" ");
    Append(key);
    Append("=");
    if (IsBare(value)) {
      Append(value);
    } else {
      Quoted(value);
    }
  }

  // The first pair of every line. The time always holds ":" and nothing
  // that needs an escape, so it is written between quotes directly instead
  // of through Pair.
  void Time(const platform::CivilTime& time) {
    Append(texts::kTimeKey);
    Append("=\"");
    // The longest time stamp, that of a year of eleven characters.
    constexpr std::size_t kLongestTimestamp = 32;
    if (pieceSize_ - piece_.size() > kLongestTimestamp) {
      AppendTimestamp(piece_, time);
    } else {
      std::string stamp;
      AppendTimestamp(stamp, time);
      Append(stamp);
    }
    Append("\"");
  }

  // Hands over what is left, line feed included.
  MaybeError Finish() {
    Append("\n");
    if (!failure_ && !piece_.empty()) failure_ = to_.Put(piece_);
    return std::move(failure_);
  }

 private:
  // Bytes that may be cut anywhere: keys, signs and bare values, all ASCII.
  void Append(std::string_view bytes) {
    // The usual case, every line of a run: the bytes leave the piece short
    // of full.
    if (bytes.size() < pieceSize_ - piece_.size() && !failure_) {
      piece_.append(bytes);
      return;
    }
    while (!bytes.empty() && !failure_) {
      const std::size_t room = pieceSize_ - piece_.size();
      const std::size_t take = bytes.size() < room ? bytes.size() : room;
      piece_.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
      handOverIfFull();
    }
  }

  void Quoted(std::string_view value) {
    Append("\"");
    std::size_t pos = 0;
    while (pos < value.size() && !failure_) {
      pos = text::AppendQuotedFrom(piece_, value, pos, '"', pieceSize_);
      handOverIfFull();
    }
    Append("\"");
  }

  void handOverIfFull() {
    if (piece_.size() < pieceSize_) return;
    failure_ = to_.Put(piece_);
    piece_.clear();
  }

  LinePieces& to_;
  std::size_t pieceSize_;
  std::string piece_;
  MaybeError failure_;
};

// The estimate of a line's size that its piece is reserved by: the fixed
// pairs, the message and room for some of its escapes.
std::size_t expectedLineSize(std::string_view message, std::span<const Field> fields) {
  std::size_t size = 48 + message.size() + message.size() / 8;
  for (const Field& f : fields) size += f.key.size() + f.value.size() + 4;
  return size;
}

void BuildLine(LineBuilder& line, const platform::CivilTime& time, Level level, std::string_view message,
               std::span<const Field> fields) {
  line.Time(time);
  line.Pair(texts::kLevelKey, LevelName(level));
  if (!message.empty()) line.Pair(texts::kMessageKey, message);

  if (fields.size() == 1) {
    line.Pair(fields[0].key, fields[0].value);
  } else if (!fields.empty()) {
    std::vector<Field> sorted(fields.begin(), fields.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Field& a, const Field& b) { return a.key < b.key; });
    for (const Field& f : sorted) line.Pair(f.key, f.value);
  }
}

}  // namespace

void AppendTimestamp(std::string& out, const platform::CivilTime& time) {
  AppendDigits(out, time.year, 4);
  out.push_back('-');
  AppendDigits(out, time.month, 2);
  out.push_back('-');
  AppendDigits(out, time.day, 2);
  out.push_back('T');
  AppendDigits(out, time.hour, 2);
  out.push_back(':');
  AppendDigits(out, time.minute, 2);
  out.push_back(':');
  AppendDigits(out, time.second, 2);
  if (time.offsetSeconds == 0) {
    out.push_back('Z');
    return;
  }
  // Whole minutes only; the sign follows them, so an offset of a few
  // seconds never reads as the "unknown offset" -00:00.
  const int minutes = time.offsetSeconds / 60;
  out.push_back(minutes < 0 ? '-' : '+');
  const int absolute = minutes < 0 ? -minutes : minutes;
  AppendDigits(out, absolute / 60, 2);
  out.push_back(':');
  AppendDigits(out, absolute % 60, 2);
}

void AppendValue(std::string& out, std::string_view value) {
  if (IsBare(value)) {
    out.append(value);
  } else {
    text::AppendQuoted(out, value, '"');
  }
}

std::string FormatLine(const platform::CivilTime& time, Level level, std::string_view message,
                       std::span<const Field> fields) {
  // One piece that nothing fills: the whole line.
  class Whole final : public LinePieces {
   public:
    MaybeError Put(std::string_view piece) override {
      line.append(piece);
      return std::nullopt;
    }
    std::string line;
  } whole;
  (void)WriteLine(whole, std::string::npos, time, level, message, fields);
  return std::move(whole.line);
}

MaybeError WriteLine(LinePieces& to, std::size_t pieceSize, const platform::CivilTime& time, Level level,
                     std::string_view message, std::span<const Field> fields) {
  LineBuilder line(to, pieceSize, expectedLineSize(message, fields));
  BuildLine(line, time, level, message, fields);
  return line.Finish();
}

}  // namespace tvane::logging
