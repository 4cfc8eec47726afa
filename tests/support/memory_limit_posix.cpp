// The bound is the address space's (RLIMIT_AS), set above what the process
// has mapped when the limit begins, as /proc/self/status counts it; the
// earlier bound comes back at its end.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "memory_limit.h"

namespace tvane::testing {

namespace {

// The process's mapped size in bytes, or 0 when it cannot be read.
rlim_t mappedBytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  unsigned long long kib = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmSize: %llu kB", &kib) == 1) break;
  }
  std::fclose(status);
  return static_cast<rlim_t>(kib) * 1024;
}

}  // namespace

struct ScopedMemoryLimit::Previous {
  rlimit limit{};
  bool set = false;
};

ScopedMemoryLimit::ScopedMemoryLimit(std::size_t bytes) : previous_(std::make_unique<Previous>()) {
  if (::getrlimit(RLIMIT_AS, &previous_->limit) != 0) return;
  const rlim_t mapped = mappedBytes();
  if (mapped == 0) return;
  rlimit bounded = previous_->limit;
  bounded.rlim_cur = mapped + bytes;
  if (previous_->limit.rlim_cur != RLIM_INFINITY && previous_->limit.rlim_cur < bounded.rlim_cur) return;
  previous_->set = ::setrlimit(RLIMIT_AS, &bounded) == 0;
}

ScopedMemoryLimit::~ScopedMemoryLimit() {
  if (previous_->set) ::setrlimit(RLIMIT_AS, &previous_->limit);
}

}  // namespace tvane::testing
