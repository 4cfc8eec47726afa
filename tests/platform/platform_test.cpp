// The platform layer's portable promises, checked against the real system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>

#include "../support/scratch_directory.h"
#include "platform/platform.h"

namespace tvane::platform {
namespace {

TEST(ReadWholeFile, EmptyPathFailsAsNotFoundWithoutAskingTheSystem) {
  const FileContent content = ReadWholeFile("");
  ASSERT_TRUE(content.failure.has_value());
  EXPECT_EQ(content.failure->step, FileReadFailure::Step::Open);
  EXPECT_EQ(content.failure->systemText, SystemErrorText(FileNotFoundCode()));
}

TEST(ReadWholeFile, ReturnsTheBytesUnchangedAroundTheFirstBufferSize) {
  testing::ScratchDirectory scratch;
  // Sizes around the 512-byte first buffer and its growth; bytes that a
  // text mode would change.
  for (const std::size_t size : {0u, 1u, 511u, 512u, 513u, 70001u}) {
    std::string bytes(size, '\0');
    // The pattern is seven bytes long, and i % 7 never reaches the literal's own terminator. "ab"
    // stands apart because \xffab would be read as one hex escape. At size 513 the CR falls on
    // index 511 and the LF on 512, so a line end lies across the 512-byte mark.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = "\r\n\0\x1a\xff" "ab"[i % 7];
    const auto file = scratch.Write(std::to_string(size) + ".bin", bytes);
    const FileContent content = ReadWholeFile(file.string());
    EXPECT_FALSE(content.failure) << size;
    EXPECT_EQ(content.bytes.View(), bytes) << size;
  }
}

TEST(ReadWholeFile, FailureSteps) {
  testing::ScratchDirectory scratch;
  const auto file = scratch.Write("present", "x");

  const FileContent missing = ReadWholeFile((scratch.Path() / "missing").string());
  ASSERT_TRUE(missing.failure);
  EXPECT_EQ(missing.failure->step, FileReadFailure::Step::Open);
  EXPECT_EQ(missing.failure->systemText, SystemErrorText(FileNotFoundCode()));

  // A directory is expected to get past the opening and fail at the read, with no bytes, on each
  // platform this runs on.
  const FileContent directory = ReadWholeFile(scratch.Path().string());
  ASSERT_TRUE(directory.failure);
  EXPECT_EQ(directory.failure->step, FileReadFailure::Step::Read);
  EXPECT_EQ(directory.bytes.View(), "");

  // The text before the NUL names a readable file; it must not be read.
  const FileContent withNul = ReadWholeFile(file.string() + std::string("\0x", 2));
  // The explicit length 2 keeps the NUL in the path; without it the literal would end there and
  // the plain, readable name would be tested.
  ASSERT_TRUE(withNul.failure);
  EXPECT_EQ(withNul.failure->step, FileReadFailure::Step::Open);
  EXPECT_EQ(withNul.bytes.View(), "");
}

TEST(AppendToFile, CreatesThenAppends) {
  testing::ScratchDirectory scratch;
  const std::string path = (scratch.Path() / "log.txt").string();
  EXPECT_TRUE(AppendToFile(path, "one\n").opened);
  const AppendOutcome second = AppendToFile(path, "two\n");
  EXPECT_TRUE(second.opened);
  EXPECT_FALSE(second.writeFailure);
  EXPECT_EQ(ReadWholeFile(path).bytes.View(), "one\ntwo\n");
  // Appending creates a missing file but not its missing directories.
  EXPECT_FALSE(AppendToFile((scratch.Path() / "no/such/dir/log.txt").string(), "x").opened);
}

TEST(QueryPath, KindsOfPaths) {
  testing::ScratchDirectory scratch;
  const std::string file = scratch.Write("file", "x").string();
  const std::string directory = scratch.MakeDirectory("dir").string();
  const auto kind = [](const std::string& path) {
    const PathKind k = QueryPath(path);
    return std::pair(k.exists, k.directory);
  };
  EXPECT_EQ(kind(file), std::pair(true, false));
  EXPECT_EQ(kind(directory), std::pair(true, true));
  EXPECT_EQ(kind((scratch.Path() / "missing").string()), std::pair(false, false));
  // The path is an existing file's name plus a NUL, so a query that stopped at the NUL would
  // wrongly find it.
  EXPECT_EQ(kind(file + std::string("\0", 1)), std::pair(false, false));
  EXPECT_FALSE(QueryPath(directory).executable);
}

TEST(IdentifyFile, SameFileUnderTwoSpellingsDifferentFilesDiffer) {
  testing::ScratchDirectory scratch;
  const auto a = scratch.Write("a", "x");
  const auto b = scratch.Write("b", "x");
  // Path joining does not normalize, so the "." stays in the spelling. Both files hold the same
  // byte, so equal content cannot pass for equal identity.
  const auto viaDot = scratch.Path() / "." / "a";
  const auto first = IdentifyFile(a.string());
  ASSERT_TRUE(first);
  EXPECT_EQ(IdentifyFile(viaDot.string()), first);
  EXPECT_NE(IdentifyFile(b.string()), first);
  EXPECT_FALSE(IdentifyFile((scratch.Path() / "missing").string()));
}

TEST(EnvironmentEntries, HoldTheSearchPath) {
  const std::optional<std::string> path = EnvironmentValue("PATH");
  ASSERT_TRUE(path);
  const std::vector<std::string> entries = EnvironmentEntries();
  // Windows may spell the name "Path", hence the upper-casing. The size check makes entry[4]
  // valid, and "PATH=" with an empty value still passes it.
  const bool found = std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
    if (entry.size() < 5 || entry[4] != '=') return false;
    std::string name = entry.substr(0, 4);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "PATH" && entry.substr(5) == *path;
  });
  EXPECT_TRUE(found);
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so that a leap day comes last in its year: January 1970 belongs
  // to 1969.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  // March becomes month 0 and February 11; the fraction gives the days before the month, such as
  // 31 for April and 61 for May.
  const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1970-01-01 the era is 4, the year of the era 369 and the day of the year 306, so dayOfEra
  // is 135080; 584388 + 135080 - 719468 is 0.
  return era * 146097 + dayOfEra - 719468;
}

