/*
 * Registers the game for push messages and keeps the server informed of the device token.
 * initialize() must come first; until it has set initialized_, requests return at once.
 * Registration, started by registerService() or checkAuthStatusUpdate(), ends in an event carrying
 * the token; tokenUpdateCheck() compares it with the stored one and sendToken() uploads it through
 * ApiHelper. Success writes token and time to storage, where the next check reads them, while a
 * final failure leaves them untouched. uploadingToken_ holds the token under way between sending
 * and reply.
 */
#include "system/MyPushNotifications.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <utility>

#include "Main.h"
#include "common/MyUtil.h"
#include "platform/net/url_policy.h"
#include "platform/runtime.h"
#include "system/AppStorage.h"
#include "system/MyPushNotificationsDate.h"
#include "system/Utils/ApiHelper.h"
#include "tessel/utility/Device.h"

namespace {

// Read from the environment once, at the first use; later changes go through setTokenServer().
std::string& tokenServer() {
  static std::string server = [] {
    const char* env = std::getenv("PIPO_PUSH_SERVER");
    return std::string(env ? env : "");
  }();
  return server;
}

MyPushEvent* asPush(platform::Event& event) { return event.as<MyPushEvent>(); }

// Reports no support, which makes initialize() return before it creates the request object or sets
// initialized_.
class UnsupportedPush : public MyPushNotificationsFacility {
 public:
  std::string version() override { return "none"; }
  bool isSupported() override { return false; }
  std::string authorisationStatus() override { return "unsupported"; }
  bool hasAuthorisation() override { return false; }
  void requestAuthorisation() override {}
  void setup(const Description&) override {}
  void registerService() override {}
  bool canOpenDeviceSettings() override { return false; }
  void openDeviceSettings() override {}
};

std::shared_ptr<MyPushNotificationsFacility>& facilityInstead() {
  static std::shared_ptr<MyPushNotificationsFacility> facility;
  return facility;
}

}  // namespace

// The replacement is one shared instance for every caller; without one, each call makes a new
// unsupported facility.
std::shared_ptr<MyPushNotificationsFacility> MyPushNotificationsFacility::builtIn() {
  if (facilityInstead()) return facilityInstead();
  return std::make_shared<UnsupportedPush>();
}

// Affects only services constructed afterwards without a facility of their own; a null pointer
// brings the unsupported one back.
void MyPushNotificationsFacility::useInstead(std::shared_ptr<MyPushNotificationsFacility> facility) {
  facilityInstead() = std::move(facility);
}

// Must be called before the service is constructed, because the constructor works out baseUrl_
// once and keeps it.
void MyPushNotifications::setTokenServer(const std::string& server) { tokenServer() = server; }

MyPushNotifications::MyPushNotifications(bool enableDebugLog, std::shared_ptr<tessel::IFLogger> logger,
                                         std::shared_ptr<MyPushNotificationsFacility> facility)
    : SystemBaseClass("MyPushNotifications", enableDebugLog, std::move(logger)),
      facility_(facility ? std::move(facility) : MyPushNotificationsFacility::builtIn()) {
  logInfo("MyPushNotifications() @ version: " + facility_->version());
  isSupportedPlatform = facility_->isSupported();
  const std::string base = platform::net::baseUrlOf(tokenServer());
  // An address for which baseUrlOf() gives nothing leaves this empty, and sendToken() then sends
  // nothing.
  baseUrl_ = base.empty() ? "" : base + "api/v1/firebase_token";
  os_ = tessel::Device::isIos() ? "ios" : tessel::Device::isAndroid() ? "android" : "other";
  // With an error code exists() reports trouble as false instead of throwing, so a failed look-up
  // counts as production.
  std::error_code ec;
  env_ = std::filesystem::exists(AppStorage::join(AppStorage::installFolder(), "dev.env"), ec) ? "development"
                                                                                                : "production";
}

MyPushNotifications::~MyPushNotifications() {
  authListener_.clear();
  registrationListeners_.clear();
}

double MyPushNotifications::nowMs() const { return platform::Runtime::current().clock().epochMs(); }

