// Starts the program named by its first argument as a child, with the
// remaining arguments, waits for it and ends with its exit status. Copied
// under another name it plays a parent process of that name. The child gets
// the rest of this process's command line unchanged, so its quoting stays
// as the caller wrote it.
//
// Built with TVANE_LAUNCH_IN_JOB=1 it starts the child inside a job object,
// as a CI runner or an editor starts its tools: the job lets nothing break
// away and ends everything in it when the launcher ends.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

const wchar_t* SkipFirstArgument(const wchar_t* line) {
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

}  // namespace

int main() {
  const wchar_t* rest = SkipFirstArgument(::GetCommandLineW());
  if (*rest == L'\0') {
    std::fputs("usage: launcher <program> [arguments...]\n", stderr);
    return 2;
  }
  std::wstring commandLine(rest);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  HANDLE job = nullptr;  // left open: the system closes it when the launcher ends
  if (TVANE_LAUNCH_IN_JOB) {
    job = ::CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job == nullptr ||
        !::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
      std::fprintf(stderr, "job object failed: %lu\n", ::GetLastError());
      return 2;
    }
  }
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, job ? CREATE_SUSPENDED : 0, nullptr,
                        nullptr, &startup, &process)) {
    std::fprintf(stderr, "CreateProcessW failed: %lu\n", ::GetLastError());
    return 2;
  }
  if (job && (!::AssignProcessToJobObject(job, process.hProcess) || ::ResumeThread(process.hThread) == ~DWORD{0})) {
    std::fprintf(stderr, "AssignProcessToJobObject failed: %lu\n", ::GetLastError());
    ::TerminateProcess(process.hProcess, 2);
    return 2;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 2;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
