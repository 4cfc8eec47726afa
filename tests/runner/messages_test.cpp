/*
 * Holds the runner's message builders to their exact wording: exit statuses, failed lookups, cut
 * standard error and the log prefix. The tests compare whole strings, so a change of one character
 * in a message fails here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "runner/messages.h"

namespace tvane::runner {
namespace {

TEST(ExitStatusFailure, DecimalBelow65536HexadecimalFromThere) {
  // The codes sit on both sides of the switch: 65535 is still decimal, 65536 is 0x10000. They are
  // unsigned, so all bits set gives 0xffffffff, not -1.
  const std::pair<std::uint32_t, std::string> cases[] = {
      {1, "exit status 1"},
      {3, "exit status 3"},
      {255, "exit status 255"},
      {65535, "exit status 65535"},
      {65536, "exit status 0x10000"},
      {0xC0000005u, "exit status 0xc0000005"},
      {4294967295u, "exit status 0xffffffff"},
  };
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(ExitStatusFailure(code).Text(), text) << code;
  }
}

TEST(LookupFailure, NamesTheProgramInQuotes) {
  EXPECT_EQ(LookupFailure("cmd", kNotFoundInWindowsPath).Text(),
            R"(exec: "cmd": executable file not found in %PATH%)");
  EXPECT_EQ(LookupFailure("cmd", kRelativeToCurrentDirectory).Text(),
            R"(exec: "cmd": cannot run executable found relative to current directory)");
  EXPECT_EQ(LookupFailure("sh", kNotFoundInPosixPath).Text(),
            R"(exec: "sh": executable file not found in $PATH)");
}

TEST(ErrorOutputRecord, MarksACutWithTheBytesLeftOut) {
  struct Case {
    std::string_view tail;
    std::uint64_t omitted;
    std::string_view record;
  };
  // Nothing left out means no mark, even for an empty tail. The mark ends its own line, and a
  // count of 1 takes the singular "byte".
  const Case cases[] = {
      {"not found\n", 0, "not found\n"},
      {"", 0, ""},
      {"last line\n", 1073676288, "[1073676288 earlier bytes left out]\nlast line\n"},
      {"last line\n", 2, "[2 earlier bytes left out]\nlast line\n"},
      {"last line\n", 1, "[1 earlier byte left out]\nlast line\n"},
      {"", 1, "[1 earlier byte left out]\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOutputRecord(c.tail, c.omitted), c.record) << c.omitted;
  }
}

TEST(CommandLogPrefix, IsTheExactUtf8Text) {
  // The escapes spell the UTF-8 bytes, so the expected text does not depend on the encoding
  // assumed for this source.
  EXPECT_EQ(kCommandLogPrefix, "o comando executado \xc3\xa9 ");
  EXPECT_EQ(kCommandLogPrefix.size(), 23u);  // 22 characters, "é" in two bytes
}

}  // namespace
}  // namespace tvane::runner
