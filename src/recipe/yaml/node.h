// The node tree of a YAML document, as the syntax layer hands it to the
// decoder.
//
// A recipe may hold millions of nodes, so a node is small and owns nothing:
// its texts are views into text blocks of the Document (standard tags are
// views onto static strings), and its children a range of a pointer block of
// the Document, filled once the collection has ended.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "recipe/yaml/tag_text.h"

namespace tvane::recipe::yaml {

enum class NodeKind : std::uint8_t { Scalar, Sequence, Mapping, Alias };

enum class Style : std::uint8_t { Plain, SingleQuoted, DoubleQuoted, Literal, Folded, Block, Flow };

// The longest text and the longest child list that a node records; the
// composer refuses longer ones rather than let a node keep a cut-down text.
inline constexpr std::size_t kMaxNodeSize = std::numeric_limits<std::uint32_t>::max();

// Thirty-two bytes: the two kinds of views a node may hold share their
// storage (a text or a child list; a tag or, for an alias, its target), one
// 32-bit size serves text or list, and the tag is reached through a pointer
// to shared views: an implicit tag is one view (standard tags point to
// static ones), an explicit tag the views of its head and tail (TagText).
// Anchors are rare: an anchored node's tag views are followed by the view
// of its anchor name.
class Node {
 public:
  // Short form ("!!str", "!!map", "!!int", ...) for the standard tags, other
  // tags in full. Untagged plain scalars carry their resolved kind, untagged
  // quoted and block scalars "!!str", an untagged plain "<<" "!!merge",
  // untagged collections "!!seq" and "!!map". Empty for an alias.
  TagText Tag() const {
    if (kind == NodeKind::Alias || tagOrTarget_.tag == nullptr) return {};
    const std::string_view* views = tagOrTarget_.tag;
    return explicitTag ? TagText(views[0], views[1]) : TagText(views[0]);
  }
  // A scalar's value; an alias's anchor name.
  std::string_view Text() const { return isCollection() ? std::string_view() : std::string_view(body_.text, size_); }
  // Empty when the node has none.
  std::string_view Anchor() const {
    return anchored_ ? tagOrTarget_.tag[explicitTag ? 2 : 1] : std::string_view();
  }
  // Sequence items, or mapping keys and values alternating, in file order.
  std::span<Node* const> Children() const {
    return isCollection() ? std::span<Node* const>(body_.children, size_) : std::span<Node* const>();
  }
  // The node an alias refers to; never null in a tree the composer built,
  // which refuses an alias of an anchor not defined before it.
  Node* Target() const { return kind == NodeKind::Alias ? tagOrTarget_.target : nullptr; }

  // The texts and lists given must outlive the node (the Document's own, or
  // static), and hold at most kMaxNodeSize items. The kind is set first.
  //
  // An implicit tag, one view.
  void SetTag(const std::string_view* tag) { setTagViews(tag, false, false); }
  // An explicit tag, the views of its head and tail (Document::KeepTag).
  void SetExplicitTag(const std::string_view* headAndTail) { setTagViews(headAndTail, true, false); }
  // The tag's views as for SetTag or SetExplicitTag, followed by the anchor
  // name's (Document::KeepTagAndAnchor).
  void SetTagAndAnchor(const std::string_view* tagAndAnchor, bool explicitTagged) {
    setTagViews(tagAndAnchor, explicitTagged, true);
  }
  void SetText(std::string_view text) {
    body_.text = text.data();
    size_ = static_cast<std::uint32_t>(text.size());
  }
  void SetChildren(std::span<Node* const> children) {
    body_.children = children.data();
    size_ = static_cast<std::uint32_t>(children.size());
  }
  void SetTarget(Node* target) { tagOrTarget_.target = target; }

 private:
  bool isCollection() const { return kind == NodeKind::Sequence || kind == NodeKind::Mapping; }
  void setTagViews(const std::string_view* views, bool explicitTagged, bool anchored) {
    tagOrTarget_.tag = views;
    explicitTag = explicitTagged;
    anchored_ = anchored;
  }

  union {
    const char* text;
    Node* const* children;
  } body_{nullptr};
  union {
    const std::string_view* tag;
    Node* target;
  } tagOrTarget_{nullptr};
  std::uint32_t size_ = 0;

 public:
  int line = 0;    // 1-based, of the node's first token
  int column = 0;  // 1-based
  NodeKind kind = NodeKind::Scalar;
  Style style = Style::Plain;
  // Set by SetExplicitTag and SetTagAndAnchor; read only.
  bool explicitTag : 1 = false;
  // A collection whose contents were parsed and checked but not built,
  // because the caller said it would never read them (RootValueFilter).
  bool pruned : 1 = false;

