// Out of memory on demand for everything a step may have, the blocks that
// the platform maps for itself included: a child's standard output is read
// into a mapping of its own on POSIX, which the allocation functions never
// see. While a ScopedMemoryLimit lives, the process may have about `bytes`
// more memory: on POSIX its address space may grow by that much (and the
// children it starts meanwhile inherit the bound); on Windows, where that
// block comes from the allocator, every request above `bytes` fails as
// ScopedAllocationLimit has it. The test program must link the
// tvane_allocation_limit object library.
#pragma once

#include <cstddef>
#include <memory>

namespace tvane::testing {

class ScopedMemoryLimit {
 public:
  explicit ScopedMemoryLimit(std::size_t bytes);
  ScopedMemoryLimit(const ScopedMemoryLimit&) = delete;
  ScopedMemoryLimit& operator=(const ScopedMemoryLimit&) = delete;
  ~ScopedMemoryLimit();

 private:
  struct Previous;
  std::unique_ptr<Previous> previous_;
};

}  // namespace tvane::testing
