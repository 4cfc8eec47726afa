// Nesting limits: 10,000 open flow collections and 10,000 block levels are
// accepted, one more is a problem, and neither case may exhaust the stack
// (the Windows test program runs on the 1 MiB default).
#include <gtest/gtest.h>

#include <string>

#include "recipe/yaml/parse.h"

namespace tvane::recipe::yaml {
namespace {

constexpr int kLimit = 10000;

std::string Repeat(const std::string& part, int times) {
  std::string out;
  out.reserve(part.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

int SequenceDepth(const Node* node) {
  int depth = 0;
  while (node && node->kind == NodeKind::Sequence) {
    ++depth;
    node = node->Children().empty() ? nullptr : node->Children()[0];
  }
  return depth;
}

TEST(Depth, FlowSequencesAtLimit) {
  ParseResult result = ParseFirstDocument(Repeat("[", kLimit) + Repeat("]", kLimit));
  ASSERT_FALSE(result.error.has_value()) << result.error->Text();
  EXPECT_EQ(SequenceDepth(result.document->root), kLimit);
}

TEST(Depth, FlowSequencesOverLimit) {
  ParseResult result = ParseFirstDocument(Repeat("[", kLimit + 1) + Repeat("]", kLimit + 1));
  ASSERT_TRUE(result.error.has_value());
  EXPECT_EQ(result.error->Text(), "yaml: exceeded max depth of 10000");
}

TEST(Depth, FlowMappingsOverLimitShowBracketLine) {
  ParseResult result = ParseFirstDocument("a: 1\nb: " + Repeat("{x: ", kLimit + 1));
  ASSERT_TRUE(result.error.has_value());
  EXPECT_EQ(result.error->Text(), "yaml: line 2: exceeded max depth of 10000");
}

TEST(Depth, BlockSequencesAtLimit) {
  ParseResult result = ParseFirstDocument(Repeat("- ", kLimit) + "a\n");
  ASSERT_FALSE(result.error.has_value()) << result.error->Text();
  EXPECT_EQ(SequenceDepth(result.document->root), kLimit);
}

TEST(Depth, BlockSequencesOverLimit) {
  ParseResult result = ParseFirstDocument(Repeat("- ", kLimit + 1) + "a\n");
  ASSERT_TRUE(result.error.has_value());
  EXPECT_EQ(result.error->Text(), "yaml: exceeded max depth of 10000");
}

// The context is the most recent implicit key: here the "k" on line 2.
TEST(Depth, BlockLevelsOverLimitShowLastKeyLine) {
  ParseResult result = ParseFirstDocument("a: 1\nk:\n " + Repeat("- ", kLimit) + "a\n");
  ASSERT_TRUE(result.error.has_value());
  EXPECT_EQ(result.error->Text(), "yaml: line 2: exceeded max depth of 10000");
}

}  // namespace
}  // namespace tvane::recipe::yaml