 private:
  bool anchored_ : 1 = false;
};

// The tree's size grows with this; keep it from creeping back up.
static_assert(sizeof(Node) <= 32);

// Hands out storage that stays in place for the life of the owner: items
// are carved from large blocks, so millions of small pieces cost few
// allocations; a piece larger than a block gets a block of its own. The
// first block holds a kilobyte, each next one twice as much as the one
// before, up to 8 MiB, so that a short recipe's blocks share a page or two
// (a page is a fault the first time it is touched, a block's items are all
// constructed when it is made, and a block past the allocator's mapping
// threshold costs two system calls of its own), and a large document is
// carved from blocks that the system can back with large pages
// (platform::AdviseLargeBlock), which spares most of the page faults of
// filling them.
template <typename T>
class BlockArena {
 public:
  BlockArena() = default;
  // The one moved from starts afresh, so it never carves from a block it
  // gave away.
  BlockArena(BlockArena&& other) noexcept
      : blocks_(std::move(other.blocks_)), next_(std::exchange(other.next_, nullptr)),
        left_(std::exchange(other.left_, 0)), blockItems_(std::exchange(other.blockItems_, kFirstBlockItems)) {}
  BlockArena& operator=(BlockArena&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    next_ = std::exchange(other.next_, nullptr);
    left_ = std::exchange(other.left_, 0);
    blockItems_ = std::exchange(other.blockItems_, kFirstBlockItems);
    return *this;
  }

  // `count` default-initialized items, contiguous.
  T* Allocate(std::size_t count) {
    // A piece larger than a block tells of a document that is not small,
    // as a full block does: the blocks after it are larger.
    if (count > blockItems_) {
      grow();
      return newBlock(count);
    }
    if (count > left_) {
      next_ = newBlock(blockItems_);
      left_ = blockItems_;
      grow();
    }
    T* result = next_;
    next_ += count;
    left_ -= count;
    return result;
  }

 private:
  static constexpr std::size_t kFirstBlockItems = 1024 / sizeof(T);
  static constexpr std::size_t kLargestBlockItems = (std::size_t{8} << 20) / sizeof(T);

  void grow() {
    if (blockItems_ < kLargestBlockItems) blockItems_ *= 2;
  }

  T* newBlock(std::size_t items) {
    blocks_.push_back(std::make_unique_for_overwrite<T[]>(items));
    T* block = blocks_.back().get();
    platform::AdviseLargeBlock(block, items * sizeof(T));
    return block;
  }

  std::vector<std::unique_ptr<T[]>> blocks_;
  T* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t blockItems_ = kFirstBlockItems;
};

// Holds the nodes of one document in large blocks: pointers stay valid as
// nodes are added, and a tree of millions of nodes costs few allocations.
class NodeStore {
 public:
  Node* Add() {
    ++count_;
    return blocks_.Allocate(1);
  }
  std::size_t size() const { return count_; }

 private:
  BlockArena<Node> blocks_;
  std::size_t count_ = 0;
};

// Blocks of text that scalars, anchor names and tags are written to once,
// by the tokenizer, and viewed from then on.
using TextBlocks = BlockArena<char>;

// A copy of `text` that lives as long as `blocks`.
inline std::string_view KeepIn(TextBlocks& blocks, std::string_view text) {
  if (text.empty()) return {};
  char* copy = blocks.Allocate(text.size());
  std::memcpy(copy, text.data(), text.size());
  return std::string_view(copy, text.size());
}

// Owns every node of one document, and the texts and child lists they view.
struct Document {
  NodeStore nodes;
  Node* root = nullptr;
  // Size of the input the document was parsed from; what decoding may make
  // of aliases is bounded in proportion to it.
  std::size_t inputBytes = 0;

  Node* NewNode() { return nodes.Add(); }

  // A copy of `text` that lives as long as the document.
  std::string_view KeepText(std::string_view text) { return KeepIn(texts, text); }

  // The views of an explicit tag's head and tail, for Node::SetExplicitTag;
  // both texts must already live as long as the document.
  const std::string_view* KeepTag(TagText tag) {
    std::string_view* views = tags.Allocate(2);
    views[0] = tag.head();
    views[1] = tag.tail();
    return views;
  }

  // The views of a tag (one for an implicit tag, head and tail for an
  // explicit one) and then of `anchor`, for Node::SetTagAndAnchor; the texts
  // must already live as long as the document.
  const std::string_view* KeepTagAndAnchor(TagText tag, bool explicitTagged, std::string_view anchor) {
    std::string_view* views = tags.Allocate(explicitTagged ? 3 : 2);
    std::size_t next = 0;
    views[next++] = tag.head();
    if (explicitTagged) views[next++] = tag.tail();
    views[next] = anchor;
    return views;
  }

  // A copy of `children` that lives as long as the document.
  std::span<Node* const> KeepChildren(std::span<Node* const> children) {
    if (children.empty()) return {};
    Node** copy = childLists.Allocate(children.size());
    std::memcpy(copy, children.data(), children.size() * sizeof(Node*));
    return std::span<Node* const>(copy, children.size());
  }

  TextBlocks texts;
  // The tokenizer's texts, which scalar and alias nodes view.
  TextBlocks tokenTexts;
  BlockArena<Node*> childLists;
  BlockArena<std::string_view> tags;
};

}  // namespace tvane::recipe::yaml
