// Running out of memory is a failure of the step that needed it, never the
// end of the program: a recipe file larger than the memory, and a child
// whose output never ends. The memory is limited on purpose for the test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "../support/allocation_limit.h"
#include "../support/memory_limit.h"
#include "../support/scratch_directory.h"
#include "platform/platform.h"

namespace tvane::platform {
namespace {

constexpr std::size_t kLimit = 8 * 1024 * 1024;

bool onWindows() { return Conventions().search == ProgramSearchStyle::WindowsPathExt; }

// The writer as the child's system sees it: under Wine the build's paths
// are on drive Z.
std::string writerPath() {
  std::string path = TVANE_ENDLESS_WRITER;
  if (onWindows() && path.starts_with('/')) {
    for (char& c : path) c = c == '/' ? '\\' : c;
    path = "Z:" + path;
  }
  return path;
}

// The interpreter starts the writer, so the writer is a grandchild that
// holds the output pipe when the child is ended.
ChildSpec writerThroughInterpreter() {
  ChildSpec child;
  child.environment = EnvironmentEntries();
  if (onWindows()) {
    child.programPath = EnvironmentValue("SYSTEMROOT").value_or("C:\\windows") + "\\system32\\cmd.exe";
    child.commandLine = "cmd /c \"" + writerPath() + "\" & echo never";
    child.arguments = {"cmd", "/c", child.commandLine};
  } else {
    child.programPath = "/bin/sh";
    child.arguments = {"sh", "-c", "\"$0\"; echo never", writerPath()};
  }
  return child;
}

std::string outputFailureText() {
  return std::string(onWindows() ? "ReadFile: " : "read: ") + OutOfMemoryText();
}

TEST(OutOfMemory, AHugeSparseFileIsAReadFailure) {
  testing::ScratchDirectory scratch;
  const auto file = scratch.Write("huge.yaml", "up: []\n");
  std::filesystem::resize_file(file, std::uintmax_t{20} << 30);
  FileContent content;
  {
    testing::ScopedAllocationLimit limit(kLimit);
    content = ReadWholeFile(file.string());
  }
  ASSERT_TRUE(content.failure);
  EXPECT_EQ(content.failure->step, FileReadFailure::Step::Read);
  EXPECT_EQ(content.failure->systemText, OutOfMemoryText());
  EXPECT_TRUE(content.bytes.empty());
}

TEST(OutOfMemory, ADeviceWithoutEndIsAReadFailure) {
  if (onWindows()) GTEST_SKIP() << "no device without end to open";
  FileContent content;
  {
    testing::ScopedAllocationLimit limit(kLimit);
    content = ReadWholeFile("/dev/zero");
  }
  ASSERT_TRUE(content.failure);
  EXPECT_EQ(content.failure->step, FileReadFailure::Step::Read);
  EXPECT_EQ(content.failure->systemText, OutOfMemoryText());
}

TEST(OutOfMemory, EndlessOutputEndsTheChildAndNothingElse) {
  struct Case {
    const char* name;
    ChildSpec child;
  } const cases[] = {
      {"the writer itself", {writerPath(), {"writer"}, "writer", EnvironmentEntries()}},
      {"the writer started by the interpreter", writerThroughInterpreter()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildOutcome outcome;
    const auto started = std::chrono::steady_clock::now();
    {
      testing::ScopedMemoryLimit limit(kLimit);
      outcome = RunChild(c.child);
    }
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->Text(), outputFailureText());
    EXPECT_FALSE(outcome.exitCode);
    EXPECT_TRUE(outcome.output.empty());
    // Returning at all shows that nobody kept the pipe open; a minute is
    // far more than the few seconds even Wine needs.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(1));
  }
}

}  // namespace
}  // namespace tvane::platform
