// Helpers private to the Win32 implementation of platform.h: the system
// works in UTF-16, the rest of the program in UTF-8, and every handle is
// closed on every path.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tvane::platform {

// Invalid UTF-8 becomes U+FFFD; NUL characters are kept.
std::wstring WideFromUtf8(std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

// The system text of the calling thread's last error code.
std::string LastErrorText();

// Owns one kernel handle; both null and INVALID_HANDLE_VALUE mean none.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { Reset(); }
  bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  // For calls that hand back a new handle; closes the one held first.
  HANDLE* Receive() {
    Reset();
    return &handle_;
  }
  void Reset() {
    if (Valid()) ::CloseHandle(handle_);
    handle_ = nullptr;
  }
  // Gives the handle up without closing it: someone else has closed it.
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }

 private:
  HANDLE handle_ = nullptr;
};

// Adds virtual-terminal processing to a console's mode (`mode` as just read)
// and says whether the console now takes sequences. The first change keeps
// the mode before it, which the console gets back when the program ends.
bool EnableConsoleSequences(HANDLE console, DWORD mode);

// Set whenever an interrupt is noted (interrupts.h), so that the wait for a
// line wakes to answer it. Never closed.
HANDLE InterruptEvent();

// True when the text holds a NUL, which would end it early for the system.
bool HoldsNul(std::string_view text);

}  // namespace tvane::platform
