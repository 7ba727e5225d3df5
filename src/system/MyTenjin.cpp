/*
 * Brings the Tenjin SDK up and feeds it revenue, events and purchases. The constructor asks the
 * server whether the feature is on, and the consent answer arrives separately through setOptInOut;
 * both paths end in initialize, which goes through only when its conditions are met. Revenue is
 * added to totals in the save store, and on iOS the sum of the two totals is turned into a
 * conversion pair that is compared with the last pair saved. Named events sent before the set-up
 * has finished are dropped, not queued.
 */
#include "system/MyTenjin.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "Main.h"
#include "system/MyTenjinConversionMap.h"
#include "system/Utils/ApiHelper.h"
#include "tenjin/TenjinExtension.h"
#include "tessel/utility/Device.h"

namespace {

std::string& apiKeySetting() {
  // The environment is read once, on the first use of the setting; setApiKey then overwrites the
  // kept text. The null test is needed because a std::string must not be built from a null
  // pointer.
  static std::string key = [] {
    const char* env = std::getenv("PIPO_TENJIN_API_KEY");
    return std::string(env ? env : "");
  }();
  return key;
}

std::string boolText(bool b) { return b ? "true" : "false"; }

}  // namespace

const std::string& MyTenjin::API_KEY() { return apiKeySetting(); }
// Has to come before initialize, which reads the key when it sets the SDK up; a key set later
// waits for the next initialize.
void MyTenjin::setApiKey(const std::string& key) { apiKeySetting() = key; }
void MyTenjin::setAdType(const std::string& adType) { MyTenjinConversionMap::setSendLogAdType(adType); }

MyTenjin::MyTenjin(bool enableDebugLog) : SystemBaseClass("MyTenjin", enableDebugLog) {
  logInfo("MyTenjin() @ VERSION: " + VERSION + ", Extension: " + TenjinExtension::extensionVersion());
  isSupportedPlatform = TenjinExtension::isSupported();
  requestServerSwitch();
}

// ApiHelper is only forward declared in the header, so the unique_ptr that owns it has to be
// destroyed here, where the type is complete.
MyTenjin::~MyTenjin() = default;

// Asked once a run, on every platform; ApiHelper repeats failures by itself.
void MyTenjin::requestServerSwitch() {
  const std::string os = tessel::Device::isIos() ? "ios" : tessel::Device::isAndroid() ? "android" : "other";
  const std::string base = ApiHelper::serverUrl("tenjin/get_tenjin_stat.php");
  // Without a server address the check never completes, so initialize keeps stopping at
  // isCompletedServerCheck_ and the SDK stays unused for this run.
  if (base.empty()) {
    logWarning("requestServerSwitch() @ サーバーが設定されていないため、切り替えを問い合わせません。");
    return;
  }
  const int appID = main ? main->appID : 196;
  apiHelper_ = std::make_unique<ApiHelper>("Tenjin_API", isEnabledDebugLog);
  // The handler is in place before sendRequest, so an answer cannot arrive without a receiver. On
  // iOS with no main object the query reads "?app_id=196&os=ios".
  apiHelper_->successHandler = [this](const std::string& body) { apiSuccessHandler(body); };
  apiHelper_->setUrl(base + "?app_id=" + std::to_string(appID) + "&os=" + os, true);
  apiHelper_->sendRequest();
}

void MyTenjin::apiSuccessHandler(const std::string& body) {
  try {
    // Set before the body is looked at: an empty body or "0" is also a finished check, one that
    // leaves isEnabled_ false. Other text, such as "1", switches the feature on.
    isCompletedServerCheck_ = true;
    if (body.empty()) {
      logWarning("apiSuccessHandler() @ 取得データが空のため終了。");
      return;
    }
    if (body == "0") {
      logInfo("apiSuccessHandler() @ サーバー側で機能が無効化されています。");
      return;
    }
    isEnabled_ = true;
    // A standard exception thrown from here lands in the catch below, which asks the server again;
    // the next answer then runs initialize once more.
    initialize();
    // Disposed, not destroyed: this runs inside the request object's own handler.
    if (apiHelper_) apiHelper_->dispose();
  } catch (const std::exception& e) {
    logError("apiSuccessHandler() @ 受信データが不正。リトライします。");
    logError(std::string("apiSuccessHandler() @ ") + e.what());
    if (apiHelper_) apiHelper_->retryRequest();
  }
}

