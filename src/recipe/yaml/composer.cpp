// Nodes are attached to the innermost open collection kept on an explicit
// stack, so deep nesting needs no recursion; a collection's children are
// gathered on a shared stack and handed over when it ends. Anchors are
// registered as soon as their node starts, which lets an alias inside a node
// refer to it. Inside a pruned value the stack still follows the nesting,
// but only anchored nodes are built, each as a tree of its own that no
// collection holds.
#include "recipe/yaml/composer.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "recipe/yaml/problem_texts.h"
#include "recipe/yaml/resolve.h"
#include "recipe/yaml/tag_text.h"
#include "recipe/yaml/tags.h"

namespace tvane::recipe::yaml {

namespace {

class Composer {
 public:
  Composer(Parser& parser, RootValueFilter readsValue, std::size_t maxNodeSize)
      : parser_(parser), readsValue_(readsValue), maxNodeSize_(maxNodeSize) {}

  Composition Run() {
    Event event;
    if (!next(event)) return failed();  // the stream start
    if (!next(event)) return failed();
    if (event.type != EventType::DocumentStart) return {};
    document_ = std::make_unique<Document>();
    while (true) {
      if (!next(event)) return failed();
      switch (event.type) {
        case EventType::DocumentEnd:
          document_->tokenTexts = parser_.TakeTexts();
          return Composition{std::move(document_), std::nullopt};
        case EventType::Alias: {
          auto found = anchors_.find(event.anchor);
          if (found == anchors_.end()) {
            return Composition{nullptr,
                               Problem{ProblemKind::Structure, texts::UnknownAnchor(event.anchor), {}, {}}};
          }
          if (Node* node = start(event, NodeKind::Alias)) {
            if (event.anchor.size() > maxNodeSize_) return tooLarge(texts::kTextTooLong, event.start);
            node->SetText(own(event.anchor));
            node->SetTarget(found->second);
          }
          break;
        }
        case EventType::Scalar:
          if (Node* node = start(event, NodeKind::Scalar)) {
            if (event.value.size() > maxNodeSize_) return tooLarge(texts::kTextTooLong, event.start);
            node->SetText(own(event.value));
          }
          break;
        case EventType::SequenceStart:
        case EventType::MappingStart:
          startCollection(event, event.type == EventType::MappingStart ? NodeKind::Mapping : NodeKind::Sequence);
          break;
        case EventType::SequenceEnd:
        case EventType::MappingEnd: {
          const Open& done = open_.back();
          if (!done.discarding) {
            if (pending_.size() - done.firstChild > maxNodeSize_) return tooLarge(texts::kTooManyChildren, done.start);
            done.node->SetChildren(
                document_->KeepChildren(std::span<Node* const>(pending_).subspan(done.firstChild)));
            pending_.resize(done.firstChild);
          }
          open_.pop_back();
          break;
        }
        case EventType::StreamStart:
        case EventType::StreamEnd:
        case EventType::DocumentStart:
          break;
      }
    }
  }

 private:
  bool next(Event& event) { return parser_.Next(event); }

  // A text of an event that a node is built with, in storage the document
  // owns: the tokenizer's blocks, which the document takes over at the end,
  // or else a copy, since the input goes once the parse is done.
  std::string_view own(std::string_view text) {
    return parser_.ViewsInput(text) ? document_->KeepText(text) : text;
  }

  Composition failed() { return Composition{nullptr, parser_.problem()}; }

  // A node that would have to be built larger than it can record, from `at`.
  static Composition tooLarge(std::string_view text, Mark at) {
    return Composition{nullptr, Problem{ProblemKind::Structure, std::string(text), at, at}};
  }

  bool discarding() const { return !open_.empty() && open_.back().discarding; }

  // Whether the collection starting now is a value of the root mapping that
  // the caller will not read. Anchored values are always read in full.
  bool prunes(const Event& event) const {
    if (readsValue_ == nullptr || open_.size() != 1 || discarding() || !event.anchor.empty()) return false;
    const Open& root = open_.front();
    bool afterKey = (pending_.size() - root.firstChild) % 2 == 1;
    return root.node->kind == NodeKind::Mapping && afterKey && !readsValue_(*pending_.back());
  }

  void startCollection(Event& event, NodeKind kind) {
    bool pruned = prunes(event);
    Node* node = start(event, kind);
    if (pruned) node->pruned = true;
    // A pruned value gathers no children; inside one, only anchored
    // collections have a node, and their contents are built.
    open_.push_back(Open{node, pending_.size(), pruned || node == nullptr, event.start});
  }

