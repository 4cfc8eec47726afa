// The decoder on node trees built by hand: shapes the parser hands over,
// including ones no well-formed text produces.
#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recipe/decoder.h"
#include "recipe/yaml/resolve.h"
#include "recipe/yaml/tags.h"

namespace tvane::recipe {
namespace {

using yaml::Node;
using yaml::NodeKind;
using yaml::Style;
namespace tags = yaml::tags;

class Tree {
 public:
  Node* Plain(std::string text, int line) {
    Node* n = doc.NewNode();
    n->SetTag(text == tags::kMergeKey ? &tags::kMerge : &yaml::ResolvePlain(text));
    n->SetText(doc.KeepText(text));
    n->line = line;
    return n;
  }
  Node* Quoted(std::string text, int line) {
    Node* n = Plain(std::move(text), line);
    n->style = Style::DoubleQuoted;
    n->SetTag(&tags::kStr);
    return n;
  }
  Node* Tagged(std::string_view tag, std::string text, int line) {
    Node* n = Plain(std::move(text), line);
    n->SetExplicitTag(doc.KeepTag(yaml::TagText(tag)));
    return n;
  }
  Node* Seq(int line, std::initializer_list<Node*> items) { return collection(NodeKind::Sequence, tags::kSeq, line, items); }
  Node* Map(int line, std::initializer_list<Node*> pairs) { return collection(NodeKind::Mapping, tags::kMap, line, pairs); }
  Node* Alias(Node* target, std::string name, int line) {
    Node* n = doc.NewNode();
    n->kind = NodeKind::Alias;
    n->SetText(doc.KeepText(name));
    n->SetTarget(target);
    n->line = line;
    return n;
  }
  ReadResult Decode(Node* root) {
    doc.root = root;
    return DecodeDocument(&doc);
  }

  yaml::Document doc;

 private:
  Node* collection(NodeKind kind, const std::string_view& tag, int line, std::initializer_list<Node*> children) {
    Node* n = doc.NewNode();
    n->kind = kind;
    n->SetTag(&tag);
    n->style = Style::Block;
    n->SetChildren(doc.KeepChildren(std::span<Node* const>(children.begin(), children.size())));
    n->line = line;
    return n;
  }
};

TEST(DecodeDocument, NoDocumentIsTheEmptyRecord) {
  ReadResult result = DecodeDocument(nullptr);
  EXPECT_FALSE(result.error.has_value());
  EXPECT_EQ(result.data, YamlData{});
}

TEST(DecodeDocument, FillsBothListsInOrder) {
  Tree t;
  ReadResult result = t.Decode(t.Map(1, {t.Plain("up", 1), t.Seq(2, {t.Plain("a", 2), t.Plain("~", 3), t.Quoted("", 4)}),
                                         t.Plain("down", 5), t.Seq(6, {t.Tagged(tags::kBinary, "aGk=", 6)})}));
  ASSERT_FALSE(result.error.has_value()) << result.error->Text();
  EXPECT_EQ(result.data.Up, (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(result.data.Down, (std::vector<std::string>{"hi"}));
}

// The size rule counts every text made while an alias is followed: item
// texts, keys read to be compared with "up" and "down", and keys quoted by
// duplicate-key entries. With a 1 MiB input the bound is 20 MiB: twenty
// aliases of a 1 MiB text reach it exactly, and one more alias of a text of
// one byte trips the guard.
TEST(AliasGuard, SizeBoundIsExactForEachKindOfText) {
  const std::string mib(1 << 20, 'k');
  struct Shape {
    const char* name;
    // The node an alias refers to, holding the text once.
    Node* (*target)(Tree&, const std::string& text);
    // The root, with the aliases where the shape repeats its target.
    Node* (*root)(Tree&, Node* aliases);
    std::string errorAtBound;  // empty for none
  };
  const Shape shapes[] = {
      {"Items", [](Tree& t, const std::string& text) { return t.Quoted(text, 1); },
       [](Tree& t, Node* aliases) { return t.Map(1, {t.Plain("up", 2), aliases}); }, ""},
      {"MergedKeys", [](Tree& t, const std::string& text) { return t.Map(1, {t.Quoted(text, 1), t.Plain("v", 1)}); },
       [](Tree& t, Node* aliases) { return t.Map(1, {t.Plain("<<", 2), aliases}); }, ""},
      {"DuplicateKeys",
       [](Tree& t, const std::string& text) {
         return t.Map(1, {t.Quoted(text, 1), t.Plain("1", 1), t.Quoted(text, 1), t.Plain("2", 1)});
       },
       [](Tree& t, Node* aliases) { return t.Map(1, {t.Plain("up", 2), aliases}); },
       // One entry of the twenty takes the block past its own bound.
       "yaml: unmarshal errors:\n  line 1: mapping key \"" + mib + "\" already defined at line 1"},
  };
  for (const Shape& shape : shapes) {
    for (bool oneByteMore : {false, true}) {
      SCOPED_TRACE(std::string(shape.name) + (oneByteMore ? " one byte more" : " at the bound"));
      Tree t;
      t.doc.inputBytes = 1 << 20;
      Node* big = shape.target(t, mib);
      Node* aliases = t.Seq(2, {});
      std::vector<Node*> items(20, nullptr);
      for (Node*& item : items) item = t.Alias(big, "b", 2);
      if (oneByteMore) items.push_back(t.Alias(shape.target(t, "x"), "x", 2));
      aliases->SetChildren(t.doc.KeepChildren(items));
      ReadResult result = t.Decode(shape.root(t, aliases));
      if (oneByteMore) {
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->Text(), "yaml: document contains excessive aliasing");
      } else if (shape.errorAtBound.empty()) {
        EXPECT_FALSE(result.error.has_value()) << result.error->Text().substr(0, 200);
      } else {
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->Text(), shape.errorAtBound);
      }
    }
  }
}

// A hundred thousand mappings, each merging the next, with the last holding
// "up": far deeper than any call stack, and no alias on the way, so the guard
// never steps in.
TEST(DecodeDocument, LongMergeChainUsesNoCallStack) {
  Tree t;
  Node* last = t.Map(1, {t.Plain("up", 1), t.Seq(1, {t.Plain("deep", 1)})});
  for (int i = 0; i < 100'000; ++i) last = t.Map(1, {t.Plain("<<", 1), last});
  ReadResult result = t.Decode(last);
  ASSERT_FALSE(result.error.has_value()) << result.error->Text();
  EXPECT_EQ(result.data.Up, (std::vector<std::string>{"deep"}));
}

}  // namespace
}  // namespace tvane::recipe
