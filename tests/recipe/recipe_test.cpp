// ReadYAML on real files: the error forms of unreadable files, the log lines
// of a failed read, and encodings that only a file on disk shows byte for
// byte.
#include "recipe/recipe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/allocation_limit.h"
#include "../support/case_name.h"
#include "../support/scratch_directory.h"
#include "platform/platform.h"

namespace tvane::recipe {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The directory comes from a macro that the build must define. It serves as the prefix of fixture
// paths and, on its own, as the unreadable path in DirectoryFailsToRead.
const std::string kFixtures = TVANE_RECIPE_FIXTURES;

struct Read {
  ReadResult result;
  std::string log;
};

// Capture has to start before the read and end after it, or log lines would go to the real stderr
// and the checks on them would fail.
Read ReadLogged(const std::string& path) {
  ::testing::internal::CaptureStderr();
  ReadResult result = FileReader{path}.ReadYAML();
  // Braced initialisers run left to right, so the result is moved out before the captured text is
  // fetched, which also ends the capture.
  return {std::move(result), ::testing::internal::GetCapturedStderr()};
}

TEST(ReadYAML, MissingFileFailsToOpen) {
  const std::string path = kFixtures + "/no such recipe.yaml";
  Read read = ReadLogged(path);
  ASSERT_TRUE(read.result.error.has_value());
  // The reason comes from the platform layer because its wording differs between systems, while
  // the "open <path>: " part is fixed.
  EXPECT_EQ(read.result.error->Text(),
            "open " + path + ": " + platform::SystemErrorText(platform::FileNotFoundCode()));
  EXPECT_EQ(read.result.data, YamlData{});
  EXPECT_THAT(read.log, HasSubstr("msg=\"i entered in the function readyaml\""));
  EXPECT_THAT(read.log, HasSubstr("msg=\"Error reading file\""));
}

TEST(ReadYAML, RelativePathIsShownAsGiven) {
  // The path could be shortened to x.yaml. The prefix check fails if the reader normalises it
  // before building the message.
  ReadResult result = FileReader{"./missing/../x.yaml"}.ReadYAML();
  ASSERT_TRUE(result.error.has_value());
  EXPECT_THAT(result.error->Text(), StartsWith("open ./missing/../x.yaml: "));
}

TEST(ReadYAML, EmptyPathIsFileNotFound) {
  ReadResult result = FileReader{""}.ReadYAML();
  ASSERT_TRUE(result.error.has_value());
  EXPECT_EQ(result.error->Text(), "open : " + platform::SystemErrorText(platform::FileNotFoundCode()));
}

TEST(ReadYAML, DirectoryFailsToRead) {
  ReadResult result = FileReader{kFixtures}.ReadYAML();
  ASSERT_TRUE(result.error.has_value());
  EXPECT_THAT(result.error->Text(), StartsWith("read " + kFixtures + ": "));
  // The system's reason varies, so the test only asks that some text follows the prefix.
  EXPECT_GT(result.error->Text().size(), ("read " + kFixtures + ": ").size());
  EXPECT_EQ(result.data, YamlData{});
}

TEST(ReadYAML, DecodingFailureIsLoggedAsParsing) {
  Read read = ReadLogged(kFixtures + "/markdown.md");
  ASSERT_TRUE(read.result.error.has_value());
  EXPECT_EQ(read.result.error->Text(), "yaml: line 2: found character that cannot start any token");
  EXPECT_THAT(read.log, HasSubstr("msg=\"Error parsing YAML\" error=\"yaml: line 2: found character"));
}

TEST(ReadYAML, ARecipeTooLargeForMemoryIsAReadFailure) {
  testing::ScratchDirectory scratch;
  std::string recipe = "up:\n";
  // Each item adds 4 bytes, so with the 4 of "up:\n" the recipe is 400,004 bytes and the limit
  // below is 800,008.
  for (int i = 0; i < 100000; ++i) recipe += "- x\n";
  const std::string path = scratch.Write("large.yaml", recipe).string();
  ::testing::internal::CaptureStderr();
  // Declared outside the block so that the result outlives the limit, and the checks and their
  // messages can allocate freely.
  ReadResult result;
  {
    // The file fits; the tree and the hundred thousand lines do not.
    testing::ScopedAllocationLimit limit(recipe.size() * 2);
    result = FileReader{path}.ReadYAML();
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(result.error.has_value());
  // Memory that runs out while the tree is built is reported with the "read" prefix, not as a YAML
  // problem, and the log must agree.
  EXPECT_EQ(result.error->Text(), "read " + path + ": " + platform::OutOfMemoryText());
  EXPECT_EQ(result.data, YamlData{});
  EXPECT_THAT(log, HasSubstr("msg=\"Error reading file\" error=\"read "));
  EXPECT_THAT(log, ::testing::Not(HasSubstr("Error parsing YAML")));
}

// An empty error means the file must decode to up and down. Otherwise the error must match in full
// and the two lists are not looked at.
struct FixtureCase {
  std::string name;
  std::string file;
  std::vector<std::string> up;
  std::vector<std::string> down;
  std::string error;
};

class FixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTest, Reads) {
  const FixtureCase& c = GetParam();
  ReadResult result = FileReader{kFixtures + "/" + c.file}.ReadYAML();
  if (c.error.empty()) {
    // The streamed text is evaluated only when the assertion fails, which is just when an error
    // exists to be read.
    ASSERT_FALSE(result.error.has_value()) << result.error->Text();
    EXPECT_EQ(result.data.Up, c.up);
    EXPECT_EQ(result.data.Down, c.down);
  } else {
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->Text(), c.error);
    // A failed read must not leave half-filled lists behind: the data has to equal a default
    // YamlData.
    EXPECT_EQ(result.data, YamlData{});
  }
}

// The bytes C3 A9 are "é" in UTF-8, so the three marked files must give the same UTF-8 text
// whatever their encoding on disk. In the CarriageReturns case the breaks inside the command come
// out as a bare \n.
const FixtureCase kFixtureCases[] = {
    {"Utf8WithMark", "bom_utf8.yaml", {"echo \xc3\xa9"}, {"b"}, ""},
    {"Utf16LittleEndianWithMark", "utf16le_bom.yaml", {"echo \xc3\xa9"}, {"b"}, ""},
    {"Utf16BigEndianWithMark", "utf16be_bom.yaml", {"echo \xc3\xa9"}, {"b"}, ""},
    {"Utf16WithoutMark", "utf16le_no_bom.yaml", {}, {}, "yaml: control characters are not allowed"},
    {"SingleByteCodePage", "code_page.yaml", {}, {}, "yaml: invalid trailing UTF-8 octet"},
    {"CarriageReturns", "crlf.yaml", {"echo a\necho b\n"}, {"c"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTest, ::testing::ValuesIn(kFixtureCases),
                         tvane::testing::CaseName());

}  // namespace
}  // namespace tvane::recipe
