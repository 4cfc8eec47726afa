// Every problem text of the YAML layer, in one place, worded exactly as the
// user sees it after "yaml: ".
#pragma once

#include <string>
#include <string_view>

namespace tvane::recipe::yaml::texts {

// Reader: bytes that do not decode into allowed characters.
inline constexpr std::string_view kInvalidLeadingUtf8 = "invalid leading UTF-8 octet";
// A byte after the lead does not have the form 10xxxxxx, as in C3 28.
inline constexpr std::string_view kInvalidTrailingUtf8 = "invalid trailing UTF-8 octet";
// The whole input, not just the current block, ends before the length the lead byte announces, as
// with a final E2 82.
inline constexpr std::string_view kIncompleteUtf8 = "incomplete UTF-8 octet sequence";
// The value would fit a shorter sequence: C0 80 decodes to 0, which needs one byte, not two.
inline constexpr std::string_view kInvalidUtf8Length = "invalid length of a UTF-8 sequence";
// UTF-8 that decodes to a surrogate or lies beyond 0x10FFFF; ED A0 80 gives 0xD800.
inline constexpr std::string_view kInvalidUnicode = "invalid Unicode character";
// Reported for every decoded character outside the allowed set, in UTF-8 and UTF-16 alike, so
// U+FFFE gets this text too.
inline constexpr std::string_view kControlCharacters = "control characters are not allowed";
// A single byte is left where a two-byte unit should start.
inline constexpr std::string_view kIncompleteUtf16 = "incomplete UTF-16 character";
// A unit from DC00 to DFFF came without a high surrogate before it.
inline constexpr std::string_view kUnexpectedLowSurrogate = "unexpected low surrogate area";
// The unit after a high surrogate is not a low one, as in D83D 0041.
inline constexpr std::string_view kExpectedLowSurrogate = "expected low surrogate area";
// Fewer than four bytes are left at a high surrogate, so its partner cannot be read.
inline constexpr std::string_view kIncompleteSurrogatePair = "incomplete UTF-16 surrogate pair";

// Tokenizer: characters that do not split into tokens.
inline constexpr std::string_view kCannotStartToken = "found character that cannot start any token";
inline constexpr std::string_view kSequenceEntryNotAllowed = "block sequence entries are not allowed in this context";
inline constexpr std::string_view kMappingKeyNotAllowed = "mapping keys are not allowed in this context";
inline constexpr std::string_view kMappingValueNotAllowed = "mapping values are not allowed in this context";
inline constexpr std::string_view kExpectedColon = "could not find expected ':'";
// The limit is spelled out in the text, so the two have to change together.
inline constexpr std::string_view kMaxDepth = "exceeded max depth of 10000";
inline constexpr std::string_view kUnknownDirective = "found unknown directive name";
inline constexpr std::string_view kExpectedDirectiveName = "could not find expected directive name";
inline constexpr std::string_view kNonAlphabetical = "found unexpected non-alphabetical character";
inline constexpr std::string_view kExpectedDigitOrDot = "did not find expected digit or '.' character";
inline constexpr std::string_view kLongVersion = "found extremely long version number";
inline constexpr std::string_view kExpectedVersion = "did not find expected version number";
inline constexpr std::string_view kExpectedWhitespace = "did not find expected whitespace";
inline constexpr std::string_view kExpectedCommentOrBreak = "did not find expected comment or line break";
inline constexpr std::string_view kExpectedAlphanumeric = "did not find expected alphabetic or numeric character";
inline constexpr std::string_view kExpectedGreater = "did not find the expected '>'";
inline constexpr std::string_view kExpectedBang = "did not find expected '!'";
inline constexpr std::string_view kExpectedTagUri = "did not find expected tag URI";
inline constexpr std::string_view kExpectedEscapedOctet = "did not find URI escaped octet";
inline constexpr std::string_view kIncorrectLeadingOctet = "found an incorrect leading UTF-8 octet";
inline constexpr std::string_view kIncorrectTrailingOctet = "found an incorrect trailing UTF-8 octet";
inline constexpr std::string_view kExpectedWhitespaceOrBreak = "did not find expected whitespace or line break";
inline constexpr std::string_view kZeroIndentation = "found an indentation indicator equal to 0";
inline constexpr std::string_view kTabInBlockIndentation = "found a tab character where an indentation space is expected";
inline constexpr std::string_view kUnexpectedEnd = "found unexpected end of stream";
inline constexpr std::string_view kUnexpectedDocumentIndicator = "found unexpected document indicator";
inline constexpr std::string_view kUnknownEscape = "found unknown escape character";
inline constexpr std::string_view kExpectedHex = "did not find expected hexdecimal number";
inline constexpr std::string_view kInvalidEscapeCode = "found invalid Unicode character escape code";
inline constexpr std::string_view kTabViolatesIndentation = "found a tab character that violates indentation";

// Structure: tokens that do not assemble into documents and nodes.
inline constexpr std::string_view kExpectedDocumentStart = "did not find expected <document start>";
// Counted per document; a later document may carry its own directive.
inline constexpr std::string_view kDuplicateYamlDirective = "found duplicate %YAML directive";
// The parser accepts version 1.1 alone, so `%YAML 1.2` ends here.
inline constexpr std::string_view kIncompatibleDocument = "found incompatible YAML document";
inline constexpr std::string_view kDuplicateTagDirective = "found duplicate %TAG directive";
// The handle is neither a default one nor declared in the same document; declarations do not carry
// over to the next.
inline constexpr std::string_view kUndefinedTagHandle = "found undefined tag handle";
// For example the second comma in `[a,,b]`, where a node should start.
inline constexpr std::string_view kExpectedNodeContent = "did not find expected node content";
inline constexpr std::string_view kExpectedSequenceEntry = "did not find expected '-' indicator";
inline constexpr std::string_view kExpectedKey = "did not find expected key";
// Two entries without a comma between them, as in `["a" "b"]`.
inline constexpr std::string_view kExpectedFlowSequenceEnd = "did not find expected ',' or ']'";
// The same for mappings: in `{"a" "b"}` the first string is a key with an empty value, and the
// second then lacks its comma.
inline constexpr std::string_view kExpectedFlowMappingEnd = "did not find expected ',' or '}'";
// Sizes beyond what a node records (kMaxNodeSize).
inline constexpr std::string_view kTextTooLong = "found a scalar or alias name longer than 4294967295 bytes";
// 4294967295 is 2^32 - 1, the largest value of an unsigned 32-bit count. Both texts spell it out,
// so they must follow any change of the limit.
inline constexpr std::string_view kTooManyChildren = "found a collection of more than 4294967295 nodes";

// An alias whose anchor was never defined before it.
inline std::string UnknownAnchor(std::string_view name) {
  // Built on demand because the name varies: "base" gives "unknown anchor 'base' referenced". The
  // name is copied, so the result does not depend on the text it viewed. The parser itself passes
  // aliases on without looking their names up.
  return "unknown anchor '" + std::string(name) + "' referenced";
}

}  // namespace tvane::recipe::yaml::texts
