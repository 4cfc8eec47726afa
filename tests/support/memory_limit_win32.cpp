// Every block the program has on Windows comes from the allocator.
#include "allocation_limit.h"
#include "memory_limit.h"

namespace tvane::testing {

struct ScopedMemoryLimit::Previous {
  explicit Previous(std::size_t bytes) : limit(bytes) {}
  ScopedAllocationLimit limit;
};

ScopedMemoryLimit::ScopedMemoryLimit(std::size_t bytes) : previous_(std::make_unique<Previous>(bytes)) {}

ScopedMemoryLimit::~ScopedMemoryLimit() = default;

}  // namespace tvane::testing
