// Both search styles driven through a made-up environment and file system.
#include <gtest/gtest.h>

#include <map>

#include "runner/program_search.h"

namespace tvane::runner {
namespace {

using platform::ProgramSearchStyle;

enum class Type { Program, Plain, Directory };

// Only the path is required: {"/bin/sh"} is a program whose identity cannot be read.
struct FakeFile {
  std::string path;
  Type type = Type::Program;
  std::uint64_t identity = 0;  // 0: cannot be examined
};

// The test cases fill this by position: variables, files, then the case rule. It must stay an
// aggregate for that, so a new field belongs at the end.
struct FakeSystem {
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<FakeFile> files;
  // Applies to variable names only; file paths are compared exactly. The POSIX cases set it to
  // false.
  bool namesWithoutCase = true;

  ProgramSearchHost Host() const {
    ProgramSearchHost host;
    // The three lambdas keep a pointer to this object, so a host must not be used after its
    // FakeSystem is gone. In runCases the systems live in the case list, which outlasts each
    // lookup.
    host.environmentValue = [this](std::string_view name) -> std::optional<std::string> {
      for (const auto& [key, value] : environment) {
        if (sameName(key, name)) return value;
      }
      return std::nullopt;
    };
    host.queryPath = [this](std::string_view path) {
      const FakeFile* file = find(path);
      if (file == nullptr) return platform::PathKind{};
      // A Plain file exists but is neither a directory nor a program, as a POSIX file without
      // execute permission would be.
      return platform::PathKind{true, file->type == Type::Directory, file->type == Type::Program};
    };
    host.identifyFile = [this](std::string_view path) -> std::optional<platform::FileIdentity> {
      const FakeFile* file = find(path);
      if (file == nullptr || file->identity == 0) return std::nullopt;
      // The first number is the same for all files, so the second alone decides: two paths that
      // both carry 7 are one file, 7 and 8 are two.
      return platform::FileIdentity{1, file->identity};
    };
    return host;
  }

