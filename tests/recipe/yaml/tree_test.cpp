// The trees built for sound input: scalar styles and their folding, tags,
// anchors and aliases, collections, documents, and node positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "../../support/case_name.h"
#include "dump.h"
#include "recipe/yaml/parse.h"

namespace tvane::recipe::yaml {
namespace {

using testing::Dump;

struct TreeCase {
  const char* name;
  // Held as a view of a string literal, which must not be written to, so the test copies it into a
  // string of its own before overwriting the input.
  std::string_view input;
  // The expected tree in the notation of Dump. A scalar is its tag, a letter for its style (p
  // plain, s single-quoted, d double-quoted, l literal, f folded) and its quoted text. Sequences
  // stand in brackets and mappings in braces, an anchor comes before the tag as &name, and an
  // alias is *name. The word none stands for input that holds no document.
  std::string_view tree;
};

// Each row compares the whole dump, so it fixes tags, styles, order and text together. Where lines
// fold, a single break becomes a space and a run of n breaks becomes n - 1 line feeds: in Folding
// the one break before c gives a space, the two before d give one line feed and the three before e
// give two. In IndentationIndicator the 2 fixes the indentation of the block, so the three spaces
// before x leave one in the value.
const TreeCase kTreeCases[] = {
    // Documents.
    {"Empty", "", "none"},
    {"CommentsOnly", "# a\n\n   # b\n", "none"},
    {"EmptyDocument", "---\n", "!!nullp\"\""},
    {"FirstDocumentOnly", "up: [a]\n---\ndown: [b]\n", "!!map{!!strp\"up\": !!seq[!!strp\"a\"]}"},
    {"UnclosedBracketAfterEnd", "up: [a]\n---\n[", "!!map{!!strp\"up\": !!seq[!!strp\"a\"]}"},
    {"ExplicitEnd", "a\n...\n---\n{\n", "!!strp\"a\""},
    {"VersionDirective", "%YAML 1.1\n---\na\n", "!!strp\"a\""},

    // Tabs that separate.
    {"TabAfterImplicitKeyValue", "up:\t[a]\n", "!!map{!!strp\"up\": !!seq[!!strp\"a\"]}"},
    {"TabsInFlow", "[\ta,\tb\t]\n", "!!seq[!!strp\"a\", !!strp\"b\"]"},
    {"TabAfterScalar", "a: b\t# c\n", "!!map{!!strp\"a\": !!strp\"b\"}"},

    // Plain scalars.
    {"Comment", "- echo hi # done\n- echo hi#done\n", "!!seq[!!strp\"echo hi\", !!strp\"echo hi#done\"]"},
    {"BackslashesKept", "- C:\\dev\n- dir C:\\Users\n", "!!seq[!!strp\"C:\\\\dev\", !!strp\"dir C:\\\\Users\"]"},
    {"PercentInside", "a: b %c @d `e\n", "!!map{!!strp\"a\": !!strp\"b %c @d `e\"}"},
    {"ColonInside", "- echo a:b\n- http://x\n", "!!seq[!!strp\"echo a:b\", !!strp\"http://x\"]"},
    {"Folding", "a: b\n  c\n\n  d\n\n\n  e\n", "!!map{!!strp\"a\": !!strp\"b c\\nd\\n\\ne\"}"},
    {"IndicatorsFollowedByText", "- -a\n- ?b\n- :c\n", "!!seq[!!strp\"-a\", !!strp\"?b\", !!strp\":c\"]"},
    {"FlowIndicatorsEnd", "[a:b, c]\n", "!!seq[!!strp\"a:b\", !!strp\"c\"]"},
    {"LineSeparatorKept", "a: b\xE2\x80\xA8  c\n", "!!map{!!strp\"a\": !!strp\"b\\xE2\\x80\\xA8c\"}"},
    {"LoneCarriageReturns", "a: |\r  x\r  y\rb: c\r", "!!map{!!strp\"a\": !!strl\"x\\ny\\n\", !!strp\"b\": !!strp\"c\"}"},
    {"NextLineSeparatesEntries", "- a\xC2\x85- b\xC2\x85", "!!seq[!!strp\"a\", !!strp\"b\"]"},
    {"NextLineFolds", "a: b\xC2\x85  c\n", "!!map{!!strp\"a\": !!strp\"b c\"}"},
    {"MergeKey", "<<: {a: b}\n", "!!map{!!mergep\"<<\": !!map{!!strp\"a\": !!strp\"b\"}}"},
    {"QuotedMergeKeyIsText", "'<<': a\n", "!!map{!!strs\"<<\": !!strp\"a\"}"},
    {"NullValues", "a:\nb: ~\n", "!!map{!!strp\"a\": !!nullp\"\", !!strp\"b\": !!nullp\"~\"}"},

    // Single-quoted scalars.
    {"SingleDoubledQuote", "'it''s'\n", "!!strs\"it's\""},
    {"SingleKeepsBackslash", "'C:\\dev'\n", "!!strs\"C:\\\\dev\""},
    {"SingleFolding", "'a\n  b\n\n  c  '\n", "!!strs\"a b\\nc  \""},

    // Double-quoted scalars.
    {"Escapes", "\"\\0\\a\\b\\t\\\t\\n\\v\\f\\r\\e\\ \\\"\\'\\\\\"\n",
     "!!strd\"\\x00\\x07\\x08\\t\\t\\n\\x0B\\x0C\\x0D\\x1B \\\"'\\\\\""},
    {"UnicodeEscapes", "\"\\N\\_\\L\\P\\x41\\u00e9\\U0001F600\"\n",
     "!!strd\"\\xC2\\x85\\xC2\\xA0\\xE2\\x80\\xA8\\xE2\\x80\\xA9A\\xC3\\xA9\\xF0\\x9F\\x98\\x80\""},
    {"ProgramFiles", "- \"C:\\Program Files\"\n", "!!seq[!!strd\"C:\\xE2\\x80\\xA9rogram Files\"]"},
    {"EscapedLineBreak", "\"a\\\n   b\\\n\n  c\"\n", "!!strd\"ab\\nc\""},
    {"DoubleFolding", "\"a \n  b\n\n\n  c\"\n", "!!strd\"a b\\n\\nc\""},
    {"EmptyDouble", "- \"\"\n- ''\n", "!!seq[!!strd\"\", !!strs\"\"]"},
    {"QuotedKeyInFlow", "{\"a\":b}\n", "!!map{!!strd\"a\": !!strp\"b\"}"},

    // Block scalars.
    {"LiteralClip", "- |\n  echo a\n  echo b\n", "!!seq[!!strl\"echo a\\necho b\\n\"]"},
    {"LiteralStrip", "- |-\n  echo a\n  echo b\n", "!!seq[!!strl\"echo a\\necho b\"]"},
    {"LiteralKeep", "- |+\n  a\n\n\n- b\n", "!!seq[!!strl\"a\\n\\n\\n\", !!strp\"b\"]"},
    {"LiteralClipDropsTrailingLines", "a: |\n  x\n\n\nb: c\n", "!!map{!!strp\"a\": !!strl\"x\\n\", !!strp\"b\": !!strp\"c\"}"},
    {"LiteralNoFinalBreak", "a: |\n  x", "!!map{!!strp\"a\": !!strl\"x\"}"},
    {"LiteralLeadingEmptyLines", "a: |\n\n  x\n", "!!map{!!strp\"a\": !!strl\"\\nx\\n\"}"},
    {"LiteralMoreIndented", "a: |\n  x\n    y\n  z\n", "!!map{!!strp\"a\": !!strl\"x\\n  y\\nz\\n\"}"},
    {"IndentationIndicator", "a: |2\n   x\n  y\n", "!!map{!!strp\"a\": !!strl\" x\\ny\\n\"}"},
    {"IndicatorsBothOrders", "- |1-\n  x\n- |-1\n  y\n", "!!seq[!!strl\" x\", !!strl\" y\"]"},
    {"Folded", ">\n  a\n  b\n\n  c\n   d\n  e\n", "!!strf\"a b\\nc\\n d\\ne\\n\""},
    {"FoldedComment", "a: > # note\n  b\n", "!!map{!!strp\"a\": !!strf\"b\\n\"}"},
    {"EmptyLiteral", "a: |\nb: c\n", "!!map{!!strp\"a\": !!strl\"\", !!strp\"b\": !!strp\"c\"}"},

    // Collections.
    {"BlockNesting", "a:\n  b:\n    - c\n    - d: e\n", "!!map{!!strp\"a\": !!map{!!strp\"b\": !!seq[!!strp\"c\", !!map{!!strp\"d\": !!strp\"e\"}]}}"},
    {"IndentlessSequence", "a:\n- b\n- c\nd: e\n", "!!map{!!strp\"a\": !!seq[!!strp\"b\", !!strp\"c\"], !!strp\"d\": !!strp\"e\"}"},
    {"EmptyEntries", "-\n- # note\n-\n", "!!seq[!!nullp\"\", !!nullp\"\", !!nullp\"\"]"},
    {"ExplicitKeys", "? a\n: b\n? c\n", "!!map{!!strp\"a\": !!strp\"b\", !!strp\"c\": !!nullp\"\"}"},
    {"FlowNesting", "[a, [b, c], {d: e, f}, []]\n", "!!seq[!!strp\"a\", !!seq[!!strp\"b\", !!strp\"c\"], !!map{!!strp\"d\": !!strp\"e\", !!strp\"f\": !!nullp\"\"}, !!seq[]]"},
    {"FlowPairInSequence", "[a: b, ? c]\n", "!!seq[!!map{!!strp\"a\": !!strp\"b\"}, !!map{!!strp\"c\": !!nullp\"\"}]"},
    {"FlowOverLines", "{a: [b,\n  c],\n d: e}\n", "!!map{!!strp\"a\": !!seq[!!strp\"b\", !!strp\"c\"], !!strp\"d\": !!strp\"e\"}"},
    {"FlowCollectionAsKey", "[a]: b\n", "!!map{!!seq[!!strp\"a\"]: !!strp\"b\"}"},
    {"MarkdownProse", "# Title\nRun it:\nup:\n  - echo a\n", "!!map{!!strp\"Run it\": !!nullp\"\", !!strp\"up\": !!seq[!!strp\"echo a\"]}"},

    // Tags.
    {"SecondaryHandle", "!!str a\n", "!!strp\"a\""},
    {"LocalTag", "!local a\n", "!localp\"a\""},
    {"VerbatimStandard", "!<tag:yaml.org,2002:int> a\n", "!!intp\"a\""},
    {"VerbatimOther", "!<urn:x:y> a\n", "urn:x:yp\"a\""},
    {"DeclaredHandle", "%TAG !e! tag:example.com,2000:\n---\n!e!foo a\n", "tag:example.com,2000:foop\"a\""},
    {"RedeclaredSecondary", "%TAG !! tag:other:\n---\n!!x a\n", "tag:other:xp\"a\""},
    {"DeclaredStandardPrefix", "%TAG !y! tag:yaml.org,2002:\n---\n!y!int a\n", "!!intp\"a\""},
    {"DeclaredPrefixEndsInsideStandard", "%TAG !y! tag:yaml.org,\n---\n!y!2002:int a\n", "!!intp\"a\""},
    {"DeclaredPrefixRunsPastStandard", "%TAG !y! tag:yaml.org,2002:in\n---\n[!y!t a, !y!x b]\n",
     "!!seq[!!intp\"a\", !!inxp\"b\"]"},
    {"DeclaredPrefixNearStandard", "%TAG !y! tag:yaml.org,2003:\n---\n!y!int a\n", "tag:yaml.org,2003:intp\"a\""},
    {"AnchoredDeclaredTag", "%TAG !e! tag:e:\n---\n[&a !e!x a, !e!y &b b, *a]\n",
     "!!seq[&a tag:e:xp\"a\", &b tag:e:yp\"b\", *a]"},
    {"EscapedBang", "!e%21x a\n", "!e!xp\"a\""},
    {"NonSpecificTag", "- ! a\n- ! ~\n- ! 'b'\n", "!!seq[!!strp\"a\", !!nullp\"~\", !!strs\"b\"]"},
    {"TaggedCollections", "!!map {a: !!seq [b]}\n", "!!map{!!strp\"a\": !!seq[!!strp\"b\"]}"},

    // Anchors and aliases.
    {"AnchorAndAlias", "base: &b [echo a]\nup: *b\n", "!!map{!!strp\"base\": &b !!seq[!!strp\"echo a\"], !!strp\"up\": *b}"},
    {"AnchorThenTag", "&a !!str x\n", "&a !!strp\"x\""},
    {"TagThenAnchor", "!!str &a x\n", "&a !!strp\"x\""},
    {"AnchorOnEmpty", "a: &x\nb: *x\n", "!!map{!!strp\"a\": &x !!nullp\"\", !!strp\"b\": *x}"},
    {"AliasInFlowBeforeColon", "{&a a: *a}\n", "!!map{&a !!strp\"a\": *a}"},
};

class TreeTest : public ::testing::TestWithParam<TreeCase> {};

// The tree outlives its input, which ReadYAML lets go before it decodes: the
// input is overwritten before the tree is read.
void Overwrite(std::string& input) { std::fill(input.begin(), input.end(), '#'); }

TEST_P(TreeTest, BuildsTree) {
  const TreeCase& c = GetParam();
  std::string input(c.input);
  ParseResult result = ParseFirstDocument(input);
  Overwrite(input);
  // The message is evaluated only when the check fails, that is, when there is an error to read.
  // The assertion also ends the test there, so the lines below never look at the result of a
  // failed parse.
  ASSERT_FALSE(result.error.has_value()) << result.error->Text();
  EXPECT_FALSE(result.problem.has_value());
  // Input without any document parses without error but leaves the document null, so the root is
  // read only if there is one. A null root is what gives the expected text none.
  EXPECT_EQ(Dump(result.document ? result.document->root : nullptr), c.tree);
}

// gtest needs the generated names to be unique within the suite and made of letters, digits and
// underscores, so a new row needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Cases, TreeTest, ::testing::ValuesIn(kTreeCases),
                         tvane::testing::CaseName());

// A filter that reads only the value of "keep" (and of "keep2").
bool ReadsKeepOnly(const Node& key) { return key.Text().starts_with("keep"); }

// The anchor a is defined twice. The alias in the second item must keep the first definition,
// although a later one replaces it for the items that follow.
TEST(Aliases, ReferToLatestDefinitionAndToEnclosingNode) {
  ParseResult result = ParseFirstDocument("- &a x\n- *a\n- &a [*a]\n- *a\n");
  ASSERT_FALSE(result.error.has_value()) << result.error->Text();
  const auto& items = result.document->root->Children();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1]->kind, NodeKind::Alias);
  // Pointers are compared, not contents: an alias has to lead to the very node that was anchored,
  // not to an equal copy.
  EXPECT_EQ(items[1]->Target(), items[0]);
  // The alias inside the node refers to the node being built.
  ASSERT_EQ(items[2]->Children().size(), 1u);
  // This makes the tree a cycle: the third item holds an alias whose target is the third item. It
  // works only if the anchor is known before the children of its node are composed, and code that
  // follows aliases needs a way to stop.
  EXPECT_EQ(items[2]->Children()[0]->Target(), items[2]);
  EXPECT_EQ(items[3]->Target(), items[2]);
}