void MyTenjin::setOptInOut(bool optIn) {
  // Both fields are written before initialize reads them, so a refusal is already known when the
  // SDK is set up.
  isOptIn_ = optIn;
  isOptInOutChecked_ = true;
  initialize();
}

// The server's answer and the consent answer may come in either order. Each calls this, the
// earlier call stops at the condition still open, and the later one carries the set-up through.
void MyTenjin::initialize() {
  logInfo("initialize() @ 初期化開始...");
  if (!isSupportedPlatform) {
    logInfo("initialize() @ この端末はサポートされていません。");
    return;
  }
  if (!isCompletedServerCheck_) {
    logInfo("initialize() @ スキップ: サーバーチェックが未完了。");
    return;
  }
  if (!isEnabled_) {
    logInfo("initialize() @ スキップ: サーバー側で無効化されている。");
    return;
  }
  if (!isOptInOutChecked_) {
    logInfo("initialize() @ スキップ: CMP 同意チェックが未完了。");
    return;
  }
  TenjinExtension& sdk = TenjinExtension::service();
  if (isEnabledDebugLog) sdk.debugLogs();
  sdk.setup(API_KEY());
  // Sits between setup and connect, so that the connection is made with the refusal already given.
  if (!isOptIn_) sdk.optOut();
  isInitialized_ = true;
  connect();
  updatePostbackConversionValue(true);
}

void MyTenjin::connect() {
  logInfo("connect() @ Tenjin 接続。");
  TenjinExtension::service().connect();
}

// The store gives numbers back as decimal text after a restart.
double MyTenjin::readNumber(const std::string& key) const {
  const double value = getFromDB(key, 0).toNumber();
  // NaN is the one value that is not equal to itself, so this turns it into 0 and keeps it out of
  // the sums.
  return value == value ? value : 0;
}

// A saved total is kept for good and drives the conversion value: a sum that is no
// finite number (two huge revenues, or a value that is none) is refused, total kept.
bool MyTenjin::isFiniteTotal(const std::string& method, double value, double total) const {
  if (std::isfinite(total)) return true;
  logWarning(method + "() @ 合計が有効な数値にならないため加算しません: " + platform::Value::numberToString(value));
  return false;
}

double MyTenjin::getAdRevenue() const { return readNumber("System.Tenjin.AdRevenue"); }
double MyTenjin::getIapRevenue() const { return readNumber("System.Tenjin.IAPRevenue"); }

void MyTenjin::addAdRevenue(double value, const std::string& currencyCode) {
  if (currencyCode != "USD") {
    logDebug("AddAdRevenue() @ 未対応の通貨コード: " + currencyCode);
    return;
  }
  const double total = getAdRevenue() + value;
  if (!isFiniteTotal("AddAdRevenue", value, total)) return;
  // The new total has to be stored before the update below, which reads both totals back from the
  // store.
  setForDB("System.Tenjin.AdRevenue", total, true);
  logDebug("AddAdRevenue() @ value: " + platform::Value::numberToString(value) + " " + currencyCode +
           ", total: " + platform::Value::numberToString(total));
  updatePostbackConversionValue(false);
}

void MyTenjin::addIapRevenue(double value, const std::string& currencyCode) {
  if (currencyCode != "JPY") {
    logDebug("AddIapRevenue() @ 未対応の通貨コード: " + currencyCode);
    return;
  }
  // 300 yen add 300 / 150 = 2 dollars, so this total can be summed directly with the ad revenue.
  // The log line gives the value in yen and the total in dollars.
  const double total = getIapRevenue() + value / JPY_PER_USD;
  if (!isFiniteTotal("AddIapRevenue", value, total)) return;
  setForDB("System.Tenjin.IAPRevenue", total, true);
  logDebug("AddIapRevenue() @ value: " + platform::Value::numberToString(value) + " " + currencyCode +
           ", total: " + platform::Value::numberToString(total) + " USD");
  updatePostbackConversionValue(false);
}

