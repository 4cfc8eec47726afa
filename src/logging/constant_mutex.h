// A mutex that is constant-initialised with every toolchain this program is
// built with. std::mutex is constexpr-constructible by the standard, but not
// with mingw-w64's winpthreads, and the process-wide logger must be ready
// before any dynamic initialisation runs. Waiting blocks in the atomic's
// wait rather than spinning; the program logs from one thread, so the lock
// is almost never contended.
#pragma once

#include <atomic>

namespace tvane::logging {

class ConstantMutex {
 public:
  constexpr ConstantMutex() noexcept = default;
  ConstantMutex(const ConstantMutex&) = delete;
  ConstantMutex& operator=(const ConstantMutex&) = delete;

  void lock() noexcept {
    while (locked_.test_and_set(std::memory_order_acquire)) locked_.wait(true, std::memory_order_relaxed);
  }

  void unlock() noexcept {
    locked_.clear(std::memory_order_release);
    locked_.notify_one();
  }

 private:
  std::atomic_flag locked_;
};

}  // namespace tvane::logging
