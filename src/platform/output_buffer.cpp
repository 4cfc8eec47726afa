// The growth of a child's output block, the same on every system; only the
// move to a larger block and the backing of its room are the system's
// (platform_posix.cpp and platform_win32.cpp).
#include "platform/output_buffer.h"

#include <limits>

#include "platform/failure_texts.h"

namespace tvane::platform {

namespace {

constexpr std::size_t kStep = 64 * 1024;
constexpr std::size_t kLargeBlock = 8 * 1024 * 1024;
// Far beyond the address space of any system, and far enough below the
// largest size that the steps of growth cannot overflow.
constexpr std::size_t kMostCapacity = std::numeric_limits<std::size_t>::max() / 4;

}  // namespace

std::size_t NextOutputCapacity(std::size_t capacity, std::size_t needed) noexcept {
  if (needed <= capacity) return capacity;
  if (needed > kMostCapacity) return 0;
  std::size_t grown = capacity < kLargeBlock ? capacity * 2 : capacity + capacity / 4;
  if (grown < needed) grown = needed;
  return (grown + kStep - 1) / kStep * kStep;
}

bool OutputBuffer::MakeRoom(std::size_t count) noexcept {
  if (count <= Room()) return true;
  if (size_ > kMostCapacity || count > kMostCapacity - size_) return false;
  const std::size_t capacity = NextOutputCapacity(capacity_, size_ + count);
  return capacity != 0 && resize(capacity);
}

void OutputBuffer::Prepare(std::size_t count) noexcept {
  count = count < Room() ? count : Room();
  if (size_ < kDrainBufferSize || size_ + count <= backed_) return;
  const std::size_t from = backed_ > size_ ? backed_ : size_;
  back(from, size_ + count);
  backed_ = size_ + count;
}

}  // namespace tvane::platform
