#include "logging/line_format.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tvane::logging {
namespace {

using namespace std::string_view_literals;

// 2024-03-05 14:07:09 in a zone three hours behind UTC.
constexpr platform::CivilTime kTime{2024, 3, 5, 14, 7, 9, -3 * 3600};

struct LineCase {
  const char* name;
  platform::CivilTime time;
  Level level;
  std::string_view message;
  std::vector<Field> fields;
  std::string_view expected;
};

TEST(FormatLine, ProgramLines) {
  const std::string_view notFound = "open recipe.yaml: The system cannot find the file specified.";
  const LineCase cases[] = {
      {"entered up", kTime, Level::Info, "i entered in the function upCmd  ", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"i entered in the function upCmd  \"\n"},
      {"entered readyaml", kTime, Level::Info, "i entered in the function readyaml", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"i entered in the function readyaml\"\n"},
      {"reading file", kTime, Level::Error, "Error reading file", {{"error", notFound}},
       "time=\"2024-03-05T14:07:09-03:00\" level=error msg=\"Error reading file\" "
       "error=\"open recipe.yaml: The system cannot find the file specified.\"\n"},
      {"reading yaml", kTime, Level::Error, "Error reading YAML data", {{"error", notFound}},
       "time=\"2024-03-05T14:07:09-03:00\" level=error msg=\"Error reading YAML data\" "
       "error=\"open recipe.yaml: The system cannot find the file specified.\"\n"},
      {"command", kTime, Level::Info, "o comando executado é echo hello", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"o comando executado é echo hello\"\n"},
      {"output with crlf", kTime, Level::Info, "hello\r\n", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"hello\\r\\n\"\n"},
      {"exit status", kTime, Level::Error, "exit status 1", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=error msg=\"exit status 1\"\n"},
      {"completed", kTime, Level::Info, "Commands completed successfully", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"Commands completed successfully\"\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatLine(c.time, c.level, c.message, c.fields), c.expected) << c.name;
}

TEST(FormatLine, TimeLevelAndValues) {
  const LineCase cases[] = {
      {"zero offset is Z", {2024, 3, 5, 17, 7, 9, 0}, Level::Info, "Commands completed successfully", {},
       "time=\"2024-03-05T17:07:09Z\" level=info msg=\"Commands completed successfully\"\n"},
      {"positive offset with minutes", {2024, 12, 31, 23, 59, 59, 5 * 3600 + 30 * 60}, Level::Info, "x", {},
       "time=\"2024-12-31T23:59:59+05:30\" level=info msg=x\n"},
      {"negative offset with minutes", {2024, 1, 1, 0, 0, 0, -(9 * 3600 + 30 * 60)}, Level::Info, "x", {},
       "time=\"2024-01-01T00:00:00-09:30\" level=info msg=x\n"},
      {"offset seconds dropped", {1901, 1, 2, 3, 4, 5, -(17 * 60 + 30)}, Level::Info, "x", {},
       "time=\"1901-01-02T03:04:05-00:17\" level=info msg=x\n"},
      {"small year padded", {987, 1, 2, 3, 4, 5, 0}, Level::Info, "x", {},
       "time=\"0987-01-02T03:04:05Z\" level=info msg=x\n"},
      {"empty message drops msg", kTime, Level::Info, "", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info\n"},
      {"bare message", kTime, Level::Info, "done", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=done\n"},
      {"every bare character", kTime, Level::Info, "aZ09-._/@^+", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=aZ09-._/@^+\n"},
      {"colon is not bare", kTime, Level::Info, "a:b", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"a:b\"\n"},
      {"quotes in a command", kTime, Level::Info, R"(o comando executado é echo "a b")", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"o comando executado é echo \\\"a b\\\"\"\n"},
      {"backslash doubled", kTime, Level::Info, R"(dir C:\tmp)", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"dir C:\\\\tmp\"\n"},
      {"percent kept", kTime, Level::Info, "100% %v %s", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"100% %v %s\"\n"},
      {"tab", kTime, Level::Info, "a\tb", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"a\\tb\"\n"},
      {"oem byte", kTime, Level::Info, "caf\x82", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"caf\\x82\"\n"},
      {"soft hyphen and zero width space", kTime, Level::Info, "a\u00ADb\u200Bc", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"a\\u00adb\\u200bc\"\n"},
      {"emoji unchanged", kTime, Level::Info, "ok \U0001F600", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"ok \U0001F600\"\n"},
      {"non-printable above ffff", kTime, Level::Info, "\U000E0001", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"\\U000e0001\"\n"},
      {"line breaks stay on one line", kTime, Level::Info, "a\nb\rc", {},
       "time=\"2024-03-05T14:07:09-03:00\" level=info msg=\"a\\nb\\rc\"\n"},
      {"empty error text", kTime, Level::Error, "Error reading file", {{"error", ""}},
       "time=\"2024-03-05T14:07:09-03:00\" level=error msg=\"Error reading file\" error=\n"},
      {"bare error text", kTime, Level::Error, "", {{"error", "EOF"}},
       "time=\"2024-03-05T14:07:09-03:00\" level=error error=EOF\n"},
      {"fields sorted by key bytes", kTime, Level::Warning, "m", {{"b", "2"}, {"B", "1"}, {"a", "x y"}},
       "time=\"2024-03-05T14:07:09-03:00\" level=warning msg=m B=1 a=\"x y\" b=2\n"},
      {"panic", kTime, Level::Panic, "m", {}, "time=\"2024-03-05T14:07:09-03:00\" level=panic msg=m\n"},
      {"fatal", kTime, Level::Fatal, "m", {}, "time=\"2024-03-05T14:07:09-03:00\" level=fatal msg=m\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatLine(c.time, c.level, c.message, c.fields), c.expected) << c.name;
}

TEST(Levels, NamesAndThreshold) {
  struct Case {
    Level level;
    std::string_view name;
    bool written;
  };
  const Case cases[] = {
      {Level::Panic, "panic", true}, {Level::Fatal, "fatal", true}, {Level::Error, "error", true},
      {Level::Warning, "warning", true}, {Level::Info, "info", true}, {Level::Debug, "debug", false},
      {Level::Trace, "trace", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelName(c.level), c.name);
    EXPECT_EQ(IsEnabled(c.level), c.written) << c.name;
  }
}

}  // namespace
}  // namespace tvane::logging
