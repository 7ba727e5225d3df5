#include "system/MyOptIn.h"

#include <utility>

MyOptIn::MyOptIn(std::function<void()> completion) : SystemBaseClass("MyOptIn"), completion_(std::move(completion)) {}

void MyOptIn::call() {
  ++calls_;
  if (calls_ > 1) return;
  // No step is needed here, so the chain ends as soon as it starts.
  complete();
}

void MyOptIn::onActivate() { SystemBaseClass::onActivate(); }

void MyOptIn::onDeactivate() { SystemBaseClass::onDeactivate(); }

// The completion may drop this chain (a restart of the services), so it runs last.
void MyOptIn::complete() {
  optInCompleted = true;
  auto done = std::move(completion_);
  completion_ = nullptr;
  if (done) done();
}
