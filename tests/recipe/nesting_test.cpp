// Deep nesting through the whole reader, file to record: the syntax layer's
// limit of 10,000 levels must end in its problem text, and everything up to
// the limit must parse and decode within the stack a Windows program gets
// (this test program is linked with 1 MiB there).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/case_name.h"
#include "recipe/recipe.h"

namespace tvane::recipe {
namespace {

// Each case has a file of its own: CTest runs the cases side by side, and on
// Windows one case cannot remove a file that another still has open.
ReadResult ReadText(const std::string& name, const std::string& text) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("tvane-nesting-" + name + ".yaml");
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  ReadResult result = FileReader{path.string()}.ReadYAML();
  std::filesystem::remove(path);
  return result;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct NestingCase {
  std::string name;
  std::string text;
  std::string error;
};

class NestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(NestingTest, EndsInEntryOrProblem) {
  ReadResult result = ReadText(GetParam().name, GetParam().text);
  ASSERT_TRUE(result.error.has_value());
  EXPECT_EQ(result.error->Text(), GetParam().error);
}

const NestingCase kNestingCases[] = {
    {"Flow10000", "up: " + Repeat("[", 10000) + Repeat("]", 10000) + "\n",
     "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!seq into string"},
    {"Flow10001", "up: " + Repeat("[", 10001) + Repeat("]", 10001) + "\n", "yaml: exceeded max depth of 10000"},
    {"Block10000", Repeat("- ", 10000) + "a\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!seq into main.YamlData"},
    {"Block10001", Repeat("- ", 10001) + "a\n", "yaml: exceeded max depth of 10000"},
};

INSTANTIATE_TEST_SUITE_P(Levels, NestingTest, ::testing::ValuesIn(kNestingCases),
                         tvane::testing::CaseName());

}  // namespace
}  // namespace tvane::recipe
