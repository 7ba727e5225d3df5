// The permission chain that runs once, the first time the player leaves the title
// scene: push permission, tracking permission and the consent form, one request at a
// time, each only when still needed. A step whose turn comes while the game is
// suspended waits for the resume. When the chain is over it calls its completion (the
// life cycle's after-opt-in set-up) and reports itself completed.
//
// The completion can run more than once in a run: whenever advancing reaches the end
// of the chain, and once more when the consent update answers after the chain was
// started. On Windows (this desktop build) the chain is built, and being empty
// completed, inside the constructor; the advertising identifier arriving a second
// later completes it again with that identifier.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "system/SystemBaseClass.h"

class MyIDFA;
class MyPushNotifications;
class MyUMP;

class MyOptIn : public SystemBaseClass {
 public:
  enum class Step { Push, IDFA, UMP };

  explicit MyOptIn(std::function<void()> completion, bool enableDebugLog = false,
                   std::shared_ptr<tessel::IFLogger> logger = nullptr);
  ~MyOptIn() override;

  // Starts the chain; refused after the first start and after completion.
  virtual void call();
  // Runs a step that waited for the app to come back.
  void onActivate() override;
  void onDeactivate() override;

  bool hasAuthorisationPush() const;
  bool isRequiredOptInPush() const;
  bool hasAuthorisationIDFA() const;
  bool isRequiredOptInIDFA() const;
  bool isRequiredOptInUMP() const;
  // The consent-form step.
  void optInUMP();

  // Set right after the completion has returned. Public: the life cycle reads it
  // before showing the resume interstitial, and its tests set it.
  bool optInCompleted = false;
  // The steps still to run, the next first.
  const std::deque<Step>& chain() const { return optInChain_; }
  bool isUmpSetupCompleted() const { return isUmpSetupCompleted_; }

 private:
  void setupUMP();
  void setupUMPCompletionCallback(bool success);
  void setupRequiredOptIn();
  void callNextOptIn();
  void runStep(Step step);
  void optInPush();
  void optInIDFA();
  void registerPush();
  void getIDFARequest();
  void complete();
  // Wraps a service answer so that it finds nothing to call once this chain is gone.
  std::function<void()> guarded(std::function<void()> fn);

  MyPushNotifications* push() const;
  MyIDFA* idfa() const;
  MyUMP* ump() const;

  bool isAlreadyCalledOptInFlow_ = false;
  bool isAlreadySetupRequiredOptIn_ = false;
  std::optional<Step> waitingOptIn_;
  bool blockNextOptIn_ = false;
  bool canCallNextOptIn_ = false;
  bool isUmpSetupCompleted_ = false;
  std::function<void()> completionCallback_;
  std::deque<Step> optInChain_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
