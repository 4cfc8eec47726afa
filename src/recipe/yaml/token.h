// The tokens that the tokenizer hands to the parser.
#pragma once

#include <cstdint>
#include <string_view>

#include "recipe/yaml/mark.h"
#include "recipe/yaml/node.h"

namespace tvane::recipe::yaml {

enum class TokenType : std::uint8_t {
  StreamStart,
  StreamEnd,
  VersionDirective,  // major, minor
  TagDirective,      // handle, value (the prefix)
  DocumentStart,
  DocumentEnd,
  BlockSequenceStart,
  BlockMappingStart,
  BlockEnd,
  FlowSequenceStart,
  FlowSequenceEnd,
  FlowMappingStart,
  FlowMappingEnd,
  BlockEntry,
  FlowEntry,
  Key,
  Value,
  Alias,   // value (the name)
  Anchor,  // value (the name)
  Tag,     // handle, value (the suffix); handle "" for a verbatim tag
  Scalar,  // value, style
};

// A set of token types, one bit each.
using TokenSet = std::uint32_t;

template <typename... Types>
constexpr TokenSet Tokens(Types... types) {
  return ((TokenSet{1} << static_cast<unsigned>(types)) | ...);
}
static_assert(static_cast<unsigned>(TokenType::Scalar) < 32);

struct Token {
  // Tokens are made at a high rate; this fills each field once instead of
  // clearing the whole token first.
  Token() noexcept {}
  Token(TokenType kind, Mark from, Mark to) noexcept : type(kind), start(from), end(to) {}

  TokenType type = TokenType::StreamStart;
  Style style = Style::Plain;
  std::uint8_t major = 0;  // versions have at most two digits
  std::uint8_t minor = 0;
  Mark start;
  Mark end;
  // Both in the tokenizer's text blocks, or in the input
  // (Tokenizer::ViewsInput).
  std::string_view value;
  std::string_view handle;
};

}  // namespace tvane::recipe::yaml
