/*
 * Hands out grants in arrival order; numbers below 1 are logged and dropped, so an item 0 from
 * take means nothing waited.
 */
#include "stage/GrantQueue.h"

#include <string>

#include "tessel/core/Log.h"

void GrantQueue::add(int item, bool quiet) {
  if (item < 1) {
    tessel::Log::logError("STAGE_BASE", "getItemNo @ no item number " + std::to_string(item) + "; nothing granted");
    return;
  }
  waiting_.push_back({item, quiet});
}

GrantQueue::Grant GrantQueue::take() {
  if (waiting_.empty()) return {};
  Grant next = waiting_.front();
  waiting_.pop_front();
  return next;
}
