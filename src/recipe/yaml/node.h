// The node tree of a YAML document, as the syntax layer hands it to the
// decoder.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace tvane::recipe::yaml {

enum class NodeKind { Scalar, Sequence, Mapping, Alias };

enum class Style { Plain, SingleQuoted, DoubleQuoted, Literal, Folded, Block, Flow };

struct Node {
  NodeKind kind = NodeKind::Scalar;
  // Short form ("!!str", "!!map", "!!int", ...) for the standard tags, other
  // tags in full. Untagged plain scalars carry their resolved kind, untagged
  // quoted and block scalars "!!str", an untagged plain "<<" "!!merge",
  // untagged collections "!!seq" and "!!map".
  std::string tag;
  bool explicitTag = false;
  Style style = Style::Plain;
  std::string text;    // a scalar's value; an alias's anchor name
  std::string anchor;  // empty when the node has none
  // Sequence items, or mapping keys and values alternating, in file order.
  std::vector<Node*> children;
  Node* target = nullptr;  // the node an alias refers to
  int line = 0;            // 1-based, of the node's first token
  int column = 0;          // 1-based
};

// Owns every node of one document; pointers stay valid as nodes are added.
struct Document {
  std::deque<Node> nodes;
  Node* root = nullptr;

  Node* NewNode() { return &nodes.emplace_back(); }
};

}  // namespace tvane::recipe::yaml
