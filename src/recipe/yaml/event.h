// The parsing events between the parser and the composer.
#pragma once

#include <cstdint>
#include <string_view>

#include "recipe/yaml/mark.h"
#include "recipe/yaml/node.h"
#include "recipe/yaml/tag_text.h"

namespace tvane::recipe::yaml {

enum class EventType : std::uint8_t {
  StreamStart,
  StreamEnd,
  DocumentStart,
  DocumentEnd,
  Alias,  // anchor holds the name referred to
  Scalar,
  SequenceStart,
  SequenceEnd,
  MappingStart,
  MappingEnd,
};

struct Event {
  EventType type = EventType::StreamStart;
  Style style = Style::Plain;  // scalar style, or Block/Flow for collections
  Mark start;
  Mark end;
  // Views into the tokenizer's text blocks or the input.
  std::string_view anchor;
  // The tag in full: the prefix its handle stands for, then its suffix; both
  // view the tokenizer's text blocks or static storage. Empty when the node
  // has none.
  TagText tag;
  std::string_view value;
};

}  // namespace tvane::recipe::yaml
