/*
 * Checks how the environment of a child process is put together from a list of entries and a
 * separate SYSTEMROOT value, comparing whole lists so that order counts too.
 */
#include <gtest/gtest.h>

#include "runner/child_environment.h"

namespace tvane::runner {
namespace {

using Entries = std::vector<std::string>;

struct EnvironmentCase {
  const char* name;
  Entries entries;
  std::optional<std::string> systemRoot;
  Entries expected;
};

TEST(ChildEnvironment, WindowsStyle) {
  // Names are compared without regard to case, and the last entry of a name wins at its own
  // position: A=1 goes, and a=3 stays after b=2. In =C:=C:\x the name is =C:, so the equals sign
  // that ends a name is looked for after the first character.
  const EnvironmentCase cases[] = {
      {"duplicates without case keep the last in its place",
       {"A=1", "b=2", "a=3", "C=4"},
       "C:\\Windows",
       {"b=2", "a=3", "C=4", "SYSTEMROOT=C:\\Windows"}},
      {"SYSTEMROOT present in any case is not added",
       {"SystemRoot=C:\\W", "path=1", "PATH=2"},
       "C:\\Other",
       {"SystemRoot=C:\\W", "PATH=2"}},
      {"drive entries keep their leading equals sign in the name",
       {"=C:=C:\\x", "=D:=D:\\y", "=c:=C:\\z"},
       "C:\\Windows",
       {"=D:=D:\\y", "=c:=C:\\z", "SYSTEMROOT=C:\\Windows"}},
      {"missing SYSTEMROOT value gives an empty one", {"A=1"}, std::nullopt, {"A=1", "SYSTEMROOT="}},
      {"an entry without equals sign is all name", {"FOO", "foo=1"}, "R", {"foo=1", "SYSTEMROOT=R"}},
      {"empty environment", {}, "R", {"SYSTEMROOT=R"}},
  };
  for (const EnvironmentCase& c : cases) {
    EXPECT_EQ(ChildEnvironment(c.entries, c.systemRoot), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tvane::runner
