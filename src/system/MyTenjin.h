// Attribution: whether the maker's server switches it on, the player's consent, and
// the conversion value for the ad revenue so far (iOS only).
//
// For now a neutral stand-in: it asks no server, keeps the consent answer it is
// given and sends no conversion value.
#pragma once

#include "system/SystemBaseClass.h"

class MyTenjin : public SystemBaseClass {
 public:
  MyTenjin();

  // Sends the conversion value when it changed, or always when forced.
  virtual void updatePostbackConversionValue(bool force);
  // The consent answer; the SDK starts once every condition holds.
  virtual void setOptInOut(bool optIn);
  void onActivate() override;
  void onDeactivate() override;

  // The last consent answer, none until one was given.
  bool hasOptInAnswer() const { return hasOptInAnswer_; }
  bool optInAnswer() const { return optInAnswer_; }

 private:
  bool hasOptInAnswer_ = false;
  bool optInAnswer_ = false;
};
