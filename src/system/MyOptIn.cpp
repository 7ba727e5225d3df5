/*
 * Works out which permissions are still undecided and requests them one after another, then calls
 * a completion. The constructor starts with the consent update, whose answer builds the chain; a
 * chain with steps then waits for call(), while an empty one completes at once. Steps answer
 * through callNextOptIn(), directly or after the id fetch, and it takes the next step or
 * completes. blockNextOptIn_ and canCallNextOptIn_ decide whether such an answer may advance.
 * Services are looked up in MainShori at each use, so those that should count must exist there
 * before this object is made.
 */
#include "system/MyOptIn.h"

#include <utility>

#include "system/MainShori.h"
#include "system/MyIDFA.h"
#include "system/MyPushNotifications.h"
#include "system/MyUMP.h"
#include "tessel/utility/Device.h"

namespace {

std::string optInFlagText(bool b) { return b ? "true" : "false"; }

}  // namespace

// On Windows the whole build runs inside this constructor, and with an empty chain so does the
// completion, before the caller holds the new object.
MyOptIn::MyOptIn(std::function<void()> completion, bool enableDebugLog, std::shared_ptr<tessel::IFLogger> logger)
    : SystemBaseClass("MyOptIn", enableDebugLog, std::move(logger)), completionCallback_(std::move(completion)) {
  setupUMP();
}

MyOptIn::~MyOptIn() { *alive_ = false; }

// The services are the life cycle's; a missing one counts as one that needs nothing.
MyPushNotifications* MyOptIn::push() const {
  MainShori* life = MainShori::instance();
  return life ? life->pushNotification.get() : nullptr;
}
MyIDFA* MyOptIn::idfa() const {
  MainShori* life = MainShori::instance();
  return life ? life->idfa.get() : nullptr;
}
MyUMP* MyOptIn::ump() const {
  MainShori* life = MainShori::instance();
  return life ? life->ump.get() : nullptr;
}

// The weak reference expires when alive_ is destroyed with the object; fn, which captures this, is
// then not entered.
std::function<void()> MyOptIn::guarded(std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  return [alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  };
}

bool MyOptIn::hasAuthorisationPush() const { return push() && push()->hasAuthorisation(); }
bool MyOptIn::isRequiredOptInPush() const { return push() && push()->isAuthorisationRequired(); }
bool MyOptIn::hasAuthorisationIDFA() const { return idfa() && idfa()->hasAuthorisation(); }
bool MyOptIn::isRequiredOptInIDFA() const { return idfa() && idfa()->isAuthorisationRequired(); }
bool MyOptIn::isRequiredOptInUMP() const { return ump() && ump()->isConsentRequired(); }

// ---- consent set-up ----

