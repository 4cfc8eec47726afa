// RunChild on Windows. The child gets inheritable duplicates of exactly three
// handles (the null device and the write ends of two pipes), named in a
// handle-list attribute so that no other inheritable handle of the program
// leaks into it. Two reader threads empty the pipes while this thread waits,
// so the child never blocks on a full pipe. The child starts in a job of its
// own (line_job_win32.h), so that its tree ends with this program. The wait
// answers interrupts (interrupts.h): the line got Ctrl-C from the console
// itself, and a second one, or a closed console, ends its job.
#include <windows.h>

#include <atomic>
#include <span>
#include <vector>

#include "platform/child_reading.h"
#include "platform/failure_texts.h"
#include "platform/interrupts.h"
#include "platform/line_job_win32.h"
#include "platform/platform.h"
#include "platform/win32_support.h"

namespace tvane::platform {

namespace {

// A pipe buffer the size of a read lets a prolific child write on while the
// reader works; the system default can be a few KiB only.
constexpr DWORD kPipeSize = kDrainBufferSize;

// Reads until end of file; a broken pipe is the end too, and so is a read
// cancelled by the wait (CancelSynchronousIo). `space` is called before
// each read for where its bytes go, and returns false to stop reading;
// `got` is told how many came.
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

// One child's stream on its way into memory, read on a thread of its own.
// `stop` ends the reading at its next turn once the wait has given up on
// the stream.
struct StreamReading {
  HANDLE pipe = nullptr;
  OutputObserver* observer = nullptr;
  std::atomic<bool> stop{false};
};

// Standard output, read straight into `output`. When the output outgrows
// the memory the program may have, it is released, the child is ended and
// the pipe closed, so that a process the child started meets a broken pipe
// instead of keeping the run waiting.
struct OutputCollection : StreamReading {
  HANDLE process = nullptr;
  OutputBuffer* output = nullptr;
  bool outOfMemory = false;  // then the pipe has been closed
};

DWORD WINAPI collectOutput(void* argument) {
  auto& collection = *static_cast<OutputCollection*>(argument);
  OutputBuffer& output = *collection.output;
  readToEnd(
      collection.pipe,
      [&](char*& at, DWORD& size) {
        if (collection.stop.load()) return false;
        const std::span<char> room = OutputReadRoom(output);
        if (!room.empty()) {
          at = room.data();
          size = static_cast<DWORD>(room.size());
          return true;
        }
        collection.outOfMemory = true;
        ::TerminateProcess(collection.process, 1);
        return false;
      },
      [&](DWORD n) { OutputArrived(output, n, collection.observer); });
  if (collection.outOfMemory) ::CloseHandle(collection.pipe);
  return 0;
}

// Standard error, read straight into the tail's free space, one run at a
// time: ReadFile fills one block only.
struct TailKeeping : StreamReading {
  TailBuffer* tail = nullptr;
};

DWORD WINAPI keepTail(void* argument) {
  auto& keeping = *static_cast<TailKeeping*>(argument);
  readToEnd(
      keeping.pipe,
      [&](char*& at, DWORD& size) {
        if (keeping.stop.load()) return false;
        const TailBuffer::Space space = keeping.tail->FreeSpace();
        at = space.first.data();
        size = static_cast<DWORD>(space.first.size());
        return size > 0;
      },
      [&](DWORD n) { ErrorArrived(*keeping.tail, n, keeping.observer); });
  return 0;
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

// The wait for one running line: for its process to end, then for its
// streams to reach their end, answering the interrupts noted meanwhile.
class LineWait {
 public:
  LineWait(HANDLE process, LineJob& job, std::size_t seenBeforeStart)
      : process_(process), job_(job), seenBeforeStart_(seenBeforeStart) {}

  // The process's exit code once it has ended; failures as texts.
  MaybeError AwaitExit(std::optional<std::uint32_t>& exitCode);
  // Returns once the reader thread has finished. After the line's job was
  // ended it gives up on the stream after a while: only a process outside
  // the job can still hold it.
  void AwaitReader(HANDLE thread, StreamReading& reading);

 private:
  // WAIT_OBJECT_0 for `object`, WAIT_OBJECT_0 + 1 for an interrupt.
  DWORD waitFor(HANDLE object, DWORD timeoutMs) const;
  void answerInterrupts();

  HANDLE process_;
  LineJob& job_;
  std::size_t seenBeforeStart_;
  std::size_t answered_ = 0;
  bool ended_ = false;
  ULONGLONG giveUpAt_ = 0;
};

// How long the streams may stay open after the line's job was ended.
constexpr ULONGLONG kAfterEndingLineMs = 2000;

DWORD LineWait::waitFor(HANDLE object, DWORD timeoutMs) const {
  const HANDLE objects[2] = {object, InterruptEvent()};
  return ::WaitForMultipleObjects(objects[1] != nullptr ? 2 : 1, objects, FALSE, timeoutMs);
}

void LineWait::answerInterrupts() {
  const InterruptTally tally = Interrupts();
  if (tally.count <= answered_) return;
  answered_ = tally.count;
  // Nothing sends a console's event to the line alone, so a Ctrl-C that
  // came before the line started is left to the next one.
  if (StepFor(tally, seenBeforeStart_) != InterruptStep::EndLine) return;
  job_.End(process_);
  if (!ended_) giveUpAt_ = ::GetTickCount64() + kAfterEndingLineMs;
  ended_ = true;
}

MaybeError LineWait::AwaitExit(std::optional<std::uint32_t>& exitCode) {
  for (;;) {
    const DWORD waited = waitFor(process_, INFINITE);
    if (waited == WAIT_OBJECT_0) break;
    if (waited == WAIT_OBJECT_0 + 1) {
      answerInterrupts();
      continue;
    }
    if (waited == WAIT_FAILED) return CallFailure("WaitForSingleObject", LastErrorText());
    return Error(std::string(kUnexpectedWaitResultText));
  }
  DWORD code = 0;
  if (!::GetExitCodeProcess(process_, &code)) return CallFailure("GetExitCodeProcess", LastErrorText());
  // The times are not used. They are read because the wait that this
  // runner keeps reads them too, and its failures include "GetProcessTimes:
  // <reason>" (RunChild in platform.h): a child whose times cannot be read
  // fails its line instead of passing unnoticed.
  FILETIME creation{};
  FILETIME exit{};
  FILETIME kernel{};
  FILETIME user{};
  if (!::GetProcessTimes(process_, &creation, &exit, &kernel, &user)) {
    return CallFailure("GetProcessTimes", LastErrorText());
  }
  exitCode = code;
  return std::nullopt;
}

void LineWait::AwaitReader(HANDLE thread, StreamReading& reading) {
  for (;;) {
    DWORD timeoutMs = INFINITE;
    if (ended_) {
      const ULONGLONG now = ::GetTickCount64();
      timeoutMs = now < giveUpAt_ ? static_cast<DWORD>(giveUpAt_ - now) : 0;
    }
    const DWORD waited = waitFor(thread, timeoutMs);
    if (waited == WAIT_OBJECT_0) return;
    if (waited == WAIT_OBJECT_0 + 1) {
      answerInterrupts();
      continue;
    }
    break;
  }
  // The reader stops at its next turn; a read it is blocked in is cancelled.
  reading.stop.store(true);
  do {
    ::CancelSynchronousIo(thread);
  } while (::WaitForSingleObject(thread, 50) == WAIT_TIMEOUT);
}

// A reader on a thread of its own; none when the system gives no thread.
UniqueHandle startReader(LPTHREAD_START_ROUTINE read, StreamReading& reading) {
  return UniqueHandle(::CreateThread(nullptr, 0, read, &reading, 0, nullptr));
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

  // Everything the readers need is allocated before the child starts:
  // from then on, only the output's own growth may fail for lack of memory.
  outcome.errorTail = ChildErrorTail();

  // Declared before the process and the readers, so that it outlives them:
  // until the line's output has reached its end, ending this program ends
  // whatever of the line still runs.
  LineJob job;
  UniqueHandle process;
  // Interrupts noted before the start never reached the child.
  const std::size_t seenBeforeStart = Interrupts().count;
  outcome.failure = start(request, input.Get(), outputWrite.Get(), errorWrite.Get(), job, process);
  // Only the child may hold the write ends now, so end of file means every
  // writer is gone.
  input.Reset();
  outputWrite.Reset();
  errorWrite.Reset();
  if (outcome.failure) return outcome;

  TailKeeping keeping;
  keeping.pipe = errorRead.Get();
  keeping.observer = request.observer;
  keeping.tail = &outcome.errorTail;
  OutputCollection collection;
  collection.pipe = outputRead.Get();
  collection.observer = request.observer;
  collection.process = process.Get();
  collection.output = &outcome.output;

  const UniqueHandle errorReader = startReader(keepTail, keeping);
  // Without a reader the child's error writes fail on a broken pipe
  // instead of blocking it.
  if (!errorReader.Valid()) errorRead.Reset();
  const UniqueHandle outputReader = startReader(collectOutput, collection);
  if (!outputReader.Valid()) collectOutput(&collection);

  LineWait wait(process.Get(), job, seenBeforeStart);
  outcome.failure = wait.AwaitExit(outcome.exitCode);
  if (outputReader.Valid()) wait.AwaitReader(outputReader.Get(), collection);
  if (errorReader.Valid()) wait.AwaitReader(errorReader.Get(), keeping);
  if (collection.outOfMemory) {
    (void)outputRead.Release();
    outcome.exitCode.reset();
    outcome.failure = CallFailure("ReadFile", OutOfMemoryText());
  }
  return outcome;
}

}  // namespace tvane::platform
