// The latest items of a stream that would otherwise grow for the whole run (log lines,
// started sounds, sound-device requests). Every item keeps its position in the whole
// stream, so a reader can follow the stream by position and can tell when items it
// has not yet looked at were dropped.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
class RecentWindow {
 public:
  explicit RecentWindow(size_t capacity) : capacity_(capacity) {}

  void push(T item) {
    if (capacity_ == 0) {
      ++dropped_;
      return;
    }
    if (items_.size() == capacity_) {
      items_.pop_front();
      ++dropped_;
    }
    items_.push_back(std::move(item));
  }
  // Drops every kept item; positions go on counting.
  void clear() {
    dropped_ += items_.size();
    items_.clear();
  }
  // Keeps at most this many items from now on (0: none).
  void setCapacity(size_t capacity) {
    capacity_ = capacity;
    while (items_.size() > capacity_) {
      items_.pop_front();
      ++dropped_;
    }
  }
  size_t capacity() const { return capacity_; }

  // Position of the oldest kept item (of the next item when none is kept).
  size_t firstIndex() const { return dropped_; }
  // Position the next item will take: the number of items pushed so far.
  size_t endIndex() const { return dropped_ + items_.size(); }
  // The item at a position from firstIndex() to endIndex() - 1.
  const T& at(size_t index) const { return items_[index - dropped_]; }

  // The kept items, oldest first.
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& front() const { return items_.front(); }
  const T& back() const { return items_.back(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  // A copy of the kept items from a position on.
  std::vector<T> list(size_t from = 0) const {
    size_t skip = from > dropped_ ? from - dropped_ : 0;
    if (skip >= items_.size()) return {};
    return std::vector<T>(items_.begin() + static_cast<long>(skip), items_.end());
  }

 private:
  size_t capacity_;
  size_t dropped_ = 0;
  std::deque<T> items_;
};

}  // namespace platform
