/*
 * Checks four path helpers against literal inputs: cleaning, joining, the test for an absolute
 * path and the test for an extension. The calls get strings alone, so the expected results hold
 * without any such path existing on disk. In the tables each failure prints the path it came from,
 * which tells the rows apart.
 */
#include <gtest/gtest.h>

#include "runner/windows_path.h"

namespace tvane::runner {
namespace {

// A `..` takes away the element before it. Right under a root it is dropped, but in a relative
// path it stays once nothing is left to take away: in `..\a\..\..\b` the second `..` cancels `a`
// and the third is kept, giving `..\..\b`.
TEST(CleanWindowsPath, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {R"(C:\Windows\System32)", R"(C:\Windows\System32)"},
      {"C:/Windows/System32/", R"(C:\Windows\System32)"},
      {R"(C:\\a\\\b)", R"(C:\a\b)"},
      {R"(C:\a\.\b\..\c)", R"(C:\a\c)"},
      {R"(C:\..\a)", R"(C:\a)"},
      {R"(..\a\..\..\b)", R"(..\..\b)"},
      {R"(.\a)", "a"},
      {"", "."},
      {R"(a\..)", "."},
      {"C:", "C:."},
      {R"(\\server\share\dir\..\x)", R"(\\server\share\x)"},
      {R"(\rooted\x)", R"(\rooted\x)"},
  };
  for (const auto& [path, clean] : cases) {
    EXPECT_EQ(CleanWindowsPath(path), clean) << path;
  }
}

TEST(JoinWindowsPath, JoinsWithBackslashAndCleans) {
  EXPECT_EQ(JoinWindowsPath(R"(C:\Windows\system32)", "cmd"), R"(C:\Windows\system32\cmd)");
  EXPECT_EQ(JoinWindowsPath(R"(C:\Tools\)", "cmd"), R"(C:\Tools\cmd)");
  EXPECT_EQ(JoinWindowsPath("C:/x/../y", "cmd"), R"(C:\y\cmd)");
  EXPECT_EQ(JoinWindowsPath("tools", "cmd"), R"(tools\cmd)");
}

TEST(IsAbsoluteWindowsPath, Table) {
  const std::pair<std::string, bool> cases[] = {
      {R"(C:\x)", true},       {"c:/x", true},   {R"(\\server\share\x)", true},
      {"C:x", false},          {R"(\x)", false}, {"x", false},
      {R"(.\cmd.exe)", false}, {"", false},
  };
  for (const auto& [path, absolute] : cases) {
    EXPECT_EQ(IsAbsoluteWindowsPath(path), absolute) << path;
  }
}

TEST(HasWindowsExtension, Table) {
  const std::pair<std::string, bool> cases[] = {
      {"cmd.exe", true}, {"cmd", false},        {R"(C:\a.b\cmd)", false},
      {"C:.x", true},    {"dir/x.y/cmd", false}, {"cmd.", true},
  };
  for (const auto& [path, has] : cases) {
    EXPECT_EQ(HasWindowsExtension(path), has) << path;
  }
}

}  // namespace
}  // namespace tvane::runner
