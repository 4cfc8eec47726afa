#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "../support/scratch_directory.h"
#include "platform/platform.h"

namespace tvane::platform {
namespace {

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

TEST(LocalTime, PosixZoneWestOfUtc) {
  const char* saved = std::getenv("TZ");
  const std::string savedValue = saved != nullptr ? saved : "";
  setenv("TZ", "<-03>3", 1);
  tzset();
  const CivilTime t = LocalTime(1709658429);  // 2024-03-05T17:07:09Z
  if (saved != nullptr) {
    setenv("TZ", savedValue.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.offsetSeconds}),
            (std::vector<int>{2024, 3, 5, 14, 7, 9, -3 * 3600}));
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
