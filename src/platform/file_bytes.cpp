// FileBytes grows by moving its bytes to a larger block, as a string does,
// but leaves the new room as it is for the read to fill.
#include <cstring>

#include "platform/platform.h"

namespace tvane::platform {

void FileBytes::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity);
  AdviseLargeBlock(larger.get(), capacity);
  if (size_ > 0) std::memcpy(larger.get(), block_.get(), size_);
  block_ = std::move(larger);
  capacity_ = capacity;
}

}  // namespace tvane::platform
