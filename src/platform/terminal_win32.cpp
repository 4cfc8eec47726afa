// Standard error as a Windows console. Sequences are turned on where the
// console accepts them; the mode the user had comes back when the program
// ends, since the console outlives it and its next program expects the mode
// it left. A console without sequences gets the status text written into
// its screen buffer instead, where the cursor does not move.
#include <windows.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/failure_texts.h"
#include "platform/platform.h"
#include "platform/win32_support.h"

namespace tvane::platform {

namespace {

HANDLE errorHandle() { return ::GetStdHandle(STD_ERROR_HANDLE); }

// The mode of the standard-error console before this program changed it.
// Read once, by the first change; both the logger's console check and the
// status line come here.
std::once_flag userModeKept;
DWORD userMode = 0;

void restoreUserMode() { ::SetConsoleMode(errorHandle(), userMode); }

}  // namespace

bool EnableConsoleSequences(HANDLE console, DWORD mode) {
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  std::call_once(userModeKept, [mode] {
    userMode = mode;
    std::atexit(restoreUserMode);
  });
  return ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != FALSE;
}

ErrorTerminal QueryErrorTerminal() {
  HANDLE console = errorHandle();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(console, &info)) return {};
  DWORD mode = 0;
  const bool sequences = ::GetConsoleMode(console, &mode) && EnableConsoleSequences(console, mode);
  return ErrorTerminal{true, sequences};
}

int ErrorTerminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(errorHandle(), &info)) return 0;
  // The visible window, not the buffer, which may be far wider.
  return info.srWindow.Right - info.srWindow.Left + 1;
}

MaybeError WriteErrorTerminal(std::string_view utf8) { return WriteErrorConsole(utf8); }

MaybeError ShowInCursorRow(std::string_view utf8) {
  HANDLE console = errorHandle();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(console, &info)) {
    return CallFailure("GetConsoleScreenBufferInfo", LastErrorText());
  }
  const std::wstring text = WideFromUtf8(utf8);
  const SHORT width = info.dwSize.X;
  std::vector<CHAR_INFO> row(static_cast<std::size_t>(width));
  for (std::size_t i = 0; i < row.size(); ++i) {
    row[i].Char.UnicodeChar = i < text.size() ? text[i] : L' ';
    row[i].Attributes = info.wAttributes;
  }
  const SHORT y = info.dwCursorPosition.Y;
  SMALL_RECT target{0, y, static_cast<SHORT>(width - 1), y};
  if (!::WriteConsoleOutputW(console, row.data(), COORD{width, 1}, COORD{0, 0}, &target)) {
    return CallFailure("WriteConsoleOutputW", LastErrorText());
  }
  return std::nullopt;
}

}  // namespace tvane::platform
