// The steps both child readers share: the observer sees each byte a read
// brought once, in the stream's order, before the byte counts as kept, also
// when a read of standard error wrapped round the tail's block.
#include "platform/child_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tvane::platform {
namespace {

class Recorder final : public OutputObserver {
 public:
  void OutputRead(StandardStream stream, std::string_view block) noexcept override {
    blocks.push_back({stream, std::string(block)});
  }
  struct Block {
    StandardStream stream;
    std::string bytes;
  };
  std::vector<Block> blocks;
};

// Reads `bytes` into the tail's free space, as readv does, and reports them.
void readIntoTail(TailBuffer& tail, std::string_view bytes, OutputObserver* observer) {
  const TailBuffer::Space space = tail.FreeSpace();
  ASSERT_LE(bytes.size(), space.first.size() + space.second.size());
  const std::size_t inFirst = std::min(bytes.size(), space.first.size());
  std::memcpy(space.first.data(), bytes.data(), inFirst);
  std::memcpy(space.second.data(), bytes.data() + inFirst, bytes.size() - inFirst);
  ErrorArrived(tail, bytes.size(), observer);
}

TEST(ErrorArrived, TheObserverSeesAReadThatWrappedAsItsTwoRunsInOrder) {
  struct Case {
    const char* name;
    std::vector<std::string_view> reads;
    std::vector<std::string> seen;
    std::string_view tail;
  };
  // A tail of 4 bytes with 4 of read room: a block of 8, so the third read
  // below begins 2 bytes before the block's end and goes on at its start.
  const Case cases[] = {
      {"one read in one run", {"ab\n"}, {"ab\n"}, "ab\n"},
      {"reads that fit", {"abc", "de"}, {"abc", "de"}, "bcde"},
      {"a read that wraps", {"abc", "def", "ghij"}, {"abc", "def", "gh", "ij"}, "ghij"},
  };
  for (const Case& c : cases) {
    TailBuffer tail(4, 4);
    Recorder recorder;
    for (std::string_view read : c.reads) readIntoTail(tail, read, &recorder);
    std::vector<std::string> seen;
    for (const Recorder::Block& block : recorder.blocks) {
      EXPECT_EQ(block.stream, StandardStream::Error) << c.name;
      seen.push_back(block.bytes);
    }
    EXPECT_EQ(seen, c.seen) << c.name;
    EXPECT_EQ(tail.Tail(), c.tail) << c.name;

    TailBuffer unwatched(4, 4);
    for (std::string_view read : c.reads) readIntoTail(unwatched, read, nullptr);
    EXPECT_EQ(unwatched.Tail(), c.tail) << c.name << ", no observer";
  }
}

TEST(OutputArrived, TheObserverSeesTheBytesReadIntoTheRoomThenTheyAreKept) {
  OutputBuffer output;
  Recorder recorder;
  for (std::string_view read : {std::string_view("first "), std::string_view("second")}) {
    const std::span<char> room = OutputReadRoom(output);
    ASSERT_GE(room.size(), kDrainBufferSize);
    ASSERT_LE(room.size(), kLargestRead);
    std::memcpy(room.data(), read.data(), read.size());
    OutputArrived(output, read.size(), &recorder);
  }
  EXPECT_EQ(output.View(), "first second");
  ASSERT_EQ(recorder.blocks.size(), 2u);
  EXPECT_EQ(recorder.blocks[0].stream, StandardStream::Output);
  EXPECT_EQ(recorder.blocks[0].bytes, "first ");
  EXPECT_EQ(recorder.blocks[1].bytes, "second");
}

}  // namespace
}  // namespace tvane::platform
