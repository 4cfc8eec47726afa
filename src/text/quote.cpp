// Backslash quoting shared by the log's quoted values and the command line's
// %q, and its escapes of controls for the command line's texts shown
// without quotes. Every log line with a message passes through here, a
// child's whole output included, and most of what passes is plain ASCII:
// it is looked at many bytes at a time, and only the bytes that need an
// escape or a decoding are taken one by one.
#include "text/quote.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/categories.h"
#include "text/utf8.h"

namespace tvane::text {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The longest escape: \U and eight digits.
constexpr std::size_t kLongestEscape = 10;

// Bytes copied as they are whatever the quote character: printable ASCII
// except the backslash.
constexpr auto kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int b = 0x20; b < 0x7F; ++b) plain[static_cast<std::size_t>(b)] = b != '\\';
  return plain;
}();

// The escapes are written to `at`, which has room for kLongestEscape
// bytes, and return where they end.
char* putHex(char* at, char prefix, std::uint32_t value, int digits) {
  *at++ = '\\';
  *at++ = prefix;
  for (int i = 0; i < digits; ++i) *at++ = kHexDigits[(value >> (4 * (digits - 1 - i))) & 0xF];
  return at;
}

// The letter of an ASCII control's named escape, or 0 for one written as \x.
char controlLetter(unsigned char b) {
  switch (b) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    case '\v': return 'v';
    default: return 0;
  }
}

// An ASCII control or DEL, or a byte that is not valid UTF-8.
char* putByteEscape(char* at, unsigned char b) {
  if (const char letter = controlLetter(b)) {
    *at++ = '\\';
    *at++ = letter;
    return at;
  }
  return putHex(at, 'x', b, 2);
}

// A character beyond ASCII that is not shown as it is.
char* putRuneEscape(char* at, char32_t rune) {
  return rune <= 0xFFFF ? putHex(at, 'u', rune, 4) : putHex(at, 'U', rune, 8);
}

void AppendByteEscape(std::string& out, unsigned char b) {
  char escape[kLongestEscape];
  out.append(escape, putByteEscape(escape, b));
}

void AppendRuneEscape(std::string& out, char32_t rune) {
  char escape[kLongestEscape];
  out.append(escape, putRuneEscape(escape, rune));
}

// The bytes that need a look of their own, found sixteen at a time: a mark
// (0x80) in the place of each of the kBlockSize bytes at `bytes` that is not
// printable ASCII or is `quote` or `other`, read as two words. The block is
// one vector of the compiler's own (GCC and clang alike), so that it is
// looked at with a few vector instructions at every level of optimization;
// a plain loop over an array was left as bytes one by one at -O3.
constexpr std::size_t kBlockSize = 16;
struct BlockMarks {
  std::uint64_t first;
  std::uint64_t second;
};

using Block = unsigned char __attribute__((vector_size(kBlockSize)));

BlockMarks blockMarks(const char* bytes, char quote, char other) {
  Block block;
  std::memcpy(&block, bytes, sizeof block);
  const auto needsALook = (block - 0x20 > 0x7E - 0x20) | (block == static_cast<unsigned char>(quote)) |
                          (block == static_cast<unsigned char>(other));
  const Block marks = reinterpret_cast<const Block&>(needsALook) & 0x80;
  BlockMarks words;
  std::memcpy(&words.first, &marks, sizeof words.first);
  std::memcpy(&words.second, reinterpret_cast<const char*>(&marks) + sizeof words.first, sizeof words.second);
  return words;
}

// The index, in memory order, of the first marked byte of a word.
std::size_t firstMarked(std::uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(marks) / 8);
  } else {
    return static_cast<std::size_t>(std::countl_zero(marks) / 8);
  }
}

// The number of bytes of a block before its first marked one.
std::size_t plainBytes(const BlockMarks& marks) {
  if (marks.first != 0) return firstMarked(marks.first);
  if (marks.second != 0) return sizeof marks.first + firstMarked(marks.second);
  return kBlockSize;
}

// The end of the run of printable ASCII bytes from `pos`: the bytes that
// the command line's texts show as they are. Those texts are short, and a
// byte at a time is all they need.
std::size_t shownRunEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && static_cast<unsigned char>(text[pos] - 0x20) < 0x7F - 0x20) ++pos;
  return pos;
}

