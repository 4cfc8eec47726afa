// Out of memory on demand: while a ScopedAllocationLimit lives, every
// request for more than its number of bytes fails the way the system's
// allocator fails when memory runs out, so that the program's handling of
// it can be seen without filling the machine. The test program must link
// the tvane_allocation_limit object library, which replaces the global
// allocation functions.
#pragma once

#include <cstddef>

namespace tvane::testing {

class ScopedAllocationLimit {
 public:
  explicit ScopedAllocationLimit(std::size_t largestRequest);
  ScopedAllocationLimit(const ScopedAllocationLimit&) = delete;
  ScopedAllocationLimit& operator=(const ScopedAllocationLimit&) = delete;
  ~ScopedAllocationLimit();

 private:
  std::size_t previous_;
};

}  // namespace tvane::testing
