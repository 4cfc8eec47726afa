// Win32 implementation of platform.h.
#include <windows.h>

#include "platform/platform.h"

namespace tvane::platform {

std::string SystemErrorText(std::uint32_t code) { return "winapi error #" + std::to_string(code); }
std::uint32_t FileNotFoundCode() { return ERROR_FILE_NOT_FOUND; }

MaybeError WriteStandard(StandardStream stream, std::string_view bytes) {
  HANDLE h = GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD written = 0;
  if (!WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    return Error("write failed");
  }
  return std::nullopt;
}
bool PrepareErrorConsole() { return false; }
MaybeError WriteErrorConsole(std::string_view utf8) { return WriteStandard(StandardStream::Error, utf8); }
std::vector<std::string> ProcessArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}
std::optional<std::string> ParentExecutableName() { return std::nullopt; }
void SleepSeconds(unsigned seconds) { Sleep(seconds * 1000); }
void Exit(int status) { ::ExitProcess(static_cast<UINT>(status)); }
CivilTime LocalTime(std::int64_t) { return {}; }
std::optional<std::string> EnvironmentValue(std::string_view) { return std::nullopt; }
std::vector<std::string> EnvironmentEntries() { return {}; }
PathKind QueryPath(std::string_view) { return {}; }
std::optional<FileIdentity> IdentifyFile(std::string_view) { return std::nullopt; }
FileContent ReadWholeFile(std::string_view) {
  FileContent c;
  c.failure = FileReadFailure{FileReadFailure::Step::Open, SystemErrorText(FileNotFoundCode())};
  return c;
}
AppendOutcome AppendToFile(std::string_view, std::string_view) { return {}; }
const HostConventions& Conventions() {
  static const HostConventions conventions{"cmd", "/c", ProgramSearchStyle::WindowsPathExt, true};
  return conventions;
}
ChildOutcome RunChild(const ChildSpec& spec) {
  ChildOutcome outcome;
  outcome.failure = Error("fork/exec " + spec.programPath + ": not implemented");
  return outcome;
}

}  // namespace tvane::platform
