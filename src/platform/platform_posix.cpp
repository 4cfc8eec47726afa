// POSIX stand-ins for the Windows interfaces of platform.h. Child processes
// live in child_posix.cpp.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/failure_texts.h"
#include "platform/file_reading.h"
#include "platform/interrupts.h"
#include "platform/platform.h"
#include "platform/posix_support.h"
#include "platform/zone_file.h"

extern char** environ;

namespace tvane::platform {

namespace {

std::uint32_t lastErrorCode() { return static_cast<std::uint32_t>(errno); }

// A C path stops at its first NUL, so such a text would name another file.
bool holdsNul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

// Hands every byte to the descriptor, which may take them in parts (a pipe,
// a signal); `target` names it in a failure.
MaybeError writeAll(int fd, std::string_view bytes, std::string_view target) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return WriteFailure(target, SystemErrorText(lastErrorCode()));
    if (n == 0) return WriteFailure(target, kShortWriteText);
    done += static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

}  // namespace

std::string SystemErrorText(std::uint32_t code) {
  return std::strerror(static_cast<int>(code));
}

std::uint32_t FileNotFoundCode() { return ENOENT; }

std::string OutOfMemoryText() { return SystemErrorText(ENOMEM); }

MaybeError WriteStandard(StandardStream stream, std::string_view bytes) {
  const int fd = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  return writeAll(fd, bytes, stream == StandardStream::Output ? "/dev/stdout" : "/dev/stderr");
}

bool StandardErrorIsFile() {
  struct stat st{};
  return ::fstat(STDERR_FILENO, &st) == 0 && S_ISREG(st.st_mode);
}

bool PrepareErrorConsole() { return false; }

MaybeError WriteErrorConsole(std::string_view utf8) {
  return WriteStandard(StandardStream::Error, utf8);
}

std::vector<std::string> ProcessArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

std::optional<std::string> ParentExecutableName() {
  const std::string link = "/proc/" + std::to_string(::getppid()) + "/exe";
  // Most paths fit the small buffer; a page-sized one, cleared, costs a run
  // a fresh page of memory for nothing.
  char shortTarget[256];
  ssize_t n = ::readlink(link.c_str(), shortTarget, sizeof shortTarget);
  std::string target;
  if (n > 0 && static_cast<std::size_t>(n) < sizeof shortTarget) {
    target.assign(shortTarget, static_cast<std::size_t>(n));
  } else {
    target.assign(4096, '\0');
    n = ::readlink(link.c_str(), target.data(), target.size());
    if (n <= 0) return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
  }
  const auto slash = target.rfind('/');
  return slash == std::string::npos ? target : target.substr(slash + 1);
}

void PrepareProcess() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

void SleepSeconds(unsigned seconds) { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }

namespace {

// The zone file that the C library reads when TZ is unset, read the same way
// except that nothing in it but what ZoneFile takes is used; nothing when it
// cannot be read whole or is larger than any zone file.
std::optional<ZoneFile> readSystemZone() {
  UniqueFd fd(::open("/etc/localtime", O_RDONLY | O_CLOEXEC));
  struct stat st{};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || st.st_size <= 0 || st.st_size > 64 * 1024) return std::nullopt;
  // One byte more than the file, so that a file grown meanwhile is noticed.
  std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
  std::size_t used = 0;
  for (;;) {
    const ssize_t n = ::read(fd.Get(), bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
    if (used == bytes.size()) return std::nullopt;
  }
  bytes.resize(used);
  return ZoneFile::Parse(bytes);
}

// Read at the first need and kept, as the C library keeps what it read.
const std::optional<ZoneFile>& systemZone() {
  static const std::optional<ZoneFile> zone = readSystemZone();
  return zone;
}

// Far beyond any time a log line shows, and well inside what both ways of
// breaking a time down can reach.
constexpr std::int64_t kZoneFileRange = std::int64_t{1} << 40;

}  // namespace

// The C library's first conversion loads its zone machinery, which costs a
// short run as much as everything else it does after starting; the zone file
// read here gives the same answer for the times its table settles (see
// zone_file.h), and the C library answers the rest, and whenever TZ is set.
CivilTime LocalTime(std::int64_t unixSeconds) {
  if (std::getenv("TZ") == nullptr && unixSeconds > -kZoneFileRange && unixSeconds < kZoneFileRange) {
    if (const std::optional<ZoneFile>& zone = systemZone()) {
      if (const std::optional<std::int32_t> offset = zone->OffsetAt(unixSeconds)) {
        return CivilTimeAt(unixSeconds, *offset);
      }
    }
  }
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                   tm.tm_min,         tm.tm_sec,     static_cast<int>(tm.tm_gmtoff)};
}

