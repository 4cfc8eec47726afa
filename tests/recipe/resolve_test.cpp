/*
 * Checks how the text of an untagged scalar is turned into a YAML kind. A table pairs texts with
 * kinds and runs each pair through ResolvePlain, comparing by content. Separate tests call
 * ResolveScalar, whose result also tells whether an integer fits the signed range and whose second
 * argument switches timestamps on. The last test compares addresses, since equal text alone would
 * not show that the shared tag constants are returned.
 */
#include "recipe/yaml/resolve.h"

#include <gtest/gtest.h>

#include <string>

#include "recipe/yaml/tags.h"

namespace tvane::recipe::yaml {
namespace {

using tags::kBool;
using tags::kFloat;
using tags::kInt;
using tags::kNull;
using tags::kStr;
using tags::kTimestamp;

// The kind is a view of one of the tag constants, so a case owns only its text.
struct ResolveCase {
  std::string text;
  std::string_view kind;
};

class ResolvePlainTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolvePlainTest, GivesTheKind) {
  // The text is added to the message because the cases carry no names of their own.
  EXPECT_EQ(ResolvePlain(GetParam().text), GetParam().kind) << "text: " << GetParam().text;
}

// Near misses show where one rule hands over to the next. "08" is no octal number but fits the
// float pattern. 18446744073709551616 is 2^64, too large for an integer, so it becomes a float,
// while the same value in hexadecimal has no float form and stays a string. Overflow and underflow
// differ: "1e400" is a string, "1e-400" a float. "1.7976931348623158e308" still rounds to the
// largest double, but with a final 9 it would round to infinity. 1900 is no leap year, 2000 is.
const ResolveCase kResolveCases[] = {
    // Null and bool take only their exact spellings.
    {"", kNull}, {"~", kNull}, {"null", kNull}, {"Null", kNull}, {"NULL", kNull},
    {"nULL", kStr}, {"~~", kStr},
    {"true", kBool}, {"True", kBool}, {"TRUE", kBool}, {"false", kBool}, {"False", kBool},
    {"FALSE", kBool}, {"tRUE", kStr}, {"yes", kStr}, {"no", kStr}, {"on", kStr},
    {"off", kStr}, {"y", kStr}, {"n", kStr},
    // Float names, and a leading "." read as a decimal number.
    {".inf", kFloat}, {"+.Inf", kFloat}, {"-.INF", kFloat}, {".nan", kFloat}, {".NaN", kFloat},
    {".NAN", kFloat}, {"-.nan", kStr}, {".iNf", kStr}, {".5", kFloat}, {".5e3", kFloat},
    {".5_0", kStr}, {".", kStr}, {".e5", kStr}, {"._5", kStr}, {"..5", kStr},
    // Timestamps: a real date, with an optional time and zone.
    {"2001-12-14", kTimestamp}, {"2001-1-2", kTimestamp}, {"2001-12-14t21:59:43.10-05:00", kTimestamp},
    {"2001-12-14T21:59:43Z", kTimestamp}, {"2001-12-14 21:59:43.10", kTimestamp},
    {"2001-12-14 21:59:43.10 -5", kStr}, {"2001-12-14T21:59:43", kStr}, {"2001-12-14 21:59:43Z", kStr},
    {"2024-13-01", kStr}, {"2023-02-29", kStr}, {"2024-02-29", kTimestamp}, {"1900-02-29", kStr},
    {"2000-02-29", kTimestamp}, {"2001-12-14T24:00:00Z", kStr}, {"2001-12-14T1:2:3+01:00", kTimestamp},
    {"2001-12-14T1:2:3+1:00", kStr}, {"2001-12-14T01:02:03.Z", kStr}, {"2001-001-14", kStr},
    {"200-12-14", kStr}, {"2001-12-00", kStr}, {"2001-12-14 ", kStr},
    // Integers: underscores dropped, prefixes, both 64-bit ranges.
    {"0", kInt}, {"-0", kInt}, {"+12", kInt}, {"1_000", kInt}, {"1_", kInt}, {"_1", kStr},
    {"0777", kInt}, {"08", kFloat}, {"0x1F", kInt}, {"0X1f", kInt}, {"-0x1F", kInt},
    {"0o17", kInt}, {"0O17", kInt}, {"0o18", kStr}, {"0b101", kInt}, {"+0B1", kInt},
    {"0b102", kStr}, {"0x", kStr}, {"0x_1", kInt}, {"0_x1", kInt}, {"-", kStr}, {"+", kStr},
    {"2001", kInt}, {"9223372036854775807", kInt}, {"-9223372036854775808", kInt},
    {"-9223372036854775809", kFloat}, {"18446744073709551615", kInt}, {"18446744073709551616", kFloat},
    {"0xFFFFFFFFFFFFFFFF", kInt}, {"0x10000000000000000", kStr}, {"-0x8000000000000000", kInt},
    {"-0x8000000000000001", kStr},
    // Numbers by the pattern, within the range of a double.
    {"3.0", kFloat}, {"1.", kFloat}, {"+.5", kFloat}, {"-1.5e-3", kFloat}, {"1e5", kFloat},
    {"1_000.5", kFloat}, {"1e400", kStr}, {"1e-400", kFloat}, {"1.5e", kStr}, {"1.2.3", kStr},
    {"1,000", kStr}, {"0x1p3", kStr}, {"12abc", kStr}, {"1e99999999999999999999", kStr},
    {"1.7976931348623157e308", kFloat}, {"1.7976931348623158e308", kFloat},
    {"1.7976931348623159e308", kStr}, {"1.7976931348623158079e308", kFloat},
    // 2^1024 - 2^970, the first value that rounds to infinity, and one less.
    {"1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
     "9633028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447"
     "5730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904"
     "174497792",
     kStr},
    {"1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
     "9633028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447"
     "5730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904"
     "174497791",
     kFloat},
    {"0.00017976931348623159e312", kStr}, {"0e99999", kFloat},
    // Everything else.
    {"echo hi", kStr}, {"<<", kStr}, {"a", kStr}, {"é", kStr},
};

// Without a name generator the cases are numbered by position, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, ResolvePlainTest, testing::ValuesIn(kResolveCases));

TEST(ResolveScalar, TellsSignedIntegersAndCanSkipTimestamps) {
  EXPECT_TRUE(ResolveScalar("9223372036854775807", true).signedInteger);
  // 2^63 is one past the signed maximum. It is still an integer, but only in the unsigned range.
  EXPECT_FALSE(ResolveScalar("9223372036854775808", true).signedInteger);
  EXPECT_TRUE(ResolveScalar("-9223372036854775808", true).signedInteger);
  // With timestamps off a date falls through to string, because its inner dashes fit no number
  // form.
  EXPECT_EQ(ResolveScalar("2001-12-14", false).kind, &kStr);
  EXPECT_EQ(ResolveScalar("2001-12-14", true).kind, &kTimestamp);
}

// Nodes point to the kind they resolved to, so it must be the shared view.
TEST(ResolvePlain, GivesTheVocabularysOwnView) {
  // Taking the address works only because ResolvePlain returns a reference. Returning a view by
  // value would not compile here.
  EXPECT_EQ(&ResolvePlain("12"), &kInt);
  EXPECT_EQ(&ResolvePlain("~"), &kNull);
  EXPECT_EQ(&ResolvePlain("x"), &kStr);
}

}  // namespace
}  // namespace tvane::recipe::yaml
