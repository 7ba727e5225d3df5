// The consent and permission chain that runs once, the first time the player leaves
// the title scene: push permission, tracking permission and the consent form, each
// only when needed, each waiting while the app is in the background. When the last
// step is done it calls its completion and reports itself completed.
//
// For now a stand-in: this build needs none of the three steps, so the first call
// completes at once and later calls do nothing.
#pragma once

#include <functional>

#include "system/SystemBaseClass.h"

class MyOptIn : public SystemBaseClass {
 public:
  explicit MyOptIn(std::function<void()> completion);

  // Runs the chain; only the first call does anything.
  virtual void call();
  // Runs a step that waited for the app to come back.
  void onActivate() override;
  void onDeactivate() override;

  bool optInCompleted = false;
  // How often the chain was asked to run; only the first ask does anything.
  int callCount() const { return calls_; }

 private:
  void complete();

  std::function<void()> completion_;
  int calls_ = 0;
};
