// A node records texts and child lists of up to 2^32 - 1 items; anything
// longer is refused as a problem, never kept cut down (a cut command line
// would run as a different command). The composer takes the limit, so these
// cases reach it with a limit of four instead of 4 GiB of input.
#include <gtest/gtest.h>

#include <string_view>

#include "../../support/case_name.h"
#include "recipe/yaml/composer.h"
#include "recipe/yaml/parser.h"
#include "recipe/yaml/tokenizer.h"

namespace tvane::recipe::yaml {
namespace {

constexpr std::size_t kLimit = 4;

struct SizeCase {
  const char* name;
  std::string_view input;
  std::string_view error;  // empty: the document is built
};

const SizeCase kSizeCases[] = {
    {"TextAtLimit", "x: [abcd]\n", ""},
    {"PlainTextOverLimit", "x: 1\ny:\n  - abcde\n", "yaml: line 2: found a scalar or alias name longer than 4294967295 bytes"},
    // The value is measured, not what the file spells.
    {"EscapesCountAsDecoded", "x: \"\\x41\\x42\\x43\\x44\"\n", ""},
    {"QuotedTextOverLimit", "x: 1\ny: 'a''bcd'\n", "yaml: line 1: found a scalar or alias name longer than 4294967295 bytes"},
    {"BlockTextOverLimit", "x: |-\n  abcde\n", "yaml: found a scalar or alias name longer than 4294967295 bytes"},
    {"AliasNameOverLimit", "- &abcde 1\n- *abcde\n", "yaml: line 1: found a scalar or alias name longer than 4294967295 bytes"},
    {"AnchoredNodeNamedAtLength", "- &abcde 1\n", ""},
    {"ChildrenAtLimit", "[a, b, c, d]\n", ""},
    {"SequenceOverLimit", "x:\n  - [a, b, c, d, e]\n", "yaml: line 1: found a collection of more than 4294967295 nodes"},
    // Keys and values both count.
    {"MappingOverLimit", "- {a: 1, b: 2, c: 3}\n", "yaml: found a collection of more than 4294967295 nodes"},
};

class NodeSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(NodeSizeTest, RefusesWhatANodeCannotRecord) {
  const SizeCase& c = GetParam();
  Tokenizer tokenizer(c.input);
  Parser parser(tokenizer);
  Composition composition = ComposeFirstDocument(parser, nullptr, kLimit);
  if (c.error.empty()) {
    EXPECT_FALSE(composition.problem.has_value()) << composition.problem->text;
    EXPECT_NE(composition.document, nullptr);
  } else {
    ASSERT_TRUE(composition.problem.has_value());
    EXPECT_EQ(composition.problem->kind, ProblemKind::Structure);
    EXPECT_EQ(ErrorText(*composition.problem), c.error);
    EXPECT_EQ(composition.document, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeSizeTest, ::testing::ValuesIn(kSizeCases),
                         tvane::testing::CaseName());

// Values that decoding never reads are not built, so their sizes do not
// matter.
TEST(NodeSize, UnreadValuesAreNotBuilt) {
  Tokenizer tokenizer("o: [abcdefgh, i, j, k, l]\nup: [a]\n");
  Parser parser(tokenizer);
  Composition composition =
      ComposeFirstDocument(parser, [](const Node& key) { return key.Text() == "up"; }, kLimit);
  EXPECT_FALSE(composition.problem.has_value()) << composition.problem->text;
}

}  // namespace
}  // namespace tvane::recipe::yaml
