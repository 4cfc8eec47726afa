// The one door to the operating system. Everything outside this folder is
// portable code; platform_win32.cpp and child_win32.cpp implement this header
// with the Win32 calls, platform_posix.cpp and child_posix.cpp with POSIX
// calls that stand in for them. CMake picks one pair.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error.h"
#include "platform/output_buffer.h"
#include "platform/tail_buffer.h"

namespace tvane::platform {

// The system's own message for an error code: FormatMessageW on Windows (US
// English first, then the default language, trailing CR/LF removed, else
// "winapi error #<code>"), strerror elsewhere.
std::string SystemErrorText(std::uint32_t code);

// The code the system uses for "file not found" (2 on Windows, ENOENT).
std::uint32_t FileNotFoundCode();

// The system's text for running out of memory (ERROR_NOT_ENOUGH_MEMORY,
// ENOMEM): what a step reports when the memory it needs cannot be allocated.
std::string OutOfMemoryText();

// ---------------------------------------------------------------------------
// Standard streams

enum class StandardStream { Output, Error };

// Hands all bytes to the stream in one write call, unchanged. A failure's
// text is "write /dev/stdout: " or "write /dev/stderr: " and the system text.
MaybeError WriteStandard(StandardStream stream, std::string_view bytes);

// Standard error is a regular file (a disk file on Windows), one that other
// processes may be appending to as well, as several runs given the same
// `2>>build.log` are. The system keeps a write to such a file whole against
// theirs only when it is one call.
bool StandardErrorIsFile();

// The console check of the logger: when standard error is a console, adds
// virtual-terminal processing to its mode and returns true; the console gets
// back the mode it had when the program ends. Always false where there is no
// Windows console.
bool PrepareErrorConsole();

// Writes UTF-8 text to the standard-error console through its wide-character
// output, so that non-ASCII letters show whatever the code page. Only valid
// after PrepareErrorConsole returned true.
MaybeError WriteErrorConsole(std::string_view utf8);

// ---------------------------------------------------------------------------
// Standard error as a terminal
//
// What a person at a terminal sees beside the log (a status line) must know
// whether standard error is a terminal at all, how wide it is, and how to
// write to it. Nothing of this reaches a pipe or a file.

struct ErrorTerminal {
  // A tty whose TERM is set and not "dumb"; a Windows console (a handle that
  // answers GetConsoleScreenBufferInfo).
  bool present = false;
  // It takes virtual-terminal sequences: always on POSIX; on Windows when
  // the console's mode has virtual-terminal processing, which is turned on
  // when the console accepts it. The console gets back the mode it had when
  // the program ends.
  bool sequences = false;
};
ErrorTerminal QueryErrorTerminal();

// The terminal's width in columns now (the user may resize it at any time);
// 0 when it cannot be told.
int ErrorTerminalColumns();

// Writes UTF-8 text, sequences included, to the terminal as it stands, in
// one call where the system allows: write() on POSIX, the console's
// wide-character output on Windows.
MaybeError WriteErrorTerminal(std::string_view utf8);

// For a Windows console without sequences: shows the text in the cursor's
// row from its first column, one cell per UTF-16 unit, blanks after it,
// without moving the cursor; an empty text blanks the row. The row is as wide
// as the screen buffer, so the text can never wrap. Fails where there is no
// such console, as on POSIX.
MaybeError ShowInCursorRow(std::string_view utf8);

// ---------------------------------------------------------------------------
// Process

// Sets the process up before anything else runs. On POSIX a write to a pipe
// whose reader has gone then fails with EPIPE, reported like any failed
// write, instead of ending the process with SIGPIPE; children still start
// with the default action. Nothing to do on Windows.
void PrepareProcess();

// The program's arguments after the program name, as UTF-8. On Windows they
// come from the process command line, split by the rules of
// CommandLineToArgvW (text/windows_command_line.h; argc and argv are
// ignored); elsewhere from argv.
std::vector<std::string> ProcessArguments(int argc, char** argv);

// Executable file name of the parent process (no directory), or nothing when
// the parent cannot be found.
std::optional<std::string> ParentExecutableName();

void SleepSeconds(unsigned seconds);

// Local time of a moment, broken down, with the zone's offset from UTC.
struct CivilTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int offsetSeconds = 0;  // east of UTC is positive
};
CivilTime LocalTime(std::int64_t unixSeconds);

