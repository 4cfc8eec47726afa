// A job object per recipe line: see line_job_win32.h. A job that cannot be
// made or joined is no failure: the line then runs as it would without.
#include "platform/line_job_win32.h"

namespace tvane::platform {

namespace {

bool setLimits(HANDLE job, DWORD flags) {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = flags;
  return ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits)) != FALSE;
}

}  // namespace

// The handle is not inheritable (no security attributes), so it never
// reaches the child, whose handle list names only its standard handles.
LineJob::LineJob() : job_(::CreateJobObjectW(nullptr, nullptr)) {
  if (job_.Valid() &&
      !setLimits(job_.Get(), JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK)) {
    job_.Reset();
  }
}

LineJob::~LineJob() {
  if (job_.Valid()) setLimits(job_.Get(), JOB_OBJECT_LIMIT_BREAKAWAY_OK);
}

void LineJob::Adopt(HANDLE process) {
  if (job_.Valid() && !::AssignProcessToJobObject(job_.Get(), process)) job_.Reset();
}

void LineJob::End(HANDLE process) {
  if (job_.Valid() && ::TerminateJobObject(job_.Get(), STATUS_CONTROL_C_EXIT)) return;
  ::TerminateProcess(process, STATUS_CONTROL_C_EXIT);
}

}  // namespace tvane::platform
