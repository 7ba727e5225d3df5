// The facade over the native side of the attribution SDK ("jp.mirabo.Tenjin"). It
// only sends: no status events, and only optInOutUsingCMP answers. Until setup has
// opened the context, and after dispose, every call is dropped.
#pragma once

#include <memory>
#include <string>

#include "platform/native/extension_context.h"

class TenjinExtension {
 public:
  static inline const std::string EXTENSION_ID = "jp.mirabo.Tenjin";

  // The one facade, made on first use (it opens nothing by itself).
  static TenjinExtension& service();
  // The runtime's manufacturer text names iOS or Android.
  static bool isSupported();
  // The extension's declared version, or "ERROR" (with two error lines).
  static std::string extensionVersion();

  // Opens the context and hands the key to the SDK; does nothing while a context is open.
  void setup(const std::string& apiKey);
  void setAppStoreType(const std::string& storeType);
  void debugLogs();
  void optIn();
  void optOut();
  bool optInOutUsingCMP();
  void connect();
  void transaction(const std::string& productId, const std::string& currencyCode, int quantity, double unitPrice);
  // Android's purchase with receipt and signature.
  void transactionForAndroid(const std::string& productId, const std::string& currencyCode, int quantity,
                             double unitPrice, const std::string& receipt, const std::string& signature);
  // iOS's purchase with transaction id and receipt (the same native call as Android's).
  void transactionForIOS(const std::string& productId, const std::string& currencyCode, int quantity,
                         double unitPrice, const std::string& transactionId, const std::string& receipt);
  void eventWithName(const std::string& name);
  // The value goes out as decimal text.
  void eventWithNameAndValue(const std::string& name, int value);
  void updatePostbackConversionValue(int value, const std::string& coarseValue = "medium", bool lockWindow = false);
  // Closes the context; a later setup opens a fresh one.
  void dispose();

  bool hasContext() const { return context_ != nullptr; }

 private:
  TenjinExtension();
  platform::Value send(const std::string& function, const std::vector<platform::Value>& args = {});

  std::shared_ptr<platform::native::ExtensionContext> context_;
};
