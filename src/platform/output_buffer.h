// A child's standard output is collected whole, so its size is the child's
// choice. It is read straight into one block, which grows as the system
// allows: on POSIX the block is a mapping of its own that grows by moving
// pages, never bytes, so that collecting costs the output's own size and no
// copy; on Windows a larger block is allocated and the bytes moved into it.
// One that writes without end must cost the run that line, never the
// program: when the block cannot grow, the caller is told and decides.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace tvane::platform {

// The capacity that a block of `capacity` bytes grows to when `needed` bytes
// must fit: at least `needed`, in steps of 64 KiB; twice as much while the
// block is small, so that a short output costs few growths, and a quarter
// more once it holds 8 MiB, so that what is allocated beyond the need stays a
// small share of the output. Zero when `needed` cannot be allocated at all.
std::size_t NextOutputCapacity(std::size_t capacity, std::size_t needed) noexcept;

class OutputBuffer {
 public:
  OutputBuffer() = default;
  OutputBuffer(OutputBuffer&& other) noexcept
      : block_(std::exchange(other.block_, nullptr)), size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)), backed_(std::exchange(other.backed_, 0)) {}
  OutputBuffer& operator=(OutputBuffer&& other) noexcept {
    if (this != &other) {
      Clear();
      block_ = std::exchange(other.block_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
      backed_ = std::exchange(other.backed_, 0);
    }
    return *this;
  }
  ~OutputBuffer() { Clear(); }

  std::string_view View() const noexcept { return std::string_view(block_, size_); }
  bool empty() const noexcept { return size_ == 0; }
  std::size_t size() const noexcept { return size_; }

  // Room for at least `count` bytes after those held, the block grown as
  // NextOutputCapacity says. False when the memory cannot be allocated; the
  // bytes held stay as they were.
  bool MakeRoom(std::size_t count) noexcept;
  // Where the next bytes go, and how many fit there.
  char* End() noexcept { return block_ + size_; }
  std::size_t Room() const noexcept { return capacity_ - size_; }
  // Has the system back the next `count` bytes of room with memory before
  // they are read into, once the output has outgrown a pipe's worth: a read
  // that meets fresh pages takes each one while it holds the pipe, and the
  // writer waits for every one of them. A short output is left alone, as a
  // line that writes little must not pay for memory it never uses. Only a
  // hint: where the system does not take it, the read takes the pages.
  void Prepare(std::size_t count) noexcept;
  // Counts `count` bytes, written at End(), as held.
  void Grow(std::size_t count) noexcept { size_ += count; }
  // Lets the block go.
  void Clear() noexcept;

 private:
  // The system's part: the block moved to one of `capacity` bytes with the
  // held bytes in it, or left as it was.
  bool resize(std::size_t capacity) noexcept;
  // The system's part of Prepare: bytes [from, to) of the block backed.
  void back(std::size_t from, std::size_t to) noexcept;

  char* block_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  // The bytes from the block's start that Prepare has had backed.
  std::size_t backed_ = 0;
};

}  // namespace tvane::platform