std::optional<std::string> EnvironmentValue(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) entries.emplace_back(*e);
  return entries;
}

PathKind QueryPath(std::string_view path) {
  struct stat st{};
  const std::string cPath(path);
  if (holdsNul(path) || ::stat(cPath.c_str(), &st) != 0) return {};
  const bool executable =
      S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, cPath.c_str(), X_OK, AT_EACCESS) == 0;
  return PathKind{true, S_ISDIR(st.st_mode), executable};
}

std::optional<FileIdentity> IdentifyFile(std::string_view path) {
  struct stat st{};
  if (holdsNul(path)) return std::nullopt;
  if (::lstat(std::string(path).c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// Asked of the kernel itself where it can be: the first reading through the
// vDSO maps two pages into the process, which costs a short run more than
// the system calls of all its log lines.
std::int64_t UnixSecondsNow() {
  timespec now{};
#ifdef SYS_clock_gettime
  if (::syscall(SYS_clock_gettime, CLOCK_REALTIME, &now) == 0) return static_cast<std::int64_t>(now.tv_sec);
#endif
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec);
}

void AdviseLargeBlock(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  // Only whole large pages inside the block: advice on memory beyond it
  // would reach the neighbours' pages.
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kLargePage - 1);
  // Advice is only a hint: a system that refuses it reads the same bytes.
  if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// The block is a mapping of its own, so that growing it moves pages, not
// bytes: an output of a hundred megabytes is never held twice, even for a
// moment, and the part of the block not yet read into costs no memory.
bool OutputBuffer::resize(std::size_t capacity) noexcept {
  void* block = MAP_FAILED;
  if (block_ == nullptr) {
    block = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  } else {
#ifdef MREMAP_MAYMOVE
    block = ::mremap(block_, capacity_, capacity, MREMAP_MAYMOVE);
#else
    block = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block != MAP_FAILED) {
      std::memcpy(block, block_, size_);
      ::munmap(block_, capacity_);
    }
#endif
  }
  if (block == MAP_FAILED) return false;
  block_ = static_cast<char*>(block);
  capacity_ = capacity;
  return true;
}

void OutputBuffer::back(std::size_t from, std::size_t to) noexcept {
#ifdef MADV_POPULATE_WRITE
  // Whole pages only; the page that holds `from` may be partly read into.
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t first = from / page * page;
  const std::size_t last = (to + page - 1) / page * page;
  (void)::madvise(block_ + first, (last < capacity_ ? last : capacity_) - first, MADV_POPULATE_WRITE);
#else
  (void)from;
  (void)to;
#endif
}

void OutputBuffer::Clear() noexcept {
  if (block_ != nullptr) ::munmap(block_, capacity_);
  block_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  backed_ = 0;
}

FileContent ReadWholeFile(std::string_view path) {
  using Step = FileReadFailure::Step;
  FileContent content;
  if ((content.failure = RefusedPath(path, EINVAL))) return content;
  UniqueFd fd(::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    content.failure = FileReadFailure{Step::Open, SystemErrorText(lastErrorCode())};
    return content;
  }
  struct stat st{};
  const std::size_t sizeHint =
      ::fstat(fd.Get(), &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::uint32_t readError = 0;
  const ReadEnd end = ReadToEnd(content.bytes, sizeHint, [&](char* buffer, std::size_t room) {
    for (;;) {
      const ssize_t n = ::read(fd.Get(), buffer, room);
      if (n >= 0) return std::optional<std::size_t>(static_cast<std::size_t>(n));
      // An interrupt ends a read that waits for a writer (a FIFO).
      if (errno != EINTR || Interrupts().count > 0) break;
    }
    readError = lastErrorCode();
    return std::optional<std::size_t>();
  });
  content.failure = ReadFailure(end, end == ReadEnd::Failed ? SystemErrorText(readError) : std::string());
  return content;
}

AppendOutcome AppendToFile(std::string_view path, std::string_view bytes) {
  AppendOutcome outcome;
  if (holdsNul(path)) return outcome;
  UniqueFd fd(::open(std::string(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (fd.Get() < 0) return outcome;
  outcome.opened = true;
  outcome.writeFailure = writeAll(fd.Get(), bytes, path);
  return outcome;
}

const HostConventions& Conventions() {
  static const HostConventions conventions{
      InterpreterStyle::PosixSh, ProgramSearchStyle::PosixPath, false};
  return conventions;
}

}  // namespace tvane::platform