// The quoted form of a stretch of the text, written to `at` until the text
// ends or `room` bytes are written. The buffer has kSpare bytes beyond the
// room, where an escape begun before its end may run. A block of plain bytes
// is copied before it is looked at, the copies from the first byte that
// needs a look on then written over.
constexpr std::size_t kSpare = kLongestEscape;

struct Stretch {
  std::size_t pos;      // where the text goes on
  std::size_t written;  // bytes of quoted form at `at`
};

Stretch quoteStretch(char* at, std::size_t room, std::string_view text, std::size_t pos, char quote) {
  const char* in = text.data();
  const std::size_t size = text.size();
  std::size_t w = 0;
  while (pos < size && w < room) {
    while (size - pos >= kBlockSize && room - w >= kBlockSize) {
      std::memcpy(at + w, in + pos, kBlockSize);
      const std::size_t run = plainBytes(blockMarks(in + pos, quote, '\\'));
      pos += run;
      w += run;
      if (run < kBlockSize) break;
    }
    // The last bytes of the text, fewer than a block, are looked at as one
    // block too, filled up with plain bytes: most texts are short, and end
    // in such a part.
    if (size - pos < kBlockSize && pos < size && room - w >= kBlockSize) {
      char last[kBlockSize];
      std::memset(last, 'p', kBlockSize);
      std::memcpy(last, in + pos, size - pos);
      const std::size_t run = std::min(plainBytes(blockMarks(last, quote, '\\')), size - pos);
      std::memcpy(at + w, in + pos, run);
      pos += run;
      w += run;
    }
    if (pos == size || w >= room) break;

    // One byte: one of the last few of the text or of the stretch, or one
    // that needs a look.
    const auto b = static_cast<unsigned char>(in[pos]);
    if (kPlainBytes[b] && b != static_cast<unsigned char>(quote)) {
      at[w++] = static_cast<char>(b);
      ++pos;
      continue;
    }
    if (b < 0x80) {
      if (b == '\\' || b == static_cast<unsigned char>(quote)) {
        at[w++] = '\\';
        at[w++] = static_cast<char>(b);
      } else {
        w = static_cast<std::size_t>(putByteEscape(at + w, b) - at);
      }
      ++pos;
      continue;
    }
    const DecodedRune r = DecodeUtf8(text, pos);
    if (!r.valid) {
      w = static_cast<std::size_t>(putByteEscape(at + w, b) - at);
    } else if (IsPrintable(r.rune)) {
      std::memcpy(at + w, in + pos, r.length);
      w += r.length;
    } else {
      w = static_cast<std::size_t>(putRuneEscape(at + w, r.rune) - at);
    }
    pos += r.length;
  }
  return Stretch{pos, w};
}

}  // namespace

bool IsShownAsEscape(char32_t rune) {
  if (rune < 0x20 || (rune >= 0x7F && rune <= 0x9F)) return true;
  return rune == 0x061C || rune == 0x200E || rune == 0x200F || (rune >= 0x202A && rune <= 0x202E) ||
         (rune >= 0x2066 && rune <= 0x2069);
}

void AppendQuoted(std::string& out, std::string_view text, char quote) {
  out.reserve(out.size() + text.size() + 2);
  out.push_back(quote);
  AppendQuotedFrom(out, text, 0, quote, std::string::npos);
  out.push_back(quote);
}

std::size_t AppendQuotedFrom(std::string& out, std::string_view text, std::size_t pos, char quote,
                             std::size_t until) {
  // The stretches go through a buffer of their own, which the quoting can
  // write a word at a time without asking the string for room each time.
  constexpr std::size_t kStretch = 4096;
  char buffer[kStretch + kSpare];
  while (pos < text.size() && out.size() < until) {
    const std::size_t room = until - out.size() < kStretch ? until - out.size() : kStretch;
    const Stretch stretch = quoteStretch(buffer, room, text, pos, quote);
    out.append(buffer, stretch.written);
    pos = stretch.pos;
  }
  return pos;
}

void AppendEscapingControls(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t plain = shownRunEnd(text, pos);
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
    } else if (IsShownAsEscape(r.rune)) {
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
