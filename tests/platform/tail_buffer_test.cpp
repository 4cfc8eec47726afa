// The bounded tail of a stream: what it keeps, where the kept part begins,
// and that neither depends on how the stream was cut into blocks.
#include "platform/tail_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tvane::platform {
namespace {

// Room for reads beside the kept bytes: small, so that reads wrap round the
// block's end often.
constexpr std::size_t kReadRoom = 3;

// Feeds `bytes` as a reader does: read into the free space, a run at a time,
// then committed.
void feed(TailBuffer& buffer, std::string_view bytes) {
  while (!bytes.empty()) {
    const TailBuffer::Space space = buffer.FreeSpace();
    const std::size_t inFirst = std::min(bytes.size(), space.first.size());
    std::memcpy(space.first.data(), bytes.data(), inFirst);
    const std::size_t inSecond = std::min(bytes.size() - inFirst, space.second.size());
    std::memcpy(space.second.data(), bytes.data() + inFirst, inSecond);
    buffer.Commit(inFirst + inSecond);
    bytes.remove_prefix(inFirst + inSecond);
  }
}

struct TailCase {
  const char* name;
  std::size_t limit;
  std::vector<std::string_view> blocks;
  std::string_view tail;
  std::uint64_t omitted;
};

TEST(TailBuffer, KeepsTheLastBytesFromALineStart) {
  const TailCase cases[] = {
      {"nothing fed", 8, {}, "", 0},
      {"under the limit", 8, {"ab\n", "cd"}, "ab\ncd", 0},
      {"exactly the limit", 8, {"abc\n", "defg"}, "abc\ndefg", 0},
      {"cut inside a line: from the next line", 8, {"one\n", "two\n", "three\n"}, "three\n", 8},
      {"cut right after a line feed: whole", 8, {"abc\n", "defgh\n", "ij"}, "defgh\nij", 4},
      {"a line longer than the limit stays cut", 8, {"abcdefghijkl"}, "efghijkl", 4},
      {"a line feed that ends the tail starts no line", 8, {"abcdefghijk\n"}, "efghijk\n", 4},
      {"a large block cut after its own line feed", 8, {"abcd\nefghijkl"}, "efghijkl", 5},
      {"a large block cut inside a line", 8, {"abcdefg\nhijklmn"}, "hijklmn", 8},
      {"a block of the limit after a line feed", 8, {"xy\n", "12345678"}, "12345678", 3},
      {"a block of the limit inside a line", 8, {"xy", "1234\n678"}, "678", 7},
      {"empty blocks change nothing", 8, {"", "ab", "", "c\n"}, "abc\n", 0},
      // 中 is E4 B8 AD, 😀 F0 9F 98 80: without a line start, the cut moves
      // on to where a character begins.
      {"a line cut inside a character: from the next one", 8, {"ab中中中"}, "中中", 5},
      {"a line cut before a character's last byte", 9, {"😀😀😀"}, "😀😀", 4},
      {"a line cut after a character's first byte", 11, {"😀😀😀"}, "😀😀", 4},
      {"a line cut where a character begins stays whole", 7, {"abcd中中"}, "d中中", 3},
      {"a line feed that ends the tail, a character cut", 8, {"中中中\n"}, "中中\n", 3},
      {"at most three continuation bytes are passed", 8, {"z\x80\x80\x80\x80" "abcd"}, "\x80" "abcd", 4},
      {"a line start found is not moved", 8, {"中\n中中"}, "中中", 4},
      {"no limit keeps nothing", 0, {"abc\n", "de"}, "", 6},
  };
  for (const TailCase& c : cases) {
    TailBuffer buffer(c.limit, kReadRoom);
    std::uint64_t total = 0;
    for (std::string_view block : c.blocks) {
      feed(buffer, block);
      total += block.size();
    }
    EXPECT_EQ(buffer.Tail(), c.tail) << c.name;
    EXPECT_EQ(buffer.Omitted(), c.omitted) << c.name;
    EXPECT_EQ(buffer.Total(), total) << c.name;
  }
}

// The rule on the whole stream at once, against which the ring is checked.
std::string expectedTail(std::string_view stream, std::size_t limit) {
  if (stream.size() <= limit) return std::string(stream);
  std::size_t start = stream.size() - limit;
  if (stream[start - 1] == '\n') return std::string(stream.substr(start));
  const std::size_t feed = stream.find('\n', start);
  if (feed != std::string_view::npos && feed + 1 != stream.size()) return std::string(stream.substr(feed + 1));
  for (int skipped = 0; skipped < 3 && start < stream.size() && (stream[start] & 0xC0) == 0x80; ++skipped) ++start;
  return std::string(stream.substr(start));
}

TEST(TailBuffer, TheSameHoweverTheStreamIsCut) {
  // Lines of every length from 0 to 12, so that the window's edge meets
  // line feeds, line starts and line middles; in the second stream each
  // letter is a character of two, three or four bytes, which the edge
  // meets at each of its bytes.
  std::string ascii;
  std::string wide;
  const char* const letters[] = {"é", "中", "😀"};
  for (int i = 0; i < 40; ++i) {
    ascii += std::string(static_cast<std::size_t>(i % 13), static_cast<char>('a' + i % 26)) + "\n";
    for (int k = 0; k < i % 13; ++k) wide += letters[(i + k) % 3];
    wide += "\n";
  }
  for (const std::string& stream : {ascii, wide}) {
    for (const std::size_t limit : {1u, 7u, 16u, 64u}) {
      for (std::size_t blockSize = 1; blockSize <= 80; ++blockSize) {
        for (const std::size_t length : {stream.size(), stream.size() - 5}) {
          const std::string_view fed = std::string_view(stream).substr(0, length);
          TailBuffer buffer(limit, kReadRoom);
          for (std::size_t at = 0; at < fed.size(); at += blockSize) feed(buffer, fed.substr(at, blockSize));
          const std::string expected = expectedTail(fed, limit);
          ASSERT_EQ(buffer.Tail(), expected) << "limit " << limit << ", blocks of " << blockSize << ", " << length;
          ASSERT_EQ(buffer.Omitted(), fed.size() - expected.size()) << limit << " " << blockSize;
        }
      }
    }
  }
}

// Reads straight into the block's free space: however long the reads, and
// wherever the free space wraps around the block's end, the tail is the one
// of the stream fed so far, so no read ever landed on a kept byte.
TEST(TailBuffer, ReadsIntoTheFreeSpaceKeepTheSameTail) {
  std::string stream;
  for (int i = 0; i < 40; ++i) stream += std::string(static_cast<std::size_t>(i % 13), static_cast<char>('a' + i % 26)) + "\n";
  for (const std::size_t limit : {0u, 1u, 7u, 16u, 64u}) {
    for (const std::size_t room : {1u, 5u, 16u, 100u}) {
      for (std::size_t readSize = 1; readSize <= 40; ++readSize) {
        TailBuffer buffer(limit, room);
        std::size_t fed = 0;
        for (int read = 0; fed < stream.size(); ++read) {
          const TailBuffer::Space space = buffer.FreeSpace();
          ASSERT_GE(space.first.size() + space.second.size(), room);
          const std::size_t n = std::min({readSize, stream.size() - fed, space.first.size() + space.second.size()});
          const std::size_t inFirst = std::min(n, space.first.size());
          std::memcpy(space.first.data(), stream.data() + fed, inFirst);
          std::memcpy(space.second.data(), stream.data() + fed + inFirst, n - inFirst);
          buffer.Commit(n);
          fed += n;
          // Now and then the tail so far; reading it turns the ring, so
          // not after every read, which would keep the free space from
          // ever wrapping.
          if (read % 5 == 4 && limit > 0) {
            ASSERT_EQ(buffer.Tail(), expectedTail(std::string_view(stream).substr(0, fed), limit))
                << "limit " << limit << ", room " << room << ", reads of " << readSize << ", after " << fed;
          }
        }
        const std::string expected = limit == 0 ? "" : expectedTail(stream, limit);
        ASSERT_EQ(buffer.Tail(), expected) << "limit " << limit << ", room " << room << ", reads of " << readSize;
        ASSERT_EQ(buffer.Omitted(), stream.size() - expected.size()) << limit << " " << room << " " << readSize;
        ASSERT_EQ(buffer.Total(), stream.size());
      }
    }
  }
}

TEST(TailBuffer, FeedingGoesOnAfterTheTailWasRead) {
  TailBuffer buffer(8, kReadRoom);
  feed(buffer, "abc\ndefgh");
  EXPECT_EQ(buffer.Tail(), "defgh");
  feed(buffer, "\nij\nkl");
  EXPECT_EQ(buffer.Tail(), "ij\nkl");
  EXPECT_EQ(buffer.Omitted(), 10u);
  EXPECT_EQ(buffer.Tail(), "ij\nkl");  // reading it twice changes nothing
}

TEST(TailBuffer, AMovedBufferTakesTheBytesAndLeavesNothing) {
  TailBuffer buffer(8, kReadRoom);
  feed(buffer, "one\ntwo\nthree\n");
  TailBuffer moved = std::move(buffer);
  EXPECT_EQ(moved.Tail(), "three\n");
  EXPECT_EQ(moved.Total(), 14u);
  buffer = TailBuffer(4, kReadRoom);
  feed(buffer, "xy");
  EXPECT_EQ(buffer.Tail(), "xy");
  EXPECT_EQ(buffer.Omitted(), 0u);

  const TailBuffer unread;
  EXPECT_EQ(unread.Total(), 0u);
  EXPECT_EQ(unread.Omitted(), 0u);
}

}  // namespace
}  // namespace tvane::platform
