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

void AppendPair(std::string& out, std::string_view key, std::string_view value) {
  if (!out.empty()) out.push_back(' ');
  out.append(key);
  out.push_back('=');
  AppendValue(out, value);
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
  if (std::all_of(value.begin(), value.end(), IsBareCharacter)) {
    out.append(value);
  } else {
    text::AppendQuoted(out, value, '"');
  }
}

std::string FormatLine(const platform::CivilTime& time, Level level, std::string_view message,
                       std::span<const Field> fields) {
  std::string line;
  line.reserve(48 + message.size() + message.size() / 8);

  // The time always holds ":" and nothing that needs an escape, so it is
  // written between quotes directly instead of through AppendValue.
  line.append(texts::kTimeKey);
  line.append("=\"");
  AppendTimestamp(line, time);
  line.push_back('"');
  AppendPair(line, texts::kLevelKey, LevelName(level));
  if (!message.empty()) AppendPair(line, texts::kMessageKey, message);

  if (fields.size() == 1) {
    AppendPair(line, fields[0].key, fields[0].value);
  } else if (!fields.empty()) {
    std::vector<Field> sorted(fields.begin(), fields.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Field& a, const Field& b) { return a.key < b.key; });
    for (const Field& f : sorted) AppendPair(line, f.key, f.value);
  }
  line.push_back('\n');
  return line;
}

}  // namespace tvane::logging
