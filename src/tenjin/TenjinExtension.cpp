/*
 * Passes the game's attribution calls to the native extension through one private sender that
 * every native call goes through. The context doubles as the on/off switch: setup() must open it
 * first, dispose() drops it, and in between the public methods only pack their arguments in the
 * order the native function reads them. A native failure ends as a log line here and does not
 * reach the caller as a std::exception.
 */
#include "tenjin/TenjinExtension.h"

#include <exception>

#include "platform/trace.h"
#include "tessel/utility/Device.h"

namespace {

void log(const std::string& text) { platform::trace("[TenjinExtension] " + text); }

}  // namespace

// The local static is initialised once, even when threads race for the first call. It is never
// deleted, so no destructor closes the context at exit; dispose() does that.
TenjinExtension& TenjinExtension::service() {
  static TenjinExtension* instance = new TenjinExtension();  // lives as long as the app
  return *instance;
}

TenjinExtension::TenjinExtension() {
  // This only logs. What drops a call is the null context_ tested in send().
  if (!isSupported()) log("Unsupported platform. All calls will be ignored.");
}

bool TenjinExtension::isSupported() {
  const std::string& manufacturer = tessel::Device::platformManufacturer();
  // A case-sensitive substring test, so a longer text such as "Android Linux" counts as supported
  // too.
  return manufacturer.find("iOS") != std::string::npos || manufacturer.find("Android") != std::string::npos;
}

std::string TenjinExtension::extensionVersion() {
  try {
    const std::string version = platform::native::ExtensionRegistry::descriptor(EXTENSION_ID).versionNumber;
    // Thrown inside the try, so an empty version takes the same path as an ExtensionError from the
    // lookup: two log lines and "ERROR". Other exception types pass through.
    if (version.empty()) throw platform::native::ExtensionError("the descriptor of " + EXTENSION_ID + " declares no version");
    return version;
  } catch (const platform::native::ExtensionError& e) {
    log("<ERROR> getExtensionVersion() @ " + platform::native::ExtensionError::NAME + ": " + e.what());
    log("<ERROR> getExtensionVersion() @ at TenjinExtension.extensionVersion <- ExtensionRegistry.descriptor(" +
        EXTENSION_ID + ")");
  }
  return "ERROR";
}

// Returns a default Value both without a context and after a caught exception, so a caller can't
// tell these cases apart by the result.
platform::Value TenjinExtension::send(const std::string& function, const std::vector<platform::Value>& args) {
  if (!context_) return platform::Value();
  try {
    return context_->call(function, args);
  } catch (const std::exception& e) {
    log("<ERROR> " + function + " @ " + e.what());
  }
  return platform::Value();
}

void TenjinExtension::setup(const std::string& apiKey) {
  // A second setup is ignored even with another key; call dispose() first to change it.
  if (context_) return;
  context_ = platform::native::ExtensionContext::createExtensionContext(EXTENSION_ID);
  if (!context_) return;
  // The context must be stored before this call, since send() drops everything while context_ is
  // null. If the native setup throws, the context stays open all the same.
  send("KTWTenjinSetup", {apiKey});
}

void TenjinExtension::setAppStoreType(const std::string& storeType) { send("KTWTenjinSetAppStoreType", {storeType}); }
void TenjinExtension::debugLogs() { send("KTWTenjinDebugLogs"); }
void TenjinExtension::optIn() { send("KTWTenjinOptIn"); }
void TenjinExtension::optOut() { send("KTWTenjinOptOut"); }

bool TenjinExtension::optInOutUsingCMP() {
  if (!context_) return false;
  return send("KTWTenjinOptInOutUsingCMP").toBool();
}

void TenjinExtension::connect() { send("KTWTenjinConnect"); }

void TenjinExtension::transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                                  double unitPrice) {
  send("KTWTenjinTransaction", {productId, currencyCode, quantity, unitPrice});
}

void TenjinExtension::transactionForAndroid(const std::string& productId, const std::string& currencyCode,
                                            int quantity, double unitPrice, const std::string& receipt,
                                            const std::string& signature) {
  send("KTWTenjinTransaction2", {productId, currencyCode, quantity, unitPrice, receipt, signature});
}

// Shares the six-argument native function with transactionForAndroid, but the receipt is sixth
// here and fifth there, so the order must not be unified.
void TenjinExtension::transactionForIOS(const std::string& productId, const std::string& currencyCode, int quantity,
                                        double unitPrice, const std::string& transactionId,
                                        const std::string& receipt) {
  send("KTWTenjinTransaction2", {productId, currencyCode, quantity, unitPrice, transactionId, receipt});
}

// The name-only event has the native name of the valued one; the native side expects it so.
void TenjinExtension::eventWithName(const std::string& name) { send("KTWTenjinEventWithValue", {name}); }

void TenjinExtension::eventWithNameAndValue(const std::string& name, int value) {
  send("KTWTenjinEventWithNameAndValue", {name, std::to_string(value)});
}

void TenjinExtension::updatePostbackConversionValue(int value, const std::string& coarseValue, bool lockWindow) {
  send("KTWTenjinUpdatePostbackConversionValue", {value, coarseValue, lockWindow});
}

void TenjinExtension::dispose() {
  if (!context_) return;
  // Closed before the pointer is released; the reset is what makes later sends drop and lets
  // setup() open again.
  context_->dispose();
  context_.reset();
}
