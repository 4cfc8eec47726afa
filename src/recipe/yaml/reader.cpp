// Decoding follows YAML's character set: input is rejected as soon as a
// block holding a malformed sequence or a disallowed character is decoded,
// which may be a little ahead of the token being read.
#include "recipe/yaml/reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "recipe/yaml/problem_texts.h"
#include "text/utf8.h"

namespace tvane::recipe::yaml {

namespace {

// Input bytes decoded in one go once the tokenizer runs out of content.
constexpr std::size_t kBlockSize = 512;

bool IsAllowed(std::uint32_t c) {
  return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0x7E) || c == 0x85 ||
         (c >= 0xA0 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHigh = 0x8080808080808080u;

// The high bit of each byte of `low7` (bytes below 0x80) that equals `value`.
// No byte carries into the next, so every byte is judged on its own.
constexpr std::uint64_t BytesEqual(std::uint64_t low7, std::uint8_t value) {
  std::uint64_t diff = low7 ^ (value * kOnes);
  return ~((diff + 0x7F * kOnes) | diff) & kHigh;
}

// Whether all eight bytes are ASCII that YAML allows: printable, tab, line
// feed or carriage return.
constexpr bool AllAllowedAscii(std::uint64_t word) {
  // Most words are printable ASCII alone, which a cheaper test confirms: a
  // set high bit marks a non-ASCII byte, a DEL (0x7F + 1) or a byte below
  // 0x20, and borrows between bytes only add false alarms.
  if (((word | (word + kOnes) | (word - 0x20 * kOnes)) & kHigh) == 0) return true;
  std::uint64_t low7 = word & ~kHigh;
  std::uint64_t control = ~(low7 + 0x60 * kOnes) & kHigh;  // below 0x20
  std::uint64_t spacing = BytesEqual(low7, 0x09) | BytesEqual(low7, 0x0A) | BytesEqual(low7, 0x0D);
  return ((word & kHigh) | BytesEqual(low7, 0x7F) | (control & ~spacing)) == 0;
}

}  // namespace

Reader::Reader(std::string_view bytes) {
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts("\xFF\xFE")) {
    encoding_ = Encoding::Utf16Le;
    input_ = bytes.substr(2);
  } else if (starts("\xFE\xFF")) {
    encoding_ = Encoding::Utf16Be;
    input_ = bytes.substr(2);
  } else if (starts("\xEF\xBB\xBF")) {
    input_ = bytes.substr(3);
  } else {
    input_ = bytes;
  }
  data_ = encoding_ == Encoding::Utf8 ? input_.data() : converted_.data();
}

char Reader::atSlow(std::size_t offset) {
  while (offset >= decoded_ && !problem_ && inputPos_ < input_.size()) decodeBlock();
  return offset < decoded_ ? data_[offset] : '\0';
}

void Reader::fail(std::string_view text) { problem_ = Problem{ProblemKind::Reader, std::string(text), {}, {}}; }

void Reader::decodeBlock() {
  std::size_t blockEnd = std::min(input_.size(), inputPos_ + kBlockSize);
  if (encoding_ == Encoding::Utf8) {
    decodeUtf8Block(blockEnd);
  } else {
    decodeUtf16Block(blockEnd);
    data_ = converted_.data();
  }
}

void Reader::decodeUtf8Block(std::size_t blockEnd) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(input_.data());
  std::size_t pos = inputPos_;
  auto stop = [&](std::string_view text) {
    decoded_ = inputPos_ = pos;
    fail(text);
  };
  // Recipes are mostly ASCII: take eight allowed bytes at a time, and leave
  // any word holding something else to the byte checks below before trying
  // words again.
  std::size_t wordsFrom = pos;
  while (pos < blockEnd) {
    if (pos >= wordsFrom) {
      while (blockEnd - pos >= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + pos, sizeof word);
        if (!AllAllowedAscii(word)) break;
        pos += 8;
      }
      wordsFrom = pos + 8;
      if (pos >= blockEnd) break;
    }
    unsigned char lead = bytes[pos];
    if (lead < 0x80) {
      if (lead >= 0x20 ? lead == 0x7F : !(lead == 0x09 || lead == 0x0A || lead == 0x0D)) {
        return stop(texts::kControlCharacters);
      }
      ++pos;
      continue;
    }
    std::size_t width = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (width == 0) return stop(texts::kInvalidLeadingUtf8);
    if (input_.size() - pos < width) return stop(texts::kIncompleteUtf8);
    std::uint32_t value = width == 2 ? (lead & 0x1F) : width == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < width; ++k) {
      unsigned char trail = bytes[pos + k];
      if ((trail & 0xC0) != 0x80) return stop(texts::kInvalidTrailingUtf8);
      value = (value << 6) | (trail & 0x3F);
    }
    if ((width == 2 && value < 0x80) || (width == 3 && value < 0x800) || (width == 4 && value < 0x10000)) {
      return stop(texts::kInvalidUtf8Length);
    }
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return stop(texts::kInvalidUnicode);
    if (!IsAllowed(value)) return stop(texts::kControlCharacters);
    pos += width;
  }
  decoded_ = inputPos_ = pos;
}

void Reader::decodeUtf16Block(std::size_t blockEnd) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(input_.data());
  const bool little = encoding_ == Encoding::Utf16Le;
  auto unitAt = [&](std::size_t pos) -> std::uint32_t {
    return little ? bytes[pos] | (bytes[pos + 1] << 8) : (bytes[pos] << 8) | bytes[pos + 1];
  };
  while (inputPos_ < blockEnd) {
    std::size_t left = input_.size() - inputPos_;
    if (left < 2) return fail(texts::kIncompleteUtf16);
    std::uint32_t value = unitAt(inputPos_);
    std::size_t width = 2;
    if (value >= 0xDC00 && value <= 0xDFFF) return fail(texts::kUnexpectedLowSurrogate);
    if (value >= 0xD800 && value <= 0xDBFF) {
      if (left < 4) return fail(texts::kIncompleteSurrogatePair);
      std::uint32_t low = unitAt(inputPos_ + 2);
      if (low < 0xDC00 || low > 0xDFFF) return fail(texts::kExpectedLowSurrogate);
      value = 0x10000 + ((value & 0x3FF) << 10) + (low & 0x3FF);
      width = 4;
    }
    if (!IsAllowed(value)) return fail(texts::kControlCharacters);
    text::AppendUtf8(converted_, value);
    inputPos_ += width;
    decoded_ = converted_.size();
  }
}

}  // namespace tvane::recipe::yaml
