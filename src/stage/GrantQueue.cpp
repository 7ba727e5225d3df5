#include "stage/GrantQueue.h"

#include <string>

#include "tessel/core/Log.h"

GrantQueue& GrantQueue::operator=(int item) {
  if (item < 1) {
    tessel::Log::logError("STAGE_BASE", "getItemNo @ no item number " + std::to_string(item) + "; nothing granted");
    return *this;
  }
  waiting_.push_back({item, silentFlag_ == 1});
  silentFlag_ = 0;
  return *this;
}

GrantQueue::Grant GrantQueue::take() {
  if (waiting_.empty()) return {};
  Grant next = waiting_.front();
  waiting_.pop_front();
  return next;
}
