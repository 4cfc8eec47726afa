/*
 * Checks the Windows side of the platform layer against the running system: error texts,
 * environment, arguments, child processes, standard handles and the console. Where a second
 * process is needed, the test binary starts itself, directly or through cmd.exe, with a filter
 * that names one probe test. An environment variable tells the probe that it is such a child;
 * without it the probe skips itself. The parent sets the variable just before it copies the
 * environment or starts the child and removes it right after, then judges the child's output or
 * what it left in a shared pipe or console.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "platform/platform.h"

namespace tvane::platform {
namespace {

TEST(SystemErrorText, WindowsMessageTableTextWithoutLineEnd) {
  const std::string text = SystemErrorText(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
  EXPECT_NE(text.back(), '\r');
  // rfind from position 0 looks at the start alone, so this says that the text does not begin with
  // the numbered fallback.
  EXPECT_EQ(text.rfind("winapi error #", 0), std::string::npos) << text;
}

TEST(SystemErrorText, WindowsCodeWithoutTextIsNumbered) {
  // Bit 29 marks codes reserved for applications, so the system has no message for this one;
  // 0x2000ABCD is 536914893 in decimal.
  EXPECT_EQ(SystemErrorText(0x2000ABCDu), "winapi error #536914893");
}

TEST(EnvironmentValue, WindowsEmptyExistsNamesWithoutCaseLongAndNonAscii) {
  // An empty string sets the variable, while nullptr, as at the end, removes it.
  // GetEnvironmentVariableW returns 0 for an empty value and for a missing one, so the two have to
  // be told apart by more than the length.
  SetEnvironmentVariableW(L"TVANE_EMPTY", L"");
  const std::wstring longValue(1000, L'v');
  SetEnvironmentVariableW(L"TVANE_LONG", longValue.c_str());
  SetEnvironmentVariableW(L"TVANE_LETTERS", L"\u00e9\u4e2d");
  EXPECT_EQ(EnvironmentValue("TVANE_EMPTY"), std::optional<std::string>(""));
  EXPECT_EQ(EnvironmentValue("tvane_empty"), std::optional<std::string>(""));
  EXPECT_EQ(EnvironmentValue("TVANE_LONG"), std::optional<std::string>(std::string(1000, 'v')));
  EXPECT_EQ(EnvironmentValue("TVANE_LETTERS"), std::optional<std::string>("\xc3\xa9\xe4\xb8\xad"));
  EXPECT_EQ(EnvironmentValue("TVANE_NO_SUCH_VARIABLE"), std::nullopt);
  SetEnvironmentVariableW(L"TVANE_EMPTY", nullptr);
  SetEnvironmentVariableW(L"TVANE_LONG", nullptr);
  SetEnvironmentVariableW(L"TVANE_LETTERS", nullptr);
}

TEST(ProcessArguments, WindowsComeFromTheProcessCommandLine) {
  char program[] = "tvane";
  char first[] = "ignored";
  char* argv[] = {program, first, nullptr};
  // The argv given here must have no effect: if it were used, "ignored" would turn up on the left
  // side only.
  EXPECT_EQ(ProcessArguments(2, argv), ProcessArguments(0, nullptr));
}

// Run by ProcessArguments.WindowsSplitTheCommandLineAsStarted in a child:
// prints the arguments as the program reads them, each in brackets.
TEST(ArgumentsProbe, Print) {
  if (!EnvironmentValue("TVANE_PRINT_ARGUMENTS")) GTEST_SKIP() << "only as a child";
  for (const std::string& argument : ProcessArguments(0, nullptr)) std::cout << "[" << argument << "]";
  std::cout << "\n";
}

TEST(ProcessArguments, WindowsSplitTheCommandLineAsStarted) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_GT(length, 0u);
  SetEnvironmentVariableW(L"TVANE_PRINT_ARGUMENTS", L"1");
  ChildSpec request;
  request.programPath = std::filesystem::path(std::wstring(self, length)).string();
  request.arguments = {"probe"};
  request.commandLine =
      R"("C:\my dir\probe.exe" --gtest_filter=ArgumentsProbe.Print a\"b "c d"  "e""f" g\\ "")"
      "\t\xc3\xa9";
  request.environment = EnvironmentEntries();
  SetEnvironmentVariableW(L"TVANE_PRINT_ARGUMENTS", nullptr);

  const ChildOutcome outcome = RunChild(request);
  ASSERT_FALSE(outcome.failure) << outcome.failure->Text();
  // GoogleTest prints its own lines around the probe's, hence the search. It also takes its flags
  // out of argv, yet the filter is expected here because the arguments come from the process
  // command line.
  EXPECT_NE(outcome.output.View().find(
                R"([--gtest_filter=ArgumentsProbe.Print][a"b][c d][e"f][g\\][][)"
                "\xc3\xa9]"),
            std::string::npos)
      << outcome.output.View();
}

// Run by ParentExecutableName.NamesTheInterpreterThatStartedUs in a child.
TEST(ParentProbe, Print) {
  if (!EnvironmentValue("TVANE_PRINT_PARENT")) GTEST_SKIP() << "only as a child";
  std::cout << "parent=" << ParentExecutableName().value_or("<none>") << "\n";
}

TEST(ParentExecutableName, NamesTheInterpreterThatStartedUs) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_GT(length, 0u);
  const std::string selfPath = std::filesystem::path(std::wstring(self, length)).string();
  const std::optional<std::string> root = EnvironmentValue("SYSTEMROOT");
  ASSERT_TRUE(root);

  SetEnvironmentVariableW(L"TVANE_PRINT_PARENT", L"1");
  ChildSpec request;
  request.programPath = *root + "\\system32\\cmd.exe";
  request.arguments = {"cmd", "/c", selfPath + " --gtest_filter=ParentProbe.Print"};
  // The interpreter stands between the two processes, so the probe's parent is cmd.exe and not
  // this test program.
  request.commandLine = "cmd /c " + selfPath + " --gtest_filter=ParentProbe.Print";
  request.environment = EnvironmentEntries();
  SetEnvironmentVariableW(L"TVANE_PRINT_PARENT", nullptr);

  const ChildOutcome outcome = RunChild(request);
  ASSERT_FALSE(outcome.failure) << outcome.failure->Text();
  EXPECT_EQ(outcome.exitCode, std::optional<std::uint32_t>(0));
  // The C runtime's text mode may end the line in CR LF.
  const std::string_view output = outcome.output.View();
  const std::size_t at = output.find("parent=");
  ASSERT_NE(at, std::string::npos) << output;
  // For "parent=cmd.exe\r\n" at position 0 the line end is found at 14, and 14 - 0 - 7 leaves the
  // 7 characters of the name.
  const std::string_view name = output.substr(at + 7, output.find_first_of("\r\n", at) - at - 7);
  EXPECT_EQ(name, "cmd.exe") << output;
}

// Only a disk file takes a long log record in one write; the null device
// and a pipe are no file.
TEST(StandardErrorIsFile, WindowsADiskFileAndNothingElse) {
  const std::wstring log = (std::filesystem::temp_directory_path() / "tvane-is-file-test.log").wstring();
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  // The table owns its handles and the loop closes each after its case, the pipe's write end
  // included. The log is opened with delete on close, so closing it also removes the file.
  struct Case {
    const char* name;
    HANDLE handle;
    bool file;
  } const cases[] = {
      {"a file opened for appending",
       CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr),
       true},
      {"the null device",
       CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr),
       false},
      {"a pipe", writeEnd, false},
  };
  const HANDLE saved = GetStdHandle(STD_ERROR_HANDLE);
  for (const Case& c : cases) {
    ASSERT_NE(c.handle, INVALID_HANDLE_VALUE) << c.name;
    SetStdHandle(STD_ERROR_HANDLE, c.handle);
    const bool file = StandardErrorIsFile();
    // The handle is put back before the result is checked and before c.handle is closed, so
    // standard error never refers to a closed handle.
    SetStdHandle(STD_ERROR_HANDLE, saved);
    EXPECT_EQ(file, c.file) << c.name;
    CloseHandle(c.handle);
  }
  CloseHandle(readEnd);
}

// Run by RunChild.WindowsOnlyTheThreeStandardHandlesAreInherited in a child:
// writes to a handle value of its parent's.
TEST(HandleProbe, Write) {
  const std::optional<std::string> value = EnvironmentValue("TVANE_PROBE_HANDLE");
  if (!value) GTEST_SKIP() << "only as a child";
  DWORD written = 0;
  // The result is ignored on purpose: the write is expected to fail in the child, and the parent
  // judges by what reached its pipe.
  WriteFile(reinterpret_cast<HANDLE>(std::stoull(*value)), "leak", 4, &written, nullptr);
}

TEST(RunChild, WindowsOnlyTheThreeStandardHandlesAreInherited) {
  // Both ends are inheritable, so a child that was simply given all inheritable handles would
  // receive them.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  ASSERT_TRUE(CreatePipe(&read, &write, &inheritable, 0));
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_GT(length, 0u);

  // An inherited handle has the same value in the child as in the parent, so the number is all the
  // probe needs.
  SetEnvironmentVariableW(L"TVANE_PROBE_HANDLE",
                          std::to_wstring(reinterpret_cast<std::uintptr_t>(write)).c_str());
  ChildSpec request;
  request.programPath = std::filesystem::path(std::wstring(self, length)).string();
  request.arguments = {"probe", "--gtest_filter=HandleProbe.Write"};
  request.commandLine = "probe --gtest_filter=HandleProbe.Write";
  request.environment = EnvironmentEntries();
  SetEnvironmentVariableW(L"TVANE_PROBE_HANDLE", nullptr);

  const ChildOutcome outcome = RunChild(request);
  DWORD available = 0;
  // Peeking does not wait as a read of an empty pipe would. The write end must still be open,
  // since with no writer left the call fails instead of reporting 0 bytes.
  const BOOL peeked = PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr);
  CloseHandle(write);
  CloseHandle(read);
  ASSERT_FALSE(outcome.failure) << outcome.failure->Text();
  // The probe's name in the output shows that it ran; without that, an empty pipe would prove
  // nothing.
  EXPECT_NE(outcome.output.View().find("HandleProbe.Write"), std::string::npos) << outcome.output.View();
  EXPECT_TRUE(peeked);
  EXPECT_EQ(available, 0u);
}

// The console cases need standard error on a console: under Wine, one on a
// terminal (ctest runs them so, in platform.wine_console). Elsewhere they
// are skipped, unless TVANE_REQUIRE_CONSOLE says that one was meant to be
// there.
#define REQUIRE_ERROR_CONSOLE()                                                   \
  do {                                                                            \
    if (!QueryErrorTerminal().present) {                                          \
      if (EnvironmentValue("TVANE_REQUIRE_CONSOLE")) FAIL() << "no console";      \
      GTEST_SKIP() << "standard error is not a console";                          \
    }                                                                             \
  } while (false)

// Returns the characters of one row from column 0. If the read fails, the count stays 0 and the
// row comes back empty, which matches no expected row.
std::wstring consoleRow(HANDLE console, SHORT y, SHORT width) {
  std::wstring row(static_cast<std::size_t>(width), L'\0');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(console, row.data(), static_cast<DWORD>(width), COORD{0, y}, &read);
  row.resize(read);
  return row;
}

TEST(ErrorConsole, ShowInCursorRowFillsTheRowAndLeavesTheCursor) {
  REQUIRE_ERROR_CONSOLE();
  HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  // Goes on to a new row before the cursor is noted, so that the position compared at the end is
  // the one the calls started from.
  WriteConsoleW(console, L"\n", 1, &written, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(console, &before));
  const SHORT width = before.dwSize.X;
  const SHORT y = before.dwCursorPosition.Y;
  // The window's edges are inclusive: 0 to 79 is 80 columns. The row itself is as wide as the
  // buffer, which may be wider than the window.
  EXPECT_EQ(ErrorTerminalColumns(), before.srWindow.Right - before.srWindow.Left + 1);

  // A true result would mean a failure. The text is 14 bytes but 13 cells, as the last letter
  // takes two bytes in UTF-8, and blanks must fill the rest of the row.
  ASSERT_FALSE(ShowInCursorRow("[1/2] 3s caf\xc3\xa9"));
  std::wstring expected = L"[1/2] 3s caf\u00e9";
  expected.resize(static_cast<std::size_t>(width), L' ');
  EXPECT_EQ(consoleRow(console, y, width), expected);

  // Longer than the row: cut at its end, and the next row is untouched.
  const std::wstring nextBefore = consoleRow(console, static_cast<SHORT>(y + 1), width);
  ASSERT_FALSE(ShowInCursorRow(std::string(static_cast<std::size_t>(width) + 10, 'x')));
  EXPECT_EQ(consoleRow(console, y, width), std::wstring(static_cast<std::size_t>(width), L'x'));
  EXPECT_EQ(consoleRow(console, static_cast<SHORT>(y + 1), width), nextBefore);

  // An empty text still has to blank the whole row, here the x's of the call before.
  ASSERT_FALSE(ShowInCursorRow(""));
  EXPECT_EQ(consoleRow(console, y, width), std::wstring(static_cast<std::size_t>(width), L' '));

  CONSOLE_SCREEN_BUFFER_INFO after{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(console, &after));
  EXPECT_EQ(after.dwCursorPosition.X, before.dwCursorPosition.X);
  EXPECT_EQ(after.dwCursorPosition.Y, before.dwCursorPosition.Y);
}

// Run by ErrorConsole.TheUsersModeComesBackWhenTheProgramEnds in a child
// that shares its console: turns sequences on as the logger and the status
// line do, and ends.
TEST(ConsoleModeProbe, TurnSequencesOn) {
  if (!EnvironmentValue("TVANE_CONSOLE_MODE_PROBE")) GTEST_SKIP() << "only as a child";
  ASSERT_TRUE(PrepareErrorConsole());
  const ErrorTerminal terminal = QueryErrorTerminal();
  ASSERT_TRUE(terminal.present);
  DWORD mode = 0;
  ASSERT_TRUE(GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode));
  // The test does not demand that sequences are on, only that the answer agrees with the console's
  // real mode.
  EXPECT_EQ(terminal.sequences, (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0);
}

TEST(ErrorConsole, TheUsersModeComesBackWhenTheProgramEnds) {
  REQUIRE_ERROR_CONSOLE();
  HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  DWORD original = 0;
  ASSERT_TRUE(GetConsoleMode(console, &original));
  // The bit is cleared first so that a child that turns it on and leaves it on can be noticed,
  // even if it was set before the test.
  const DWORD user = original & ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  ASSERT_TRUE(SetConsoleMode(console, user));

  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_GT(length, 0u);
  // CreateProcessW may write to the command line it is given, so it needs a buffer that can be
  // changed.
  std::wstring commandLine = L"probe --gtest_filter=ConsoleModeProbe.TurnSequencesOn";
  SetEnvironmentVariableW(L"TVANE_CONSOLE_MODE_PROBE", L"1");
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION child{};
  // No creation flags are given, so the child shares this console. The null environment means that
  // it gets this process's current one, so the variable may be removed only after the call.
  const BOOL started =
      CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
  SetEnvironmentVariableW(L"TVANE_CONSOLE_MODE_PROBE", nullptr);
  ASSERT_TRUE(started);
  // The mode belongs to the console and not to a process, so it can be judged only once the child
  // has ended.
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD exitCode = 1;
  GetExitCodeProcess(child.hProcess, &exitCode);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);

  DWORD afterwards = 0;
  ASSERT_TRUE(GetConsoleMode(console, &afterwards));
  // The mode found at the start comes back before the checks. The exit code matters as well: had
  // the probe failed early, an unchanged mode would say nothing.
  SetConsoleMode(console, original);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(afterwards, user);
}

}  // namespace
}  // namespace tvane::platform
