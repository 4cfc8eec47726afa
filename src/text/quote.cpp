// Backslash quoting shared by the log's quoted values and the command line's
// %q, and its escapes of controls for the command line's texts shown
// without quotes. Every log line with a message passes through here, so runs
// of plain ASCII are copied in one piece and only the remaining bytes are
// examined.
#include "text/quote.h"

#include <array>
#include <cstdint>

#include "text/categories.h"
#include "text/utf8.h"

namespace tvane::text {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Bytes copied as they are whatever the quote character: printable ASCII
// except the backslash.
constexpr auto kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int b = 0x20; b < 0x7F; ++b) plain[static_cast<std::size_t>(b)] = b != '\\';
  return plain;
}();

void AppendHex(std::string& out, char prefix, std::uint32_t value, int digits) {
  char buffer[10] = {'\\', prefix};
  for (int i = 0; i < digits; ++i) {
    buffer[2 + i] = kHexDigits[(value >> (4 * (digits - 1 - i))) & 0xF];
  }
  out.append(buffer, static_cast<std::size_t>(2 + digits));
}

// The escape of an ASCII control, or nullptr for one written as \x.
const char* ControlEscape(unsigned char b) {
  switch (b) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    default: return nullptr;
  }
}

// An ASCII control or DEL, or a byte that is not valid UTF-8.
void AppendByteEscape(std::string& out, unsigned char b) {
  if (const char* escape = ControlEscape(b)) {
    out.append(escape, 2);
  } else {
    AppendHex(out, 'x', b, 2);
  }
}

// A character beyond ASCII that is not shown as it is.
void AppendRuneEscape(std::string& out, char32_t rune) {
  if (rune <= 0xFFFF) {
    AppendHex(out, 'u', rune, 4);
  } else {
    AppendHex(out, 'U', rune, 8);
  }
}

// The end of the run of bytes from `pos` that `plain` marks and that are not
// `quote`.
std::size_t PlainRunEnd(std::string_view text, std::size_t pos, const std::array<bool, 256>& plain, char quote) {
  while (pos < text.size()) {
    const char c = text[pos];
    if (!plain[static_cast<unsigned char>(c)] || c == quote) break;
    ++pos;
  }
  return pos;
}

// Bytes copied as they are when only controls are escaped: printable ASCII.
constexpr auto kShownBytes = [] {
  std::array<bool, 256> plain{};
  for (int b = 0x20; b < 0x7F; ++b) plain[static_cast<std::size_t>(b)] = true;
  return plain;
}();

bool IsC1Control(char32_t rune) { return rune >= 0x80 && rune <= 0x9F; }

}  // namespace

void AppendQuoted(std::string& out, std::string_view text, char quote) {
  out.reserve(out.size() + text.size() + 2);
  out.push_back(quote);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t plain = PlainRunEnd(text, pos, kPlainBytes, quote);
    out.append(text, pos, plain - pos);
    pos = plain;
    if (pos == text.size()) break;

    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
      if (b == '\\' || b == static_cast<unsigned char>(quote)) {
        out.push_back('\\');
        out.push_back(static_cast<char>(b));
      } else {
        AppendByteEscape(out, b);
      }
      ++pos;
      continue;
    }
    const DecodedRune r = DecodeUtf8(text, pos);
    if (!r.valid) {
      AppendByteEscape(out, b);
    } else if (IsPrintable(r.rune)) {
      out.append(text, pos, r.length);
    } else {
      AppendRuneEscape(out, r.rune);
    }
    pos += r.length;
  }
  out.push_back(quote);
}

void AppendEscapingControls(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    // No byte is the quote character: every printable ASCII byte is plain.
    const std::size_t plain = PlainRunEnd(text, pos, kShownBytes, '\0');
    out.append(text, pos, plain - pos);
    pos = plain;
    if (pos == text.size()) break;

    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
      AppendByteEscape(out, b);
      ++pos;
      continue;
    }
    const DecodedRune r = DecodeUtf8(text, pos);
    if (!r.valid) {
      AppendByteEscape(out, b);
    } else if (IsC1Control(r.rune)) {
      AppendRuneEscape(out, r.rune);
    } else {
      out.append(text, pos, r.length);
    }
    pos += r.length;
  }
}

std::string EscapeControls(std::string_view text) {
  std::string out;
  AppendEscapingControls(out, text);
  return out;
}

}  // namespace tvane::text
