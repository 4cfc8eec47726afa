// The block is a ring: the oldest held byte lies at start_, and the bytes
// after it wrap around the block's end. Tail() turns the ring once so that
// the held bytes read in order from the block's start. At most limit_ bytes
// are held; the rest of the block is where reads go.
#include "platform/tail_buffer.h"

#include <algorithm>
#include <cstring>

namespace tvane::platform {

TailBuffer::TailBuffer(std::size_t limit, std::size_t readRoom)
    : block_(limit + readRoom > 0 ? std::make_unique_for_overwrite<char[]>(limit + readRoom) : nullptr),
      limit_(limit),
      capacity_(limit + readRoom) {}

TailBuffer& TailBuffer::operator=(TailBuffer&& other) noexcept {
  block_ = std::move(other.block_);
  limit_ = std::exchange(other.limit_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  start_ = std::exchange(other.start_, 0);
  size_ = std::exchange(other.size_, 0);
  total_ = std::exchange(other.total_, 0);
  atLineStart_ = std::exchange(other.atLineStart_, true);
  return *this;
}

void TailBuffer::dropOldest(std::size_t count) noexcept {
  atLineStart_ = held(count - 1) == '\n';
  start_ = (start_ + count) % capacity_;
  size_ -= count;
}

TailBuffer::Space TailBuffer::FreeSpace() noexcept {
  if (capacity_ == 0) return {};
  const std::size_t end = (start_ + size_) % capacity_;
  const std::size_t free = capacity_ - size_;
  const std::size_t firstRun = std::min(free, capacity_ - end);
  return Space{std::span<char>(block_.get() + end, firstRun), std::span<char>(block_.get(), free - firstRun)};
}

void TailBuffer::Commit(std::size_t count) noexcept {
  if (count == 0) return;
  total_ += count;
  size_ += count;
  // The read went beside the held bytes, so the last byte it pushes out,
  // which tells whether the tail begins a line, is still there to look at.
  if (size_ > limit_) dropOldest(size_ - limit_);
}

std::size_t TailBuffer::lineStart() const noexcept {
  if (atLineStart_ || size_ == 0) return 0;
  // The held bytes in at most two runs: to the block's end, then from its
  // start.
  const std::size_t firstRun = std::min(size_, capacity_ - start_);
  const char* const runs[2] = {block_.get() + start_, block_.get()};
  const std::size_t lengths[2] = {firstRun, size_ - firstRun};
  std::size_t offset = 0;
  for (int i = 0; i < 2; ++i) {
    if (const void* found = std::memchr(runs[i], '\n', lengths[i])) {
      const std::size_t after = offset + static_cast<std::size_t>(static_cast<const char*>(found) - runs[i]) + 1;
      // A line feed that ends the held bytes starts no line among them.
      if (after < size_) return after;
      break;
    }
    offset += lengths[i];
  }
  return characterStart();
}

std::size_t TailBuffer::characterStart() const noexcept {
  // A UTF-8 character has at most three bytes after its first; past them
  // the bytes are no UTF-8 anyway, and each counts as a character of its
  // own.
  constexpr std::size_t kMostFollowers = 3;
  std::size_t from = 0;
  while (from < kMostFollowers && from < size_ && (static_cast<unsigned char>(held(from)) & 0xC0) == 0x80) ++from;
  return from;
}

std::string_view TailBuffer::Tail() noexcept {
  if (size_ == 0) return {};
  if (start_ != 0) {
    std::rotate(block_.get(), block_.get() + start_, block_.get() + capacity_);
    start_ = 0;
  }
  const std::size_t from = lineStart();
  return std::string_view(block_.get() + from, size_ - from);
}

std::uint64_t TailBuffer::Omitted() const noexcept { return total_ - (size_ - lineStart()); }

}  // namespace tvane::platform
