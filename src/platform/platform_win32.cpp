// Win32 implementation of platform.h: streams, process facts, environment
// and files. Child processes live in child_win32.cpp, text conversion, error
// texts and handle ownership in win32_support.cpp.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

#include "platform/failure_texts.h"
#include "platform/file_reading.h"
#include "platform/platform.h"
#include "platform/win32_support.h"
#include "text/windows_command_line.h"

namespace tvane::platform {

namespace {

HANDLE standardHandle(StandardStream stream) {
  return ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// A snapshot walk: calls `visit` for each process entry until it returns
// true. Returns false when the snapshot or the walk fails or nothing matched.
template <typename Visit>
bool walkProcesses(Visit visit) {
  UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.Valid()) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
       more = ::Process32NextW(snapshot.Get(), &entry)) {
    if (visit(entry)) return true;
  }
  return false;
}

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kUnixEpochInTicks = 116'444'736'000'000'000;  // since 1601

std::int64_t ticksOf(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

// The most that one ReadFile or WriteFile is asked to move: far within a
// DWORD, and what every kind of handle takes in one call.
constexpr std::size_t kLargestTransfer = 0x40000000;

// Hands every byte to the handle; one call normally takes them all, and the
// loop only guards against a short write and sizes beyond one transfer.
// `target` names the handle in a failure.
MaybeError writeAll(HANDLE handle, std::string_view bytes, std::string_view target) {
  std::size_t done = 0;
  do {
    const DWORD chunk = static_cast<DWORD>(std::min(bytes.size() - done, kLargestTransfer));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data() + done, chunk, &written, nullptr)) {
      return WriteFailure(target, LastErrorText());
    }
    if (written == 0 && chunk != 0) return WriteFailure(target, kShortWriteText);
    done += written;
  } while (done < bytes.size());
  return std::nullopt;
}

FILETIME fileTimeFromTicks(std::int64_t ticks) {
  const auto bits = static_cast<std::uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(bits & 0xffffffffu), static_cast<DWORD>(bits >> 32)};
}

}  // namespace

std::uint32_t FileNotFoundCode() { return ERROR_FILE_NOT_FOUND; }

std::string OutOfMemoryText() { return SystemErrorText(ERROR_NOT_ENOUGH_MEMORY); }

MaybeError WriteStandard(StandardStream stream, std::string_view bytes) {
  return writeAll(standardHandle(stream), bytes, stream == StandardStream::Output ? "/dev/stdout" : "/dev/stderr");
}

bool StandardErrorIsFile() { return ::GetFileType(standardHandle(StandardStream::Error)) == FILE_TYPE_DISK; }

bool PrepareErrorConsole() {
  HANDLE handle = standardHandle(StandardStream::Error);
  DWORD mode = 0;
  if (!::GetConsoleMode(handle, &mode)) return false;
  // A console that refuses sequences is still a console.
  (void)EnableConsoleSequences(handle, mode);
  return true;
}

MaybeError WriteErrorConsole(std::string_view utf8) {
  HANDLE handle = standardHandle(StandardStream::Error);
  const std::wstring wide = WideFromUtf8(utf8);
  // Older consoles refuse very large writes, so the text goes in pieces
  // that never split a surrogate pair.
  constexpr std::size_t kPiece = 8192;
  std::size_t done = 0;
  while (done < wide.size()) {
    std::size_t piece = std::min(kPiece, wide.size() - done);
    if (done + piece < wide.size() && IS_HIGH_SURROGATE(wide[done + piece - 1])) --piece;
    DWORD written = 0;
    if (!::WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(piece), &written, nullptr)) {
      return WriteFailure("/dev/stderr", LastErrorText());
    }
    if (written == 0) return WriteFailure("/dev/stderr", kShortWriteText);
    done += written;
  }
  return std::nullopt;
}

std::vector<std::string> ProcessArguments(int, char**) {
  std::vector<std::string> words = text::SplitWindowsCommandLine(Utf8FromWide(::GetCommandLineW()));
  words.erase(words.begin());
  return words;
}

std::optional<std::string> ParentExecutableName() {
  const DWORD self = ::GetCurrentProcessId();
  DWORD parent = static_cast<DWORD>(-1);
  walkProcesses([&](const PROCESSENTRY32W& entry) {
    if (entry.th32ProcessID != self) return false;
    parent = entry.th32ParentProcessID;
    return true;
  });
  std::optional<std::string> name;
  walkProcesses([&](const PROCESSENTRY32W& entry) {
    if (entry.th32ProcessID != parent) return false;
    const wchar_t* file = entry.szExeFile;
    const std::size_t limit = sizeof(entry.szExeFile) / sizeof(entry.szExeFile[0]);
    name = Utf8FromWide(std::wstring_view(file, std::find(file, file + limit, L'\0') - file));
    return true;
  });
  return name;
}

void PrepareProcess() {}

