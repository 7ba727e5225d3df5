// The facade over the consent SDK. On iOS and Android it talks to the native
// extension "jp.mirabo.UMP"; everywhere else the stub answers in its place. The SDK's
// status events come out as typed events (ConsentInformationEvent,
// ConsentFormLoadEvent, ConsentFormEvent) that listeners register for by type.
//
// Answers without a native context are neutral ("disabled", "unknown", false), and
// the form operations then report the error "Context is null." at once.
#pragma once

#include <memory>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/native/extension_context.h"

class ConsentInformation;
class UMPStub;

class UMP : public platform::EventDispatcher {
 public:
  static inline const std::string EXTENSION_ID = "jp.mirabo.UMP";

  // The one facade, made and set up on first use.
  static UMP& service();
  // The same, as a shared reference, for holders that must notice a dispose.
  static std::shared_ptr<UMP> serviceRef();
  // iOS, Android and Windows.
  static bool isSupported();
  // The extension's declared version, or "ERROR" (with two error lines).
  static std::string VERSION();

  ~UMP() override;

  std::string getDebugGeography();
  bool isTestDevice();
  bool isUseStub() const { return isUseStub_; }
  bool hasContext() const { return context_ != nullptr; }

  // The entry points of ConsentInformation and ConsentForm.
  void _show();
  bool _canRequestAds();
  std::string _getConsentStatus();
  std::string _getPrivacyOptionsRequirementStatus();
  bool _isConsentFormAvailable();
  void _requestConsentInfoUpdate(const std::string& paramJson);
  void _reset();

  void loadAndShowConsentFormIfRequired();
  void loadConsentForm();
  void showPrivacyOptionsForm();
  ConsentInformation& getConsentInformation();

  // Drops the stub or the context and forgets this facade; the next service() makes
  // and sets up a fresh one. Nothing of this object may be used afterwards.
  void dispose();

 private:
  UMP();
  void setup();
  void onStatusEventHandler(platform::Event& event);
  // One native call; a failure of the call is logged and answers undefined.
  platform::Value call(const std::string& operation);
  platform::Value call(const std::string& operation, const std::string& argument);
  void dispatchShared(const std::shared_ptr<platform::Event>& event);

  std::shared_ptr<platform::native::ExtensionContext> context_;
  std::shared_ptr<UMPStub> stub_;
  bool isUseStub_ = false;
  platform::ListenerId contextListener_ = 0;
  platform::ListenerId stubListener_ = 0;
};
