// The parsing events between the parser and the composer.
#pragma once

#include <cstdint>
#include <string>

#include "recipe/yaml/mark.h"
#include "recipe/yaml/node.h"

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
  std::string anchor;
  std::string tag;  // handle expanded; empty when the node has none
  std::string value;
};

}  // namespace tvane::recipe::yaml