  // The node for an event, attached to the open collection; null inside a
  // pruned value unless the event names an anchor. Kept apart from build()
  // so that the many events of a pruned value cost only this test.
  Node* start(Event& event, NodeKind kind) {
    bool detached = discarding();
    if (detached && (kind == NodeKind::Alias || event.anchor.empty())) return nullptr;
    return build(event, kind, detached);
  }

  Node* build(Event& event, NodeKind kind, bool detached) {
    Node* node = document_->NewNode();
    node->kind = kind;
    node->style = event.style;
    node->line = static_cast<int>(event.start.line + 1);
    node->column = static_cast<int>(event.start.column + 1);
    // "!" alone is the non-specific tag: the node is treated as untagged.
    bool explicitTagged = !event.tag.empty() && event.tag != tags::kNonSpecific;
    const std::string_view* implicitTag = explicitTagged ? nullptr : implicitTagOf(event, kind);
    if (!event.anchor.empty() && kind != NodeKind::Alias) {
      TagText tag = explicitTagged ? shortTag(event.tag) : implicitTag != nullptr ? TagText(*implicitTag) : TagText();
      node->SetTagAndAnchor(document_->KeepTagAndAnchor(tag, explicitTagged, own(event.anchor)), explicitTagged);
      anchors_[event.anchor] = node;
    } else if (explicitTagged) {
      node->SetExplicitTag(document_->KeepTag(shortTag(event.tag)));
    } else if (implicitTag != nullptr) {
      node->SetTag(implicitTag);
    }
    return attach(node, detached);
  }

  // Hands a new node to the open collection, or makes it the root; a node
  // built inside a pruned value stays on its own.
  Node* attach(Node* node, bool detached) {
    if (detached) return node;
    if (open_.empty()) {
      document_->root = node;
    } else {
      pending_.push_back(node);
    }
    return node;
  }

  // The tag of a node written without one: a plain scalar's resolved kind,
  // "!!str" for other scalars, the collection's kind; none for an alias.
  static const std::string_view* implicitTagOf(const Event& event, NodeKind kind) {
    switch (kind) {
      case NodeKind::Scalar:
        if (event.style != Style::Plain) return &tags::kStr;
        if (event.value == tags::kMergeKey) return &tags::kMerge;
        return &ResolvePlain(event.value);
      case NodeKind::Sequence:
        return &tags::kSeq;
      case NodeKind::Mapping:
        return &tags::kMap;
      case NodeKind::Alias:
        break;
    }
    return nullptr;
  }

  // A tag in its short form: "!!" and the rest for one under the standard
  // prefix, other tags as they are. The pieces are the parser's, which the
  // document keeps; only a declared prefix that runs past the standard one
  // gets a short form of its own, made once and shared by every tag that
  // uses it.
  TagText shortTag(TagText tag) {
    if (!tag.StartsWith(tags::kStandardPrefix)) return tag;
    std::string_view prefix = tag.head();
    if (prefix.size() <= tags::kStandardPrefix.size()) {
      // The head is all or the start of the standard prefix; the tail holds the rest of it.
      return TagText(tags::kSecondaryHandle, tag.tail().substr(tags::kStandardPrefix.size() - prefix.size()));
    }
    auto [found, fresh] = shortPrefixes_.try_emplace(prefix.data());
    if (fresh) {
      std::string shortPrefix(tags::kSecondaryHandle);
      shortPrefix += prefix.substr(tags::kStandardPrefix.size());
      found->second = document_->KeepText(shortPrefix);
    }
    return TagText(found->second, tag.tail());
  }

  Parser& parser_;
  RootValueFilter readsValue_;
  std::size_t maxNodeSize_;
  std::unique_ptr<Document> document_;
  // Open collections, innermost last; their children wait in pending_ until
  // the collection ends. A discarding one gathers none: it is a pruned value
  // or lies inside one (and then has no node).
  struct Open {
    Node* node;
    std::size_t firstChild;
    bool discarding;
    Mark start;
  };
  std::vector<Open> open_;
  std::vector<Node*> pending_;
  // Names view the tokenizer's text blocks or the input, which both outlive
  // the composer.
  std::unordered_map<std::string_view, Node*> anchors_;
  // The short forms of declared prefixes that begin with the standard one,
  // by where the prefix's text lies: each declaration has its own.
  std::unordered_map<const char*, std::string_view> shortPrefixes_;
};

}  // namespace

Composition ComposeFirstDocument(Parser& parser, RootValueFilter readsValue, std::size_t maxNodeSize) {
  return Composer(parser, readsValue, maxNodeSize).Run();
}

}  // namespace tvane::recipe::yaml
