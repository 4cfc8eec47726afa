// The grammar of YAML's block and flow structure, one state per place in a
// collection. A node's sub-nodes push the state to return to instead of
// recursing.
#include "recipe/yaml/parser.h"

#include "recipe/yaml/problem_texts.h"
#include "recipe/yaml/tags.h"

namespace tvane::recipe::yaml {

// States that get a null token from Peek return false without recording a reason themselves, so a
// tokenizer failure reaches the caller through this fallback.
const std::optional<Problem>& Parser::problem() const {
  return problem_ ? problem_ : tokenizer_.problem();
}

bool Parser::fail(std::string_view text, Mark problem, std::optional<Mark> context) {
  problem_ = Problem{ProblemKind::Structure, std::string(text), problem, context};
  return false;
}

// The stack must not be empty, and nothing here checks it. It holds because documentStart and
// nodeThen push the follow-up state before a node is parsed, and each node pops exactly one state
// when it ends.
Parser::State Parser::popState() {
  State state = states_.back();
  states_.pop_back();
  return state;
}

// Overwrites every field, since callers may pass the same Event again and texts of the previous
// event must not linger. Callers wanting another style or an anchor set it afterwards.
void Parser::simpleEvent(Event& event, EventType type, Mark start, Mark end) {
  event.type = type;
  event.style = Style::Plain;
  event.anchor = {};
  event.tag = {};
  event.value = {};
  event.start = start;
  event.end = end;
}

// Stands for a node that was left out. It has no width and takes no token, so whatever token
// revealed the gap is still the head for the next state. Callers set state_ themselves.
bool Parser::emptyScalar(Event& event, Mark mark) {
  simpleEvent(event, EventType::Scalar, mark, mark);
  event.style = Style::Plain;
  return true;
}

// One call runs one state and yields one event; the state handler picks the next state before
// returning true. For `a: [b]` the calls give stream start, document start, mapping start, scalar
// a, sequence start, scalar b, sequence end, mapping end, document end and stream end.
bool Parser::Next(Event& event) {
  if (problem_ || tokenizer_.problem() || state_ == State::End) return false;
  switch (state_) {
    case State::StreamStart: return streamStart(event);
    case State::ImplicitDocumentStart: return documentStart(event, true);
    case State::DocumentStart: return documentStart(event, false);
    case State::DocumentContent: return documentContent(event);
    case State::DocumentEnd: return documentEnd(event);
    case State::BlockNode: return node(event, true, false);
    case State::BlockSequenceFirstEntry: return blockSequenceEntry(event, true);
    case State::BlockSequenceEntry: return blockSequenceEntry(event, false);
    case State::IndentlessSequenceEntry: return indentlessSequenceEntry(event);
    case State::BlockMappingFirstKey: return blockMappingKey(event, true);
    case State::BlockMappingKey: return blockMappingKey(event, false);
    case State::BlockMappingValue: return blockMappingValue(event);
    case State::FlowSequenceFirstEntry: return flowSequenceEntry(event, true);
    case State::FlowSequenceEntry: return flowSequenceEntry(event, false);
    case State::FlowSequenceEntryMappingKey: return flowSequenceEntryMappingKey(event);
    case State::FlowSequenceEntryMappingValue: return flowSequenceEntryMappingValue(event);
    case State::FlowSequenceEntryMappingEnd: return flowSequenceEntryMappingEnd(event);
    case State::FlowMappingFirstKey: return flowMappingKey(event, true);
    case State::FlowMappingKey: return flowMappingKey(event, false);
    case State::FlowMappingValue: return flowMappingValue(event, false);
    case State::FlowMappingEmptyValue: return flowMappingValue(event, true);
    case State::End: break;
  }
  return false;
}

bool Parser::streamStart(Event& event) {
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  simpleEvent(event, EventType::StreamStart, token->start, token->end);
  state_ = State::ImplicitDocumentStart;
  tokenizer_.Skip();
  return true;
}

// Only the first document may begin without '---', which is what `implicit` allows. Later ones
// need the marker, or the stream must end.
bool Parser::documentStart(Event& event, bool implicit) {
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  if (!implicit) {
    // documentEnd takes a single '...', so repeated ones are passed over here.
    while (token->type == TokenType::DocumentEnd) {
      if (!(token = skipAndPeek())) return false;
    }
  }
  if (implicit && token->type != TokenType::VersionDirective && token->type != TokenType::TagDirective &&
      token->type != TokenType::DocumentStart && token->type != TokenType::StreamEnd) {
    // The head token is no directive in this branch, so this call takes nothing and only resets
    // the tag handles to the defaults. That is why `token` can still be used below.
    if (!processDirectives()) return false;
    // Pushed for the document's root node, which pops it when it is complete.
    states_.push_back(State::DocumentEnd);
    state_ = State::BlockNode;
    simpleEvent(event, EventType::DocumentStart, token->start, token->start);
    return true;
  }
  if (token->type != TokenType::StreamEnd) {
    // Kept before the directives are taken, so the event reaches from the first directive to the
    // end of '---'.
    Mark start = token->start;
    if (!processDirectives()) return false;
    if (!(token = tokenizer_.Peek())) return false;
    if (token->type != TokenType::DocumentStart) return fail(texts::kExpectedDocumentStart, token->start, {});
    states_.push_back(State::DocumentEnd);
    // Unlike the bare document above, one opened by '---' may have no content at all, which
    // documentContent checks for.
    state_ = State::DocumentContent;
    simpleEvent(event, EventType::DocumentStart, start, token->end);
    tokenizer_.Skip();
    return true;
  }
  simpleEvent(event, EventType::StreamEnd, token->start, token->end);
  state_ = State::End;
  tokenizer_.Skip();
  return true;
}

bool Parser::processDirectives() {
  bool versionSeen = false;
  // Tag declarations hold for one document only, so those of the previous document are dropped
  // first.
  tagDirectives_.clear();
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  while (token->type == TokenType::VersionDirective || token->type == TokenType::TagDirective) {
    if (token->type == TokenType::VersionDirective) {
      if (versionSeen) return fail(texts::kDuplicateYamlDirective, token->start, {});
      if (token->major != 1 || token->minor != 1) return fail(texts::kIncompatibleDocument, token->start, {});
      versionSeen = true;
    } else {
      // try_emplace keeps the first entry and reports false on a repeated handle, which counts as
      // a duplicate even if both prefixes are the same.
      if (!tagDirectives_.try_emplace(token->handle, token->value).second) {
        return fail(texts::kDuplicateTagDirective, token->start, {});
      }
    }
    if (!(token = skipAndPeek())) return false;
  }
  // A declaration of a default handle replaces it.
  tagDirectives_.try_emplace(tags::kPrimaryHandle, tags::kPrimaryPrefix);
  // The defaults go in after the loop. Were they there earlier, a document declaring one of these
  // handles itself would be refused as a duplicate.
  tagDirectives_.try_emplace(tags::kSecondaryHandle, tags::kStandardPrefix);
  return true;
}

bool Parser::documentContent(Event& event) {
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  switch (token->type) {
    case TokenType::VersionDirective:
    case TokenType::TagDirective:
    case TokenType::DocumentStart:
    case TokenType::DocumentEnd:
    case TokenType::StreamEnd:
      // Nothing stands between '---' and the next marker, so the root is an empty scalar. No node
      // runs to pop the DocumentEnd state pushed by documentStart, so it is popped here, and the
      // marker stays for that state to read.
      state_ = popState();
      return emptyScalar(event, token->start);
    default:
      return node(event, true, false);
  }
}

// With '...' the event covers that token; without it the event has no width and the head token is
// left for the next document. After `a`, `...`, `b` on three lines, the parser fails at b, because
// DocumentStart then wants '---'.
bool Parser::documentEnd(Event& event) {
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  Mark start = token->start;
  Mark end = token->start;
  bool explicitEnd = token->type == TokenType::DocumentEnd;
  if (explicitEnd) end = token->end;
  simpleEvent(event, EventType::DocumentEnd, start, end);
  if (explicitEnd) tokenizer_.Skip();
  state_ = State::DocumentStart;
  return true;
}

// The state to follow this node must already be on the stack. An alias or scalar pops it at once,
// a collection only at its end. `block` permits block collections, and `indentlessSequence`
// permits a sequence whose dashes open no block of their own.
bool Parser::node(Event& event, bool block, bool indentlessSequence) {
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  // Tested before any properties are taken, so an alias never carries an anchor or tag. The
  // event's anchor field holds the name it refers to.
  if (token->type == TokenType::Alias) {
    state_ = popState();
    simpleEvent(event, EventType::Alias, token->start, token->end);
    event.anchor = token->value;
    tokenizer_.Skip();
    return true;
  }
  // Most nodes have no properties; they pay for no call.
  Properties properties{.start = token->start, .end = token->start};
  if (token->type == TokenType::Anchor || token->type == TokenType::Tag) {
    if (!takeProperties(token, properties)) return false;
  }
  // The tag goes straight into the event, which every outcome but a
  // failure overwrites except for its tag.
  event.tag = {};
  if (properties.tagged && !resolveTag(properties, event.tag)) return false;
  return nodeContent(event, *token, properties, block, indentlessSequence);
}

bool Parser::takeProperties(Token*& token, Properties& properties) {
  bool anchored = false;
  // A second anchor or a second tag ends the loop and stays the head token. nodeContent finds no
  // content in it and makes an empty scalar from the properties taken so far.
  while ((token->type == TokenType::Anchor && !anchored) || (token->type == TokenType::Tag && !properties.tagged)) {
    if (token->type == TokenType::Anchor) {
      anchored = true;
      properties.anchor = token->value;
    } else {
      properties.tagged = true;
      properties.tagMark = token->start;
      properties.handle = token->handle;
      properties.suffix = token->value;
    }
    // Moves along with each property, so an empty scalar made from properties alone ends after the
    // last of them.
    properties.end = token->end;
    if (!(token = skipAndPeek())) return false;
  }
  return true;
}

bool Parser::resolveTag(const Properties& properties, TagText& tag) {
  // Without a handle the suffix is already the whole tag and needs no lookup. Otherwise, after
  // `%TAG !e! !app-`, the tag `!e!box` resolves to the prefix "!app-" and the suffix "box".
  if (properties.handle.empty()) {
    tag = TagText({}, properties.suffix);
    return true;
  }
  const std::string_view* prefix = tagPrefix(properties.handle);
  if (prefix == nullptr) return fail(texts::kUndefinedTagHandle, properties.tagMark, properties.start);
  tag = TagText(*prefix, properties.suffix);
  return true;
}

bool Parser::nodeContent(Event& event, const Token& token, const Properties& properties, bool block,
                         bool indentlessSequence) {
  // Used instead of simpleEvent, which would clear the tag that node has already written. The
  // event starts at the properties, if there are any, not at the content.
  auto startEvent = [&](EventType type, Style style, Mark eventEnd) {
    event.type = type;
    event.style = style;
    event.start = properties.start;
    event.end = eventEnd;
    event.anchor = properties.anchor;
    event.value = {};
  };
  // The first '-' is not taken, because indentlessSequenceEntry expects it as the head of the
  // first entry. The opening tokens of the other collections also stay, for entryToken to take.
  if (indentlessSequence && token.type == TokenType::BlockEntry) {
    state_ = State::IndentlessSequenceEntry;
    startEvent(EventType::SequenceStart, Style::Block, token.end);
    return true;
  }
  switch (token.type) {
    case TokenType::Scalar:
      state_ = popState();
      return scalar(event, token, properties.start, properties.anchor);
    case TokenType::FlowSequenceStart:
      state_ = State::FlowSequenceFirstEntry;
      startEvent(EventType::SequenceStart, Style::Flow, token.end);
      return true;
    case TokenType::FlowMappingStart:
      state_ = State::FlowMappingFirstKey;
      startEvent(EventType::MappingStart, Style::Flow, token.end);
      return true;
    case TokenType::BlockSequenceStart:
      // Inside flow collections `block` is false, and a block start is then no content: it ends as
      // an empty scalar if there are properties, or as a failure.
      if (!block) break;
      state_ = State::BlockSequenceFirstEntry;
      startEvent(EventType::SequenceStart, Style::Block, token.end);
      return true;
    case TokenType::BlockMappingStart:
      if (!block) break;
      state_ = State::BlockMappingFirstKey;
      startEvent(EventType::MappingStart, Style::Block, token.end);
      return true;
    default:
      break;
  }
  if (!properties.anchor.empty() || properties.tagged) {
    // An anchor or tag with nothing after it stands for an empty scalar.
    state_ = popState();
    startEvent(EventType::Scalar, Style::Plain, properties.end);
    return true;
  }
  return fail(texts::kExpectedNodeContent, token.start, properties.start);
}

bool Parser::blockSequenceEntry(Event& event, bool first) {
  Token* token = entryToken(first);
  if (!token) return false;
  if (token->type == TokenType::BlockEntry) {
    // Saved before the dash is taken, so that an empty entry is placed right behind its own dash
    // rather than at the next token.
    Mark mark = token->end;
    if (!(token = skipAndPeek())) return false;
    return nodeOrEmpty(event, *token, Tokens(TokenType::BlockEntry, TokenType::BlockEnd), mark, State::BlockSequenceEntry,
                       true, false);
  }
  if (token->type == TokenType::BlockEnd) return endCollection(event, EventType::SequenceEnd, *token);
  return fail(texts::kExpectedSequenceEntry, token->start, marks_.back());
}

bool Parser::indentlessSequenceEntry(Event& event) {
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  if (token->type == TokenType::BlockEntry) {
    Mark mark = token->end;
    if (!(token = skipAndPeek())) return false;
    // Key and Value also mean an empty entry here, because the enclosing mapping goes on at once
    // with no block end between. In `k:`, `- a`, `-`, `m: 1` on four lines, the second entry is
    // empty since a Key follows.
    return nodeOrEmpty(event, *token, Tokens(TokenType::BlockEntry, TokenType::Key, TokenType::Value, TokenType::BlockEnd),
                       mark, State::IndentlessSequenceEntry, true, false);
  }
  // This sequence has no closing token and never stored a mark, so endCollection would be wrong
  // here: it would take a token of the enclosing mapping and drop that mapping's mark.
  state_ = popState();
  simpleEvent(event, EventType::SequenceEnd, token->start, token->start);
  return true;
}

bool Parser::blockMappingKey(Event& event, bool first) {
  Token* token = entryToken(first);
  if (!token) return false;
  if (token->type == TokenType::Key) {
    Mark mark = token->end;
    if (!(token = skipAndPeek())) return false;
    // A missing key becomes an empty scalar, so keys and values still alternate in the events.
    return nodeOrEmpty(event, *token, Tokens(TokenType::Key, TokenType::Value, TokenType::BlockEnd), mark,
                       State::BlockMappingValue, true, true);
  }
  if (token->type == TokenType::BlockEnd) return endCollection(event, EventType::MappingEnd, *token);
  return fail(texts::kExpectedKey, token->start, marks_.back());
}

bool Parser::blockMappingValue(Event& event) {
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  if (token->type == TokenType::Value) {
    Mark mark = token->end;
    if (!(token = skipAndPeek())) return false;
    return nodeOrEmpty(event, *token, Tokens(TokenType::Key, TokenType::Value, TokenType::BlockEnd), mark,
                       State::BlockMappingKey, true, true);
  }
  // A key without ':' still gets a value, as in `? a` followed by `? b`. The head token is left
  // for blockMappingKey.
  state_ = State::BlockMappingKey;
  return emptyScalar(event, token->start);
}

bool Parser::flowSequenceEntry(Event& event, bool first) {
  Token* token = entryToken(first);
  if (!token) return false;
  if (token->type != TokenType::FlowSequenceEnd) {
    // Each entry after the first must be preceded by a comma, which is taken here.
    if (!first) {
      if (token->type != TokenType::FlowEntry) {
        return fail(texts::kExpectedFlowSequenceEnd, token->start, marks_.back());
      }
      if (!(token = skipAndPeek())) return false;
    }
    // A pair written straight into a sequence becomes a mapping of its own: `[a: b]` gives
    // sequence start, mapping start, a, b, mapping end, sequence end. The Key token is taken now,
    // so the next state starts at the key's node.
    if (token->type == TokenType::Key) {
      state_ = State::FlowSequenceEntryMappingKey;
      simpleEvent(event, EventType::MappingStart, token->start, token->end);
      event.style = Style::Flow;
      tokenizer_.Skip();
      return true;
    }
    // Looked at again because a comma may stand before the bracket: `[a, ]` has one entry. In
    // `[a,,b]` the second comma reaches node and fails there.
    if (token->type != TokenType::FlowSequenceEnd) {
      return nodeThen(event, *token, State::FlowSequenceEntry, false, false);
    }
  }
  return endCollection(event, EventType::SequenceEnd, *token);
}

bool Parser::flowSequenceEntryMappingKey(Event& event) {
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  return nodeOrEmpty(event, *token, Tokens(TokenType::Value, TokenType::FlowEntry, TokenType::FlowSequenceEnd),
                     token->start, State::FlowSequenceEntryMappingValue, false, false);
}

bool Parser::flowSequenceEntryMappingValue(Event& event) {
  return flowValue(event, TokenType::FlowSequenceEnd, State::FlowSequenceEntryMappingEnd);
}

// The pair has no closing token, so the event has no width and takes nothing. No state or mark was
// stored when the pair opened, hence the direct return to FlowSequenceEntry without a pop.
bool Parser::flowSequenceEntryMappingEnd(Event& event) {
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  state_ = State::FlowSequenceEntry;
  simpleEvent(event, EventType::MappingEnd, token->start, token->start);
  return true;
}

bool Parser::flowMappingKey(Event& event, bool first) {
  Token* token = entryToken(first);
  if (!token) return false;
  if (token->type != TokenType::FlowMappingEnd) {
    if (!first) {
      if (token->type != TokenType::FlowEntry) {
        return fail(texts::kExpectedFlowMappingEnd, token->start, marks_.back());
      }
      if (!(token = skipAndPeek())) return false;
    }
    if (token->type == TokenType::Key) {
      if (!(token = skipAndPeek())) return false;
      return nodeOrEmpty(event, *token, Tokens(TokenType::Value, TokenType::FlowEntry, TokenType::FlowMappingEnd),
                         token->start, State::FlowMappingValue, false, false);
    }
    if (token->type != TokenType::FlowMappingEnd) {
      // A node with no Key token before it is a key alone, and FlowMappingEmptyValue then supplies
      // its value: `{a, b: c}` gives a, an empty scalar, b, c.
      return nodeThen(event, *token, State::FlowMappingEmptyValue, false, false);
    }
  }
  return endCollection(event, EventType::MappingEnd, *token);
}

bool Parser::flowMappingValue(Event& event, bool empty) {
  if (!empty) return flowValue(event, TokenType::FlowMappingEnd, State::FlowMappingKey);
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  state_ = State::FlowMappingKey;
  return emptyScalar(event, token->start);
}

// Serves both flow mappings and single pairs, which differ in the closing token and the state that
// follows. In `{a: , b: 1}` the comma after ':' makes the value of a empty, and is left for
// flowMappingKey to take.
bool Parser::flowValue(Event& event, TokenType collectionEnd, State then) {
  Token* token = tokenizer_.Peek();
  if (!token) return false;
  if (token->type == TokenType::Value) {
    if (!(token = skipAndPeek())) return false;
    return nodeOrEmpty(event, *token, Tokens(TokenType::FlowEntry, collectionEnd), token->start, then, false, false);
  }
  state_ = then;
  return emptyScalar(event, token->start);
}

// Callers overwrite their token pointer with the result, and copy any mark they need from the old
// token beforehand.
Token* Parser::skipAndPeek() {
  tokenizer_.Skip();
  return tokenizer_.Peek();
}

Token* Parser::entryToken(bool first) {
  Token* token = tokenizer_.Peek();
  if (token == nullptr || !first) return token;
  // Pushed once per collection and removed by endCollection, so marks_.back() is the innermost
  // collection with an opening token.
  marks_.push_back(token->start);
  return skipAndPeek();
}

bool Parser::scalar(Event& event, const Token& token, Mark start, std::string_view anchor) {
  event.type = EventType::Scalar;
  event.style = token.style;
  event.start = start;
  event.end = token.end;
  event.anchor = anchor;
  event.value = token.value;
  tokenizer_.Skip();
  return true;
}

bool Parser::nodeThen(Event& event, const Token& token, State then, bool block, bool indentlessSequence) {
  // Most nodes are scalars without anchor or tag; they take no turn through
  // the state stack.
  if (token.type == TokenType::Scalar) {
    state_ = then;
    // node, which normally resets the tag, is bypassed here, so a tag from the previous event has
    // to be cleared.
    event.tag = {};
    return scalar(event, token, token.start, {});
  }
  // Must come before node, which may pop this state within the same call.
  states_.push_back(then);
  return node(event, block, indentlessSequence);
}

bool Parser::nodeOrEmpty(Event& event, const Token& next, TokenSet enders, Mark emptyAt, State then, bool block,
                         bool indentlessSequence) {
  // The mask test asks whether `next` is one of `enders`. If it is, it is not taken, and the
  // following state deals with it.
  if ((enders & Tokens(next.type)) == 0) return nodeThen(event, next, then, block, indentlessSequence);
  state_ = then;
  return emptyScalar(event, emptyAt);
}

// For collections opened through entryToken: one state and one mark go together. The token's marks
// are read before Skip takes it.
bool Parser::endCollection(Event& event, EventType type, const Token& token) {
  state_ = popState();
  marks_.pop_back();
  simpleEvent(event, type, token.start, token.end);
  tokenizer_.Skip();
  return true;
}

// The pointer leads into the map, so it holds only until processDirectives clears the map for the
// next document.
const std::string_view* Parser::tagPrefix(std::string_view handle) const {
  auto found = tagDirectives_.find(handle);
  return found == tagDirectives_.end() ? nullptr : &found->second;
}

}  // namespace tvane::recipe::yaml
