// Turns tokens into events: a state machine with an explicit stack of
// states, so that nesting depth costs heap, never call stack.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "recipe/yaml/event.h"
#include "recipe/yaml/problem.h"
#include "recipe/yaml/tokenizer.h"

namespace tvane::recipe::yaml {

class Parser {
 public:
  explicit Parser(Tokenizer& tokenizer) : tokenizer_(tokenizer) {}

  // The next event; false once a problem was found (see problem()) or after
  // the end of the stream.
  bool Next(Event& event);

  const std::optional<Problem>& problem() const;

  // The blocks that event texts view, for the document to keep.
  TextBlocks TakeTexts() { return tokenizer_.TakeTexts(); }
  // Whether an event's text views the input (Tokenizer::ViewsInput).
  bool ViewsInput(std::string_view text) const { return tokenizer_.ViewsInput(text); }

 private:
  enum class State : std::uint8_t {
    StreamStart,
    ImplicitDocumentStart,
    DocumentStart,
    DocumentContent,
    DocumentEnd,
    BlockNode,
    BlockSequenceFirstEntry,
    BlockSequenceEntry,
    IndentlessSequenceEntry,
    BlockMappingFirstKey,
    BlockMappingKey,
    BlockMappingValue,
    FlowSequenceFirstEntry,
    FlowSequenceEntry,
    FlowSequenceEntryMappingKey,
    FlowSequenceEntryMappingValue,
    FlowSequenceEntryMappingEnd,
    FlowMappingFirstKey,
    FlowMappingKey,
    FlowMappingValue,
    FlowMappingEmptyValue,
    End,
  };

  bool streamStart(Event& event);
  bool documentStart(Event& event, bool implicit);
  bool documentContent(Event& event);
  bool documentEnd(Event& event);
  // The node that starts at the head token: an alias, or its properties
  // and then its content.
  bool node(Event& event, bool block, bool indentlessSequence);
  bool blockSequenceEntry(Event& event, bool first);
  bool indentlessSequenceEntry(Event& event);
  bool blockMappingKey(Event& event, bool first);
  bool blockMappingValue(Event& event);
  bool flowSequenceEntry(Event& event, bool first);
  bool flowSequenceEntryMappingKey(Event& event);
  bool flowSequenceEntryMappingValue(Event& event);
  bool flowSequenceEntryMappingEnd(Event& event);
  bool flowMappingKey(Event& event, bool first);
  bool flowMappingValue(Event& event, bool empty);
  // The value after a flow mapping's key: the node after ':', or an empty
  // scalar where there is none; state `then` follows.
  bool flowValue(Event& event, TokenType collectionEnd, State then);

  // Takes the head token; the one after it, or null.
  Token* skipAndPeek();
  // The head token; on a collection's first entry, the one after its opening
  // token, whose position is kept for problems inside the collection.
  Token* entryToken(bool first);
  // The node that starts at `token`, the head token, to be followed by
  // state `then`.
  bool nodeThen(Event& event, const Token& token, State then, bool block, bool indentlessSequence);
  // The node that starts at `next`, to be followed by state `then`; or an
  // empty scalar at `emptyAt` when `next` is one of `enders`.
  bool nodeOrEmpty(Event& event, const Token& next, TokenSet enders, Mark emptyAt, State then, bool block,
                   bool indentlessSequence);
  // The event of the scalar at `token`, which is taken; `start` and `anchor`
  // are those of the node's properties. The event's tag is left as it is.
  bool scalar(Event& event, const Token& token, Mark start, std::string_view anchor);
  // The end of the innermost collection, at `token`, which is taken.
  bool endCollection(Event& event, EventType type, const Token& token);
  // The prefix declared for a tag handle; null when there is none.
  const std::string_view* tagPrefix(std::string_view handle) const;

  // The anchor and the tag before a node's content, and where they stand.
  struct Properties {
    Mark start{};    // of the node's first token
    Mark end{};      // of the last property taken
    Mark tagMark{};  // of the tag
    std::string_view anchor{};
    std::string_view handle{};
    std::string_view suffix{};
    bool tagged = false;
  };
  // Takes an anchor and a tag, in either order and each at most once;
  // `token` is left at the token after them.
  bool takeProperties(Token*& token, Properties& properties);
  // The tag of tagged properties in full, its handle replaced by the
  // declared prefix, written to `tag` as the prefix and the suffix, neither
  // copied. Fails on a handle that was never declared.
  bool resolveTag(const Properties& properties, TagText& tag);
  // The event for the content at `token`: a scalar or the start of a
  // collection, or an empty scalar where properties stand alone.
  bool nodeContent(Event& event, const Token& token, const Properties& properties, bool block,
                   bool indentlessSequence);

  bool processDirectives();
  bool emptyScalar(Event& event, Mark mark);
  void simpleEvent(Event& event, EventType type, Mark start, Mark end);
  State popState();
  bool fail(std::string_view text, Mark problem, std::optional<Mark> context);

  Tokenizer& tokenizer_;
  State state_ = State::StreamStart;
  std::vector<State> states_;
  std::vector<Mark> marks_;  // start of each open collection
  // Declared tag handles and their prefixes, found by handle: a document may
  // declare any number of them, and each declaration is checked against all
  // the earlier ones. Both view the directive tokens' texts, which the
  // tokenizer keeps in its blocks, or the default handles' static texts, so
  // that every tag written with a handle shares its one prefix.
  std::map<std::string_view, std::string_view, std::less<>> tagDirectives_;
  std::optional<Problem> problem_;
};

}  // namespace tvane::recipe::yaml
