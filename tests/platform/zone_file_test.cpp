// The zone-file reader on made-up TZif files: the type in force at a time,
// by the C library's rule; the files it leaves to the C library; and
// breaking a time down.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../support/case_name.h"
#include "platform/zone_file.h"

namespace tvane::platform {
namespace {

// One six-byte record of the type table: the seconds to add to UTC, a daylight flag, and a name
// index that putBlock writes as 0.
struct ZoneType {
  std::int32_t offset;
  bool daylight;
};

// What a TZif file of version 2 holds, as far as these tests need it.
struct ZoneSpec {
  // Runs parallel to typeAt: typeAt[i] is the index into types that takes effect at
  // transitions[i]. putBlock writes only the transition count, so a typeAt of another length would
  // shift everything behind it.
  std::vector<std::int64_t> transitions;
  std::vector<std::uint8_t> typeAt;
  std::vector<ZoneType> types = {{0, false}};
  std::string rule;  // the footer's rule string; empty for none
  std::uint32_t leapSeconds = 0;
};

// Writes the most significant byte first, as TZif wants: 7200 is 0x1C20 and comes out as 00 00 1C
// 20.
void putWord(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The high word goes first to keep the whole value big-endian. Negative times arrive as two's
// complement, so -1000 becomes FF FF FF FF FF FF FC 18.
void putDoubleWord(std::string& out, std::uint64_t value) {
  putWord(out, static_cast<std::uint32_t>(value >> 32));
  putWord(out, static_cast<std::uint32_t>(value));
}

// The header and data block with `timeSize`-byte times; every type is named
// "Z".
void putBlock(std::string& out, const ZoneSpec& zone, int timeSize) {
  out += "TZif2";
  // Four magic bytes, the version and fifteen reserved bytes make 20; the six counts below bring
  // the header to 44.
  out.append(15, '\0');
  const auto count = [](std::size_t n) { return static_cast<std::uint32_t>(n); };
  // The format fixes this order: two indicator counts, leap seconds, transitions, types, and bytes
  // of names. The last is 2 for "Z" and its terminating NUL.
  for (std::uint32_t c : {0u, 0u, zone.leapSeconds, count(zone.transitions.size()), count(zone.types.size()), 2u}) {
    putWord(out, c);
  }
  for (std::int64_t t : zone.transitions) {
    if (timeSize == 8) {
      putDoubleWord(out, static_cast<std::uint64_t>(t));
    } else {
      putWord(out, static_cast<std::uint32_t>(t));
    }
  }
  for (std::uint8_t type : zone.typeAt) out.push_back(static_cast<char>(type));
  for (const ZoneType& type : zone.types) {
    putWord(out, static_cast<std::uint32_t>(type.offset));
    out.push_back(type.daylight ? '\1' : '\0');
    out.push_back('\0');
  }
  // The length keeps the NUL, at which the plain C-string overload would stop.
  out.append("Z\0", 2);
  for (std::uint32_t i = 0; i < zone.leapSeconds; ++i) {
    if (timeSize == 8) {
      putDoubleWord(out, 78796800u + i);
    } else {
      putWord(out, 78796800u + i);
    }
    putWord(out, i + 1);
  }
}

// A version 2 file repeats the data, first with 4-byte and then with 8-byte times, and ends in a
// footer. With an empty rule the footer is just two newlines.
std::string tzif(const ZoneSpec& zone) {
  std::string out;
  putBlock(out, zone, 4);
  putBlock(out, zone, 8);
  out += "\n" + zone.rule + "\n";
  return out;
}

// Daylight first, so that the standard type is not simply the first one.
const ZoneSpec kCentral = {
    {-1000, 1000, 2000},
    {2, 0, 1},
    {{7200, true}, {3600, false}, {10800, true}},
    "",
};

struct OffsetCase {
  std::string name;
  ZoneSpec zone;
  std::int64_t at;
  // Without a value, OffsetAt must give no answer, which differs from an offset of zero.
  std::optional<std::int32_t> offset;
};

class ZoneFileOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ZoneFileOffset, IsTheTypeInForce) {
  const OffsetCase& c = GetParam();
  const std::optional<ZoneFile> zone = ZoneFile::Parse(tzif(c.zone));
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->OffsetAt(c.at), c.offset);
}

ZoneSpec withRule(ZoneSpec zone, std::string rule) {
  zone.rule = std::move(rule);
  return zone;
}

// In kCentral 10800 holds from -1000, 7200 from 1000 and 3600 from 2000; before -1000 the first
// standard type, 3600, applies. A rule takes over at the last transition itself: 1999 still gives
// 7200 from the table, 2000 gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneFileOffset,
    ::testing::Values(
        OffsetCase{"NoTransitionsIsTheFirstType", {{}, {}, {{-10800, false}}, "<-03>3"}, 1709658429, -10800},
        OffsetCase{"BeforeTheFirstIsTheFirstStandardType", kCentral, -1001, 3600},
        OffsetCase{"BeforeTheFirstWithOnlyDaylightTypesIsTheFirst",
                   {{0}, {1}, {{100, true}, {200, true}}, ""}, -1, 100},
        OffsetCase{"AtTheFirstTransitionIsItsType", kCentral, -1000, 10800},
        OffsetCase{"AtATransitionIsItsType", kCentral, 1000, 7200},
        OffsetCase{"JustBeforeATransitionIsThePreviousType", kCentral, 999, 10800},
        OffsetCase{"AfterTheLastWithoutARuleIsTheLastType", kCentral, 5000, 3600},
        OffsetCase{"AtTheLastWithARuleIsLeftToTheRule", withRule(kCentral, "CET-1CEST,M3.5.0,M10.5.0/3"), 2000,
                   std::nullopt},
        OffsetCase{"BeforeTheLastWithARuleIsTheTable", withRule(kCentral, "CET-1CEST,M3.5.0,M10.5.0/3"), 1999,
                   7200}),
    testing::CaseName{});

