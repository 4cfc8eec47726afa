// The global allocation functions, replaced for test programs so that one
// request can be made to fail on purpose. They hand out malloc's memory and
// refuse requests above the limit in force; aligned requests keep the
// library's own functions.
#include "allocation_limit.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> largestRequest{SIZE_MAX};

void* allocate(std::size_t size) {
  if (size > largestRequest.load(std::memory_order_relaxed)) throw std::bad_alloc();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* allocateOrNull(std::size_t size) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

namespace tvane::testing {

ScopedAllocationLimit::ScopedAllocationLimit(std::size_t limit) : previous_(largestRequest.exchange(limit)) {}

ScopedAllocationLimit::~ScopedAllocationLimit() { largestRequest.store(previous_); }

}  // namespace tvane::testing

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
