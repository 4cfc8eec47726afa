// The composed command line read back by the system's own splitting gives
// the arguments unchanged.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <random>

#include "runner/command_line.h"

namespace tvane::runner {
namespace {

std::wstring wide(const std::string& utf8) {
  // The first call only measures. The length is passed explicitly, so no terminator is counted,
  // and empty text gives 0 units and an empty result.
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), units);
  return text;
}

std::vector<std::wstring> splitBySystem(const std::string& commandLine) {
  int count = 0;
  LPWSTR* split = CommandLineToArgvW(wide(commandLine).c_str(), &count);
  // The system returns the pointers and their strings in one block, so the arguments are copied
  // out before that block is freed.
  std::vector<std::wstring> arguments(split, split + count);
  LocalFree(split);
  return arguments;
}

TEST(BuildCommandLine, RandomArgumentsSurviveCommandLineToArgvW) {
  // Pieces chosen for the quoting rules: quotes, backslash runs, blanks,
  // tabs, line ends and a non-ASCII letter.
  const std::string pieces[] = {"a", "b", " ", "\t", "\"", "\\", "\\\\", "\n", "\r", "\xc3\xa9", "/c"};
  // The fixed seed repeats the same arguments in each run with the same library, so a failure can
  // be reproduced.
  std::mt19937 random(20240305);
  std::uniform_int_distribution<int> argumentCount(1, 5);
  // Zero pieces make an empty argument, which must survive as well.
  std::uniform_int_distribution<int> pieceCount(0, 8);
  std::uniform_int_distribution<std::size_t> pieceIndex(0, std::size(pieces) - 1);
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> arguments = {"cmd"};
    for (int i = argumentCount(random); i > 0; --i) {
      std::string argument;
      for (int j = pieceCount(random); j > 0; --j) argument += pieces[pieceIndex(random)];
      arguments.push_back(argument);
    }
    const std::string commandLine = BuildCommandLine(arguments);
    const std::vector<std::wstring> split = splitBySystem(commandLine);
    ASSERT_EQ(split.size(), arguments.size()) << commandLine;
    // The comparison starts at 1 because the system splits the program name by simpler rules,
    // without backslash escapes. That is also why the first argument is a plain word.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      ASSERT_EQ(split[i], wide(arguments[i])) << commandLine;
    }
  }
}

}  // namespace
}  // namespace tvane::runner
