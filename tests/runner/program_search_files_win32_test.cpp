// The PATHEXT search against real files and the system's file identities.
#include <gtest/gtest.h>

#include "runner/program_search.h"
#include "runner/windows_path.h"
#include "../support/scratch_directory.h"

namespace tvane::runner {
namespace {

// Real file checks with a made-up environment. Names match without case, as Windows has them, and
// the first matching pair wins.
ProgramSearchHost hostWith(std::vector<std::pair<std::string, std::string>> environment) {
  ProgramSearchHost host = SystemSearchHost();
  host.environmentValue = [environment](std::string_view name) -> std::optional<std::string> {
    for (const auto& [key, value] : environment) {
      // The name is copied into a string because _stricmp needs a terminating zero, which a
      // string_view does not promise.
      if (_stricmp(key.c_str(), std::string(name).c_str()) == 0) return value;
    }
    return std::nullopt;
  };
  return host;
}

ProgramLookup find(std::string_view name, const ProgramSearchHost& host) {
  return FindProgramWith(name, platform::ProgramSearchStyle::WindowsPathExt, host);
}

const std::string kRelative =
    R"(exec: "tool": cannot run executable found relative to current directory)";

TEST(FindProgramOnFiles, WindowsDirectoriesSkippedAndExtensionsLowered) {
  testing::ScratchDirectory scratch;
  scratch.MakeDirectory("a/tool.exe");
  scratch.Write("b/tool.exe", "MZ");
  const std::string root = scratch.Path().string();
  // PATHEXT says .EXE, yet the expected path ends in .exe: the search lowers the extension instead
  // of taking it as listed. The last variable, though empty, keeps the current directory out of
  // the search.
  const ProgramLookup lookup =
      find("tool", hostWith({{"PATH", root + "\\a;" + root + "\\b"}, {"PATHEXT", ".COM;.EXE"},
                             {"NoDefaultCurrentDirectoryInExePath", ""}}));
  EXPECT_FALSE(lookup.failure);
  EXPECT_EQ(lookup.path, CleanWindowsPath(root + "\\b\\tool.exe"));
}

TEST(FindProgramOnFiles, WindowsCurrentDirectoryHitAcceptedOnlyWhenTheSameFile) {
  testing::ScratchDirectory scratch;
  scratch.Write("here/tool.exe", "MZ");
  scratch.Write("other/tool.exe", "MZ");
  const std::string root = scratch.Path().string();
  testing::CurrentDirectoryGuard inHere(scratch.Path() / "here");

  // The current directory and the search path lead to one file here, so the hit is accepted and
  // the full path from PATH is returned.
  const ProgramLookup same = find("tool", hostWith({{"PATH", root + "\\here"}}));
  EXPECT_FALSE(same.failure);
  EXPECT_EQ(same.path, CleanWindowsPath(root + "\\here\\tool.exe"));

  // other\tool.exe has the same name and content but is another file. The current directory's hit
  // is then refused, and its relative path comes back with the failure.
  const ProgramLookup different = find("tool", hostWith({{"PATH", root + "\\other"}}));
  EXPECT_EQ(different.path, "tool.exe");
  ASSERT_TRUE(different.failure);
  EXPECT_EQ(different.failure->Text(), kRelative);
}

TEST(FindProgramOnFiles, TheInterpreterIsFoundOnTheRealSearchPath) {
  const ProgramLookup lookup = FindProgram("cmd");
  ASSERT_FALSE(lookup.failure) << lookup.failure->Text();
  EXPECT_TRUE(IsAbsoluteWindowsPath(lookup.path)) << lookup.path;
  // Compared without case, so that the test rests on the name found and not on its spelling.
  EXPECT_EQ(_stricmp(std::filesystem::path(lookup.path).filename().string().c_str(), "cmd.exe"), 0)
      << lookup.path;
}

}  // namespace
}  // namespace tvane::runner
