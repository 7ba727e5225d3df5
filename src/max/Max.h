// The program's one gateway to the ad-mediation SDK behind the native extension
// "jp.mirabo.Max". On iOS and Android each operation is one named native call
// ("jp.mirabo.Max.InitializeSdk", ...) and every status event of the extension comes
// back as a MaxEvent. Elsewhere (the desktop) set-up makes the substitute MaxStub,
// which draws placeholder ads and answers with the same events.
//
// Before set-up, or after a failed one, every operation does nothing and every
// question answers false.
#pragma once

#include <memory>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/native/extension_context.h"

class MaxAdViewPosition;
class MaxStub;

namespace platform {
class Stage;
}

class Max : public platform::EventDispatcher {
 public:
  static inline const std::string EXTENSION_ID = "jp.mirabo.Max";
  static inline const std::string CLASS_NAME = "Max";

  // The one wrapper, made on first use.
  static std::shared_ptr<Max> service();
  // The device is one the SDK serves: iOS, Android or Windows.
  static bool isSupported();
  // The installed extension's version number, "ERROR" when it cannot be read.
  static std::string extensionVersion();
  // Set-up on this device makes the desktop substitute rather than the native context.
  static bool usesStub();

  ~Max() override;

  // Opens the native context, or on the desktop makes the substitute on the stage.
  // Does nothing when either is there. Throws when the native context cannot be opened.
  void setup(platform::Stage& stage, double stubRVDelaySec = 5, double stubAdScale = 2);
  // Releases the context or the substitute and forgets the one wrapper.
  void dispose();

  bool isUseStub() const { return isUseStub_; }
  MaxStub* stub() const { return stub_.get(); }
  bool hasContext() const { return context_ != nullptr; }

  void initializeSdk(bool enableVerboseLogging = false);
  bool isInitializedSdk();
  void setHasUserConsent(bool hasUserConsent);
  void setIsAgeRestrictedUser(bool isAgeRestrictedUser);
  void setDoNotSell(bool doNotSell);
  void setConsentFlowSettings(bool showFlow, const std::string& privacyPolicyUrl,
                              const std::string& termsOfServiceUrl = "");
  void setDebugUserGeographyGDPR();
  bool isMuted();
  void setMute(bool enable);
  void showMediationDebugger();
  void setCreativeDebuggerEnabled(bool enable);

  void initInterstitialAd(const std::string& adUnitID);
  bool isReadyInterstitialAd();
  void loadInterstitialAd();
  bool showInterstitialAd();

  void initRewardedAd(const std::string& adUnitID);
  bool isReadyRewardedAd();
  void loadRewardedAd();
  bool showRewardedAd();

  void createBanner(const std::string& adUnitId, const MaxAdViewPosition& bannerPosition);
  void showBanner(const std::string& adUnitId);
  void hideBanner(const std::string& adUnitId);
  void destroyBanner(const std::string& adUnitId);

  void createMRec(const std::string& adUnitId);
  void updateMRecPosition(const std::string& adUnitId, double pctWidth, int centerX, int centerY);
  void showMRec(const std::string& adUnitId);
  void hideMRec(const std::string& adUnitId);
  void destroyMRec(const std::string& adUnitId);

 private:
  Max();
  platform::Value callNative(const std::string& name, const std::vector<platform::Value>& args = {});
  void onStatus(platform::Event& event);
  static void trace(const std::string& text);

  std::shared_ptr<platform::native::ExtensionContext> context_;
  platform::ListenerId contextStatusId_ = 0;
  std::unique_ptr<MaxStub> stub_;
  platform::ListenerId stubStatusId_ = 0;
  bool isUseStub_ = false;
};