// Seconds since the Unix epoch with any fraction cut off towards the past,
// so that 14:07:09.999 is still 14:07:09 (and so before 1970 too).
inline std::int64_t WholeUnixSeconds(std::chrono::system_clock::time_point t) {
  return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The wall clock, in whole seconds since 1970 UTC (WholeUnixSeconds).
std::int64_t UnixSecondsNow();

// ---------------------------------------------------------------------------
// Memory

// Tells the system that the `bytes` bytes at `data`, a block about to be
// filled from its start, will be used whole: where it has large pages, it may
// back the block's whole large pages with them, which saves most of the page
// faults of touching the block the first time. Blocks smaller than a large
// page, and systems without such pages, are left as they are.
void AdviseLargeBlock(void* data, std::size_t bytes);

// ---------------------------------------------------------------------------
// Environment

// The value of a variable; an empty value exists. Names are compared the
// platform's way (without case on Windows).
std::optional<std::string> EnvironmentValue(std::string_view name);

// All entries "name=value", in the platform's order.
std::vector<std::string> EnvironmentEntries();

// ---------------------------------------------------------------------------
// Files

struct PathKind {
  bool exists = false;
  bool directory = false;
  // May be started as a program: any file that is not a directory on
  // Windows, a regular file with execute permission for this process on
  // POSIX.
  bool executable = false;
};
// Follows links. A path holding a NUL character names nothing.
PathKind QueryPath(std::string_view path);

// Identity of a file (volume serial number and file index on Windows, device
// and inode elsewhere), without following a final link.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> IdentifyFile(std::string_view path);

struct FileReadFailure {
  enum class Step { Open, Read };
  Step step = Step::Open;
  std::string systemText;
};
// A file's bytes in one block that reading fills directly. A string would
// be cleared before the read fills it, which for a large file touches every
// page of it once more, and a page touched the first time is the dearest
// part of reading on some machines. Not an OutputBuffer: a recipe is mostly
// a few hundred bytes, and the mapping of its own that lets a child's output
// grow without a copy costs such a short run two more system calls and a
// fresh page, which makes `tvane up` of a small recipe start about 6% slower.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept
      : block_(std::move(other.block_)), size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  FileBytes& operator=(FileBytes&& other) noexcept {
    block_ = std::move(other.block_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  std::string_view View() const { return std::string_view(block_.get(), size_); }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }

  // Room for `capacity` bytes, the bytes held kept; throws std::bad_alloc
  // as `new` does, and asks for large pages (AdviseLargeBlock).
  void Reserve(std::size_t capacity);
  // Where the bytes after those held go; `capacity() - size` of them fit.
  char* End() { return block_.get() + size_; }
  // Counts `count` more bytes, written at End(), as held.
  void Grow(std::size_t count) { size_ += count; }
  // Lets the block go.
  void Clear() { *this = FileBytes(); }

 private:
  std::unique_ptr<char[]> block_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

struct FileContent {
  FileBytes bytes;
  std::optional<FileReadFailure> failure;
};
// Reads a whole file, closing it on every path. An empty path fails to open
// as "file not found" without asking the system; a path holding a NUL
// character fails to open as an invalid name, since the system would read it
// only up to the NUL.
FileContent ReadWholeFile(std::string_view path);

struct AppendOutcome {
  bool opened = false;
  MaybeError writeFailure;  // the system text of a failed write
};
// Appends to a file, creating it with permissions rw-r--r-- when missing.
AppendOutcome AppendToFile(std::string_view path, std::string_view bytes);

// ---------------------------------------------------------------------------
// Child processes

enum class ProgramSearchStyle { WindowsPathExt, PosixPath };

// Which interpreter runs a recipe line and in which form it gets the line;
// the forms themselves are portable code (runner/interpreter_command.h).
enum class InterpreterStyle { WindowsCmd, PosixSh };

// How this system runs a recipe line.
struct HostConventions {
  InterpreterStyle interpreter;
  ProgramSearchStyle search;
  // Environment names compare without case and SYSTEMROOT is passed on.
  bool windowsEnvironment;
};
const HostConventions& Conventions();

// Told of each block of a child's output as it is read, on the thread that
// reads it, so that the latest of it can be shown while the child runs. It
// must return at once: a reader that waits lets the child block on a full
// pipe. Never owned or deleted through this interface.
class OutputObserver {
 public:
  virtual void OutputRead(StandardStream stream, std::string_view block) noexcept = 0;

 protected:
  ~OutputObserver() = default;
};

struct ChildSpec {
  std::string programPath;               // where the program search found it
  std::vector<std::string> arguments;    // argv on POSIX; the first is the bare name
  std::string commandLine;               // what Windows passes instead of argv
  // Complete "name=value" entries; none: this process's own environment,
  // handed over as it stands, without a copy.
  std::optional<std::vector<std::string>> environment;
  // Told of every block read from either stream; none: nobody watches.
  OutputObserver* observer = nullptr;
};

// The most of a child's standard error that is kept: enough for the last
// screens of any tool's complaint, and the same small cost whatever the
// child writes.
inline constexpr std::size_t kErrorTailLimit = 64 * 1024;

struct ChildOutcome {
  OutputBuffer output;                    // everything written to stdout
  TailBuffer errorTail;                   // the end of what it wrote to stderr
  std::optional<std::uint32_t> exitCode;  // set when the child ended normally
  MaybeError failure;  // full text of a start, pipe or wait failure, or of a
                       // child ended by a signal
};

// Starts the child with standard input from the null device, collects its
// standard output whole, reads its standard error to its end keeping the
// last kErrorTailLimit bytes, and returns once the child has ended and both
// streams are closed: a process the child leaves behind that still holds
// them keeps it waiting.
// Only the three standard handles reach the child. Should this program end
// while the child runs, the child ends too: on Windows with everything it
// started (a job object), on Linux the child alone (SIGKILL on its parent's
// death), elsewhere not at all. What the child started and left running
// when it ended by itself keeps running. Failure texts:
//   "fork/exec <programPath>: <system text>"  the system refused the start
//   "open NUL: <text>" / "open /dev/null: <text>", "pipe: <text>"
//   "WaitForSingleObject: <text>", "os: unexpected result from
//   WaitForSingleObject", "GetExitCodeProcess: <text>",
//   "GetProcessTimes: <text>"                 Windows waits
//   "wait: <text>"                            POSIX wait
//   "signal: <strsignal text>[ (core dumped)]" POSIX child ended by a signal
//   "ReadFile: <text>" / "read: <text>"       the output outgrew the memory
//                                             the program may have; the
//                                             child has been ended, and the
//                                             output pipe closed
// The caller must not pass arguments, a command line or environment entries
// holding a NUL character.
ChildOutcome RunChild(const ChildSpec& request);

}  // namespace tvane::platform
