// UTF-8/UTF-16 conversion and the system's error texts on Windows.
#include "platform/win32_support.h"

#include "platform/failure_texts.h"
#include "platform/platform.h"

namespace tvane::platform {

std::wstring WideFromUtf8(std::string_view utf8) {
  // The conversion call treats a zero length as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // Without an output buffer the call only counts: the two bytes C3 A9 give 1 unit. The explicit
  // length keeps a terminator out of the count.
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

std::string SystemErrorText(std::uint32_t code) {
  // No arguments are passed, so placeholders such as %1 have to stay in the text as they are.
  constexpr DWORD kFlags =
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY | FORMAT_MESSAGE_IGNORE_INSERTS;
  constexpr DWORD kUsEnglish = 0x409;
  wchar_t buffer[300];
  DWORD length = ::FormatMessageW(kFlags, nullptr, code, kUsEnglish, buffer, 300, nullptr);
  // Language 0 lets the system pick a language when the English text cannot be had.
  if (length == 0) length = ::FormatMessageW(kFlags, nullptr, code, 0, buffer, 300, nullptr);
  if (length == 0) return UnknownSystemErrorText(code);
  while (length > 0 && (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n')) --length;
  return Utf8FromWide(std::wstring_view(buffer, length));
}

// The code is read first, since the calls that fetch its text may replace it.
std::string LastErrorText() { return SystemErrorText(::GetLastError()); }

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace tvane::platform