struct RefusedCase {
  std::string name;
  std::string bytes;
};

class ZoneFileRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ZoneFileRefused, GivesNothing) { EXPECT_FALSE(ZoneFile::Parse(GetParam().bytes)); }

std::string versionOne() {
  std::string bytes = tzif(kCentral);
  bytes[4] = '\0';
  return bytes;
}

std::string withByte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

// Offsets into the second block of tzif(kCentral): the first block's header
// and data come first (44 + 3 * 4 + 3 + 3 * 6 + 2 bytes).
constexpr std::size_t kSecondBlock = 44 + 12 + 3 + 18 + 2;
// Comes to 79 + 44 + 24 = 147. The three indexes end at 150, where the first type record starts,
// so its daylight flag is at 154.
constexpr std::size_t kSecondTypeIndexes = kSecondBlock + 44 + 3 * 8;

// Offset 60 is just inside the first type record of the first block, and kSecondBlock + 50 is
// inside the first 8-byte time. The type index 3 is the lowest one out of range for three types.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneFileRefused,
    ::testing::Values(RefusedCase{"Empty", ""},
                      RefusedCase{"NotTzif", withByte(tzif(kCentral), 0, 'X')},
                      RefusedCase{"VersionOne", versionOne()},
                      RefusedCase{"CutInTheFirstBlock", tzif(kCentral).substr(0, 60)},
                      RefusedCase{"CutInTheSecondBlock", tzif(kCentral).substr(0, kSecondBlock + 50)},
                      RefusedCase{"NoFooter", tzif(kCentral).substr(0, tzif(kCentral).size() - 2)},
                      RefusedCase{"FooterWithoutItsEnd", tzif(kCentral).substr(0, tzif(kCentral).size() - 1)},
                      RefusedCase{"LeapSeconds", tzif({{}, {}, {{0, false}}, "", 2})},
                      RefusedCase{"TypeIndexOutOfRange", withByte(tzif(kCentral), kSecondTypeIndexes, 3)},
                      RefusedCase{"TransitionsOutOfOrder", tzif({{2000, 1000}, {0, 0}, {{0, false}}, ""})},
                      RefusedCase{"DaylightFlagOtherThanZeroOrOne",
                                  withByte(tzif(kCentral), kSecondTypeIndexes + 3 + 4, 2)}),
    testing::CaseName{});

struct CivilCase {
  std::string name;
  std::int64_t at;
  std::int32_t offset;
  std::vector<int> fields;  // year, month, day, hour, minute, second, offset
};

class CivilTimeAtCases : public ::testing::TestWithParam<CivilCase> {};

TEST_P(CivilTimeAtCases, BreaksTheMomentDown) {
  const CivilCase& c = GetParam();
  const CivilTime t = CivilTimeAt(c.at, c.offset);
  // The extra parentheses keep the preprocessor from splitting the braced list into macro
  // arguments at its commas.
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.offsetSeconds}), c.fields);
}

// The moment -1 needs division that rounds down, not towards zero, to land on the day before.
// 4102444799 is above 2147483647, the highest signed 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Cases, CivilTimeAtCases,
    ::testing::Values(CivilCase{"Epoch", 0, 0, {1970, 1, 1, 0, 0, 0, 0}},
                      CivilCase{"BeforeTheEpoch", -1, 0, {1969, 12, 31, 23, 59, 59, 0}},
                      CivilCase{"WestOfUtcTheDayBefore", 1709607600, -4 * 3600, {2024, 3, 4, 23, 0, 0, -14400}},
                      CivilCase{"EastOfUtcTheDayAfter", 1709650800, 5 * 3600 + 45 * 60, {2024, 3, 5, 20, 45, 0, 20700}},
                      CivilCase{"LeapDay", 1709164800, 0, {2024, 2, 29, 0, 0, 0, 0}},
                      CivilCase{"PastThe32BitEnd", 4102444799, 0, {2099, 12, 31, 23, 59, 59, 0}}),
    testing::CaseName{});

}  // namespace
}  // namespace tvane::platform
