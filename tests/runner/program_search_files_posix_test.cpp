// The POSIX search against real files: permissions and file types as the
// system reports them.
#include <gtest/gtest.h>

#include "runner/program_search.h"
#include "../support/scratch_directory.h"

namespace tvane::runner {
namespace {

using std::filesystem::perms;

// Files are still examined on the real system; only the environment is replaced, with PATH as its
// single variable. The lambda holds its own copy of the text, because the host outlives the
// parameter's scope.
ProgramSearchHost hostWithPath(const std::string& searchPath) {
  ProgramSearchHost host = SystemSearchHost();
  host.environmentValue = [searchPath](std::string_view name) -> std::optional<std::string> {
    if (name == "PATH") return searchPath;
    return std::nullopt;
  };
  return host;
}

TEST(FindProgramOnFiles, PosixPermissionsAndTypes) {
  testing::ScratchDirectory scratch;
  const auto program = scratch.Write("bin/tool", "#!/bin/sh\n");
  std::filesystem::permissions(program, perms::owner_all);
  scratch.Write("plain/tool", "#!/bin/sh\n");
  std::filesystem::permissions(scratch.Path() / "plain/tool", perms::owner_read | perms::owner_write);
  scratch.MakeDirectory("dir/tool");
  const std::string root = scratch.Path().string();

  // Both unfit candidates come before the good one: plain/tool lacks the execute bit and dir/tool
  // is a directory. A hit in bin therefore shows that each was passed over without ending the
  // search.
  const ProgramLookup found = FindProgramWith(
      "tool", platform::ProgramSearchStyle::PosixPath,
      hostWithPath(root + "/plain:" + root + "/dir:" + root + "/bin"));
  EXPECT_EQ(found.path, program.string());
  EXPECT_FALSE(found.failure);

  const ProgramLookup missing = FindProgramWith(
      "tool", platform::ProgramSearchStyle::PosixPath, hostWithPath(root + "/plain:" + root + "/dir"));
  EXPECT_EQ(missing.path, "");
  ASSERT_TRUE(missing.failure);
  EXPECT_EQ(missing.failure->Text(), R"(exec: "tool": executable file not found in $PATH)");
}

TEST(FindProgramOnFiles, PosixEmptyEntryFindsTheCurrentDirectoryAndRefusesIt) {
  testing::ScratchDirectory scratch;
  std::filesystem::permissions(scratch.Write("tool", "#!/bin/sh\n"), perms::owner_all);
  testing::CurrentDirectoryGuard inScratch(scratch.Path());
  // The colon at the end of "/nonexistent:" leaves an empty entry, which stands for the current
  // directory. A refused hit still reports its path beside the failure, so a caller must check the
  // failure and not just whether the path is empty.
  const ProgramLookup lookup =
      FindProgramWith("tool", platform::ProgramSearchStyle::PosixPath, hostWithPath("/nonexistent:"));
  EXPECT_EQ(lookup.path, "tool");
  ASSERT_TRUE(lookup.failure);
  EXPECT_EQ(lookup.failure->Text(),
            R"(exec: "tool": cannot run executable found relative to current directory)");
}

TEST(FindProgramOnFiles, TheInterpreterIsFoundOnTheRealSearchPath) {
  const ProgramLookup lookup = FindProgram("sh");
  // Stops the test here on a failure, since front() on an empty path would be undefined.
  ASSERT_FALSE(lookup.failure) << lookup.failure->Text();
  EXPECT_EQ(lookup.path.front(), '/');
  EXPECT_EQ(std::filesystem::path(lookup.path).filename(), "sh");
}

}  // namespace
}  // namespace tvane::runner
