// The node tree of a YAML document, as the syntax layer hands it to the
// decoder.
//
// A recipe may hold millions of nodes, so a node is small and owns nothing:
// its texts are views into text blocks of the Document (standard tags are
// views onto static strings), and its children a range of a pointer block of
// the Document, filled once the collection has ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tvane::recipe::yaml {

enum class NodeKind : std::uint8_t { Scalar, Sequence, Mapping, Alias };

enum class Style : std::uint8_t { Plain, SingleQuoted, DoubleQuoted, Literal, Folded, Block, Flow };

struct Node {
  // Short form ("!!str", "!!map", "!!int", ...) for the standard tags, other
  // tags in full. Untagged plain scalars carry their resolved kind, untagged
  // quoted and block scalars "!!str", an untagged plain "<<" "!!merge",
  // untagged collections "!!seq" and "!!map".
  std::string_view tag;
  std::string_view text;    // a scalar's value; an alias's anchor name
  std::string_view anchor;  // empty when the node has none
  // Sequence items, or mapping keys and values alternating, in file order.
  std::span<Node* const> children;
  Node* target = nullptr;   // the node an alias refers to
  int line = 0;    // 1-based, of the node's first token
  int column = 0;  // 1-based
  NodeKind kind = NodeKind::Scalar;
  Style style = Style::Plain;
  bool explicitTag = false;
};

// Hands out storage that stays in place for the life of the owner: items
// are carved from large blocks, so millions of small pieces cost few
// allocations; a piece larger than a block gets a block of its own.
template <typename T, std::size_t BlockItems>
class BlockArena {
 public:
  // `count` default-initialized items, contiguous.
  T* Allocate(std::size_t count) {
    if (count > BlockItems) {
      blocks_.push_back(std::make_unique_for_overwrite<T[]>(count));
      return blocks_.back().get();
    }
    if (count > left_) {
      blocks_.push_back(std::make_unique_for_overwrite<T[]>(BlockItems));
      next_ = blocks_.back().get();
      left_ = BlockItems;
    }
    T* result = next_;
    next_ += count;
    left_ -= count;
    return result;
  }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  T* next_ = nullptr;
  std::size_t left_ = 0;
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
  static constexpr std::size_t kBlockNodes = 4096;
  std::vector<std::unique_ptr<Node[]>> blocks_;
  std::size_t count_ = 0;
};

// Owns every node of one document, and the texts and child lists they view.
struct Document {
  NodeStore nodes;
  Node* root = nullptr;

  Node* NewNode() { return nodes.Add(); }

  // A copy of `text` that lives as long as the document.
  std::string_view KeepText(std::string_view text) {
    if (text.empty()) return {};
    char* copy = texts.Allocate(text.size());
    std::memcpy(copy, text.data(), text.size());
    return std::string_view(copy, text.size());
  }

  // A copy of `children` that lives as long as the document.
  std::span<Node* const> KeepChildren(std::span<Node* const> children) {
    if (children.empty()) return {};
    Node** copy = childLists.Allocate(children.size());
    std::memcpy(copy, children.data(), children.size() * sizeof(Node*));
    return std::span<Node* const>(copy, children.size());
  }

  BlockArena<char, 64 * 1024> texts;
  BlockArena<Node*, 16 * 1024> childLists;
};

}  // namespace tvane::recipe::yaml
