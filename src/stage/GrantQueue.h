// The items a stage has granted that the game scene has not handed out yet, oldest
// first. A stage grants as it always has, by writing the item's number
// (`getItemNo = n`); every write is kept, so two grants in one frame (a tap's and a
// watch's) both reach the box, one a frame. Reading gives the grant handed out next,
// 0 when none waits.
#pragma once

#include <cstddef>
#include <deque>

class GrantQueue {
 public:
  struct Grant {
    int item = 0;
    // Into the box without the item-get popup (the stage's no-popup flag was up).
    bool silent = false;
  };

  // silentFlag: the stage's no-popup flag; a grant written while it is up takes it
  // along (and lowers it), so it cannot make a later grant silent too.
  explicit GrantQueue(int& silentFlag) : silentFlag_(silentFlag) {}
  GrantQueue(const GrantQueue&) = delete;
  GrantQueue& operator=(const GrantQueue&) = delete;

  // A grant of item n (1 or more); anything else is an error line and no grant.
  GrantQueue& operator=(int item);
  operator int() const { return waiting_.empty() ? 0 : waiting_.front().item; }  // NOLINT: read as the number

  bool empty() const { return waiting_.empty(); }
  std::size_t size() const { return waiting_.size(); }
  const Grant& front() const { return waiting_.front(); }
  // The grant handed out now, taken off the queue.
  Grant take();

 private:
  int& silentFlag_;
  std::deque<Grant> waiting_;
};
