// The node tree of a YAML document, as the syntax layer hands it to the
// decoder.
#pragma once

#include <cstddef>
#include <memory>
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

// Holds the nodes of one document in large blocks: pointers stay valid as
// nodes are added, and a tree of millions of nodes costs few allocations.
class NodeStore {
 public:
  Node* Add() {
    if (count_ % kBlockNodes == 0) blocks_.push_back(std::make_unique<Node[]>(kBlockNodes));
    return &blocks_.back()[count_++ % kBlockNodes];
  }
  std::size_t size() const { return count_; }

 private:
  static constexpr std::size_t kBlockNodes = 1024;
  std::vector<std::unique_ptr<Node[]>> blocks_;
  std::size_t count_ = 0;
};

// Owns every node of one document.
struct Document {
  NodeStore nodes;
  Node* root = nullptr;

  Node* NewNode() { return nodes.Add(); }
};

}  // namespace tvane::recipe::yaml