// The pair is kept even while the SDK has no context (it drops the call then); the
// forced update at the end of the set-up is the one that delivers it.
void MyTenjin::updatePostbackConversionValue(bool force) {
  if (!tessel::Device::isIos()) return;
  // With 0.25 from ads and 0.5 from purchases ltv is 0.75, which the ad-only tables turn into 57
  // and "high".
  const double ltv = getAdRevenue() + getIapRevenue();
  const int conversionValue = MyTenjinConversionMap::ConvertLtvToConversionValue(ltv);
  const std::string coarseValue = MyTenjinConversionMap::ConvertLtvToCoarseValue(ltv);
  // With nothing saved yet the pair counts as 0 and "low". Zero revenue already gives the fine
  // value 1, so the first update goes out even unforced.
  const int savedValue = static_cast<int>(getFromDB("System.Tenjin.ConversionValue", 0).toInt());
  const std::string savedCoarse = getFromDB("System.Tenjin.CoarseValue", "low").toString();
  const bool needsUpdate = conversionValue != savedValue || coarseValue != savedCoarse;
  logInfo("updatePostbackConversionValue() @ ltv: " + platform::Value::numberToString(ltv) +
          " conversionValue: " + std::to_string(conversionValue) + " coarseValue: " + coarseValue +
          " isNeedsUpdatePostback: " + boolText(needsUpdate));
  if (!needsUpdate && !force) return;
  TenjinExtension::service().updatePostbackConversionValue(conversionValue, coarseValue, false);
  setForDB("System.Tenjin.ConversionValue", conversionValue);
  setForDB("System.Tenjin.CoarseValue", coarseValue);
  // Flushed after both values are set, so the fine and the coarse value are handed over for saving
  // together.
  flushDB();
}

void MyTenjin::onActivate() { SystemBaseClass::onActivate(); }
void MyTenjin::onDeactivate() { SystemBaseClass::onDeactivate(); }

void MyTenjin::dispose() {
  if (isDisposed) return;
  if (apiHelper_) {
    apiHelper_->dispose();
    // The helper is freed here, so dispose must not be called from within its success handler,
    // which would still be running inside it.
    apiHelper_.reset();
  }
  TenjinExtension::service().dispose();
  SystemBaseClass::dispose();
}

void MyTenjin::sendEvent(const std::string& eventName) {
  if (!isInitialized_) {
    logInfo("sendEvent() @ スキップ: 初期化が未完了。");
    return;
  }
  TenjinExtension::service().eventWithName(eventName);
}

void MyTenjin::sendEventWithValue(const std::string& eventName, int value) {
  if (!isInitialized_) {
    logInfo("sendEventWithValue() @ スキップ: 初期化が未完了。");
    return;
  }
  TenjinExtension::service().eventWithNameAndValue(eventName, value);
}

void MyTenjin::sendTestEvent() {
  if (!isInitialized_) {
    logInfo("sendTestEvent() @ スキップ: 初期化が未完了。");
    return;
  }
  TenjinExtension::service().eventWithName("__test_event");
}

void MyTenjin::sendTransaction(const std::string& productId, const std::string& currencyCode, int quantity,
                               double unitPrice, const std::optional<std::string>& transactionId,
                               const std::optional<std::string>& receipt, const std::optional<std::string>& signature) {
  if (!tessel::Device::isIos() && !tessel::Device::isAndroid()) return;
  logInfo("sendTransaction() @ productId: " + productId + ", currencyCode: " + currencyCode +
          ", quantity: " + std::to_string(quantity));
  TenjinExtension& sdk = TenjinExtension::service();
  // One of the three optional texts is enough to choose the platform's own call; those missing go
  // as empty text.
  if (!transactionId && !receipt && !signature) {
    sdk.transaction(productId, currencyCode, quantity, unitPrice);
  } else if (tessel::Device::isAndroid()) {
    // Android's call takes the receipt and the signature; a transactionId given here is not passed
    // on.
    sdk.transactionForAndroid(productId, currencyCode, quantity, unitPrice, receipt.value_or(""), signature.value_or(""));
  } else {
    // Only iOS gets this far, since other systems returned at the top. The signature is not used.
    sdk.transactionForIOS(productId, currencyCode, quantity, unitPrice, transactionId.value_or(""), receipt.value_or(""));
  }
}
