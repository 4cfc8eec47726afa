#include "recipe/yaml/resolve.h"

#include <gtest/gtest.h>

#include <string>

namespace tvane::recipe::yaml {
namespace {

struct ResolveCase {
  std::string text;
  std::string_view kind;
};

class ResolvePlainTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolvePlainTest, GivesTheKind) {
  EXPECT_EQ(ResolvePlain(GetParam().text), GetParam().kind) << "text: " << GetParam().text;
}

const ResolveCase kResolveCases[] = {
    // Null and bool take only their exact spellings.
    {"", "!!null"}, {"~", "!!null"}, {"null", "!!null"}, {"Null", "!!null"}, {"NULL", "!!null"},
    {"nULL", "!!str"}, {"~~", "!!str"},
    {"true", "!!bool"}, {"True", "!!bool"}, {"TRUE", "!!bool"}, {"false", "!!bool"}, {"False", "!!bool"},
    {"FALSE", "!!bool"}, {"tRUE", "!!str"}, {"yes", "!!str"}, {"no", "!!str"}, {"on", "!!str"},
    {"off", "!!str"}, {"y", "!!str"}, {"n", "!!str"},
    // Float names, and a leading "." read as a decimal number.
    {".inf", "!!float"}, {"+.Inf", "!!float"}, {"-.INF", "!!float"}, {".nan", "!!float"}, {".NaN", "!!float"},
    {".NAN", "!!float"}, {"-.nan", "!!str"}, {".iNf", "!!str"}, {".5", "!!float"}, {".5e3", "!!float"},
    {".5_0", "!!str"}, {".", "!!str"}, {".e5", "!!str"}, {"._5", "!!str"}, {"..5", "!!str"},
    // Timestamps: a real date, with an optional time and zone.
    {"2001-12-14", "!!timestamp"}, {"2001-1-2", "!!timestamp"}, {"2001-12-14t21:59:43.10-05:00", "!!timestamp"},
    {"2001-12-14T21:59:43Z", "!!timestamp"}, {"2001-12-14 21:59:43.10", "!!timestamp"},
    {"2001-12-14 21:59:43.10 -5", "!!str"}, {"2001-12-14T21:59:43", "!!str"}, {"2001-12-14 21:59:43Z", "!!str"},
    {"2024-13-01", "!!str"}, {"2023-02-29", "!!str"}, {"2024-02-29", "!!timestamp"}, {"1900-02-29", "!!str"},
    {"2000-02-29", "!!timestamp"}, {"2001-12-14T24:00:00Z", "!!str"}, {"2001-12-14T1:2:3+01:00", "!!timestamp"},
    {"2001-12-14T1:2:3+1:00", "!!str"}, {"2001-12-14T01:02:03.Z", "!!str"}, {"2001-001-14", "!!str"},
    {"200-12-14", "!!str"}, {"2001-12-00", "!!str"}, {"2001-12-14 ", "!!str"},
    // Integers: underscores dropped, prefixes, both 64-bit ranges.
    {"0", "!!int"}, {"-0", "!!int"}, {"+12", "!!int"}, {"1_000", "!!int"}, {"1_", "!!int"}, {"_1", "!!str"},
    {"0777", "!!int"}, {"08", "!!float"}, {"0x1F", "!!int"}, {"0X1f", "!!int"}, {"-0x1F", "!!int"},
    {"0o17", "!!int"}, {"0O17", "!!int"}, {"0o18", "!!str"}, {"0b101", "!!int"}, {"+0B1", "!!int"},
    {"0b102", "!!str"}, {"0x", "!!str"}, {"0x_1", "!!int"}, {"0_x1", "!!int"}, {"-", "!!str"}, {"+", "!!str"},
    {"2001", "!!int"}, {"9223372036854775807", "!!int"}, {"-9223372036854775808", "!!int"},
    {"-9223372036854775809", "!!float"}, {"18446744073709551615", "!!int"}, {"18446744073709551616", "!!float"},
    {"0xFFFFFFFFFFFFFFFF", "!!int"}, {"0x10000000000000000", "!!str"}, {"-0x8000000000000000", "!!int"},
    {"-0x8000000000000001", "!!str"},
    // Numbers by the pattern, within the range of a double.
    {"3.0", "!!float"}, {"1.", "!!float"}, {"+.5", "!!float"}, {"-1.5e-3", "!!float"}, {"1e5", "!!float"},
    {"1_000.5", "!!float"}, {"1e400", "!!str"}, {"1e-400", "!!float"}, {"1.5e", "!!str"}, {"1.2.3", "!!str"},
    {"1,000", "!!str"}, {"0x1p3", "!!str"}, {"12abc", "!!str"}, {"1e99999999999999999999", "!!str"},
    {"1.7976931348623157e308", "!!float"}, {"1.7976931348623158e308", "!!float"},
    {"1.7976931348623159e308", "!!str"}, {"1.7976931348623158079e308", "!!float"},
    // 2^1024 - 2^970, the first value that rounds to infinity, and one less.
    {"1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
     "9633028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447"
     "5730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904"
     "174497792",
     "!!str"},
    {"1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
     "9633028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447"
     "5730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904"
     "174497791",
     "!!float"},
    {"0.00017976931348623159e312", "!!str"}, {"0e99999", "!!float"},
    // Everything else.
    {"echo hi", "!!str"}, {"<<", "!!str"}, {"a", "!!str"}, {"é", "!!str"},
};

INSTANTIATE_TEST_SUITE_P(Table, ResolvePlainTest, testing::ValuesIn(kResolveCases));

TEST(ResolveScalar, TellsSignedIntegersAndCanSkipTimestamps) {
  EXPECT_TRUE(ResolveScalar("9223372036854775807", true).signedInteger);
  EXPECT_FALSE(ResolveScalar("9223372036854775808", true).signedInteger);
  EXPECT_TRUE(ResolveScalar("-9223372036854775808", true).signedInteger);
  EXPECT_EQ(ResolveScalar("2001-12-14", false).kind, "!!str");
  EXPECT_EQ(ResolveScalar("2001-12-14", true).kind, "!!timestamp");
}

}  // namespace
}  // namespace tvane::recipe::yaml
