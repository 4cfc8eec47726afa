/*
 * Runs a table of base64 texts through DecodeBase64 and compares each result with the expected
 * bytes, or with no value where the text must be refused.
 */
#include "recipe/base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/case_name.h"

namespace tvane::recipe {
namespace {

struct Base64Case {
  std::string name;
  std::string text;
  std::optional<std::string> bytes;
};

class DecodeBase64Test : public ::testing::TestWithParam<Base64Case> {};

TEST_P(DecodeBase64Test, Decodes) { EXPECT_EQ(DecodeBase64(GetParam().text), GetParam().bytes); }

// The expected value of AllBytes starts with a NUL, so it needs its explicit length of 5; built
// from the bare literal it would be an empty string.
const Base64Case kBase64Cases[] = {
    {"Empty", "", ""},
    {"RfcVectors", "Zm9vYmFy", "foobar"},
    {"OnePad", "Zm9vYmE=", "fooba"},
    {"TwoPads", "Zm9vYg==", "foob"},
    {"AllBytes", "AP8Q/+8=", std::string("\x00\xff\x10\xff\xef", 5)},
    {"LineBreaksPassedOver", "Zm9v\nYmFy\r\n", "foobar"},
    {"MissingPadding", "Zm9vYg", std::nullopt},
    {"TooMuchPadding", "Zm9vY===", std::nullopt},
    {"PaddingInTheMiddle", "Zm8=Zm8=", std::nullopt},
    {"PadOnly", "====", std::nullopt},
    {"Blank", "Zm9v YmFy", std::nullopt},
    {"UrlAlphabet", "-_8=", std::nullopt},
    {"LoneSextet", "Z", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, DecodeBase64Test, ::testing::ValuesIn(kBase64Cases),
                         tvane::testing::CaseName());

}  // namespace
}  // namespace tvane::recipe
