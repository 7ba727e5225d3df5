// The consent and permission chain that runs once, the first time the player leaves
// the title scene. For now a stand-in: on this desktop build there is nothing to ask,
// so the first call completes at once and later calls do nothing.
#pragma once

#include <functional>
#include <utility>

class MyOptIn {
 public:
  explicit MyOptIn(std::function<void()> completion) : completion_(std::move(completion)) {}

  void call() {
    ++calls_;
    if (calls_ > 1) return;
    optInCompleted = true;
    auto done = std::move(completion_);
    completion_ = nullptr;
    if (done) done();
  }
  void onActivate() {}
  void onDeactivate() {}

  bool optInCompleted = false;
  // How often the chain was asked to run; only the first ask does anything.
  int callCount() const { return calls_; }

 private:
  std::function<void()> completion_;
  int calls_ = 0;
};
