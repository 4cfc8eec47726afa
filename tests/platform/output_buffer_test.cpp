// The block a child's standard output is read into: how far it grows for a
// need, and that growing keeps every byte read so far.
#include "platform/output_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

namespace tvane::platform {
namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

TEST(NextOutputCapacity, GrowsToTheNeedAndBoundsWhatItHasBeyond) {
  struct Case {
    const char* name;
    std::size_t capacity;
    std::size_t needed;
    std::size_t expected;
  } const cases[] = {
      {"already enough", 128 * kKiB, 100 * kKiB, 128 * kKiB},
      {"the first block", 0, 1, 64 * kKiB},
      {"small blocks double", 64 * kKiB, 64 * kKiB + 1, 128 * kKiB},
      {"a need beyond double is met in steps", 64 * kKiB, 1 * kMiB + 1, 1 * kMiB + 64 * kKiB},
      {"doubling up to 8 MiB", 4 * kMiB, 4 * kMiB + 1, 8 * kMiB},
      {"a quarter more from 8 MiB", 8 * kMiB, 8 * kMiB + 1, 10 * kMiB},
      {"a quarter of a large block", 80 * kMiB, 80 * kMiB + 1, 100 * kMiB},
      {"a quarter rounded up to a step", 8 * kMiB + 64 * kKiB, 8 * kMiB + 65 * kKiB, 10 * kMiB + 128 * kKiB},
      {"more than a system can have", 0, std::numeric_limits<std::size_t>::max() / 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NextOutputCapacity(c.capacity, c.needed), c.expected) << c.name;

  // Along the way of an output that grows by a read at a time, the room
  // had beyond the need stays under what the steps allow: at most as much
  // again while small, a quarter and a step once large.
  std::size_t capacity = 0;
  for (std::size_t needed = 64 * kKiB; needed <= 256 * kMiB; needed += 64 * kKiB) {
    capacity = NextOutputCapacity(capacity, needed);
    ASSERT_GE(capacity, needed);
    ASSERT_EQ(capacity % (64 * kKiB), 0u);
    const std::size_t beyond = capacity - needed;
    if (needed > 10 * kMiB) {
      ASSERT_LE(beyond, needed / 4 + 64 * kKiB) << needed;
    } else {
      ASSERT_LE(beyond, needed) << needed;
    }
  }
}

TEST(OutputBuffer, KeepsEveryByteAsItGrows) {
  OutputBuffer output;
  EXPECT_TRUE(output.empty());
  EXPECT_EQ(output.View(), "");
  std::string expected;
  // Pieces of odd sizes, through several growths of the block, large ones
  // included; the room is prepared first as the readers do, now and then
  // asked for beyond the block's end, which only the room is.
  for (std::size_t i = 0; expected.size() < 24 * kMiB; ++i) {
    const std::size_t size = 1 + (i * 7919) % (96 * kKiB);
    ASSERT_TRUE(output.MakeRoom(size));
    ASSERT_GE(output.Room(), size);
    output.Prepare(i % 5 == 0 ? output.Room() + kMiB : size);
    ASSERT_EQ(output.size(), expected.size());
    const char fill = static_cast<char>('a' + i % 26);
    std::memset(output.End(), fill, size);
    output.Grow(size);
    expected.append(size, fill);
  }
  ASSERT_EQ(output.size(), expected.size());
  EXPECT_TRUE(output.View() == expected);

  OutputBuffer moved = std::move(output);
  EXPECT_TRUE(output.empty());
  EXPECT_TRUE(moved.View() == expected);
  moved.Clear();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(moved.Room(), 0u);
}

TEST(OutputBuffer, ARoomThatCannotBeHadLeavesTheBytes) {
  OutputBuffer output;
  ASSERT_TRUE(output.MakeRoom(3));
  std::memcpy(output.End(), "abc", 3);
  output.Grow(3);
  EXPECT_FALSE(output.MakeRoom(std::numeric_limits<std::size_t>::max() - 1));
  EXPECT_FALSE(output.MakeRoom(std::numeric_limits<std::size_t>::max() / 2));
  EXPECT_EQ(output.View(), "abc");
}

}  // namespace
}  // namespace tvane::platform
