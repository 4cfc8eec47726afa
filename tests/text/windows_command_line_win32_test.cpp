// The program's own split of a command line against the system's,
// CommandLineToArgvW, on many generated lines. Only this test imports
// SHELL32; the program must not.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/windows_command_line.h"

namespace tvane::text {
namespace {

std::string utf8(const wchar_t* wide) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), bytes, nullptr, nullptr);
  text.pop_back();  // the NUL that -1 counts
  return text;
}

std::wstring wide(const std::string& text) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring line(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), line.data(), units);
  return line;
}

std::vector<std::string> splitBySystem(const std::string& line) {
  int count = 0;
  LPWSTR* split = CommandLineToArgvW(wide(line).c_str(), &count);
  std::vector<std::string> words;
  if (split == nullptr) return words;
  for (int i = 0; i < count; ++i) words.push_back(utf8(split[i]));
  LocalFree(split);
  return words;
}

std::string shown(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += "[" + word + "]";
  return text;
}

// True when an argument of the line holds "" inside a quoted run. Current
// Windows reads that as one literal quote and goes on with the run, as the
// C runtime's documentation shows ("a"b"" c d" is one argument, ab" c d);
// Wine's CommandLineToArgvW ends the run after the literal quote, as
// Windows did before, so that a blank after it separates arguments. The
// split follows Windows; the table holds these lines.
bool holdsDoubledQuoteInRun(std::string_view line) {
  // The program name knows no quoted runs.
  std::size_t pos = 0;
  if (!line.empty() && line[0] == '"') {
    pos = line.find('"', 1);
    if (pos == std::string_view::npos) return false;
    ++pos;
  } else {
    pos = std::min(line.find_first_of(" \t"), line.size());
  }
  bool quoted = false;
  while (pos < line.size()) {
    if (line[pos] == '\\') {
      std::size_t run = 0;
      while (pos + run < line.size() && line[pos + run] == '\\') ++run;
      const bool escapesQuote = pos + run < line.size() && line[pos + run] == '"' && run % 2 == 1;
      pos += run + (escapesQuote ? 1 : 0);
    } else if (line[pos] == '"') {
      if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') return true;
      quoted = !quoted;
      ++pos;
    } else {
      ++pos;
    }
  }
  return false;
}

TEST(SplitWindowsCommandLine, AgreesWithCommandLineToArgvW) {
  // Pieces chosen for the rules: blanks, quotes and their runs, backslash
  // runs, controls that are no blanks, letters beyond ASCII.
  const std::string pieces[] = {"a", "b", " ", "  ", "\t", "\"", "\"\"", "\\", "\\\\", "\\\"",
                                "\n", "\v", "\xc3\xa9", "\xf0\x9f\x98\x80", "/c"};
  std::mt19937 random(20260815);
  std::uniform_int_distribution<int> pieceCount(0, 14);
  std::uniform_int_distribution<std::size_t> pieceIndex(0, std::size(pieces) - 1);
  int compared = 0;
  int skipped = 0;
  for (int round = 0; round < 40000; ++round) {
    std::string line;
    for (int i = pieceCount(random); i > 0; --i) line += pieces[pieceIndex(random)];
    // For an empty line the system gives the path of the running program,
    // which no split of the text could; the table covers that line.
    if (line.empty()) continue;
    if (holdsDoubledQuoteInRun(line)) {
      ++skipped;
      continue;
    }
    ASSERT_EQ(shown(SplitWindowsCommandLine(line)), shown(splitBySystem(line))) << "line: " << line;
    ++compared;
  }
  std::printf("%d lines compared, %d with \"\" in a quoted run left to the table\n", compared, skipped);
  EXPECT_GT(compared, 20000);
}

}  // namespace
}  // namespace tvane::text
