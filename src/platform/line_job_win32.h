// The job object that holds one recipe line's processes on Windows. This
// program keeps the only handle to it, so when the program is ended from
// outside while the line runs (TerminateProcess from a CI runner, taskkill
// /F), the system closes that handle and ends the line's whole tree: no
// cmd.exe is left at its "Terminate batch job" prompt, no installer
// half-way. A second Ctrl-C, or a closed console, ends the job on purpose
// (End). A line that ends by itself lifts that limit before the handle is
// closed, so that what it started on purpose, a server started with
// `start /b`, keeps running after it as it would without a job.
#pragma once

#include <windows.h>

#include "platform/win32_support.h"

namespace tvane::platform {

class LineJob {
 public:
  // A job that ends its processes when its last handle is closed, and lets
  // go those that ask to break away from it. When the system cannot make
  // one, the line runs outside any job of its own, as it would without.
  LineJob();
  LineJob(const LineJob&) = delete;
  LineJob& operator=(const LineJob&) = delete;
  // Lifts the limit, then closes the handle: the line has ended by itself.
  ~LineJob();

  // Puts a process that has not run yet into the job, so that whatever it
  // starts is in the job too. When the system refuses, on systems older
  // than Windows 8 inside a job of someone else's, which cannot be nested,
  // the process runs outside any job of its own.
  void Adopt(HANDLE process);

  // Ends every process of the job at once, or `process` alone where the
  // line runs outside a job, with the status of a process ended by Ctrl-C.
  void End(HANDLE process);

 private:
  UniqueHandle job_;
};

}  // namespace tvane::platform
