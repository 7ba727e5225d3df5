// Attribution: the Tenjin SDK is set up once the maker's server has switched it on for
// this app and OS and the player's consent answer is known (a player who did not
// consent is opted out first). On iOS the lifetime revenue becomes conversion values
// that go to the SDK whenever they change. The revenue totals and the last values
// handed out live in the save store.
//
// The SDK's API key is a setting: setApiKey, or the environment variable
// PIPO_TENJIN_API_KEY. It is passed to the SDK unchanged and never written to a log.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "system/SystemBaseClass.h"

class ApiHelper;

class MyTenjin : public SystemBaseClass {
 public:
  static inline const std::string VERSION = "1.5.0.1";
  static inline const std::string AD_ONLY = "AD_ONLY";
  static inline const std::string AD_IAP = "AD_IAP";
  // Yen to the dollar for purchase revenue.
  static constexpr double JPY_PER_USD = 150;

  explicit MyTenjin(bool enableDebugLog = false);
  ~MyTenjin() override;

  static const std::string& API_KEY();
  static void setApiKey(const std::string& key);
  // The mode of the conversion tables ("AD_ONLY" unless told otherwise).
  static void setAdType(const std::string& adType = AD_ONLY);

  // The consent answer; the SDK is set up when every other condition holds too.
  virtual void setOptInOut(bool optIn);
  void initialize();

  double getAdRevenue() const;
  // US dollars only; any other code is ignored.
  void addAdRevenue(double value, const std::string& currencyCode);
  double getIapRevenue() const;
  // Yen only, kept in dollars.
  void addIapRevenue(double value, const std::string& currencyCode);
  // iOS only: hands the conversion values to the SDK when they changed, or always
  // when forced, and keeps them.
  virtual void updatePostbackConversionValue(bool force = false);

  void onActivate() override;
  void onDeactivate() override;
  void dispose() override;

  [[deprecated("2021/10/21: use SysUtil::sendEvent")]] void sendEvent(const std::string& eventName);
  [[deprecated("2021/10/21: use SysUtil::sendEvent")]] void sendEventWithValue(const std::string& eventName,
                                                                               int value);
  void sendTestEvent();
  void sendTransaction(const std::string& productId, const std::string& currencyCode, int quantity,
                       double unitPrice, const std::optional<std::string>& transactionId = std::nullopt,
                       const std::optional<std::string>& receipt = std::nullopt,
                       const std::optional<std::string>& signature = std::nullopt);

  bool isInitialized() const { return isInitialized_; }
  bool isEnabled() const { return isEnabled_; }
  bool isCompletedServerCheck() const { return isCompletedServerCheck_; }
  bool isOptInOutChecked() const { return isOptInOutChecked_; }
  bool isOptIn() const { return isOptIn_; }

 private:
  void requestServerSwitch();
  void apiSuccessHandler(const std::string& body);
  void connect();
  double readNumber(const std::string& key) const;
  bool isFiniteTotal(const std::string& method, double value, double total) const;

  bool isInitialized_ = false;
  bool isEnabled_ = false;
  bool isCompletedServerCheck_ = false;
  bool isOptInOutChecked_ = false;
  bool isOptIn_ = false;
  std::unique_ptr<ApiHelper> apiHelper_;
};
