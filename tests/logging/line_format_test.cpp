/*
 * Checks the text of a log line and the way it is cut into pieces. Two tables compare FormatLine
 * with lines written out by hand; the piece test then takes FormatLine as its reference, gives the
 * same arguments to WriteLine at sixteen piece sizes and joins what PieceRecorder kept. A wrong
 * format therefore shows in the tables, and a disagreement between the two functions in the piece
 * test. PieceRecorder also plays a destination that fails, to check that WriteLine stops there.
 * The last test fixes the level names and which levels are written.
 */
#include "logging/line_format.h"

#include <gtest/gtest.h>

#include <cstddef>

#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace tvane::logging {
namespace {

using namespace std::string_view_literals;

// 2024-03-05 14:07:09 in a zone three hours behind UTC.
constexpr platform::CivilTime kTime{2024, 3, 5, 14, 7, 9, -3 * 3600};

// The views own nothing, so the text behind them must outlive the table: literals do, and
// longOutput is declared before the table that uses it. The piece test leaves `expected` empty,
// since FormatLine gives its answer there.
struct LineCase {
  const char* name;
  platform::CivilTime time;
  Level level;
  std::string_view message;
  std::vector<Field> fields;
  std::string_view expected;
};

// A space in a value is enough to have it quoted, and an é inside the quotes stays as it is.
// Trailing spaces of the message are kept. A CR LF in the message becomes the four characters
// \r\n, so the only real line break is the one that ends the line.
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
  // EXPECT rather than ASSERT, so that one wrong row does not hide the rows after it.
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

// Keeps the pieces of a line; fails the piece numbered `failAt` (from 1).
class PieceRecorder final : public LinePieces {
 public:
  // With the default 0 no piece fails, because Put compares after storing, when the count is at
  // least 1.
  explicit PieceRecorder(std::size_t failAt = 0) : failAt_(failAt) {}
  MaybeError Put(std::string_view piece) override {
    // Stored before the check, so the piece that fails is counted as well: with failAt 2 the
    // recorder ends up holding two pieces if the writer stops as it should.
    pieces.emplace_back(piece);
    if (pieces.size() == failAt_) return Error("write /dev/stderr: No space left on device");
    return std::nullopt;
  }
  std::vector<std::string> pieces;

 private:
  std::size_t failAt_;
};

// Whether `piece` is whole UTF-8 on its own: it neither begins nor ends
// inside a character.
bool IsWholeUtf8(std::string_view piece) {
  // A cut inside a character leaves bytes at the start or the end of the piece that do not decode,
  // and either makes the piece fail. An empty piece passes.
  for (std::size_t at = 0; at < piece.size();) {
    const text::DecodedRune r = text::DecodeUtf8(piece, at);
    if (!r.valid) return false;
    at += r.length;
  }
  return true;
}

// A line too long for one piece goes out in several: cut at an escape, in
// a character of several bytes or between the pairs, they join into exactly
// the line of FormatLine, and each ends where a character does, so that a
// console's conversion of each piece on its own shows the same text.
TEST(WriteLine, PiecesMakeTheLineOfFormatLine) {
  // Forty rows of 20 or 21 bytes, which grow to 25 or 26 once the tab, the two quotes, the CR and
  // the LF are escaped. That makes 10 * 25 + 30 * 26 = 1030 bytes of message, so this line is
  // still cut at a piece size of 1000 and goes whole only at 100000.
  const std::string longOutput = [] {
    std::string output;
    for (int i = 0; i < 40; ++i) output += "línea " + std::to_string(i) + "\t\"ok\" \U0001F600\r\n";
    return output;
  }();
  const std::vector<Field> error{{"error", "open \"x\": é\xFF"}};
  const LineCase cases[] = {
      {"plain words", kTime, Level::Info, "Commands completed successfully", {}, {}},
      {"bare message", kTime, Level::Info, "done", {}, {}},
      {"escapes", kTime, Level::Info, "a\tb\\c\"d\r\n\x01\x7F", {}, {}},
      {"characters of several bytes", kTime, Level::Warning, "é 命令 \U0001F600 \u200B \U000E0001", {}, {}},
      {"invalid bytes", kTime, Level::Info, "\x82\xE2\x82\xFF\xC0\xAF\xED\xA0\x80", {}, {}},
      {"nul bytes", kTime, Level::Info, "a\0b\0"sv, {}, {}},
      {"a field", kTime, Level::Error, "Error reading file", error, {}},
      {"empty message and field", kTime, Level::Error, "", {{"error", ""}}, {}},
      {"a child's output", kTime, Level::Info, longOutput, {}, {}},
  };
  for (const auto& c : cases) {
    const std::string line = FormatLine(c.time, c.level, c.message, c.fields);
    // The longest escape, such as \U000e0001, has 10 bytes, so the sizes lie below, at and above
    // it; the smallest ones force a cut at nearly every chance.
    for (const std::size_t pieceSize : {1, 2, 3, 4, 5, 7, 9, 10, 11, 13, 16, 31, 64, 100, 1000, 100000}) {
      PieceRecorder to;
      // An empty MaybeError means success.
      EXPECT_FALSE(WriteLine(to, pieceSize, c.time, c.level, c.message, c.fields)) << c.name;
      std::string joined;
      for (const std::string& piece : to.pieces) {
        // A piece may pass its size by one unit that must not be split, and the longest such unit
        // is the 10 bytes of a \U escape.
        EXPECT_LE(piece.size(), pieceSize + 10) << c.name << ", pieces of " << pieceSize;
        // This holds for the row of invalid bytes too, because the line carries them as \x escapes
        // in plain ASCII.
        EXPECT_TRUE(IsWholeUtf8(piece)) << c.name << ", pieces of " << pieceSize << ": " << piece;
        joined += piece;
      }
      EXPECT_EQ(joined, line) << c.name << ", pieces of " << pieceSize;
      // A line that fits goes in one piece.
      if (line.size() <= pieceSize) {
        // Guards against a needless cut, which the joined text alone would not show.
        EXPECT_EQ(to.pieces.size(), 1u) << c.name << ", pieces of " << pieceSize;
      }
    }
  }
}

TEST(WriteLine, AFailedPieceEndsTheLine) {
  // The line has 149 bytes: 48 up to and including msg=, the 100 of the message and the line feed.
  // At no more than 16 + 10 bytes a piece it needs at least six pieces, so even the fifth one
  // exists and can fail.
  const std::string message(100, 'x');
  for (const std::size_t failAt : {1u, 2u, 5u}) {
    PieceRecorder to(failAt);
    const MaybeError failure = WriteLine(to, 16, kTime, Level::Info, message);
    ASSERT_TRUE(failure) << failAt;
    EXPECT_EQ(failure->Text(), "write /dev/stderr: No space left on device");
    // The failed piece is the last one that Put sees; a larger count would mean that WriteLine
    // went on after the error.
    EXPECT_EQ(to.pieces.size(), failAt);
  }
}

// Info is the least severe level still written; Debug and Trace have names but are held back.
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
