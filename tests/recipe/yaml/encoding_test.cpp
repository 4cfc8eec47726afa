// Byte-order marks, UTF-16, other encodings and line breaks, from small
// binary fixtures whose exact bytes matter.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "dump.h"
#include "recipe/yaml/parse.h"

namespace tvane::recipe::yaml {
namespace {

using testing::Dump;

// Binary mode keeps Windows from turning CR LF into LF, and the stream buffer iterators do not
// skip white space, so the parser gets the file's exact bytes.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TVANE_YAML_FIXTURES) + "/" + name, std::ios::binary);
  // A function that returns a value cannot use ASSERT_TRUE. After a failed open the test goes on
  // with an empty string.
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Dump writes the two bytes of "é" as \xC3\xA9. One tree serves the UTF-8 file and both UTF-16
// files, which proves that they decode alike.
constexpr const char* kRecipeTree =
    "!!map{!!strp\"up\": !!seq[!!strp\"echo caf\\xC3\\xA9\", !!strd\"\\xC3\\xA9\"], "
    "!!strp\"down\": !!seq[!!strp\"b\"]}";

struct EncodingCase {
  const char* file;
  const char* expected;  // the tree, or the error text
};

class EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

// One expected text covers both outcomes: errors start with "yaml: " and these trees with "!!map",
// so the wrong outcome cannot match.
TEST_P(EncodingTest, DecodesOrFails) {
  ParseResult result = ParseFirstDocument(Fixture(GetParam().file));
  if (result.error) {
    EXPECT_EQ(result.error->Text(), GetParam().expected);
  } else {
    EXPECT_EQ(Dump(result.document->root), GetParam().expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, EncodingTest,
    ::testing::Values(EncodingCase{"utf8_bom.yaml", kRecipeTree}, EncodingCase{"utf16le_bom.yaml", kRecipeTree},
                      EncodingCase{"utf16be_bom.yaml", kRecipeTree},
                      EncodingCase{"utf16le_no_bom.yaml", "yaml: control characters are not allowed"},
                      EncodingCase{"cp1252.yaml", "yaml: invalid trailing UTF-8 octet"},
                      EncodingCase{"crlf.yaml",
                                   "!!map{!!strp\"up\": !!seq[!!strl\"echo a\\necho b\\n\", !!strs\"c d\", "
                                   "!!strp\"e\"]}"},
                      EncodingCase{"late_fault.yaml", "!!map{!!strp\"up\": !!seq[!!strp\"a\"]}"}),
    [](const ::testing::TestParamInfo<EncodingCase>& param) {
      // Test names may hold only letters, digits and underscores, so "crlf.yaml" becomes
      // "crlf_yaml".
      std::string name = param.param.file;
      for (char& c : name) {
        if (c == '.') c = '_';
      }
      return name;
    });

// Positions count characters, not bytes, and a CR LF pair as one break.
TEST(EncodingPositions, ColumnsCountCharacters) {
  ParseResult result = ParseFirstDocument("\xC3\xA9\xC3\xA9: [x]\r\nb: y\n");
  ASSERT_FALSE(result.error.has_value()) << result.error->Text();
  const Node* root = result.document->root;
  // Columns start at 1: two letters, colon, space and bracket put x at 6. Counting bytes would
  // give 8.
  EXPECT_EQ(root->Children()[1]->Children()[0]->column, 6);
  EXPECT_EQ(root->Children()[2]->line, 2);
  EXPECT_EQ(root->Children()[2]->column, 1);
}

TEST(EncodingPositions, Utf16ColumnsMatchUtf8) {
  std::u16string text = u"a: [\u00e9, \U0001F600, x]\n";
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    // The mark FF FE announces little-endian order, so the low byte of each unit goes first.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  ParseResult result = ParseFirstDocument(bytes);
  ASSERT_FALSE(result.error.has_value()) << result.error->Text();
  const Node* items = result.document->root->Children()[1];
  EXPECT_EQ(Dump(items), "!!seq[!!strp\"\\xC3\\xA9\", !!strp\"\\xF0\\x9F\\x98\\x80\", !!strp\"x\"]");
  // U+1F600 takes two UTF-16 units but one column. Counting units would put x at 12 instead of 11.
  EXPECT_EQ(items->Children()[2]->column, 11);
}

}  // namespace
}  // namespace tvane::recipe::yaml
