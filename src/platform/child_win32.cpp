// RunChild on Windows. The child gets inheritable duplicates of exactly three
// handles (the null device and the write ends of two pipes), named in a
// handle-list attribute so that no other inheritable handle of the program
// leaks into it. Two reader threads empty the pipes while this thread waits,
// so the child never blocks on a full pipe. The child starts in a job of its
// own (line_job_win32.h), so that its tree ends with this program.
#include <windows.h>

#include <exception>
#include <span>
#include <thread>
#include <vector>

#include "platform/child_reading.h"
#include "platform/failure_texts.h"
#include "platform/line_job_win32.h"
#include "platform/platform.h"
#include "platform/win32_support.h"

namespace tvane::platform {

namespace {

// A pipe buffer the size of a read lets a prolific child write on while the
// reader works; the system default can be a few KiB only.
constexpr DWORD kPipeSize = kDrainBufferSize;

// Reads until end of file; a broken pipe is the end too. `space` is called
// before each read for where its bytes go, and returns false to stop
// reading; `got` is told how many came.
template <typename SpaceFn, typename GotFn>
void readToEnd(HANDLE pipe, SpaceFn space, GotFn got) {
  for (;;) {
    char* at = nullptr;
    DWORD size = 0;
    if (!space(at, size)) return;
    DWORD n = 0;
    if (!::ReadFile(pipe, at, size, &n, nullptr) || n == 0) return;
    got(n);
  }
}

// One child's standard output on its way into `output`, read straight into
// it. When the output outgrows the memory the program may have, it is
// released, the child is ended and the pipe closed, so that a process the
// child started meets a broken pipe instead of keeping the run waiting.
struct OutputCollection {
  HANDLE pipe = nullptr;
  HANDLE process = nullptr;
  OutputBuffer* output = nullptr;
  OutputObserver* observer = nullptr;
  bool outOfMemory = false;  // then the pipe has been closed
};

void collectOutput(OutputCollection* collection) {
  OutputBuffer& output = *collection->output;
  readToEnd(
      collection->pipe,
      [&](char*& at, DWORD& size) {
        const std::span<char> room = OutputReadRoom(output);
        if (!room.empty()) {
          at = room.data();
          size = static_cast<DWORD>(room.size());
          return true;
        }
        collection->outOfMemory = true;
        ::TerminateProcess(collection->process, 1);
        return false;
      },
      [&](DWORD n) { OutputArrived(output, n, collection->observer); });
  if (collection->outOfMemory) ::CloseHandle(collection->pipe);
}

// Standard error, read straight into the tail's free space, one run at a
// time: ReadFile fills one block only.
void keepTail(HANDLE pipe, TailBuffer* tail, OutputObserver* observer) {
  readToEnd(
      pipe,
      [tail](char*& at, DWORD& size) {
        const TailBuffer::Space space = tail->FreeSpace();
        at = space.first.data();
        size = static_cast<DWORD>(space.first.size());
        return size > 0;
      },
      [tail, observer](DWORD n) { ErrorArrived(*tail, n, observer); });
}

std::wstring environmentBlock(const std::vector<std::string>& entries) {
  std::wstring block;
  for (const std::string& entry : entries) {
    block += WideFromUtf8(entry);
    block += L'\0';
  }
  // An empty block still needs its two terminating NULs.
  if (entries.empty()) block += L'\0';
  block += L'\0';
  return block;
}

MaybeError inheritableCopy(HANDLE source, UniqueHandle& copy, std::string_view programPath) {
  HANDLE self = ::GetCurrentProcess();
  if (!::DuplicateHandle(self, source, self, copy.Receive(), 0, TRUE, DUPLICATE_SAME_ACCESS)) {
    return StartFailure(programPath, LastErrorText());
  }
  return std::nullopt;
}

// The extended start-up record's attribute list, limited to one entry: the
// handles the child may inherit.
class HandleListAttribute {
 public:
  HandleListAttribute() = default;
  HandleListAttribute(const HandleListAttribute&) = delete;
  HandleListAttribute& operator=(const HandleListAttribute&) = delete;
  ~HandleListAttribute() {
    if (ready_) ::DeleteProcThreadAttributeList(List());
  }

  // `handles` must outlive the process start.
  bool Prepare(HANDLE (&handles)[3]) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    if (!::InitializeProcThreadAttributeList(List(), 1, 0, &size)) return false;
    ready_ = true;
    return ::UpdateProcThreadAttribute(List(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                       sizeof(handles), nullptr, nullptr) != FALSE;
  }

  LPPROC_THREAD_ATTRIBUTE_LIST List() {
    return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
  }

