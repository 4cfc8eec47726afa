// Splits decoded content into YAML tokens. Block structure is made explicit
// here: an indentation stack turns columns into BLOCK-*-START/BLOCK-END
// tokens, and a KEY token is inserted before an implicit key once its ":"
// is seen, which is why tokens are queued and read ahead of the parser.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recipe/yaml/mark.h"
#include "recipe/yaml/problem.h"
#include "recipe/yaml/reader.h"
#include "recipe/yaml/token.h"
#include "recipe/yaml/token_queue.h"

namespace tvane::recipe::yaml {

class Tokenizer {
 public:
  // The bytes must outlive the tokenizer.
  explicit Tokenizer(std::string_view bytes);

  // The next token, read far enough ahead to settle it: at least two more
  // tokens are queued behind it, more while it may still become an implicit
  // key. Null once a problem has been found.
  Token* Peek() {
    if (!tokenAvailable_) return peekSlow();
    return queued() == 0 ? nullptr : &tokens_.Front();
  }

  // Drops the token that Peek returned.
  void Skip() {
    tokenAvailable_ = false;
    ++tokensParsed_;
    tokens_.PopFront();
  }

  const std::optional<Problem>& problem() const { return problem_; }

  // The blocks that token values view; tokens read later start new ones.
  TextBlocks TakeTexts() { return std::move(texts_); }

  // Whether a token's text views the input instead of those blocks. The
  // input does not outlive the parse, so whoever keeps such a text copies it.
  bool ViewsInput(std::string_view text) const { return reader_.ViewsInput(text); }

 private:
  // A place where an implicit key may have started, one per flow level.
  struct SimpleKey {
    bool possible = false;
    bool required = false;  // a block mapping key at the mapping's indentation
    std::size_t tokenNumber = 0;
    Mark mark;
  };

  Token* peekSlow();
  // Queues the next token; false on a problem.
  bool fetchToken();
  bool headMayBeKey();
  bool keyStillValid(SimpleKey& key);
  bool fetchNextToken();

  bool fetchStreamStart();
  bool fetchStreamEnd();
  bool fetchDirective();
  bool fetchDocumentIndicator(TokenType type);
  bool fetchFlowCollectionStart(TokenType type);
  bool fetchFlowCollectionEnd(TokenType type);
  bool fetchFlowEntry();
  bool fetchBlockEntry();
  bool fetchKey();
  bool fetchValue();
  bool fetchAnchor(TokenType type);
  bool fetchTag();
  bool fetchBlockScalar(bool literal);
  bool fetchFlowScalar(bool single);
  bool fetchPlainScalar();

  bool saveSimpleKey();
  bool removeSimpleKey();
  bool increaseFlowLevel();
  void decreaseFlowLevel();
  bool rollIndent(long long column, std::optional<std::size_t> number, TokenType type, Mark mark);
  void unrollIndent(long long column);
  // Where an indicator may open a block collection at its column (outside
  // flow collections): refused with `notAllowed` where no key may start.
  bool openBlockCollection(std::string_view notAllowed, TokenType collectionStart);
  void scanToNextToken();

  bool scanDirectiveName(Mark start, std::string& name);
  bool scanVersionNumber(Mark start, std::uint8_t& number);
  bool scanTagHandle(bool directive, Mark start, std::string& handle);
  bool scanTagUri(std::string_view head, Mark start, std::string& uri);
  bool scanUriEscapes(Mark start, std::string& uri);
  bool scanBlockScalarHeader(Mark start, int& chomping, long long& increment);
  bool scanBlockScalarBreaks(long long& indent, std::string& breaks, Mark start, Mark& end);
  bool scanFlowScalar(bool single, Token& token);
  bool scanEscape(Mark start, std::string& value);
  bool scanPlainScalar(Token& token);

  // Character access relative to the cursor, in bytes of UTF-8 content.
  char at(std::size_t k) { return reader_.At(pos_ + k); }
  bool is(std::size_t k, char c) { return at(k) == c; }
  bool isBlank(std::size_t k) { return at(k) == ' ' || at(k) == '\t'; }
  bool isBreak(std::size_t k) {
    char c = at(k);
    if (c == '\n' || c == '\r') return true;
    return static_cast<unsigned char>(c) >= 0x80 && isWideBreak(k);
  }
  // NEL, LINE SEPARATOR or PARAGRAPH SEPARATOR, rare enough to stay out of
  // the loops that ask.
  bool isWideBreak(std::size_t k);
  bool isZ(std::size_t k) { return at(k) == '\0'; }
  bool isBreakZ(std::size_t k) { return isBreak(k) || isZ(k); }
  bool isBlankZ(std::size_t k) { return isBlank(k) || isBreakZ(k); }
  bool isAlpha(std::size_t k);
  // The token loop asks at every token and plain scalars at every line;
  // only a line's first column can hold an indicator, so that test alone is
  // inline and stays so however large the unit grows.
  bool isDocumentIndicator() { return mark_.column == 0 && documentIndicatorHere(); }
  bool documentIndicatorHere();
  // Bytes of the UTF-8 character that starts with `lead`.
  static std::size_t widthOf(char lead) {
    auto c = static_cast<unsigned char>(lead);
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  }
  // Moves past one character.
  void skip() {
    pos_ += widthOf(at(0));
    ++mark_.index;
    ++mark_.column;
  }
  // Moves past `count` ASCII characters on one line.
  void advanceAscii(std::size_t count) {
    pos_ += count;
    mark_.index += count;
    mark_.column += count;
  }
  // Skips ASCII characters for which `table` holds, however far they run.
  void skipRun(const std::array<bool, 256>& table);
  // Skips ASCII characters for which `table` holds, and single spaces
  // between them unless `stopAfterSpace` follows, as far as the content is
  // decoded.
  void skipWords(const std::array<bool, 256>& table, char stopAfterSpace);
  void skipLine();
  void readLine(std::string& out);
  void copyChar(std::string& out);

  bool fail(std::string_view text, std::optional<Mark> context);
  std::string_view keep(std::string_view text) { return KeepIn(texts_, text); }
  // A text that is a slice of the content: viewed where it lies when the
  // content is the input, kept otherwise. Most scalars of a large file are
  // never built into nodes, and are then never copied at all.
  std::string_view keepSlice(std::string_view text) { return reader_.InPlace() ? text : keep(text); }
  Token& queue(TokenType type, Mark start, Mark end) { return tokens_.PushBack(type, start, end); }
  // Moves past an indicator of `length` ASCII characters and queues its
  // token; true, so that fetchers can return it.
  bool queueIndicator(TokenType type, std::size_t length = 1);
  std::size_t queued() const { return tokens_.Size(); }

  Reader reader_;
  std::size_t pos_ = 0;  // byte offset of the cursor in the content
  Mark mark_;
  TokenQueue tokens_;
  std::size_t tokensParsed_ = 0;
  bool tokenAvailable_ = false;
  bool streamStartProduced_ = false;
  bool streamEndQueued_ = false;
  long long indent_ = -1;
  std::vector<long long> indents_;
  bool simpleKeyAllowed_ = false;
  std::vector<SimpleKey> simpleKeys_;
  std::size_t flowLevel_ = 0;
  std::optional<Problem> problem_;
  TextBlocks texts_;
  // Reused for scalars whose text differs from their source, so building
  // one costs no allocation once it has grown.
  std::string scratch_;
  // The line breaks inside a plain scalar, reused the same way.
  std::string leadingBreak_;
  std::string trailingBreaks_;
};

}  // namespace tvane::recipe::yaml