void MyOptIn::setupUMP() {
  logInfo("setupUMP() @ セットアップ開始");
  if (tessel::Device::isWindows()) {
    setupUMPCompletionCallback(true);
    return;
  }
  MyUMP* consent = ump();
  if (!consent) {
    setupUMPCompletionCallback(false);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  consent->requestConsentInfoUpdate([this, alive](bool success) {
    if (!alive.expired()) setupUMPCompletionCallback(success);
  });
}

void MyOptIn::setupUMPCompletionCallback(bool success) {
  logInfo(std::string("setupUMPCompletionCallback() @ セットアップ") + (success ? "成功" : "失敗"));
  isUmpSetupCompleted_ = success;
  // The answer came after call() had built and started the chain itself. Rebuilding now would
  // queue requests again, so only the completion is repeated.
  if (isAlreadyCalledOptInFlow_) {
    complete();
    return;
  }
  setupRequiredOptIn();
}

// ---- building the chain ----

void MyOptIn::setupRequiredOptIn() {
  logInfo("setupRequiredOptIn() @ 必要なオプトインをチェック... (UMP Setup: " + optInFlagText(isUmpSetupCompleted_) +
          ")");
  logDebug("setupRequiredOptIn() @ PushNotification Authorisation => " +
           (push() ? push()->authorisationStatus() : std::string("none")));
  logDebug("setupRequiredOptIn() @ IDFA Authorisation => " + (idfa() ? idfa()->authorisationStatus() : std::string("none")));
  logDebug("setupRequiredOptIn() @ UMP Consent => " + (ump() ? ump()->consentStatus() : std::string("none")));
  // An answer that comes back inside the build must not advance the half-built chain.
  blockNextOptIn_ = true;
  if (hasAuthorisationPush()) registerPush();
  // An undecided tracking permission waits for its step; otherwise the id is fetched now, and its
  // answer tries to advance the chain.
  if (!isRequiredOptInIDFA()) getIDFARequest();
  // The chain can be built twice: by call() when the consent answer is late, and again by that
  // answer if the first build came out empty.
  optInChain_.clear();
  if (isRequiredOptInPush()) {
    logInfo("setupRequiredOptIn() @ プッシュ通知オプトインを追加");
    optInChain_.push_back(Step::Push);
  }
  if (isRequiredOptInIDFA()) {
    logInfo("setupRequiredOptIn() @ IDFA オプトインを追加");
    optInChain_.push_back(Step::IDFA);
  }
  // Comes last, because optInUMP() looks at the tracking permission that the step before may just
  // have obtained.
  if (isRequiredOptInUMP()) {
    logInfo("setupRequiredOptIn() @ UMP オプトインを追加");
    optInChain_.push_back(Step::UMP);
  }
  isAlreadySetupRequiredOptIn_ = true;
  blockNextOptIn_ = false;
  // With no steps the next call completes right away; with steps the gate stays shut until call()
  // opens it.
  canCallNextOptIn_ = optInChain_.empty();
  callNextOptIn();
}

void MyOptIn::registerPush() {
  logInfo("registerPush() @ プッシュ通知サービス登録開始...");
  MyPushNotifications* service = push();
  if (!service) return;
  service->registerService(guarded([this] { logInfo("registerPush() @ プッシュ通知サービス登録完了"); }));
}

void MyOptIn::getIDFARequest() {
  logInfo("getIDFARequest() @ IDFA 取得リクエスト開始...");
  auto answered = guarded([this] {
    logInfo("getIDFARequest() @ IDFA 取得完了");
    callNextOptIn();
  });
  if (MyIDFA* service = idfa()) service->getIDFA(answered);
  else answered();
}

// ---- running it ----

void MyOptIn::call() {
  if (isAlreadyCalledOptInFlow_) {
    logInfo("call() @ スキップ: 既にオプトインフローを実行済み");
    return;
  }
  if (optInCompleted) {
    logInfo("call() @ スキップ: 完了コールバック実行済み");
    return;
  }
  logInfo("call() @ オプトイン開始");
  if (!isAlreadySetupRequiredOptIn_) {
    setupRequiredOptIn();
    // With an empty chain the build has already completed, and this second pass stops at the
    // optInCompleted check; otherwise it starts the steps.
    call();
    return;
  }
  isAlreadyCalledOptInFlow_ = true;
  canCallNextOptIn_ = true;
  callNextOptIn();
}

void MyOptIn::callNextOptIn() {
  if (blockNextOptIn_ || !canCallNextOptIn_) {
    logDebug("callNextOptIn() @ スキップ: (Block: " + optInFlagText(blockNextOptIn_) +
             ", CanNext: " + optInFlagText(canCallNextOptIn_) + ")");
    return;
  }
  if (optInChain_.empty()) {
    complete();
    return;
  }
  const Step step = optInChain_.front();
  // Removed before it runs, since a step can answer within its own call and come back here for the
  // next one.
  optInChain_.pop_front();
  if (!isActive) {
    logInfo("callNextOptIn() @ アクティブではないので待機にセット");
    waitingOptIn_ = step;
    return;
  }
  runStep(step);
}

// The completion may replace this chain (a restart of the services), so it runs last
// but for the flag.
void MyOptIn::complete() {
  logInfo("complete() @ オプトイン完了コールバック実行");
  std::weak_ptr<bool> alive = alive_;
  // A copy, because the completion may destroy this object, and the member with it, while the
  // function is still running.
  std::function<void()> done = completionCallback_;
  if (done) done();
  if (!alive.expired()) optInCompleted = true;
}

void MyOptIn::runStep(Step step) {
  switch (step) {
    case Step::Push: return optInPush();
    case Step::IDFA: return optInIDFA();
    case Step::UMP: return optInUMP();
  }
}

void MyOptIn::onActivate() {
  SystemBaseClass::onActivate();
  if (!waitingOptIn_) return;
  logInfo("onActivate() @ 待機中のオプトインを実行");
  const Step step = *waitingOptIn_;
  // Emptied first, so that another resume does not run the same step again.
  waitingOptIn_.reset();
  runStep(step);
}

void MyOptIn::onDeactivate() { SystemBaseClass::onDeactivate(); }

// ---- the steps ----

void MyOptIn::optInPush() {
  logInfo("optInPush() @ プッシュ通知オプトイン開始");
  auto answered = guarded([this] {
    callNextOptIn();
    registerPush();
  });
  if (MyPushNotifications* service = push()) service->requestAuthorisation(answered);
  else answered();
}

void MyOptIn::optInIDFA() {
  logInfo("optInIDFA() @ IDFA オプトイン開始");
  // Whatever the player decides, the id is fetched next, and it is that fetch which advances the
  // chain.
  auto answered = guarded([this] { getIDFARequest(); });
  if (MyIDFA* service = idfa()) service->requestAuthorisation(answered);
  else answered();
}

// The consent form is shown only to a player who has allowed tracking.
void MyOptIn::optInUMP() {
  logInfo("optInUMP() @ UMP オプトイン開始");
  const bool authorised = hasAuthorisationIDFA();
  const bool required = isRequiredOptInUMP();
  if (!authorised || !required) {
    logInfo("optInUMP() @ スキップ: 同意確認が不要 (IDFA Auth: " + optInFlagText(authorised) +
            ", UMP Required: " + optInFlagText(required) + ")");
    // A skipped step still has to advance, or the chain would stop here without completing.
    callNextOptIn();
    return;
  }
  // ump() is not null here, as isRequiredOptInUMP() is true only when there is a service.
  ump()->showConsentForm(guarded([this] { callNextOptIn(); }));
}
