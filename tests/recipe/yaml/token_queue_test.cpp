// The queue is checked against a plain model: any mix of appending, taking
// and inserting must leave the same tokens in the same order, across the
// points where its storage grows and where taken slots are reused.
#include <gtest/gtest.h>

#include <cstddef>
#include <deque>

#include "recipe/yaml/token_queue.h"

namespace tvane::recipe::yaml {
namespace {

Mark at(std::size_t index) { return Mark{index, 0, 0}; }

void expectSame(TokenQueue& queue, const std::deque<std::size_t>& model) {
  ASSERT_EQ(queue.Size(), model.size());
  if (!model.empty()) {
    EXPECT_EQ(queue.Front().start.index, model.front());
  }
}

TEST(TokenQueue, KeepsOrderThroughGrowthAndReuse) {
  TokenQueue queue;
  std::deque<std::size_t> model;
  std::size_t next = 0;
  // Rounds that fill the queue faster than they take from it, then drain
  // it, so that both growth and the reuse of taken slots come up, with
  // inserts near the front as a key makes them.
  for (int round = 0; round < 6; ++round) {
    for (int step = 0; step < 300; ++step) {
      queue.PushBack(TokenType::Scalar, at(next), at(next));
      model.push_back(next++);
      if (step % 7 == 3) {
        const std::size_t offset = model.size() > 2 ? model.size() - 2 : 0;
        queue.Insert(offset, TokenType::Key, at(next));
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(offset), next++);
      }
      if (step % 3 != 0) {
        ASSERT_EQ(queue.Front().start.index, model.front());
        queue.PopFront();
        model.pop_front();
      }
      expectSame(queue, model);
    }
    while (!model.empty()) {
      ASSERT_EQ(queue.Front().start.index, model.front());
      queue.PopFront();
      model.pop_front();
    }
    EXPECT_EQ(queue.Size(), 0u);
  }
}

TEST(TokenQueue, InsertsAtTheBackAndFront) {
  TokenQueue queue;
  queue.PushBack(TokenType::Scalar, at(1), at(1));
  queue.Insert(0, TokenType::Key, at(0));
  queue.Insert(2, TokenType::Value, at(2));
  ASSERT_EQ(queue.Size(), 3u);
  for (std::size_t index = 0; index < 3; ++index) {
    EXPECT_EQ(queue.Front().start.index, index);
    queue.PopFront();
  }
}

TEST(TokenQueue, ANewTokenHasNoTextsOfAnEarlierOne) {
  TokenQueue queue;
  Token& first = queue.PushBack(TokenType::Tag, at(0), at(0));
  first.value = "suffix";
  first.handle = "!";
  queue.PopFront();
  const Token& second = queue.PushBack(TokenType::Scalar, at(1), at(1));
  EXPECT_TRUE(second.value.empty());
  EXPECT_TRUE(second.handle.empty());
}

}  // namespace
}  // namespace tvane::recipe::yaml
