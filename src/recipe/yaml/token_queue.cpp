#include "recipe/yaml/token_queue.h"

#include <algorithm>

namespace tvane::recipe::yaml {

namespace {

constexpr std::size_t kFirstCapacity = 8;

}  // namespace

void TokenQueue::Insert(std::size_t offset, TokenType type, Mark mark) {
  if (back_ == capacity_) makeRoom();
  Token* at = slots_.get() + front_ + offset;
  Token* const end = slots_.get() + back_;
  // A key is inserted once its ':' is read, mostly in front of the last
  // token or two: moved one by one, they cost less than a call to copy
  // memory.
  switch (end - at) {
    case 2:
      end[0] = end[-1];
      end[-1] = end[-2];
      break;
    case 1:
      end[0] = end[-1];
      break;
    case 0:
      break;
    default:
      std::move_backward(at, end, end + 1);
      break;
  }
  ++back_;
  *at = Token(type, mark, mark);
}

void TokenQueue::makeRoom() {
  const std::size_t size = Size();
  if (front_ > 0 && front_ >= capacity_ / 2) {
    std::move(slots_.get() + front_, slots_.get() + back_, slots_.get());
  } else {
    const std::size_t capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    auto slots = std::make_unique<Token[]>(capacity);
    std::move(slots_.get() + front_, slots_.get() + back_, slots.get());
    slots_ = std::move(slots);
    capacity_ = capacity;
  }
  front_ = 0;
  back_ = size;
}

}  // namespace tvane::recipe::yaml
