// The items a stage has granted that the game scene has not handed out yet, oldest
// first. Every grant is kept, so two grants in one frame (a tap's and a watch's) both
// reach the box, one a frame. Each grant carries its own no-popup flag, so a quiet
// grant cannot make a later one quiet too.
#pragma once

#include <cstddef>
#include <deque>

class GrantQueue {
 public:
  struct Grant {
    int item = 0;
    // Into the box without the item-get popup.
    bool quiet = false;
  };

  GrantQueue() = default;
  GrantQueue(const GrantQueue&) = delete;
  GrantQueue& operator=(const GrantQueue&) = delete;

  // A grant of item n (1 or more); anything else is an error line and no grant.
  void add(int item, bool quiet);
  // The item handed out next, 0 when none waits.
  int next() const { return waiting_.empty() ? 0 : waiting_.front().item; }
  bool empty() const { return waiting_.empty(); }
  std::size_t size() const { return waiting_.size(); }
  // The grant handed out now, taken off the queue.
  Grant take();

 private:
  std::deque<Grant> waiting_;
};