 private:
  bool sameName(std::string_view a, std::string_view b) const {
    if (!namesWithoutCase) return a == b;
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             // The casts are needed because tolower is undefined for a negative char.
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  }
  // Exact spelling matters even for Windows paths: it lets a case tell cmd.bat from cmd.BAT and so
  // see which spelling the search tried.
  const FakeFile* find(std::string_view path) const {
    for (const FakeFile& file : files) {
      if (file.path == path) return &file;
    }
    return nullptr;
  }
};

// A path and a failure can both be expected: a program refused for its relative place is reported
// with both, while one not found has an empty path.
struct SearchCase {
  const char* name;
  std::string program;
  FakeSystem system;
  std::string expectedPath;
  std::string expectedFailure;  // empty: none
};

void runCases(ProgramSearchStyle style, const std::vector<SearchCase>& cases) {
  for (const SearchCase& c : cases) {
    const ProgramLookup lookup = FindProgramWith(c.program, style, c.system.Host());
    // EXPECT and not ASSERT, so that one wrong case does not hide those after it; the name tells
    // which case failed.
    EXPECT_EQ(lookup.path, c.expectedPath) << c.name;
    EXPECT_EQ(lookup.failure ? lookup.failure->Text() : "", c.expectedFailure) << c.name;
  }
}

const std::string kNotFound = R"(exec: "cmd": executable file not found in %PATH%)";
const std::string kRelative =
    R"(exec: "cmd": cannot run executable found relative to current directory)";
const std::string kSystem32 = R"(C:\windows\system32)";
const std::string kCmd = R"(C:\windows\system32\cmd.exe)";
const std::string kNoDot = "NoDefaultCurrentDirectoryInExePath";

TEST(FindProgram, WindowsExtensions) {
  // The order of the files in a case has no effect; the order of the extensions does. Without
  // PATHEXT, cmd.bat wins over cmd.cmd though listed after it, as .bat is tried before .cmd. The
  // value ";exe;;" comes down to .exe alone, while ";;;" leaves no extension at all, so only the
  // bare name is tried and cmd.exe is not seen.
  runCases(ProgramSearchStyle::WindowsPathExt,
           {
               {"found on the search path",
                "cmd",
                {{{"PATH", kSystem32 + R"(;C:\windows)"}, {"PATHEXT", ".COM;.EXE;.BAT;.CMD"}},
                 {{kCmd}}},
                kCmd,
                ""},
               {"missing PATHEXT tries .com .exe .bat .cmd in order",
                "cmd",
                {{{"PATH", R"(C:\bin)"}}, {{R"(C:\bin\cmd.cmd)"}, {R"(C:\bin\cmd.bat)"}}},
                R"(C:\bin\cmd.bat)",
                ""},
               {"empty PATHEXT is the default list",
                "cmd",
                {{{"PATH", R"(C:\bin)"}, {"PATHEXT", ""}}, {{R"(C:\bin\cmd.com)"}}},
                R"(C:\bin\cmd.com)",
                ""},
               {"upper-case PATHEXT is tried in lower case and in its order",
                "cmd",
                {{{"PATH", R"(C:\bin)"}, {"PATHEXT", ".BAT;.EXE"}},
                 {{R"(C:\bin\cmd.exe)"}, {R"(C:\bin\cmd.bat)"}, {R"(C:\bin\cmd.BAT)"}}},
                R"(C:\bin\cmd.bat)",
                ""},
               {"pieces without a dot get one and empty pieces go",
                "cmd",
                {{{"PATH", R"(C:\bin)"}, {"PATHEXT", ";exe;;"}}, {{R"(C:\bin\cmd.exe)"}}},
                R"(C:\bin\cmd.exe)",
                ""},
               {"only semicolons: the bare name alone",
                "cmd",
                {{{"PATH", R"(C:\bin)"}, {"PATHEXT", ";;;"}},
                 {{R"(C:\bin\cmd.exe)"}, {R"(C:\bin\cmd)"}}},
                R"(C:\bin\cmd)",
                ""},
               {"only semicolons and no bare file: not found",
                "cmd",
                {{{"PATH", R"(C:\bin)"}, {"PATHEXT", ";"}}, {{R"(C:\bin\cmd.exe)"}}},
                "",
                kNotFound},
               {"a name with an extension is tried as it stands first",
                "cmd.exe",
                {{{"PATH", R"(C:\bin)"}}, {{R"(C:\bin\cmd.exe)"}, {R"(C:\bin\cmd.exe.com)"}}},
                R"(C:\bin\cmd.exe)",
                ""},
               {"a directory named cmd.exe is skipped",
                "cmd",
                {{{"PATH", R"(C:\a;C:\b)"}},
                 {{R"(C:\a\cmd.exe)", Type::Directory}, {R"(C:\b\cmd.exe)"}}},
                R"(C:\b\cmd.exe)",
                ""},
               {"a name with a separator is probed as it stands",
                R"(C:\x\tool)",
                {{{"PATH", R"(C:\bin)"}}, {{R"(C:\x\tool.exe)"}}},
                R"(C:\x\tool.exe)",
                ""},
           });
}

// Unless the variable in kNoDot is set, the current directory is probed before the search path. A
// hit there is accepted only if the search path leads to the same file: identities 7 and 7 give
// the full path, 7 and 8 are refused, and so are 7 and 0, since an unreadable identity proves
// nothing.
TEST(FindProgram, WindowsCurrentDirectory) {
  // A refusal ends the search. With an empty entry between C:\a and system32, cmd.exe in the
  // current directory is hit first and refused, though system32 holds a good one. The cases for
  // empty and relative entries set kNoDot, so that the hit can come only from the entry itself.
  runCases(
      ProgramSearchStyle::WindowsPathExt,
      {
          {"a different file in the current directory is refused",
           "cmd",
           {{{"PATH", kSystem32}}, {{"cmd.exe", Type::Program, 7}, {kCmd, Type::Program, 8}}},
           "cmd.exe",
           kRelative},
          {"the same file in the current directory and on the search path is accepted",
           "cmd",
           {{{"PATH", kSystem32}}, {{"cmd.exe", Type::Program, 7}, {kCmd, Type::Program, 7}}},
           kCmd,
           ""},
          {"a file that cannot be examined is not the same",
           "cmd",
           {{{"PATH", kSystem32}}, {{"cmd.exe", Type::Program, 7}, {kCmd, Type::Program, 0}}},
           "cmd.exe",
           kRelative},
          {"NoDefaultCurrentDirectoryInExePath, even empty, skips the current directory",
           "cmd",
           {{{"PATH", kSystem32}, {kNoDot, ""}}, {{"cmd.exe", Type::Program, 7}, {kCmd}}},
           kCmd,
           ""},
          {"NoDefaultCurrentDirectoryInExePath with a value, any letter case",
           "cmd",
           {{{"PATH", kSystem32}, {"nodefaultcurrentdirectoryinexepath", "1"}},
            {{"cmd.exe", Type::Program, 7}, {kCmd}}},
           kCmd,
           ""},
          {"only the current directory has it",
           "cmd",
           {{{"PATH", R"(C:\elsewhere)"}}, {{"cmd.bat"}}},
           "cmd.bat",
           kRelative},
          {"no search path and only the current directory",
           "cmd",
           {{}, {{"cmd.exe"}}},
           "cmd.exe",
           kRelative},
          {"an empty entry probes the current directory at its place",
           "cmd",
           {{{"PATH", R"(C:\a;;)" + kSystem32}, {kNoDot, ""}}, {{"cmd.exe"}, {kCmd}}},
           "cmd.exe",
           kRelative},
          {"a relative entry is refused",
           "cmd",
           {{{"PATH", "tools"}, {kNoDot, ""}}, {{R"(tools\cmd.exe)"}}},
           R"(tools\cmd.exe)",
           kRelative},
      });
}

TEST(FindProgram, WindowsSearchPath) {
  runCases(ProgramSearchStyle::WindowsPathExt,
           {
               {"the variable name is matched without case",
                "cmd",
                {{{"Path", kSystem32}}, {{kCmd}}},
                kCmd,
                ""},
               {"a quoted entry keeps its semicolon and loses its quotes",
                "cmd",
                {{{"PATH", R"(C:\a;"C:\My;Tools";C:\b)"}}, {{R"(C:\My;Tools\cmd.exe)"}}},
                R"(C:\My;Tools\cmd.exe)",
                ""},
               {"entries are joined and cleaned",
                "cmd",
                {{{"PATH", R"(C:/Tools//sub/..\bin\)"}}, {{R"(C:\Tools\bin\cmd.exe)"}}},
                R"(C:\Tools\bin\cmd.exe)",
                ""},
               {"the first hit wins",
                "cmd",
                {{{"PATH", R"(C:\a;C:\b)"}}, {{R"(C:\b\cmd.exe)"}, {R"(C:\a\cmd.bat)"}}},
                R"(C:\a\cmd.bat)",
                ""},
               {"nothing anywhere", "cmd", {{{"PATH", kSystem32}}, {}}, "", kNotFound},
               {"no search path at all", "cmd", {{}, {}}, "", kNotFound},
           });
}

TEST(FindProgram, PosixSearchPath) {
  const std::string notFound = R"(exec: "sh": executable file not found in $PATH)";
  const std::string relative =
      R"(exec: "sh": cannot run executable found relative to current directory)";
  // Passes false so that variable names keep their case; without it the case that sets "path"
  // would find /bin/sh.
  const auto posix = [](std::vector<std::pair<std::string, std::string>> environment,
                        std::vector<FakeFile> files) {
    return FakeSystem{std::move(environment), std::move(files), false};
  };
  // Unlike the Windows style, this one probes the current directory only where PATH has an empty
  // entry. In "/a::/bin" that entry comes before /bin, so sh is hit there and refused, and /bin/sh
  // is not reached.
  runCases(ProgramSearchStyle::PosixPath,
           {
               {"first entry in order",
                "sh",
                posix({{"PATH", "/usr/local/bin:/usr/bin:/bin"}}, {{"/bin/sh"}, {"/usr/bin/sh"}}),
                "/usr/bin/sh",
                ""},
               {"files without execute permission and directories are skipped",
                "sh",
                posix({{"PATH", "/a:/b:/c"}},
                      {{"/a/sh", Type::Plain}, {"/b/sh", Type::Directory}, {"/c/sh"}}),
                "/c/sh",
                ""},
               {"a trailing slash in an entry is not doubled",
                "sh",
                posix({{"PATH", "/opt/"}}, {{"/opt/sh"}}),
                "/opt/sh",
                ""},
               {"an empty entry is the current directory and refused",
                "sh",
                posix({{"PATH", "/a::/bin"}}, {{"sh"}, {"/bin/sh"}}),
                "sh",
                relative},
               {"a relative entry is refused",
                "sh",
                posix({{"PATH", "bin"}}, {{"bin/sh"}}),
                "bin/sh",
                relative},
               {"the current directory is not searched by default",
                "sh",
                posix({{"PATH", "/bin"}}, {{"sh"}}),
                "",
                notFound},
               {"names of variables keep their case",
                "sh",
                posix({{"path", "/bin"}}, {{"/bin/sh"}}),
                "",
                notFound},
               {"no PATH", "sh", posix({}, {{"/bin/sh"}}), "", notFound},
               {"a name with a slash is checked as it stands",
                "/opt/sh",
                posix({{"PATH", "/bin"}}, {{"/opt/sh"}}),
                "/opt/sh",
                ""},
           });
}

}  // namespace
}  // namespace tvane::runner
