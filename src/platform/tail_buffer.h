// The end of a stream whose length nobody knows beforehand, held in one
// block of fixed size that is allocated before the stream is read. A child's
// standard error goes through it: a line that fails shows the last of what
// it wrote, and a child that writes gigabytes costs no more memory than one
// that writes a line. Portable code, shared by both implementations of
// RunChild.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

namespace tvane::platform {

class TailBuffer {
 public:
  // Keeps nothing: the tail of a stream that was never read.
  TailBuffer() = default;
  // Keeps the last `limit` bytes fed. The block is allocated here and only here
  // (std::bad_alloc as `new` throws it), so feeding never allocates; it is
  // `readRoom` bytes larger than the limit, for reads straight into it
  // (FreeSpace).
  TailBuffer(std::size_t limit, std::size_t readRoom);

  TailBuffer(TailBuffer&& other) noexcept { *this = std::move(other); }
  TailBuffer& operator=(TailBuffer&& other) noexcept;

  // The part of the block that holds no kept byte, in the stream's order:
  // from the end of the kept bytes, and on from the block's start when it
  // wraps (`second` is empty otherwise). A read into it, `first` before
  // `second`, followed by Commit feeds the stream with no copy at all: the
  // bytes it pushes out of the tail are left where they lie, and only the
  // bytes that stay were ever written, by the read itself. At least
  // `readRoom` bytes; with no read room, nothing once the tail is full.
  struct Space {
    std::span<char> first;
    std::span<char> second;
  };
  Space FreeSpace() noexcept;

  // Feeds the `count` bytes that a read has put at the start of FreeSpace(),
  // at most as many as it offered.
  void Commit(std::size_t count) noexcept;

  // The bytes kept, in the stream's order: the last `limit` bytes fed, or
  // all of them, from a line's start. When earlier bytes were dropped and
  // the first kept one does not begin a line, the view begins after the
  // first line feed among them, unless only the last byte is one; a single
  // line longer than the limit is kept cut, from the first byte that is no
  // UTF-8 continuation byte (skipping at most three), so that the cut
  // leaves no piece of a character at its start. Puts the bytes in order
  // within the block, without allocating; feeding may go on afterwards.
  std::string_view Tail() noexcept;

  // The bytes fed before those that Tail() shows.
  std::uint64_t Omitted() const noexcept;

  // Every byte fed, kept or not.
  std::uint64_t Total() const noexcept { return total_; }

 private:
  // Where the part shown starts, as an offset from the oldest held byte:
  // their first line, or else their first whole character.
  std::size_t lineStart() const noexcept;
  // Where the first whole character of the held bytes starts, for a cut
  // that found no line start.
  std::size_t characterStart() const noexcept;
  char held(std::size_t offset) const noexcept { return block_[(start_ + offset) % capacity_]; }
  // Forgets the `count` oldest held bytes.
  void dropOldest(std::size_t count) noexcept;

  std::unique_ptr<char[]> block_;
  std::size_t limit_ = 0;
  std::size_t capacity_ = 0;  // the block's size: the limit and the read room
  std::size_t start_ = 0;  // where the oldest held byte lies in the block
  std::size_t size_ = 0;   // bytes held, at most limit_
  std::uint64_t total_ = 0;
  // The byte before the oldest held one was a line feed, or there is none:
  // the held bytes begin a line.
  bool atLineStart_ = true;
};

}  // namespace tvane::platform