TEST(LocalTime, CivilTimeMinusOffsetIsTheInstant) {
  // Among the instants are the start of 29 February 2000 and the moment in March 2024 when Central
  // Europe went to summer time. The check holds in whatever zone the machine has.
  for (const std::int64_t instant : {0ll, 951782400ll, 1709658429ll, 1711846800ll, 1730000000ll, 2000000000ll}) {
    const CivilTime t = LocalTime(instant);
    const std::int64_t seconds = daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 +
                                 t.minute * 60 + t.second - t.offsetSeconds;
    EXPECT_EQ(seconds, instant) << instant;
    // The sum above also holds for a wrong offset if the fields are shifted by the same amount, so
    // the offset is bounded on its own; UTC+14 is the widest in present use.
    EXPECT_LE(std::abs(t.offsetSeconds), 14 * 3600) << instant;
  }
}

TEST(RunChild, MissingProgramIsAStartFailure) {
  testing::ScratchDirectory scratch;
  ChildSpec request;
  request.programPath = (scratch.Path() / "no-such-program").string();
  request.arguments = {"no-such-program"};
  request.commandLine = "no-such-program";
  const ChildOutcome outcome = RunChild(request);
  ASSERT_TRUE(outcome.failure);
  // The same wording is expected on every platform, with the path as given and the system's own
  // text for a missing file.
  EXPECT_EQ(outcome.failure->Text(),
            "fork/exec " + request.programPath + ": " + SystemErrorText(FileNotFoundCode()));
  EXPECT_FALSE(outcome.exitCode);
}

}  // namespace

// The cut is a floor, not a truncation: -500 ms gives -1, where a plain cast to seconds would give
// 0.
TEST(WholeUnixSeconds, CutsTheFractionTowardsThePast) {
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  using std::chrono::system_clock;
  struct Case {
    const char* name;
    system_clock::time_point t;
    std::int64_t expected;
  };
  // 2024-03-05T17:07:09Z is 1709658429.
  const Case cases[] = {
      {"epoch", system_clock::time_point{}, 0},
      {"almost the next second", system_clock::time_point{seconds(1709658429) + milliseconds(999)}, 1709658429},
      {"half a second before the epoch", system_clock::time_point{milliseconds(-500)}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeUnixSeconds(c.t), c.expected) << c.name;
}

// Whatever the system is asked, it is the clock the standard library reads.
TEST(UnixSecondsNow, IsTheWallClock) {
  const auto seconds = [] { return WholeUnixSeconds(std::chrono::system_clock::now()); };
  const std::int64_t before = seconds();
  // The call is bracketed by two readings, so the test holds when a second turns in between. A
  // source that lags behind system_clock at the turn would fail the first comparison.
  const std::int64_t now = UnixSecondsNow();
  const std::int64_t after = seconds();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

}  // namespace tvane::platform
