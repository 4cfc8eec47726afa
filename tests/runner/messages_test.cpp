#include <gtest/gtest.h>

#include "runner/messages.h"

namespace tvane::runner {
namespace {

TEST(ExitStatusFailure, DecimalBelow65536HexadecimalFromThere) {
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
  EXPECT_EQ(ErrorOutputRecord("not found\n", 0), "not found\n");
  EXPECT_EQ(ErrorOutputRecord("last line\n", 1073676288), "[1073676288 earlier bytes left out]\nlast line\n");
  EXPECT_EQ(ErrorOutputRecord("", 0), "");
}

TEST(CommandLogPrefix, IsTheExactUtf8Text) {
  EXPECT_EQ(kCommandLogPrefix, "o comando executado \xc3\xa9 ");
  EXPECT_EQ(kCommandLogPrefix.size(), 23u);  // 22 characters, "é" in two bytes
}

}  // namespace
}  // namespace tvane::runner
