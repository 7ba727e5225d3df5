// Firebase analytics: started once the player has been through the opt-in chain,
// then told of every paid ad impression with its revenue. Where Firebase is not
// supported (this desktop build) it stays unstarted and reports nothing.
#pragma once

#include <memory>
#include <string>

#include "system/MyFirebaseFacility.h"
#include "system/SystemBaseClass.h"

class MyFirebase : public SystemBaseClass {
 public:
  explicit MyFirebase(bool enableDebugLog = false, std::shared_ptr<MyFirebaseFacility> facility = nullptr);

  // Starts Firebase once; a failed start is tried again by the next call.
  virtual void initialize();
  // Impressions before the start are dropped, not kept for later.
  void logAdImpression(const std::string& adUnitId, const std::string& adFormat, const std::string& adNetworkName,
                       double revenue, const std::string& adPlatform = "AppLovin", const std::string& currency = "USD");

  bool isInitialized() const { return isInitialized_; }

 private:
  std::shared_ptr<MyFirebaseFacility> facility_;
  bool isInitialized_ = false;
};
