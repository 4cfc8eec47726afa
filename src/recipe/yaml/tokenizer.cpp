// The tokenizer works one token at a time on demand of the parser. Implicit
// keys are the hard part: a scalar (or collection, anchor, tag) may turn out
// to be a key only when a ":" follows on the same line, so each flow level
// remembers where such a key may have started and how many tokens ago.
#include "recipe/yaml/tokenizer.h"

#include <array>
#include <cstdint>

#include "recipe/yaml/problem_texts.h"
#include "recipe/yaml/tags.h"
#include "text/utf8.h"

namespace tvane::recipe::yaml {

namespace {

constexpr std::size_t kMaxFlowLevel = 10000;
constexpr std::size_t kMaxIndents = 10000;
// An implicit key's ":" must come within this many characters of its start.
constexpr std::size_t kMaxKeyLength = 1024;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAsciiAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUriChar(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  switch (c) {
    case '-': case '_': case ';': case '/': case '?': case ':': case '@': case '&': case '=':
    case '+': case '$': case ',': case '.': case '!': case '~': case '*': case '\'': case '(':
    case ')': case '[': case ']': case '%':
      return true;
    default:
      return false;
  }
}

// Joins the line breaks between two lines of a quoted or plain scalar to its
// text: a single line feed folds into a space, the line feeds of empty lines
// after it stay; a line or paragraph separator is kept with the rest.
// Empties both break texts. Kept out of line: it runs only where a scalar
// goes on past a line break, and inlined it would grow the scanners' loops
// that every scalar goes through.
[[gnu::noinline]] void FoldBreaks(std::string& value, std::string& leadingBreak, std::string& trailingBreaks) {
  if (!leadingBreak.empty() && leadingBreak[0] == '\n') {
    if (trailingBreaks.empty()) {
      value.push_back(' ');
    } else {
      value += trailingBreaks;
    }
  } else {
    value += leadingBreak;
    value += trailingBreaks;
  }
  leadingBreak.clear();
  trailingBreaks.clear();
}

bool IsFlowIndicator(char c) { return c == ',' || c == '[' || c == ']' || c == '{' || c == '}'; }

// Printable ASCII that continues a plain scalar in any context; anything
// else takes the careful path.
constexpr auto kPlainWordChar = [] {
  std::array<bool, 256> table{};
  for (int c = 0x21; c < 0x7F; ++c) table[static_cast<std::size_t>(c)] = true;
  for (char c : {':', ',', '[', ']', '{', '}'}) table[static_cast<unsigned char>(c)] = false;
  return table;
}();

// Printable ASCII, the body of block scalar lines and comments.
constexpr auto kPrintableAscii = [] {
  std::array<bool, 256> table{};
  for (int c = 0x20; c < 0x7F; ++c) table[static_cast<std::size_t>(c)] = true;
  return table;
}();

// Printable ASCII other than the quotes and the backslash, copied as is
// inside quoted scalars.
constexpr auto kQuotedRunChar = [] {
  std::array<bool, 256> table{};
  for (int c = 0x21; c < 0x7F; ++c) table[static_cast<std::size_t>(c)] = true;
  for (char c : {'\'', '"', '\\'}) table[static_cast<unsigned char>(c)] = false;
  return table;
}();

}  // namespace

Tokenizer::Tokenizer(std::string_view bytes) : reader_(bytes) {}

// ---------------------------------------------------------------------------
// Queue and read-ahead

Token* Tokenizer::peekSlow() {
  if (problem_) return nullptr;
  // The queue only grows here: first to the tokens that always follow the
  // head, then on while the head may still become a key.
  while (queued() <= 2 && !streamEndQueued_) {
    if (!fetchToken()) return nullptr;
  }
  while (queued() > 0 && headMayBeKey() && !streamEndQueued_) {
    if (!fetchToken()) return nullptr;
  }
  if (problem_) return nullptr;
  tokenAvailable_ = true;
  return queued() == 0 ? nullptr : &tokens_.Front();
}

bool Tokenizer::documentIndicatorHere() {
  char c = at(0);
  if (c != '-' && c != '.') return false;
  return at(1) == c && at(2) == c && isBlankZ(3);
}

bool Tokenizer::fetchToken() {
  if (!fetchNextToken()) return false;
  // The content decoded for the token may hold a problem further on; fail
  // takes it over.
  if (reader_.problem()) return fail({}, std::nullopt);
  return true;
}

// Whether the token at the head of the queue may still turn out to be an
// implicit key, which needs more tokens before the parser can have it. Keys
// deeper in flow nesting started later, so the walk stops at the first key
// older than the head.
bool Tokenizer::headMayBeKey() {
  for (auto it = simpleKeys_.rbegin(); it != simpleKeys_.rend(); ++it) {
    SimpleKey& key = *it;
    if (key.tokenNumber < tokensParsed_) break;
    if (key.possible && key.tokenNumber == tokensParsed_) return keyStillValid(key);
  }
  return false;
}

bool Tokenizer::keyStillValid(SimpleKey& key) {
  if (!key.possible) return false;
  if (key.mark.line < mark_.line || key.mark.index + kMaxKeyLength < mark_.index) {
    if (key.required) return fail(texts::kExpectedColon, key.mark);
    key.possible = false;
    return false;
  }
  return true;
}

bool Tokenizer::fail(std::string_view text, std::optional<Mark> context) {
  if (reader_.problem()) {
    problem_ = reader_.problem();
  } else {
    problem_ = Problem{ProblemKind::Tokenizer, std::string(text), mark_, context};
  }
  return false;
}

bool Tokenizer::queueIndicator(TokenType type, std::size_t length) {
  Mark start = mark_;
  advanceAscii(length);
  queue(type, start, mark_);
  return true;
}

// ---------------------------------------------------------------------------
// Characters

bool Tokenizer::isAlpha(std::size_t k) {
  char c = at(k);
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
}

bool Tokenizer::isWideBreak(std::size_t k) {
  char c = at(k);
  if (c == '\xC2') return at(k + 1) == '\x85';
  if (c == '\xE2') return at(k + 1) == '\x80' && (at(k + 2) == '\xA8' || at(k + 2) == '\xA9');
  return false;
}

void Tokenizer::skipRun(const std::array<bool, 256>& table) {
  while (true) {
    const char* data = reader_.Data();
    std::size_t limit = reader_.Decoded();
    std::size_t p = pos_;
    while (p < limit && table[static_cast<unsigned char>(data[p])]) ++p;
    advanceAscii(p - pos_);
    if (p < limit || !table[static_cast<unsigned char>(at(0))]) return;
  }
}

void Tokenizer::skipWords(const std::array<bool, 256>& table, char stopAfterSpace) {
  const char* data = reader_.Data();
  const std::size_t limit = reader_.Decoded();
  std::size_t p = pos_;
  while (p < limit) {
    auto c = static_cast<unsigned char>(data[p]);
    if (table[c]) {
      ++p;
    } else if (c == ' ' && p + 1 < limit && data[p + 1] != stopAfterSpace &&
               table[static_cast<unsigned char>(data[p + 1])]) {
      p += 2;
    } else {
      break;
    }
  }
  advanceAscii(p - pos_);
}

void Tokenizer::skipLine() {
  if (at(0) == '\r' && at(1) == '\n') {
    pos_ += 2;
    mark_.index += 2;
  } else if (isBreak(0)) {
    pos_ += widthOf(at(0));
    ++mark_.index;
  } else {
    return;
  }
  mark_.column = 0;
  ++mark_.line;
}

// Line separators and paragraph separators stay as they are; every other
// break becomes a line feed.
void Tokenizer::readLine(std::string& out) {
  char c = at(0);
  if (c == '\r' && at(1) == '\n') {
    out.push_back('\n');
    pos_ += 2;
    mark_.index += 2;
  } else if (c == '\r' || c == '\n') {
    out.push_back('\n');
    ++pos_;
    ++mark_.index;
  } else if (c == '\xC2' && at(1) == '\x85') {
    out.push_back('\n');
    pos_ += 2;
    ++mark_.index;
  } else if (c == '\xE2' && isBreak(0)) {
    out.append(reader_.Slice(pos_, pos_ + 3));
    pos_ += 3;
    ++mark_.index;
  } else {
    return;
  }
  mark_.column = 0;
  ++mark_.line;
}

void Tokenizer::copyChar(std::string& out) {
  std::size_t width = widthOf(at(0));
  at(width - 1);  // decoded up to the end of the character
  out.append(reader_.Slice(pos_, pos_ + width));
  pos_ += width;
  ++mark_.index;
  ++mark_.column;
}

// ---------------------------------------------------------------------------
// Dispatch

bool Tokenizer::fetchNextToken() {
  at(0);
  if (!streamStartProduced_) return fetchStreamStart();
  scanToNextToken();
  unrollIndent(static_cast<long long>(mark_.column));

  char c = at(0);
  // Most tokens are plain scalars starting with a letter or digit, which
  // start nothing else.
  if (IsAsciiAlnum(c)) return fetchPlainScalar();
  if (isZ(0)) return fetchStreamEnd();
  if (mark_.column == 0 && c == '%') return fetchDirective();
  if (isDocumentIndicator()) {
    return fetchDocumentIndicator(c == '-' ? TokenType::DocumentStart : TokenType::DocumentEnd);
  }
  switch (c) {
    case '[': return fetchFlowCollectionStart(TokenType::FlowSequenceStart);
    case '{': return fetchFlowCollectionStart(TokenType::FlowMappingStart);
    case ']': return fetchFlowCollectionEnd(TokenType::FlowSequenceEnd);
    case '}': return fetchFlowCollectionEnd(TokenType::FlowMappingEnd);
    case ',': return fetchFlowEntry();
    default: break;
  }
  if (c == '-' && isBlankZ(1)) return fetchBlockEntry();
  if (c == '?' && (flowLevel_ > 0 || isBlankZ(1))) return fetchKey();
  if (c == ':' && (flowLevel_ > 0 || isBlankZ(1))) return fetchValue();
  if (c == '*') return fetchAnchor(TokenType::Alias);
  if (c == '&') return fetchAnchor(TokenType::Anchor);
  if (c == '!') return fetchTag();
  if (c == '|' && flowLevel_ == 0) return fetchBlockScalar(true);
  if (c == '>' && flowLevel_ == 0) return fetchBlockScalar(false);
  if (c == '\'') return fetchFlowScalar(true);
  if (c == '"') return fetchFlowScalar(false);

  bool indicator = false;
  switch (c) {
    case '-': case '?': case ':': case ',': case '[': case ']': case '{': case '}': case '#': case '&':
    case '*': case '!': case '|': case '>': case '\'': case '"': case '%': case '@': case '`':
      indicator = true;
      break;
    default:
      break;
  }
  if (!(isBlankZ(0) || indicator) || (c == '-' && !isBlank(1)) ||
      (flowLevel_ == 0 && (c == '?' || c == ':') && !isBlankZ(1))) {
    return fetchPlainScalar();
  }
  return fail(texts::kCannotStartToken, mark_);
}

void Tokenizer::scanToNextToken() {
  while (true) {
    if (mark_.column == 0 && at(0) == '\xEF' && at(1) == '\xBB' && at(2) == '\xBF') skip();
    // A tab may separate tokens only where it cannot be taken for
    // indentation, that is where no implicit key may start.
    while (true) {
      char c = at(0);
      if (c == ' ' || (c == '\t' && (flowLevel_ > 0 || !simpleKeyAllowed_))) {
        advanceAscii(1);
      } else {
        break;
      }
    }
    if (at(0) == '#') {
      while (!isBreakZ(0)) {
        skip();
        skipRun(kPrintableAscii);
      }
    }
    if (!isBreak(0)) break;
    skipLine();
    if (flowLevel_ == 0) simpleKeyAllowed_ = true;
  }
}

// ---------------------------------------------------------------------------
// Simple keys, flow levels and indentation

bool Tokenizer::saveSimpleKey() {
  bool required = flowLevel_ == 0 && indent_ == static_cast<long long>(mark_.column);
  if (simpleKeyAllowed_) {
    if (!removeSimpleKey()) return false;
    SimpleKey& key = simpleKeys_.back();
    key.possible = true;
    key.required = required;
    key.tokenNumber = tokensParsed_ + queued();
    key.mark = mark_;
  }
  return true;
}

bool Tokenizer::removeSimpleKey() {
  SimpleKey& key = simpleKeys_.back();
  if (key.possible && key.required) return fail(texts::kExpectedColon, key.mark);
  key.possible = false;
  return true;
}

bool Tokenizer::increaseFlowLevel() {
  SimpleKey& key = simpleKeys_.emplace_back();
  key.tokenNumber = tokensParsed_ + queued();
  key.mark = mark_;
  if (++flowLevel_ > kMaxFlowLevel) return fail(texts::kMaxDepth, mark_);
  return true;
}

void Tokenizer::decreaseFlowLevel() {
  if (flowLevel_ > 0) {
    --flowLevel_;
    simpleKeys_.pop_back();
  }
}

bool Tokenizer::rollIndent(long long column, std::optional<std::size_t> number, TokenType type, Mark mark) {
  if (flowLevel_ > 0 || indent_ >= column) return true;
  indents_.push_back(indent_);
  indent_ = column;
  if (indents_.size() > kMaxIndents) return fail(texts::kMaxDepth, simpleKeys_.back().mark);
  if (number) {
    tokens_.Insert(*number - tokensParsed_, type, mark);
  } else {
    queue(type, mark, mark);
  }
  return true;
}

bool Tokenizer::openBlockCollection(std::string_view notAllowed, TokenType collectionStart) {
  if (flowLevel_ > 0) return true;
  if (!simpleKeyAllowed_) return fail(notAllowed, mark_);
  return rollIndent(static_cast<long long>(mark_.column), std::nullopt, collectionStart, mark_);
}

void Tokenizer::unrollIndent(long long column) {
  if (flowLevel_ > 0) return;
  while (indent_ > column) {
    queue(TokenType::BlockEnd, mark_, mark_);
    indent_ = indents_.back();
    indents_.pop_back();
  }
}

// ---------------------------------------------------------------------------
// Stream, directives, documents, collections and indicators

bool Tokenizer::fetchStreamStart() {
  indent_ = -1;
  simpleKeys_.emplace_back();
  simpleKeyAllowed_ = true;
  streamStartProduced_ = true;
  queue(TokenType::StreamStart, mark_, mark_);
  return true;
}

bool Tokenizer::fetchStreamEnd() {
  if (mark_.column != 0) {
    mark_.column = 0;
    ++mark_.line;
  }
  unrollIndent(-1);
  if (!removeSimpleKey()) return false;
  simpleKeyAllowed_ = false;
  queue(TokenType::StreamEnd, mark_, mark_);
  streamEndQueued_ = true;
  return true;
}

bool Tokenizer::fetchDirective() {
  unrollIndent(-1);
  if (!removeSimpleKey()) return false;
  simpleKeyAllowed_ = false;

  Mark start = mark_;
  skip();
  std::string name;
  if (!scanDirectiveName(start, name)) return false;
  Token token;
  if (name == "YAML") {
    token.type = TokenType::VersionDirective;
    while (isBlank(0)) skip();
    if (!scanVersionNumber(start, token.major)) return false;
    if (!is(0, '.')) return fail(texts::kExpectedDigitOrDot, start);
    skip();
    if (!scanVersionNumber(start, token.minor)) return false;
  } else if (name == "TAG") {
    token.type = TokenType::TagDirective;
    while (isBlank(0)) skip();
    std::string handle;
    if (!scanTagHandle(true, start, handle)) return false;
    token.handle = keep(handle);
    if (!isBlank(0)) return fail(texts::kExpectedWhitespace, start);
    while (isBlank(0)) skip();
    std::string prefix;
    if (!scanTagUri({}, start, prefix)) return false;
    if (!isBlankZ(0)) return fail(texts::kExpectedWhitespaceOrBreak, start);
    token.value = keep(prefix);
  } else {
    return fail(texts::kUnknownDirective, start);
  }
  token.start = start;
  token.end = mark_;

  while (isBlank(0)) skip();
  if (at(0) == '#') {
    while (!isBreakZ(0)) skip();
  }
  if (!isBreakZ(0)) return fail(texts::kExpectedCommentOrBreak, start);
  skipLine();
  queue(token.type, token.start, token.end) = token;
  return true;
}

bool Tokenizer::scanDirectiveName(Mark start, std::string& name) {
  while (isAlpha(0)) copyChar(name);
  if (name.empty()) return fail(texts::kExpectedDirectiveName, start);
  if (!isBlankZ(0)) return fail(texts::kNonAlphabetical, start);
  return true;
}

bool Tokenizer::scanVersionNumber(Mark start, std::uint8_t& number) {
  number = 0;
  int digits = 0;
  while (IsDigit(at(0))) {
    if (++digits > 2) return fail(texts::kLongVersion, start);
    number = static_cast<std::uint8_t>(number * 10 + (at(0) - '0'));
    skip();
  }
  if (digits == 0) return fail(texts::kExpectedVersion, start);
  return true;
}

bool Tokenizer::fetchDocumentIndicator(TokenType type) {
  unrollIndent(-1);
  if (!removeSimpleKey()) return false;
  simpleKeyAllowed_ = false;
  return queueIndicator(type, 3);
}

bool Tokenizer::fetchFlowCollectionStart(TokenType type) {
  if (!saveSimpleKey()) return false;
  if (!increaseFlowLevel()) return false;
  simpleKeyAllowed_ = true;
  return queueIndicator(type);
}

bool Tokenizer::fetchFlowCollectionEnd(TokenType type) {
  if (!removeSimpleKey()) return false;
  decreaseFlowLevel();
  simpleKeyAllowed_ = false;
  return queueIndicator(type);
}

bool Tokenizer::fetchFlowEntry() {
  if (!removeSimpleKey()) return false;
  simpleKeyAllowed_ = true;
  return queueIndicator(TokenType::FlowEntry);
}

bool Tokenizer::fetchBlockEntry() {
  // Inside a flow collection the entry is left for the parser to refuse.
  if (!openBlockCollection(texts::kSequenceEntryNotAllowed, TokenType::BlockSequenceStart)) return false;
  if (!removeSimpleKey()) return false;
  simpleKeyAllowed_ = true;
  return queueIndicator(TokenType::BlockEntry);
}

bool Tokenizer::fetchKey() {
  if (!openBlockCollection(texts::kMappingKeyNotAllowed, TokenType::BlockMappingStart)) return false;
  if (!removeSimpleKey()) return false;
  simpleKeyAllowed_ = flowLevel_ == 0;
  return queueIndicator(TokenType::Key);
}

bool Tokenizer::fetchValue() {
  SimpleKey& key = simpleKeys_.back();
  bool valid = keyStillValid(key);
  if (problem_) return false;
  if (valid) {
    // The key started earlier: put KEY (and maybe BLOCK-MAPPING-START) in
    // front of its first token.
    tokens_.Insert(key.tokenNumber - tokensParsed_, TokenType::Key, key.mark);
    SimpleKey settled = key;
    key.possible = false;
    if (!rollIndent(static_cast<long long>(settled.mark.column), settled.tokenNumber,
                    TokenType::BlockMappingStart, settled.mark)) {
      return false;
    }
    simpleKeyAllowed_ = false;
  } else {
    if (!openBlockCollection(texts::kMappingValueNotAllowed, TokenType::BlockMappingStart)) return false;
    simpleKeyAllowed_ = flowLevel_ == 0;
  }
  return queueIndicator(TokenType::Value);
}

// ---------------------------------------------------------------------------
// Anchors, aliases and tags

bool Tokenizer::fetchAnchor(TokenType type) {
  if (!saveSimpleKey()) return false;
  simpleKeyAllowed_ = false;
  Mark start = mark_;
  skip();
  const std::size_t nameBegin = pos_;
  while (isAlpha(0)) skip();  // ASCII only
  const std::string_view name = reader_.Slice(nameBegin, pos_);
  char c = at(0);
  bool ends = isBlankZ(0) || c == '?' || c == ':' || c == ',' || c == ']' || c == '}' || c == '%' || c == '@' ||
              c == '`';
  if (name.empty() || !ends) return fail(texts::kExpectedAlphanumeric, start);
  queue(type, start, mark_).value = keepSlice(name);
  return true;
}

bool Tokenizer::fetchTag() {
  if (!saveSimpleKey()) return false;
  simpleKeyAllowed_ = false;
  Mark start = mark_;
  std::string handle;
  std::string suffix;
  if (at(1) == '<') {
    skip();
    skip();
    if (!scanTagUri({}, start, suffix)) return false;
    if (!is(0, '>')) return fail(texts::kExpectedGreater, start);
    skip();
  } else {
    if (!scanTagHandle(false, start, handle)) return false;
    if (handle.size() > 1 && handle.front() == '!' && handle.back() == '!') {
      if (!scanTagUri({}, start, suffix)) return false;
    } else {
      // "!x" is the primary handle with suffix "x"; "!" alone stays as is.
      std::string head = std::move(handle);
      handle.clear();
      if (!scanTagUri(head, start, suffix)) return false;
      if (suffix.empty()) {
        suffix.append(tags::kNonSpecific);
      } else {
        handle.append(tags::kPrimaryHandle);
      }
    }
  }
  if (!isBlankZ(0) && !(flowLevel_ > 0 && is(0, ','))) return fail(texts::kExpectedWhitespaceOrBreak, start);
  Token& token = queue(TokenType::Tag, start, mark_);
  token.handle = keep(handle);
  token.value = keep(suffix);
  return true;
}

bool Tokenizer::scanTagHandle(bool directive, Mark start, std::string& handle) {
  if (!is(0, '!')) return fail(texts::kExpectedBang, start);
  copyChar(handle);
  while (isAlpha(0)) copyChar(handle);
  if (is(0, '!')) {
    copyChar(handle);
  } else if (directive && handle != tags::kPrimaryHandle) {
    return fail(texts::kExpectedBang, start);
  }
  return true;
}

bool Tokenizer::scanTagUri(std::string_view head, Mark start, std::string& uri) {
  std::size_t length = head.size();
  if (head.size() > 1) uri.append(head.substr(1));
  while (IsUriChar(at(0))) {
    if (is(0, '%')) {
      if (!scanUriEscapes(start, uri)) return false;
    } else {
      copyChar(uri);
    }
    ++length;
  }
  if (length == 0) return fail(texts::kExpectedTagUri, start);
  return true;
}

bool Tokenizer::scanUriEscapes(Mark start, std::string& uri) {
  int width = 0;
  do {
    int high = HexValue(at(1));
    int low = HexValue(at(2));
    if (!is(0, '%') || high < 0 || low < 0) return fail(texts::kExpectedEscapedOctet, start);
    auto octet = static_cast<unsigned char>(high * 16 + low);
    if (width == 0) {
      width = (octet & 0x80) == 0 ? 1 : (octet & 0xE0) == 0xC0 ? 2 : (octet & 0xF0) == 0xE0 ? 3
              : (octet & 0xF8) == 0xF0 ? 4 : 0;
      if (width == 0) return fail(texts::kIncorrectLeadingOctet, start);
    } else if ((octet & 0xC0) != 0x80) {
      return fail(texts::kIncorrectTrailingOctet, start);
    }
    uri.push_back(static_cast<char>(octet));
    skip();
    skip();
    skip();
  } while (--width > 0);
  return true;
}

// ---------------------------------------------------------------------------
// Block scalars

bool Tokenizer::fetchBlockScalar(bool literal) {
  if (!removeSimpleKey()) return false;
  simpleKeyAllowed_ = true;

  Mark start = mark_;
  skip();
  int chomping = 0;  // -1 strip, 0 clip, +1 keep
  long long increment = 0;
  if (!scanBlockScalarHeader(start, chomping, increment)) return false;

  Mark end = mark_;
  long long indent = 0;
  if (increment > 0) indent = indent_ >= 0 ? indent_ + increment : increment;

  std::string& value = scratch_;
  value.clear();
  std::string leadingBreak;
  std::string trailingBreaks;
  if (!scanBlockScalarBreaks(indent, trailingBreaks, start, end)) return false;

  bool leadingBlank = false;
  while (static_cast<long long>(mark_.column) == indent && !isZ(0)) {
    bool trailingBlank = isBlank(0);
    if (!literal && !leadingBreak.empty() && leadingBreak[0] == '\n' && !leadingBlank && !trailingBlank) {
      // Folding: a single break between two text lines becomes a space.
      if (trailingBreaks.empty()) value.push_back(' ');
      leadingBreak.clear();
    } else {
      value += leadingBreak;
      leadingBreak.clear();
    }
    value += trailingBreaks;
    trailingBreaks.clear();
    leadingBlank = isBlank(0);
    std::size_t runStart = pos_;
    while (true) {
      auto c = static_cast<unsigned char>(at(0));
      if (c >= 0x20 && c < 0x7F) {
        skipRun(kPrintableAscii);
      } else if (isBreakZ(0)) {
        break;
      } else {
        skip();
      }
    }
    value.append(reader_.Slice(runStart, pos_));
    readLine(leadingBreak);
    if (!scanBlockScalarBreaks(indent, trailingBreaks, start, end)) return false;
  }
  if (chomping != -1) value += leadingBreak;
  if (chomping == 1) value += trailingBreaks;

  Token& token = queue(TokenType::Scalar, start, end);
  token.value = keep(value);
  token.style = literal ? Style::Literal : Style::Folded;
  return true;
}

// The rest of a block scalar's first line: the chomping and indentation
// indicators, in either order and each at most once, then blanks and a
// comment up to the line break, which is taken too.
bool Tokenizer::scanBlockScalarHeader(Mark start, int& chomping, long long& increment) {
  bool chompingGiven = false;
  bool incrementGiven = false;
  while (true) {
    if (!chompingGiven && (is(0, '+') || is(0, '-'))) {
      chompingGiven = true;
      chomping = is(0, '+') ? 1 : -1;
    } else if (!incrementGiven && IsDigit(at(0))) {
      if (is(0, '0')) return fail(texts::kZeroIndentation, start);
      incrementGiven = true;
      increment = at(0) - '0';
    } else {
      break;
    }
    skip();
  }
  while (isBlank(0)) skip();
  if (is(0, '#')) {
    while (!isBreakZ(0)) skip();
  }
  if (!isBreakZ(0)) return fail(texts::kExpectedCommentOrBreak, start);
  skipLine();
  return true;
}

// Reads the empty (or more indented) lines before a block scalar's next
// text line, and settles the indentation when it was not given.
bool Tokenizer::scanBlockScalarBreaks(long long& indent, std::string& breaks, Mark start, Mark& end) {
  long long maxIndent = 0;
  end = mark_;
  while (true) {
    while ((indent == 0 || static_cast<long long>(mark_.column) < indent) && is(0, ' ')) skip();
    if (static_cast<long long>(mark_.column) > maxIndent) maxIndent = static_cast<long long>(mark_.column);
    if ((indent == 0 || static_cast<long long>(mark_.column) < indent) && is(0, '\t')) {
      return fail(texts::kTabInBlockIndentation, start);
    }
    if (!isBreak(0)) break;
    readLine(breaks);
    end = mark_;
  }
  if (indent == 0) {
    indent = maxIndent;
    if (indent < indent_ + 1) indent = indent_ + 1;
    if (indent < 1) indent = 1;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Quoted scalars

bool Tokenizer::fetchFlowScalar(bool single) {
  if (!saveSimpleKey()) return false;
  simpleKeyAllowed_ = false;
  // Scanned straight into the queue; after a failure nothing reads it.
  return scanFlowScalar(single, queue(TokenType::Scalar, mark_, mark_));
}

bool Tokenizer::scanFlowScalar(bool single, Token& token) {
  Mark start = mark_;
  skip();
  std::string& value = scratch_;
  value.clear();
  std::string leadingBreak;
  std::string trailingBreaks;
  std::string whitespaces;
  const char quote = single ? '\'' : '"';

  while (true) {
    if (isDocumentIndicator()) return fail(texts::kUnexpectedDocumentIndicator, start);
    if (isZ(0)) return fail(texts::kUnexpectedEnd, start);

    bool leadingBlanks = false;
    while (!isBlankZ(0)) {
      char c = at(0);
      if (single && c == '\'' && at(1) == '\'') {
        value.push_back('\'');
        skip();
        skip();
      } else if (c == quote) {
        break;
      } else if (!single && c == '\\' && isBreak(1)) {
        skip();
        skipLine();
        leadingBlanks = true;
        break;
      } else if (!single && c == '\\') {
        if (!scanEscape(start, value)) return false;
      } else {
        // A single space between two such runs cannot be folded away, so
        // it joins them.
        std::size_t runStart = pos_;
        skip();
        skipWords(kQuotedRunChar, '\0');
        value.append(reader_.Slice(runStart, pos_));
      }
    }
    if (is(0, quote)) break;

    while (isBlank(0) || isBreak(0)) {
      if (isBlank(0)) {
        if (!leadingBlanks) {
          copyChar(whitespaces);
        } else {
          skip();
        }
      } else if (!leadingBlanks) {
        whitespaces.clear();
        readLine(leadingBreak);
        leadingBlanks = true;
      } else {
        readLine(trailingBreaks);
      }
    }

    if (leadingBlanks) {
      FoldBreaks(value, leadingBreak, trailingBreaks);
    } else {
      value += whitespaces;
      whitespaces.clear();
    }
  }
  skip();
  token.type = TokenType::Scalar;
  token.start = start;
  token.end = mark_;
  token.value = keep(value);
  token.style = single ? Style::SingleQuoted : Style::DoubleQuoted;
  return true;
}

// One escape of a double-quoted scalar, from its backslash: a character of
// its own, or a code point of 2, 4 or 8 hex digits, appended to `value`.
bool Tokenizer::scanEscape(Mark start, std::string& value) {
  int codeLength = 0;
  switch (at(1)) {
    case '0': value.push_back('\0'); break;
    case 'a': value.push_back('\x07'); break;
    case 'b': value.push_back('\x08'); break;
    case 't': case '\t': value.push_back('\t'); break;
    case 'n': value.push_back('\n'); break;
    case 'v': value.push_back('\x0B'); break;
    case 'f': value.push_back('\x0C'); break;
    case 'r': value.push_back('\r'); break;
    case 'e': value.push_back('\x1B'); break;
    case ' ': value.push_back(' '); break;
    case '"': value.push_back('"'); break;
    case '\'': value.push_back('\''); break;
    case '\\': value.push_back('\\'); break;
    case 'N': value += "\xC2\x85"; break;
    case '_': value += "\xC2\xA0"; break;
    case 'L': value += "\xE2\x80\xA8"; break;
    case 'P': value += "\xE2\x80\xA9"; break;
    case 'x': codeLength = 2; break;
    case 'u': codeLength = 4; break;
    case 'U': codeLength = 8; break;
    default: return fail(texts::kUnknownEscape, start);
  }
  skip();
  skip();
  if (codeLength == 0) return true;
  std::uint32_t code = 0;
  for (int k = 0; k < codeLength; ++k) {
    int digit = HexValue(at(static_cast<std::size_t>(k)));
    if (digit < 0) return fail(texts::kExpectedHex, start);
    code = (code << 4) + static_cast<std::uint32_t>(digit);
  }
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return fail(texts::kInvalidEscapeCode, start);
  text::AppendUtf8(value, code);
  for (int k = 0; k < codeLength; ++k) skip();
  return true;
}

// ---------------------------------------------------------------------------
// Plain scalars

bool Tokenizer::fetchPlainScalar() {
  if (!saveSimpleKey()) return false;
  simpleKeyAllowed_ = false;
  return scanPlainScalar(queue(TokenType::Scalar, mark_, mark_));
}

bool Tokenizer::scanPlainScalar(Token& token) {
  Mark start = mark_;
  Mark end = mark_;
  const long long indent = indent_ + 1;
  std::string& value = scratch_;
  value.clear();
  // Empty between scalars: a plain scalar leaves them as it found them.
  std::string& leadingBreak = leadingBreak_;
  std::string& trailingBreaks = trailingBreaks_;
  bool leadingBlanks = false;
  // Text on one line, blanks between words included, is one run of the
  // content; it is copied only when the line ends or the scalar does.
  std::size_t runBegin = pos_;
  std::size_t runEnd = pos_;

  while (true) {
    if (isDocumentIndicator()) break;
    if (is(0, '#')) break;

    std::size_t wordBegin = pos_;
    while (true) {
      skipWords(kPlainWordChar, '#');
      char c = at(0);
      if (kPlainWordChar[static_cast<unsigned char>(c)]) continue;  // decoded only now
      if (c == ' ' && at(1) != '#' && kPlainWordChar[static_cast<unsigned char>(at(1))]) {
        skip();
        continue;
      }
      if (isBlankZ(0)) break;
      if (c == ':' && (isBlankZ(1) || (flowLevel_ > 0 && IsFlowIndicator(at(1))))) break;
      if (flowLevel_ > 0 && IsFlowIndicator(c)) break;
      skip();
    }
    if (pos_ != wordBegin) {
      if (leadingBlanks) {
        // The words before the break are done: join them to these.
        value.append(reader_.Slice(runBegin, runEnd));
        FoldBreaks(value, leadingBreak, trailingBreaks);
        leadingBlanks = false;
        runBegin = wordBegin;
      }
      runEnd = pos_;
      end = mark_;
    }

    if (!(isBlank(0) || isBreak(0))) break;

    while (isBlank(0) || isBreak(0)) {
      if (is(0, ' ')) {
        advanceAscii(1);
      } else if (isBlank(0)) {
        if (leadingBlanks && static_cast<long long>(mark_.column) < indent) {
          return fail(texts::kTabViolatesIndentation, start);
        }
        skip();
      } else if (!leadingBlanks) {
        readLine(leadingBreak);
        leadingBlanks = true;
      } else {
        readLine(trailingBreaks);
      }
    }
    if (flowLevel_ == 0 && static_cast<long long>(mark_.column) < indent) break;
  }
  // Most plain scalars are one run of the content, kept without a detour.
  const std::string_view run = reader_.Slice(runBegin, runEnd);

  token.type = TokenType::Scalar;
  token.start = start;
  token.end = end;
  if (value.empty()) {
    token.value = keepSlice(run);
  } else {
    value.append(run);
    token.value = keep(value);
  }
  token.style = Style::Plain;
  // A plain scalar that ran to a new line leaves the cursor where a key
  // may start.
  if (leadingBlanks) {
    simpleKeyAllowed_ = true;
    leadingBreak.clear();
    trailingBreaks.clear();
  }
  return true;
}

}  // namespace tvane::recipe::yaml