void SleepSeconds(unsigned seconds) { ::Sleep(seconds * 1000); }

CivilTime LocalTime(std::int64_t unixSeconds) {
  const std::int64_t ticks = kUnixEpochInTicks + unixSeconds * kTicksPerSecond;
  const FILETIME utcFile = fileTimeFromTicks(ticks);
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  FILETIME localFile{};
  if (!::FileTimeToSystemTime(&utcFile, &utc) ||
      !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) ||
      !::SystemTimeToFileTime(&local, &localFile)) {
    // Without a zone the moment is shown in UTC, which is still a true time.
    local = utc;
    localFile = utcFile;
  }
  const auto offset = static_cast<int>((ticksOf(localFile) - ticks) / kTicksPerSecond);
  return CivilTime{local.wYear, local.wMonth,  local.wDay, local.wHour,
                   local.wMinute, local.wSecond, offset};
}

std::optional<std::string> EnvironmentValue(std::string_view name) {
  if (HoldsNul(name)) return std::nullopt;
  const std::wstring wideName = WideFromUtf8(name);
  std::wstring value(256, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD n = ::GetEnvironmentVariableW(wideName.c_str(), value.data(),
                                              static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    // Too small a buffer gives the size needed, NUL included.
    if (n < value.size()) {
      value.resize(n);
      return Utf8FromWide(value);
    }
    value.resize(n);
  }
}

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  LPWCH block = ::GetEnvironmentStringsW();
  if (block == nullptr) return entries;
  for (const wchar_t* entry = block; *entry != L'\0';) {
    const std::wstring_view text(entry);
    entries.push_back(Utf8FromWide(text));
    entry += text.size() + 1;
  }
  ::FreeEnvironmentStringsW(block);
  return entries;
}

PathKind QueryPath(std::string_view path) {
  if (HoldsNul(path)) return {};
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data)) return {};
  const bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return PathKind{true, directory, !directory};
}

std::optional<FileIdentity> IdentifyFile(std::string_view path) {
  if (HoldsNul(path)) return std::nullopt;
  UniqueHandle file(::CreateFileW(WideFromUtf8(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                            nullptr));
  if (!file.Valid()) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.Get(), &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::int64_t UnixSecondsNow() { return WholeUnixSeconds(std::chrono::system_clock::now()); }

// Large pages need a privilege that programs are not given by default.
void AdviseLargeBlock(void*, std::size_t) {}

// The block comes from the allocator and grows by moving its bytes, as a
// string's does; only its steps are this program's (NextOutputCapacity).
bool OutputBuffer::resize(std::size_t capacity) noexcept {
  char* block = new (std::nothrow) char[capacity];
  if (block == nullptr) return false;
  if (size_ > 0) std::memcpy(block, block_, size_);
  delete[] block_;
  block_ = block;
  capacity_ = capacity;
  return true;
}

// The allocator's block is backed when it is allocated.
void OutputBuffer::back(std::size_t, std::size_t) noexcept {}

void OutputBuffer::Clear() noexcept {
  delete[] block_;
  block_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  backed_ = 0;
}

FileContent ReadWholeFile(std::string_view path) {
  using Step = FileReadFailure::Step;
  FileContent content;
  if ((content.failure = RefusedPath(path, ERROR_INVALID_NAME))) return content;
  // Backup semantics let a directory open like a file; reading it then
  // fails in the read step.
  UniqueHandle file(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid()) {
    content.failure = FileReadFailure{Step::Open, LastErrorText()};
    return content;
  }
  LARGE_INTEGER size{};
  const std::size_t sizeHint =
      ::GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) : 0;
  std::string readError;
  const ReadEnd end = ReadToEnd(content.bytes, sizeHint, [&](char* buffer, std::size_t room) {
    DWORD n = 0;
    if (::ReadFile(file.Get(), buffer, static_cast<DWORD>(std::min(room, kLargestTransfer)), &n, nullptr)) {
      return std::optional<std::size_t>(n);
    }
    // A pipe whose writer has gone is at its end.
    if (::GetLastError() == ERROR_BROKEN_PIPE) return std::optional<std::size_t>(0);
    readError = LastErrorText();
    return std::optional<std::size_t>();
  });
  content.failure = ReadFailure(end, std::move(readError));
  return content;
}

AppendOutcome AppendToFile(std::string_view path, std::string_view bytes) {
  AppendOutcome outcome;
  if (HoldsNul(path)) return outcome;
  UniqueHandle file(::CreateFileW(WideFromUtf8(path).c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return outcome;
  outcome.opened = true;
  outcome.writeFailure = writeAll(file.Get(), bytes, path);
  return outcome;
}

const HostConventions& Conventions() {
  static const HostConventions conventions{
      InterpreterStyle::WindowsCmd, ProgramSearchStyle::WindowsPathExt, true};
  return conventions;
}

}  // namespace tvane::platform