void MyPushNotifications::initialize(bool notificationsWhenActive, bool sandboxMode) {
  if (!isSupportedPlatform) {
    logInfo("initialize() @ この端末はサポートされていません。");
    return;
  }
  logInfo(std::string("initialize() @ notificationsWhenActive: ") + (notificationsWhenActive ? "true" : "false") +
          ", sandboxMode: " + (sandboxMode ? "true" : "false"));
  // Created before any registration can start, since a token event leads to sendToken(), which
  // gives up without it.
  apiHelper_ = std::make_unique<ApiHelper>("MyPushNotifications_API", isEnabledDebugLog);
  apiHelper_->successHandler = [this](const std::string& body) { apiSuccessHandler(body); };
  apiHelper_->errorHandler = [this](const std::string&, int, int retryCount) { apiFailedHandler(retryCount); };
  facility_->initCore();

  MyPushNotificationsFacility::Description description;
  description.sandboxMode = sandboxMode;
  description.showNotificationsWhenActive = notificationsWhenActive;
  description.categories = {{"NEWS", {{"OPEN", "開く"}}}};
  description.channels = {{"news_channel", "新作のお知らせ"}, {"default_channel", "その他"}};

  auto onNote = [this](platform::Event& e) { onNotification(e); };
  notificationListeners_.add(*facility_, MyPushEvent::NOTIFICATION, onNote);
  notificationListeners_.add(*facility_, MyPushEvent::NOTIFICATION_SELECTED, onNote);
  notificationListeners_.add(*facility_, MyPushEvent::ACTION, [this](platform::Event& e) { onAction(e); });
  notificationListeners_.add(*facility_, MyPushEvent::GROUP_SELECTED,
                             [this](platform::Event& e) { onGroupSelected(e); });
  facility_->setup(description);
  initialized_ = true;
}

// Before initialize() the answer is "unsupported" whatever the facility knows, so callers see a
// status about which nothing can be asked.
std::string MyPushNotifications::authorisationStatus() const {
  return initialized_ ? facility_->authorisationStatus() : "unsupported";
}

bool MyPushNotifications::isAuthorisationRequired() const {
  return initialized_ && facility_->authorisationStatus() == MyPushNotificationsFacility::NOT_DETERMINED;
}

bool MyPushNotifications::hasAuthorisation() const { return initialized_ && facility_->hasAuthorisation(); }

// No stored value gives nullopt, which tokenUpdateCheck() takes as a token the server has not
// accepted yet.
std::optional<std::string> MyPushNotifications::fcmToken() const {
  const platform::Value token = getFromDB("System.FCMToken", platform::Value());
  if (token.isNullish()) return std::nullopt;
  return token.toString();
}

// The callback runs within this call when nothing is asked; otherwise it waits for the facility's
// AUTHORISATION_CHANGED event.
void MyPushNotifications::requestAuthorisation(std::function<void()> callback) {
  logInfo("requestAuthorisation() @ プッシュ通知の承認リクエスト開始...");
  if (!initialized_) {
    logInfo("requestAuthorisation() @ スキップ: 初期化が未完了");
    if (callback) callback();
    return;
  }
  const std::string status = facility_->authorisationStatus();
  if (status != MyPushNotificationsFacility::NOT_DETERMINED) {
    logInfo("requestAuthorisation() @ スキップ: 既に承認可否を選択済み => " + status);
    if (callback) callback();
    return;
  }
  authCompletionCallback_ = std::move(callback);
  // Leaves one listener at a time, so a repeated request is not answered twice.
  authListener_.clear();
  authListener_.add(*facility_, MyPushEvent::AUTHORISATION_CHANGED, [this](platform::Event& e) {
    MyPushEvent* event = asPush(e);
    logInfo("authorisationChanged() @ 承認情報更新。 authStatus: " + (event ? event->status : std::string()));
    authListener_.clear();
    // Emptied before the call, so that a callback making a new request can store its own.
    auto done = std::move(authCompletionCallback_);
    authCompletionCallback_ = nullptr;
    if (done) done();
  });
  facility_->requestAuthorisation();
}

void MyPushNotifications::registerService(std::function<void()> callback) {
  if (!initialized_) {
    logWarning("register() @ スキップ: 初期化されていない");
    if (callback) callback();
    return;
  }
  // A caller arriving during a running registration is not queued: its callback runs at once,
  // before the outcome is known.
  if (serviceRegistering_ || serviceRegistered_) {
    logInfo("register() @ スキップ: 既にサービス登録済み");
    if (callback) callback();
    return;
  }
  serviceRegistering_ = true;
  registerCompletionCallback_ = std::move(callback);
  // Comes before the facility call, because the outcome arrives only as an event and may be
  // dispatched inside that call.
  listenForRegistration();
  facility_->registerService();
}

