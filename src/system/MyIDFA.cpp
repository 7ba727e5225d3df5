/*
 * Asks a replaceable facility for the tracking permission and the advertising id, and keeps the
 * last id fetched. Callers of getIDFA() queue up behind one running fetch; its answer, from the
 * facility or on Windows from a timer, stores or clears the id, and finishFetch() then releases
 * the queue. The permission request is separate and keeps one callback of its own. The facility's
 * answers hold a weak reference to alive_, which expires with the object, so a late one does
 * nothing.
 */
#include "system/MyIDFA.h"

#include <utility>

#include "tessel/utility/Device.h"

namespace {

// Answers within the call itself, so a callback passed to it runs before the caller gets control
// back.
class UnsupportedTracking : public MyIDFAFacility {
 public:
  std::string version() override { return "none"; }
  bool isSupported() override { return false; }
  std::string authorisationStatus() override { return UNSUPPORTED; }
  void requestAuthorisation(StatusAnswer answer) override {
    if (answer) answer(UNSUPPORTED);
  }
  void setAuthorisationChanged(StatusAnswer) override {}
  void getAdvertisingId(IdComplete, IdError error) override {
    if (error) error("この端末はサポートされていません。");
  }
};

}  // namespace

std::shared_ptr<MyIDFAFacility> MyIDFAFacility::builtIn() { return std::make_shared<UnsupportedTracking>(); }

MyIDFA::MyIDFA(bool enableDebugLog, std::shared_ptr<tessel::IFLogger> logger, std::shared_ptr<MyIDFAFacility> facility)
    : SystemBaseClass("MyIDFA", enableDebugLog, std::move(logger)),
      facility_(facility ? std::move(facility) : MyIDFAFacility::builtIn()) {
  logInfo("MyIDFA() @ version: " + facility_->version());
  isSupportedPlatform = facility_->isSupported();
}

MyIDFA::~MyIDFA() {
  *alive_ = false;
  // The timer's function uses this without looking at alive_, so it must not fire after
  // destruction.
  if (dummyGetIDFATimer_) platform::clearTimer(dummyGetIDFATimer_);
  facility_->setAuthorisationChanged(nullptr);
}

bool MyIDFA::hasAuthorisation() const { return facility_->authorisationStatus() == MyIDFAFacility::AUTHORISED; }
std::string MyIDFA::authorisationStatus() const { return facility_->authorisationStatus(); }
bool MyIDFA::isAuthorisationRequired() const {
  return facility_->authorisationStatus() == MyIDFAFacility::NOT_DETERMINED;
}

// A fetched id can still be unusable: hasIDFA() is true for an empty or ZERO_IDFA answer, this is
// not.
bool MyIDFA::hasValidIDFA() const { return idfa_ && !idfa_->empty() && *idfa_ != ZERO_IDFA; }

void MyIDFA::requestAuthorisation(std::function<void()> callback) {
  logInfo("requestAuthorisation() @ IDFA 取得の承認リクエスト開始...");
  const std::string status = facility_->authorisationStatus();
  // Only an undecided status leads to a request; with "denied", for example, the callback runs at
  // once, before this returns.
  if (status != MyIDFAFacility::NOT_DETERMINED) {
    logInfo("requestAuthorisation() @ スキップ: 既に承認可否を選択済み => " + status);
    if (callback) callback();
    return;
  }
  authorisationCallback_ = std::move(callback);
  std::weak_ptr<bool> alive = alive_;
  facility_->setAuthorisationChanged([this, alive](const std::string& changed) {
    if (alive.expired()) return;
    logInfo("authorisationChanged() @ 承認情報更新。authStatus: " + changed);
    facility_->setAuthorisationChanged(nullptr);
  });
  facility_->requestAuthorisation([this, alive](const std::string& answered) {
    if (alive.expired()) return;
    logInfo("requestAuthorisationCallback() @ 承認完了。authStatus: " + answered);
    auto done = std::move(authorisationCallback_);
    authorisationCallback_ = nullptr;
    if (done) done();
  });
}

void MyIDFA::getIDFA(std::function<void()> callback) {
  if (callback) idfaCallbacks_.push_back(std::move(callback));
  // A second caller during a fetch only joins the queue; with two waiting, one answer serves both.
  if (fetching_) return;
  fetching_ = true;
  if (tessel::Device::isWindows()) {
    dummyGetIDFA();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  facility_->getAdvertisingId(
      [this, alive](const std::string& id, bool limitAdTracking) {
        if (alive.expired()) return;
        idfa_ = id;
        // The id identifies the player and stays out of the log.
        logInfo(std::string("getIDFACompleteHandler() @ IDFA 取得完了 (有効: ") + (hasValidIDFA() ? "true" : "false") + ")");
        logDebug(std::string("getIDFACompleteHandler() @ ユーザーが限定的な広告トラッキングを行っているかどうか: ") +
                 (limitAdTracking ? "true" : "false"));
        finishFetch();
      },
      [this, alive](const std::string& message) {
        if (alive.expired()) return;
        idfa_.reset();
        logError("getIDFAErrorHandler() @ IDFA 取得エラー: " + message);
        finishFetch();
      });
}

void MyIDFA::dummyGetIDFA() {
  logInfo("dummyGetIDFA() @ IDFA 取得ダミー処理実行");
  dummyGetIDFATimer_ = platform::setTimeout([this] {
    dummyGetIDFATimer_ = 0;
    idfa_ = DUMMY_IDFA;
    finishFetch();
  }, DUMMY_DELAY_MS);
}

// The callbacks may start a new fetch; they are taken out first.
void MyIDFA::finishFetch() {
  // Cleared before the callbacks run; otherwise a getIDFA() made by one of them would only queue,
  // with no fetch left to answer it.
  fetching_ = false;
  auto callbacks = std::move(idfaCallbacks_);
  idfaCallbacks_.clear();
  std::weak_ptr<bool> alive = alive_;
  for (auto& callback : callbacks) {
    // A callback may destroy this object; the list is local and outlives it, and the remaining
    // callbacks are then not called.
    if (alive.expired()) return;
    if (callback) callback();
  }
}
