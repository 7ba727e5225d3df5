// An event of the ad-mediation SDK: its type is the status code the SDK sent
// ("didLoad", "didHide", ...), its fields the details of the ad concerned.
#pragma once

#include <memory>
#include <string>

#include "platform/event.h"

class MaxEvent : public platform::Event {
 public:
  static inline const std::string DID_INITIALIZE_SDK = "didInitializeSdk";
  static inline const std::string DID_LOAD = "didLoad";
  static inline const std::string DID_FAIL_TO_LOAD = "didFailToLoad";
  static inline const std::string DID_DISPLAY = "didDisplay";
  static inline const std::string DID_CLICK = "didClick";
  static inline const std::string DID_HIDE = "didHide";
  static inline const std::string DID_FAIL_TO_DISPLAY = "didFailToDisplay";
  static inline const std::string DID_REWARD_USER = "didRewardUser";
  static inline const std::string DID_AD_EXPANDED = "didAdExpanded";
  static inline const std::string DID_AD_COLLAPSED = "didAdCollapsed";
  static inline const std::string DID_PAY_REVENUE = "didPayRevenue";

  MaxEvent(std::string type, std::string adUnitID, std::string adNetworkName, std::string placement,
           std::string creativeId, std::string dspName, std::string adFormat, std::string revenue,
           std::string errorCode = "", std::string errorMessage = "");
  std::shared_ptr<platform::Event> clone() const override { return std::make_shared<MaxEvent>(*this); }

  // A status event's level ("AdUnitID:abc, AdNetworkName:AppLovin, ...") read into an event.
  static MaxEvent fromLevel(const std::string& code, const std::string& level);

  const std::string& adUnitID() const { return adUnitID_; }
  const std::string& adNetworkName() const { return adNetworkName_; }
  const std::string& placement() const { return placement_; }
  const std::string& creativeId() const { return creativeId_; }
  const std::string& dspName() const { return dspName_; }
  const std::string& adFormat() const { return adFormat_; }
  // US dollars of one impression: 0 for an empty text, NaN for one that is no number.
  double revenue() const;
  const std::string& revenueText() const { return revenue_; }
  const std::string& errorCode() const { return errorCode_; }
  const std::string& errorMessage() const { return errorMessage_; }

 private:
  std::string adUnitID_, adNetworkName_, placement_, creativeId_, dspName_, adFormat_, revenue_, errorCode_,
      errorMessage_;
};