void MyPushNotifications::listenForRegistration() {
  stopListeningForRegistration();
  auto add = [this](const std::string& type, platform::Listener listener) {
    registrationListeners_.add(*facility_, type, std::move(listener));
  };
  add(MyPushEvent::TOKEN_CHANGED, [this](platform::Event& e) {
    const std::string token = asPush(e) ? asPush(e)->token : "";
    logInfo("tokenChanged() @ トークン更新。token: " + tokenFingerprint(token));
    tokenUpdateCheck(token);
  });
  add(MyPushEvent::REGISTERING, [this](platform::Event&) { logInfo("registering() @ サービス登録開始..."); });
  add(MyPushEvent::REGISTER_SUCCESS, [this](platform::Event& e) {
    const std::string token = asPush(e) ? asPush(e)->token : "";
    logInfo("registerSuccess() @ サービス登録成功。token: " + tokenFingerprint(token));
    stopListeningForRegistration();
    // The flags are settled before the token check and the callback, so code run from either sees
    // the registration as finished.
    serviceRegistering_ = false;
    serviceRegistered_ = true;
    tokenUpdateCheck(token);
    auto done = std::move(registerCompletionCallback_);
    registerCompletionCallback_ = nullptr;
    if (done) done();
  });
  add(MyPushEvent::REGISTER_FAILED, [this](platform::Event& e) {
    MyPushEvent* event = asPush(e);
    logError("registerFailed() @ サービス登録失敗。code: " + (event ? event->code : "") +
             ", data: " + (event ? event->data : ""));
    stopListeningForRegistration();
    // serviceRegistered_ stays false, so the next registerService() or checkAuthStatusUpdate() can
    // try again.
    serviceRegistering_ = false;
    auto done = std::move(registerCompletionCallback_);
    registerCompletionCallback_ = nullptr;
    if (done) done();
  });
  add(MyPushEvent::ERROR, [this](platform::Event& e) {
    MyPushEvent* event = asPush(e);
    logError("error() @ エラー発生。code: " + (event ? event->code : "") + ", data: " + (event ? event->data : ""));
  });
  add(MyPushEvent::UNREGISTERED, [this](platform::Event& e) {
    MyPushEvent* event = asPush(e);
    logError("unregistered() @ 登録解除。code: " + (event ? event->code : "") +
             ", data: " + (event ? event->data : ""));
  });
}

void MyPushNotifications::stopListeningForRegistration() {
  registrationListeners_.clear();
}

void MyPushNotifications::checkAuthStatusUpdate() {
  if (!initialized_) {
    logDebug("checkAuthStatusUpdate() @ スキップ: 初期化されていない");
    return;
  }
  if (serviceRegistered_) {
    logDebug("checkAuthStatusUpdate() @ スキップ: 既にサービス登録済み");
    return;
  }
  // Catches a permission granted since the last look, for instance in the device settings, and
  // registers without a new request.
  if (facility_->authorisationStatus() == MyPushNotificationsFacility::AUTHORISED) registerService();
}

// The stored token is the one the server last accepted: it and its time change only
// when an upload succeeds, so a failed upload is tried again at the next check.
void MyPushNotifications::tokenUpdateCheck(const std::string& token) {
  const std::optional<std::string> stored = fcmToken();
  const platform::Value sentAtText = getFromDB("System.FCMTokenSentAt", platform::Value());
  // A time that cannot be read counts as never sent.
  const double never = MyPushNotificationsDate::defaultSentAt();
  const double sentAt =
      sentAtText.isNullish() ? never : MyPushNotificationsDate::parse(sentAtText.toString()).value_or(never);
  const double now = nowMs();
  const double age = now - sentAt;
  logDebug("tokenUpdateCheck() @ token: " + tokenFingerprint(token) +
           ", stored: " + (stored ? tokenFingerprint(*stored) : std::string("null")) +
           ", now: " + MyPushNotificationsDate::format(now) + ", sentAt: " + sentAtText.toString() +
           ", age: " + platform::Value::numberToString(age));
  // Two independent reasons set one flag, so a token that is both changed and due by age is sent
  // once.
  bool upload = false;
  if (!stored || *stored != token) {
    logInfo("tokenUpdateCheck() @ トークンが前回と異なるので送信する");
    upload = true;
  }
  if (age >= TOKEN_RESEND_MS) {
    logInfo("tokenUpdateCheck() @ 前回トークンが送信されてから時間が経っているので再度送信する");
    upload = true;
  }
  if (upload) sendToken(token, stored);
}

