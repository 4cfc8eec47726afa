#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../support/scratch_directory.h"
#include "platform/platform.h"
#include "platform/zone_file.h"

namespace tvane::platform {
namespace {

// Sets TZ (or unsets it, for nothing) and has the C library take it up, and
// puts the old value back when it goes.
class ScopedZone {
 public:
  explicit ScopedZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    if (tz != nullptr) {
      setenv("TZ", tz, 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ScopedZone(const ScopedZone&) = delete;
  ScopedZone& operator=(const ScopedZone&) = delete;
  ~ScopedZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

std::vector<int> fieldsOf(const CivilTime& t) {
  return {t.year, t.month, t.day, t.hour, t.minute, t.second, t.offsetSeconds};
}

// Only a regular file takes a long log record in one write; the null
// device, a pipe and a terminal are no file.
TEST(StandardErrorIsFile, PosixARegularFileAndNothingElse) {
  testing::ScratchDirectory scratch;
  const std::string log = (scratch.Path() / "build.log").string();
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  struct Case {
    const char* name;
    int fd;
    bool file;
  } const cases[] = {
      {"a file opened for appending", ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600), true},
      {"the null device", ::open("/dev/null", O_WRONLY), false},
      {"a pipe", pipeEnds[1], false},
  };
  const int saved = ::dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  for (const Case& c : cases) {
    ASSERT_GE(c.fd, 0) << c.name;
    ::dup2(c.fd, STDERR_FILENO);
    const bool file = StandardErrorIsFile();
    ::dup2(saved, STDERR_FILENO);
    EXPECT_EQ(file, c.file) << c.name;
    ::close(c.fd);
  }
  ::close(saved);
  ::close(pipeEnds[0]);
}

TEST(LocalTime, PosixZoneWestOfUtc) {
  const ScopedZone scoped("<-03>3");
  EXPECT_EQ(fieldsOf(LocalTime(1709658429)),  // 2024-03-05T17:07:09Z
            (std::vector<int>{2024, 3, 5, 14, 7, 9, -3 * 3600}));
}

TEST(QueryPath, PosixExecutableMeansARegularFileWithExecutePermission) {
  testing::ScratchDirectory scratch;
  using std::filesystem::perms;
  const auto program = scratch.Write("program", "#!/bin/sh\n");
  std::filesystem::permissions(program, perms::owner_all);
  const auto plain = scratch.Write("plain", "x");
  std::filesystem::permissions(plain, perms::owner_read | perms::owner_write);
  EXPECT_TRUE(QueryPath(program.string()).executable);
  EXPECT_FALSE(QueryPath(plain.string()).executable);
  EXPECT_FALSE(QueryPath(scratch.Path().string()).executable);
}

std::vector<int> cLibraryFields(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
          static_cast<int>(tm.tm_gmtoff)};
}

// Moments from 1900 to 2100 a week and an hour apart, and every five hours
// over the years around now, so that every kind of transition is crossed.
std::vector<std::int64_t> spreadOfMoments() {
  std::vector<std::int64_t> moments;
  for (std::int64_t t = -2208988800; t < 4102444800; t += 7 * 86400 + 3607) moments.push_back(t);
  for (std::int64_t t = 1700000000; t < 1800000000; t += 5 * 3600 + 61) moments.push_back(t);
  return moments;
}

// The zone files of the system's time zone database, read by ZoneFile,
// against the C library's conversion of the same files: wherever ZoneFile
// answers, the same fields and offset. Zones with half-hour and 45-minute
// offsets, negative daylight time, a skipped day and a two-hour shift are
// among them.
TEST(ZoneFile, PosixAgreesWithTheCLibrary) {
  const std::filesystem::path database = "/usr/share/zoneinfo";
  if (!std::filesystem::exists(database / "Europe/Berlin")) GTEST_SKIP() << "no time zone database";
  const std::vector<std::int64_t> moments = spreadOfMoments();
  for (const char* name : {"Etc/UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kathmandu",
                           "Africa/Casablanca", "America/St_Johns", "Pacific/Apia", "Europe/Dublin",
                           "Antarctica/Troll"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = database / name;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<ZoneFile> zone = ZoneFile::Parse(bytes);
    ASSERT_TRUE(zone);
    std::string setting = ":";
    setting += file.string();
    const ScopedZone scoped(setting.c_str());
    std::size_t answered = 0;
    for (std::int64_t t : moments) {
      const std::optional<std::int32_t> offset = zone->OffsetAt(t);
      if (!offset) continue;
      ++answered;
      ASSERT_EQ(fieldsOf(CivilTimeAt(t, *offset)), cLibraryFields(t)) << t;
    }
    EXPECT_GT(answered, moments.size() / 2);
  }
}

// Without TZ the time comes from the system's zone file, with TZ from the C
// library: the same fields either way.
TEST(LocalTime, PosixIsTheCLibrarysLocalTime) {
  for (const char* tz : {static_cast<const char*>(nullptr), "<-03>3", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    SCOPED_TRACE(tz != nullptr ? tz : "TZ unset");
    const ScopedZone scoped(tz);
    for (std::int64_t t : {std::int64_t{0}, std::int64_t{1709658429}, std::int64_t{1719792000},
                           std::int64_t{4102444799}}) {
      EXPECT_EQ(fieldsOf(LocalTime(t)), cLibraryFields(t)) << t;
    }
  }
}

TEST(SystemErrorText, PosixIsStrerror) {
  EXPECT_EQ(SystemErrorText(ENOENT), std::strerror(ENOENT));
  EXPECT_EQ(FileNotFoundCode(), static_cast<std::uint32_t>(ENOENT));
}

TEST(ProcessArguments, PosixAreArgvAfterTheProgramName) {
  char program[] = "tvane";
  char first[] = "up";
  char second[] = "";
  char* argv[] = {program, first, second, nullptr};
  EXPECT_EQ(ProcessArguments(3, argv), (std::vector<std::string>{"up", ""}));
}

}  // namespace
}  // namespace tvane::platform