 private:
  std::vector<unsigned char> storage_;
  bool ready_ = false;
};

// Starts the child in `job`; on success returns its process handle in
// `process`. The child is made suspended and joins the job before it runs
// any code, so that all it starts is in the job too. The job-list attribute
// of the start-up record would do both at once, but only from Windows 10 on,
// and a job that the system refuses would then fail the start itself.
// Should this program end between the start and the joining, the child is
// left suspended.
MaybeError start(const ChildSpec& request, HANDLE input, HANDLE output, HANDLE error, LineJob& job,
                 UniqueHandle& process) {
  UniqueHandle childInput;
  UniqueHandle childOutput;
  UniqueHandle childError;
  if (auto failure = inheritableCopy(input, childInput, request.programPath)) return failure;
  if (auto failure = inheritableCopy(output, childOutput, request.programPath)) return failure;
  if (auto failure = inheritableCopy(error, childError, request.programPath)) return failure;

  HANDLE inherited[3] = {childInput.Get(), childOutput.Get(), childError.Get()};
  HandleListAttribute attribute;
  if (!attribute.Prepare(inherited)) return StartFailure(request.programPath, LastErrorText());

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = childInput.Get();
  startup.StartupInfo.hStdOutput = childOutput.Get();
  startup.StartupInfo.hStdError = childError.Get();
  startup.lpAttributeList = attribute.List();

  const std::wstring application = WideFromUtf8(request.programPath);
  std::wstring commandLine = WideFromUtf8(request.commandLine);  // CreateProcessW may write to it
  std::wstring environment =
      environmentBlock(request.environment ? *request.environment : EnvironmentEntries());
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT | CREATE_SUSPENDED,
                        environment.data(), nullptr, &startup.StartupInfo, &started)) {
    return StartFailure(request.programPath, LastErrorText());
  }
  *process.Receive() = started.hProcess;
  const UniqueHandle thread(started.hThread);
  job.Adopt(process.Get());
  if (::ResumeThread(thread.Get()) == static_cast<DWORD>(-1)) {
    MaybeError failure = StartFailure(request.programPath, LastErrorText());
    ::TerminateProcess(process.Get(), 1);
    process.Reset();
    return failure;
  }
  return std::nullopt;
}

MaybeError awaitExit(HANDLE process, std::optional<std::uint32_t>& exitCode) {
  const DWORD waited = ::WaitForSingleObject(process, INFINITE);
  if (waited == WAIT_FAILED) return CallFailure("WaitForSingleObject", LastErrorText());
  if (waited != WAIT_OBJECT_0) return Error(std::string(kUnexpectedWaitResultText));
  DWORD code = 0;
  if (!::GetExitCodeProcess(process, &code)) return CallFailure("GetExitCodeProcess", LastErrorText());
  // The times are not used. They are read because the wait that this
  // runner keeps reads them too, and its failures include "GetProcessTimes:
  // <reason>" (RunChild in platform.h): a child whose times cannot be read
  // fails its line instead of passing unnoticed.
  FILETIME creation{};
  FILETIME exit{};
  FILETIME kernel{};
  FILETIME user{};
  if (!::GetProcessTimes(process, &creation, &exit, &kernel, &user)) {
    return CallFailure("GetProcessTimes", LastErrorText());
  }
  exitCode = code;
  return std::nullopt;
}

}  // namespace

ChildOutcome RunChild(const ChildSpec& request) {
  ChildOutcome outcome;
  UniqueHandle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!input.Valid()) {
    outcome.failure = CallFailure("open NUL", LastErrorText());
    return outcome;
  }
  UniqueHandle outputRead;
  UniqueHandle outputWrite;
  UniqueHandle errorRead;
  UniqueHandle errorWrite;
  if (!::CreatePipe(outputRead.Receive(), outputWrite.Receive(), nullptr, kPipeSize) ||
      !::CreatePipe(errorRead.Receive(), errorWrite.Receive(), nullptr, kPipeSize)) {
    outcome.failure = CallFailure("pipe", LastErrorText());
    return outcome;
  }

  // Everything the readers need is had before the child starts: from then
  // on, only the output's own growth may fail for lack of memory.
  outcome.errorTail = ChildErrorTail();

  // Declared before the process and the readers, so that it outlives them:
  // until the line's output has reached its end, ending this program ends
  // whatever of the line still runs.
  LineJob job;
  UniqueHandle process;
  outcome.failure = start(request, input.Get(), outputWrite.Get(), errorWrite.Get(), job, process);
  // Only the child may hold the write ends now, so end of file means every
  // writer is gone.
  input.Reset();
  outputWrite.Reset();
  errorWrite.Reset();
  if (outcome.failure) return outcome;

  std::thread errorReader;
  std::thread outputReader;
  OutputCollection collection{outputRead.Get(), process.Get(), &outcome.output, request.observer};
  bool readOutputHere = false;
  try {
    errorReader = std::thread(keepTail, errorRead.Get(), &outcome.errorTail, request.observer);
  } catch (const std::exception&) {
    // Without a reader the child's error writes fail on a broken pipe
    // instead of blocking it.
    errorRead.Reset();
  }
  try {
    outputReader = std::thread(collectOutput, &collection);
  } catch (const std::exception&) {
    readOutputHere = true;
  }
  if (readOutputHere) collectOutput(&collection);

  outcome.failure = awaitExit(process.Get(), outcome.exitCode);
  if (outputReader.joinable()) outputReader.join();
  if (errorReader.joinable()) errorReader.join();
  if (collection.outOfMemory) {
    (void)outputRead.Release();
    outcome.exitCode.reset();
    outcome.failure = CallFailure("ReadFile", OutOfMemoryText());
  }
  return outcome;
}

}  // namespace tvane::platform