void MyPushNotifications::sendToken(const std::string& token, const std::optional<std::string>& oldToken) {
  logInfo("sendToken() @ トークン送信");
  if (!apiHelper_) return;
  if (baseUrl_.empty()) {
    logWarning("sendToken() @ プッシュサーバーが設定されていないため送信しません。");
    return;
  }
  // uploadingToken_ stays set during the retries, so repeated checks do not start a second upload
  // of the same token; a different token goes ahead.
  if (uploadingToken_ == token) {
    logDebug("sendToken() @ 同じトークンを送信中");
    return;
  }
  const int appID = main ? main->appID : 196;
  // The token travels in the query, hence the encoding. On Windows, with main null and no dev.env,
  // the query begins ?app_id=196&os=other&env=production.
  std::string url = baseUrl_ + "?app_id=" + std::to_string(appID) + "&os=" + os_ + "&env=" + env_ +
                    "&token=" + MyUtil::urlEncode(token);
  // A resend because of age carries the stored token itself, so old_token is left out; only a
  // replaced token names its predecessor.
  if (oldToken && *oldToken != token) url += "&old_token=" + MyUtil::urlEncode(*oldToken);
  // Set before sending, as the success handler stores this value and not one from the reply.
  uploadingToken_ = token;
  apiHelper_->setUrl(url);
  apiHelper_->setMethod("POST");
  apiHelper_->sendRequest();
}

void MyPushNotifications::apiSuccessHandler(const std::string& body) {
  // The body is only logged, so a success counts as accepted whatever it contains. An exception
  // while storing is logged too, and the marker is still cleared below; left set, it would make
  // sendToken() refuse this token.
  try {
    logDebug("apiSuccessHandler() @ 取得データ => " + body);
    if (uploadingToken_) setForDB("System.FCMToken", *uploadingToken_);
    setForDB("System.FCMTokenSentAt", MyPushNotificationsDate::format(nowMs()), true);
  } catch (const std::exception& e) {
    logError(std::string("apiSuccessHandler() @ 例外発生。") + e.what());
  }
  uploadingToken_.reset();
}

// The first two failures are tried again by the request object; the third ends it.
void MyPushNotifications::apiFailedHandler(int retryCount) {
  // Counts 0 and 1 return with uploadingToken_ still set, since the retry carries the same token;
  // count 2 goes on to abort.
  if (retryCount < 2 || !apiHelper_) return;
  apiHelper_->abortRequest();
  uploadingToken_.reset();
}

// A short, stable mark of a token: enough to tell two apart in the log, never the token.
std::string MyPushNotifications::tokenFingerprint(const std::string& token) {
  if (token.empty()) return "(none)";
  // This is 32-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo
  // 2^32. The text "a" gives #e40c292c.
  std::uint32_t hash = 2166136261u;
  // The unsigned type keeps bytes above 127 from being sign-extended before the XOR.
  for (unsigned char c : token) hash = (hash ^ c) * 16777619u;
  // The "#", eight hex digits and the terminator need 10 bytes.
  char text[16];
  std::snprintf(text, sizeof text, "#%08x", hash);
  return text;
}

// Notification events change no state here; they are only logged, the payload at debug level.
void MyPushNotifications::onNotification(platform::Event& e) {
  MyPushEvent* event = asPush(e);
  if (!event) return;
  logInfo("Notification: [" + e.type() + "] state=" + event->state + " startup=" + (event->startup ? "true" : "false"));
  logDebug("Notification: payload " + event->payload);
}

void MyPushNotifications::onAction(platform::Event& e) {
  MyPushEvent* event = asPush(e);
  if (!event) return;
  logInfo("Action: [" + e.type() + "] identifier=" + event->identifier + " state=" + event->state +
          " startup=" + (event->startup ? "true" : "false"));
  logInfo("Action: payload " + event->payload);
}

void MyPushNotifications::onGroupSelected(platform::Event& e) {
  MyPushEvent* event = asPush(e);
  if (!event) return;
  logInfo("Group Selected: [" + e.type() + "] groupKey=" + event->groupKey + " state=" + event->state +
          " startup=" + (event->startup ? "true" : "false"));
  for (const std::string& payload : event->payloads) logDebug("PAYLOAD: " + payload);
}

bool MyPushNotifications::canOpenDeviceSettings() const {
  return isSupportedPlatform && facility_->canOpenDeviceSettings();
}

void MyPushNotifications::openDeviceSettings() {
  if (!isSupportedPlatform) {
    logInfo("openDeviceSettings() @ この端末はサポートされていません。");
    return;
  }
  if (!facility_->canOpenDeviceSettings()) {
    logInfo("openDeviceSettings() @ サポートされていない機能です。");
    return;
  }
  facility_->openDeviceSettings();
}

void MyPushNotifications::dispose() {
  if (isDisposed) return;
  notificationListeners_.clear();
  if (apiHelper_) apiHelper_->dispose();
  // Callbacks still waiting are dropped, not called, so whoever waits for an answer gets none
  // after disposal.
  authCompletionCallback_ = nullptr;
  registerCompletionCallback_ = nullptr;
  SystemBaseClass::dispose();
}