// The decoder follows aliases without checking for a target, so every alias
// the composer builds must have one, wherever it stands and whatever is
// pruned around it; an alias of an unknown anchor is refused even where its
// value is never read. The walk visits the tree and, once each, the nodes
// that aliases reach, pruned anchored nodes included.
bool EveryAliasHasATarget(const Node* node, std::set<const Node*>& seen) {
  // A node already in the set is not walked again, which is what ends the walk on a cycle such as
  // &a [*a]. A null node passes, so a missing target has to be caught at the alias itself.
  if (node == nullptr || !seen.insert(node).second) return true;
  // The null check has to come before the recursion: the call would answer true for a null target
  // and hide the very case this walk looks for.
  if (node->kind == NodeKind::Alias) return node->Target() != nullptr && EveryAliasHasATarget(node->Target(), seen);
  // A pruned collection has no children, so the walk ends there. Anchored nodes that were inside
  // it are reached only through the aliases that name them.
  for (const Node* child : node->Children()) {
    if (!EveryAliasHasATarget(child, seen)) return false;
  }
  return true;
}

TEST(Aliases, AlwaysHaveTheirTarget) {
  // The first input redefines an anchor, refers to a node from inside itself and uses an alias as
  // key, as value and as item. In the second, the filter leaves out the value of skip, yet keep2
  // and skip2 still refer to anchors defined inside it.
  const char* inputs[] = {
      "- &a x\n- *a\n- &a [*a]\n- {*a : *a}\n- [*a, *a]\n",
      "keep: [a]\nskip: [&s {t: [&u v, *u]}]\nkeep2: *s\nskip2: [*s, *u]\n",
  };
  for (const char* input : inputs) {
    // Each input is parsed once with no filter, which builds everything, and once with the filter
    // that reads only the keep values.
    for (RootValueFilter filter : {RootValueFilter{nullptr}, RootValueFilter{ReadsKeepOnly}}) {
      ParseResult result = ParseFirstDocument(input, filter);
      ASSERT_FALSE(result.error.has_value()) << result.error->Text();
      // The set must be new for each parse. The previous document is gone by now and its addresses
      // may be used again, so a set kept across rounds could skip nodes that were never visited.
      std::set<const Node*> seen;
      EXPECT_TRUE(EveryAliasHasATarget(result.document->root, seen)) << input;
    }
  }
  ParseResult unknown = ParseFirstDocument("keep: [a]\nskip: [{b: *nosuch}]\n", ReadsKeepOnly);
  ASSERT_TRUE(unknown.error.has_value());
  EXPECT_EQ(unknown.error->Text(), "yaml: unknown anchor 'nosuch' referenced");
}

