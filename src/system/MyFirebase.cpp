/*
 * Guards a Firebase facility with a started flag. initialize raises the flag once the facility is
 * supported and has started, and logAdImpression passes events on only while it is up.
 */
#include "system/MyFirebase.h"

#include <utility>

namespace {

// With this facility initialize stops at the support check, so the flag is never raised and no
// event gets through.
class UnsupportedFirebase : public MyFirebaseFacility {
 public:
  bool isSupported() override { return false; }
  std::string version() override { return "none"; }
  bool initializeApp() override { return false; }
  std::string options() override { return ""; }
  void logEvent(const std::string&, const std::map<std::string, platform::Value>&) override {}
};

}  // namespace

std::shared_ptr<MyFirebaseFacility> MyFirebaseFacility::builtIn() { return std::make_shared<UnsupportedFirebase>(); }

// A null facility is replaced by the built-in one, so the methods use facility_ without a null
// check. The version is logged here, so a facility must be able to answer version() before it is
// started.
MyFirebase::MyFirebase(bool enableDebugLog, std::shared_ptr<MyFirebaseFacility> facility)
    : SystemBaseClass("MyFirebase", enableDebugLog),
      facility_(facility ? std::move(facility) : MyFirebaseFacility::builtIn()) {
  logInfo("Firebase.VERSION: " + facility_->version());
}

void MyFirebase::initialize() {
  logInfo("initialize() @ 初期化開始...");
  if (isInitialized_) {
    logDebug("initialize() @ スキップ: 既に初期化済み。");
    return;
  }
  if (!facility_->isSupported()) {
    logInfo("initialize() @ この端末はサポートされていません。");
    return;
  }
  if (!facility_->initializeApp()) {
    logError("initialize @ 初期化エラー");
    return;
  }
  logDebug("initialize() @ options: " + facility_->options());
  // Set last: each early return above leaves it false, so impressions stay blocked and a later
  // call can try again.
  isInitialized_ = true;
}

void MyFirebase::logAdImpression(const std::string& adUnitId, const std::string& adFormat,
                                 const std::string& adNetworkName, double revenue, const std::string& adPlatform,
                                 const std::string& currency) {
  if (!isInitialized_) {
    logDebug("logAdImpression() @ 初期化未完了のためスキップ");
    return;
  }
  logDebug("logAdImpression() @ adUnitId: " + adUnitId + ", adFormat: " + adFormat +
           ", adNetworkName: " + adNetworkName + ", revenue: " + platform::Value::numberToString(revenue));
  // The revenue is sent as a number beside its currency; the text form above is only for the log.
  // The network name goes out as ad_source and the unit id as ad_unit_name.
  facility_->logEvent("ad_impression", {{"ad_platform", adPlatform},
                                        {"ad_source", adNetworkName},
                                        {"ad_format", adFormat},
                                        {"ad_unit_name", adUnitId},
                                        {"value", revenue},
                                        {"currency", currency}});
}
