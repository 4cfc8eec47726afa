// The reader's validation of UTF-8 content, byte by byte and eight bytes at
// a time: whatever the position of a byte within a word, the verdict must be
// the same.
#include "recipe/yaml/reader.h"

#include <gtest/gtest.h>

#include <string>

namespace tvane::recipe::yaml {
namespace {

// Reads the content to its end; the problem, if any.
std::string ReadAll(const std::string& bytes) {
  Reader reader(bytes);
  for (std::size_t i = 0; reader.At(i) != '\0'; ++i) {
  }
  return reader.problem() ? reader.problem()->text : "";
}

bool AllowedAscii(int byte) { return byte == 0x09 || byte == 0x0A || byte == 0x0D || (byte >= 0x20 && byte <= 0x7E); }

TEST(Reader, JudgesEveryAsciiByteAtEveryPlaceOfAWord) {
  for (int byte = 0; byte < 0x80; ++byte) {
    for (std::size_t place = 0; place < 24; ++place) {
      std::string content(40, 'x');
      content[place] = static_cast<char>(byte);
      std::string problem = ReadAll(content);
      if (AllowedAscii(byte)) {
        EXPECT_EQ(problem, "") << "byte " << byte << " at " << place;
      } else {
        EXPECT_EQ(problem, "control characters are not allowed") << "byte " << byte << " at " << place;
      }
    }
  }
}

// Non-ASCII bytes leave the word path whatever their place; a valid sequence
// passes, a stray continuation byte does not.
TEST(Reader, TakesMultibyteSequencesAtEveryPlace) {
  for (std::size_t place = 0; place < 24; ++place) {
    std::string valid(40, 'x');
    valid.replace(place, 2, "\xC3\xA9");
    EXPECT_EQ(ReadAll(valid), "") << place;
    std::string stray(40, 'x');
    stray[place] = '\x80';
    EXPECT_EQ(ReadAll(stray), "invalid leading UTF-8 octet") << place;
  }
}

}  // namespace
}  // namespace tvane::recipe::yaml