TEST(Tags, ExplicitnessAndStyles) {
  ParseResult result = ParseFirstDocument("a: !!str b\nc: {d: [e]}\nf: |\n  g\n");
  ASSERT_FALSE(result.error.has_value()) << result.error->Text();
  const auto& pairs = result.document->root->Children();
  // A mapping keeps keys and values in one list, key first: the value of pair i is at 2 * i + 1.
  // Three pairs give six nodes, with the values of a, c and f at 1, 3 and 5.
  ASSERT_EQ(pairs.size(), 6u);
  EXPECT_EQ(result.document->root->style, Style::Block);
  EXPECT_FALSE(result.document->root->explicitTag);
  EXPECT_TRUE(pairs[1]->explicitTag);
  EXPECT_FALSE(pairs[0]->explicitTag);
  EXPECT_EQ(pairs[3]->style, Style::Flow);
  // The sequence [e], which is the value of d inside the flow mapping.
  EXPECT_EQ(pairs[3]->Children()[1]->style, Style::Flow);
  EXPECT_EQ(pairs[5]->style, Style::Literal);
}

// A declared prefix is held once, however many tags use its handle: were it
// copied into each tag, a long prefix would multiply with the tags that name
// it. The short form of a prefix that runs past the standard one is made
// once as well.
TEST(Tags, EveryTagSharesItsHandlesPrefix) {
  const std::string prefix(10'000, 'p');
  // The second handle begins with the standard prefix and runs on past it, so its tags are shown
  // in the short form: !! and then the long run of letters.
  std::string input = "%TAG !h! " + prefix + "\n%TAG !y! tag:yaml.org,2002:" + prefix + "\n---\n[";
  constexpr int kPairs = 1000;
  // Each round adds two items, one for each handle, and the second also carries an anchor of its
  // own, from a0 to a999.
  for (int i = 0; i < kPairs; ++i) input += "!h!s a, !y!s &a" + std::to_string(i) + " b, ";
  // The last round leaves a comma and a blank behind. The untagged c fills the place after them
  // and accounts for the one item beyond the 2000 tagged ones.
  input += "c]\n";
  ParseResult result = ParseFirstDocument(input);
  // Tags and anchors are read only after this, so any text still pointing into the input would
  // show up as a run of # characters.
  Overwrite(input);
  ASSERT_FALSE(result.error.has_value()) << result.error->Text();
  const auto& items = result.document->root->Children();
  ASSERT_EQ(items.size(), 2u * kPairs + 1);
  const TagText declared = items[0]->Tag();
  const TagText shortened = items[1]->Tag();
  EXPECT_EQ(declared.ToString(), prefix + "s");
  EXPECT_EQ(shortened.ToString(), "!!" + prefix + "s");
  for (int i = 0; i < kPairs; ++i) {
    const TagText first = items[2 * i]->Tag();
    const TagText second = items[2 * i + 1]->Tag();
    // The addresses of the heads are compared, since comparing text would also pass if every tag
    // had its own copy. The first pair serves as the reference for all the others.
    ASSERT_EQ(first.head().data(), declared.head().data()) << i;
    ASSERT_EQ(second.head().data(), shortened.head().data()) << i;
    ASSERT_EQ(first, prefix + "s");
    ASSERT_EQ(second.tail(), "s");
    std::string anchor = "a";
    anchor += std::to_string(i);
    ASSERT_EQ(items[2 * i + 1]->Anchor(), anchor);
  }
}

// The same input is parsed with and without the filter, so that the node counts show what pruning
// saves.
TEST(Pruning, BuildsOnlyWhatIsReadAndWhatAliasesReach) {
  std::string input = "keep: [a]\nskip:\n  b: [c, &d {e: f}]\n  g: h\nlast: *d\nmore: [i]\n";
  ParseResult whole = ParseFirstDocument(input);
  ParseResult pruned = ParseFirstDocument(input, ReadsKeepOnly);
  Overwrite(input);
  ASSERT_FALSE(pruned.error.has_value()) << pruned.error->Text();
  // The root, 4 keys, [a] with its item, the pruned mapping and [i], the
  // alias, and the anchored mapping with its pair.
  EXPECT_EQ(pruned.document->nodes.size(), 13u);
  // The six nodes beyond the pruned count are b, its sequence, c, g, h and i.
  EXPECT_EQ(whole.document->nodes.size(), 19u);

  const auto& pairs = pruned.document->root->Children();
  // A pruned value keeps its place in the list. Four pairs therefore still give eight nodes, and
  // the odd places still hold the values.
  ASSERT_EQ(pairs.size(), 8u);
  EXPECT_EQ(Dump(pairs[1]), "!!seq[!!strp\"a\"]");
  const Node* skipped = pairs[3];
  EXPECT_EQ(skipped->kind, NodeKind::Mapping);
  EXPECT_TRUE(skipped->pruned);
  EXPECT_TRUE(skipped->Children().empty());
  // A block mapping starts at its first key, so its line is that of b and not that of skip.
  // Pruning keeps the position.
  EXPECT_EQ(skipped->line, 3);
  EXPECT_FALSE(pairs[1]->pruned);
  // The anchored node inside is whole, though nothing holds it.
  EXPECT_EQ(Dump(pairs[5]->Target()), "&d !!map{!!strp\"e\": !!strp\"f\"}");
  // The text of an alias is the name of its anchor, without the asterisk.
  EXPECT_EQ(pairs[5]->Text(), "d");
  EXPECT_EQ(pairs[5]->Target()->line, 3);
  // Scalars cost nothing to keep; only collections are pruned.
  EXPECT_TRUE(pairs[7]->pruned);
  EXPECT_EQ(pairs[7]->Children().size(), 0u);
}

// Positions are those of each node's first token, anchor or tag included.
TEST(Positions, LineAndColumnOfFirstToken) {
  ParseResult result = ParseFirstDocument("a:\n  - &x !!str b\n  - [c, {d: e}]\n  -\n");
  ASSERT_FALSE(result.error.has_value()) << result.error->Text();
  const Node* root = result.document->root;
  // Written as line:column, both counted from 1. A block mapping has the same position as its
  // first key, hence the two equal values for the root and a.
  auto at = [](const Node* node) { return std::to_string(node->line) + ":" + std::to_string(node->column); };
  EXPECT_EQ(at(root), "1:1");
  EXPECT_EQ(at(root->Children()[0]), "1:1");
  const Node* sequence = root->Children()[1];
  EXPECT_EQ(at(sequence), "2:3");
  EXPECT_EQ(at(sequence->Children()[0]), "2:5");
  const Node* flow = sequence->Children()[1];
  EXPECT_EQ(at(flow), "3:5");
  EXPECT_EQ(at(flow->Children()[0]), "3:6");
  EXPECT_EQ(at(flow->Children()[1]), "3:9");
  EXPECT_EQ(at(flow->Children()[1]->Children()[0]), "3:10");
  EXPECT_EQ(at(flow->Children()[1]->Children()[1]), "3:13");
  // The last item is empty and has no token of its own. Its position is just after its dash, which
  // stands at column 3.
  EXPECT_EQ(at(sequence->Children()[2]), "4:4");
}

}  // namespace
}  // namespace tvane::recipe::yaml
