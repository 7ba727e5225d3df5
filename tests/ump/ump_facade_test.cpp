// The consent facade: its native calls and their answers on the phones, the status
// events turned into typed events, the neutral answers without a context, the
// desktop stub answering inside the call, and set-up once per facade.
#include <gtest/gtest.h>

#include <optional>

#include "ump/ConsentForm/ConsentFormEvent.h"
#include "ump/ConsentForm/ConsentFormLoadEvent.h"
#include "ump/ConsentInformation/ConsentInformation.h"
#include "ump/ConsentInformation/ConsentInformationEvent.h"
#include "ump/ConsentRequestParameters/ConsentRequestParametersBuilder.h"
#include "ump_fixture.h"

using namespace umptest;
using platform::Value;

namespace {

// Every typed event the facade dispatches, in order.
struct Heard {
  std::string type;
  // Empty when the event carried no error, as after a success or a form closed by the player.
  std::optional<FormError> error;
  // Set by load events only; it stays false for the other types.
  bool hasForm = false;
};

class FacadeTest : public UmpTest {
 protected:
  // Listens on the facade that service() returns at this moment, so the device has to be chosen
  // before this is called.
  void listenAll() {
    for (const std::string& type :
         {ConsentInformationEvent::CONSENT_INFO_UPDATE_SUCCESS, ConsentInformationEvent::CONSENT_INFO_UPDATE_FAILURE,
          ConsentFormLoadEvent::CONSENT_FORM_LOAD_SUCCESS, ConsentFormLoadEvent::CONSENT_FORM_LOAD_FAILURE,
          ConsentFormEvent::CONSENT_FORM_DISMISSED}) {
      UMP::service().addEventListener(type, [this](platform::Event& e) {
        Heard h;
        h.type = e.type();
        if (auto* info = e.as<ConsentInformationEvent>()) h.error = info->error;
        if (auto* load = e.as<ConsentFormLoadEvent>()) {
          h.error = load->error;
          h.hasForm = load->consentForm != nullptr;
          // Replaced by every load event, so a failed load, which brings no form, also clears the
          // form of an earlier success.
          form = load->consentForm;
        }
        // The local name hides the fixture's member inside this statement, so a dismissal leaves
        // the loaded form in place.
        if (auto* form = e.as<ConsentFormEvent>()) h.error = form->error;
        heard.push_back(h);
      });
    }
  }
  // Raises a status event from the native side and lets it arrive.
  void status(const std::string& code, const std::string& level = "") {
    // The fake fills in emit only when the extension's context is created. Calling it earlier
    // would throw, as an empty std::function does, so the tests run listenAll(), which reaches the
    // service, first.
    side->emit(code, level);
    nextTurn();
  }

  // Stays null in the tests that install no native side, where status() can't be used.
  std::shared_ptr<NativeSide> side;
  std::vector<Heard> heard;
  std::shared_ptr<ConsentForm> form;
};

}  // namespace

TEST_F(FacadeTest, OnAPhoneTheCallsGoToTheNativeSideByName) {
  side = nativeOn(platform::DeviceFacts::iphone());
  // The raw answers pass through the conversions for iOS: status 1 reads as "required" and
  // geography 2 as "not_eea". IsTestDevice has no entry, so the fake returns an empty value, which
  // has to read as false.
  side->answers = {{"jp.mirabo.UMP.GetConsentStatus", 1},
                   {"jp.mirabo.UMP.CanRequestAds", true},
                   {"jp.mirabo.UMP.GetDebugGeography", 2},
                   {"jp.mirabo.UMP.GetPrivacyOptionsRequirementStatus", "REQUIRED"}};
  UMP& ump = UMP::service();
  EXPECT_FALSE(ump.isUseStub());
  EXPECT_TRUE(ump.hasContext());
  ConsentInformation& info = ump.getConsentInformation();
  EXPECT_EQ(info.getConsentStatus(), "required");
  EXPECT_TRUE(info.canRequestAds());
  EXPECT_EQ(ump.getDebugGeography(), "not_eea");
  EXPECT_EQ(info.getPrivacyOptionsRequirementStatus(), "required");
  EXPECT_FALSE(ump.isTestDevice());
  info.requestConsentInfoUpdate(ConsentRequestParametersBuilder().build());
  info.reset();
  ump.loadConsentForm();
  ump.loadAndShowConsentFormIfRequired();
  ump.showPrivacyOptionsForm();
  // Compares the full list in order, so a call made twice, left out or moved fails. isUseStub()
  // and hasContext() must add no native call of their own.
  EXPECT_EQ(side->names(), (std::vector<std::string>{
                               "jp.mirabo.UMP.GetConsentStatus", "jp.mirabo.UMP.CanRequestAds",
                               "jp.mirabo.UMP.GetDebugGeography", "jp.mirabo.UMP.GetPrivacyOptionsRequirementStatus",
                               "jp.mirabo.UMP.IsTestDevice", "jp.mirabo.UMP.RequestConsentInfoUpdate",
                               "jp.mirabo.UMP.Reset", "jp.mirabo.UMP.LoadConsentForm",
                               "jp.mirabo.UMP.LoadAndShowConsentFormIfRequired",
                               "jp.mirabo.UMP.ShowPrivacyOptionsForm"}));
  // Index 5 is RequestConsentInfoUpdate in the list above. Its one argument is the request as JSON
  // text, and a builder left at its defaults writes a single field.
  const auto& request = side->calls[5].second;
  ASSERT_EQ(request.size(), 1u);
  EXPECT_EQ(request[0].toString(), R"({"tagForUnderAgeOfConsent":false})");
}

TEST_F(FacadeTest, TheFormCountsAsAvailableByFlagOnAndroidAndByStatusOnIos) {
  side = nativeOn(platform::DeviceFacts::iphone());
  // The form status is asked anew at each query: the answers 0, 1 and 2 in turn give false, true
  // and false, which a remembered first answer would not.
  for (auto [status, available] : {std::pair{0, false}, {1, true}, {2, false}}) {
    side->answers["jp.mirabo.UMP.GetFormStatus"] = status;
    EXPECT_EQ(UMP::service()._isConsentFormAvailable(), available) << status;
  }
  // A new native side with an empty call list. That it ends with exactly one name shows that
  // Android never asks for the form status.
  side = nativeOn(platform::DeviceFacts::android());
  side->answers["jp.mirabo.UMP.IsConsentFormAvailable"] = true;
  EXPECT_TRUE(UMP::service()._isConsentFormAvailable());
  EXPECT_EQ(side->names(), std::vector<std::string>{"jp.mirabo.UMP.IsConsentFormAvailable"});
}

TEST_F(FacadeTest, StatusEventsArriveOnTheNextTurnAsTypedEvents) {
  side = nativeOn(platform::DeviceFacts::iphone());
  listenAll();
  // Raised without status(), because that helper also runs the next turn and would hide when the
  // event arrives.
  side->emit("consent_info_update_success", "ignored");
  EXPECT_TRUE(heard.empty()) << "not inside the native call";
  nextTurn();
  status("consent_info_update_failure", R"({"error_code":3,"message":"offline"})");
  status("consent_form_load_success");
  status("consent_form_load_failure", R"({"error_code":2,"message":"no form"})");
  status("consent_form_dismissed");
  status("consent_form_dismissed", R"({"error_code":7,"message":"cannot show"})");
  // One typed event for each of the six status events. The ASSERT guards the indexing below.
  ASSERT_EQ(heard.size(), 6u);
  EXPECT_EQ(heard[0].type, "consent_info_update_success");
  EXPECT_FALSE(heard[0].error);
  // The event decides which table reads the code: 3 in an update failure is a request error,
  // "network"; 2 in a load failure is a form status, "unavailable".
  EXPECT_EQ(heard[1].error->getErrorCode(), "network") << "a request error on iOS";
  EXPECT_EQ(heard[1].error->getOriginalErrorCode(), 3);
  EXPECT_EQ(heard[1].error->getMessage(), "offline");
  EXPECT_TRUE(heard[2].hasForm);
  EXPECT_EQ(heard[3].error->getErrorCode(), "unavailable") << "a form status on iOS";
  EXPECT_FALSE(heard[3].hasForm);
  EXPECT_FALSE(heard[4].error) << "closed by the player";
  // Code 7 is read as a form error here. The form status table has no 7 and would have given the
  // text "7".
  EXPECT_EQ(heard[5].error->getErrorCode(), "unavailable");
  EXPECT_EQ(heard[5].error->getOriginalErrorCode(), 7);
}

// On Android both failures use the form error table: 2 is "internet_error" and 4 is "timeout". The
// request table used on iOS would have made the 2 "invalid_app_id".
TEST_F(FacadeTest, OnAndroidFailuresCarryFormErrorCodes) {
  side = nativeOn(platform::DeviceFacts::android());
  listenAll();
  status("consent_info_update_failure", R"({"error_code":2,"message":"offline"})");
  status("consent_form_load_failure", R"({"error_code":4,"message":"slow"})");
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].error->getErrorCode(), "internet_error");
  EXPECT_EQ(heard[1].error->getErrorCode(), "timeout");
}

TEST_F(FacadeTest, StrayCodesGiveNoEventAndUnreadableDetailsStillEndTheWait) {
  side = nativeOn(platform::DeviceFacts::iphone());
  listenAll();
  // The first two codes begin like known ones but have an unknown ending, and the fourth is empty.
  // Sharing a prefix must not be enough to raise an event.
  status("consent_info_update_pending");
  status("consent_form_load_later");
  status("something_else");
  status("");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(linesWith("[UMP] <WARNING> onStatusEventHandler() @ Received unsupported status event. EventCode: "
                      "something_else"),
            1);
  // A failure the wrapper cannot read is still a failure: whoever waits hears of it.
  status("consent_form_load_failure", "not json");
  // Valid JSON but not an object, so it counts as unreadable too. An empty detail would instead
  // mean a dismissal without an error.
  status("consent_form_dismissed", "[1, 2]");
  ASSERT_EQ(heard.size(), 2u);
  for (const Heard& h : heard) {
    ASSERT_TRUE(h.error);
    // -1 with an empty text stands for a failure whose code is not known; the original code and
    // the converted one are both replaced.
    EXPECT_EQ(h.error->getOriginalErrorCode(), -1);
    EXPECT_EQ(h.error->getErrorCode(), "");
  }
  EXPECT_EQ(linesWith("Unreadable error details."), 2);
}

TEST_F(FacadeTest, WithoutAContextQueriesAreNeutralAndFormsFailAtOnce) {
  onDevice(platform::DeviceFacts::iphone());  // nothing installed: the context cannot open
  UMP& ump = UMP::service();
  EXPECT_FALSE(ump.isUseStub());
  EXPECT_FALSE(ump.hasContext());
  listenAll();
  EXPECT_EQ(ump._getConsentStatus(), "unknown");
  EXPECT_EQ(ump._getPrivacyOptionsRequirementStatus(), "unknown");
  EXPECT_EQ(ump.getDebugGeography(), "disabled");
  EXPECT_FALSE(ump._canRequestAds());
  EXPECT_FALSE(ump._isConsentFormAvailable());
  // These two return without any event, so a caller must not wait for one. The turn that follows
  // gives a late answer its chance to arrive before the list is checked.
  ump._requestConsentInfoUpdate("{}");
  ump._show();
  nextTurn();
  EXPECT_TRUE(heard.empty()) << "no answer ever follows these";
  ump.loadConsentForm();
  ump.loadAndShowConsentFormIfRequired();
  ump.showPrivacyOptionsForm();
  // No turn runs after the three calls, so each failure has to be dispatched inside its own call.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].type, "consent_form_load_failure");
  for (const Heard& h : heard) {
    EXPECT_EQ(h.error->getOriginalErrorCode(), -1);
    EXPECT_EQ(h.error->getErrorCode(), "");
    EXPECT_EQ(h.error->getMessage(), "Context is null.");
  }
}

TEST_F(FacadeTest, TheDesktopStubAnswersInsideTheCall) {
  UMP& ump = UMP::service();
  EXPECT_TRUE(ump.isUseStub());
  listenAll();
  EXPECT_EQ(ump._getConsentStatus(), "not_required");
  EXPECT_EQ(ump._getPrivacyOptionsRequirementStatus(), "not_required");
  EXPECT_EQ(ump.getDebugGeography(), "disabled");
  EXPECT_TRUE(ump._canRequestAds());
  EXPECT_TRUE(ump._isConsentFormAvailable());
  EXPECT_FALSE(ump.isTestDevice());
  ump.getConsentInformation().requestConsentInfoUpdate(ConsentRequestParametersBuilder().build());
  // No turn is run anywhere in this test: a listener hears the stub's answer before the call that
  // caused it returns, so it must be added beforehand.
  ASSERT_EQ(heard.size(), 1u) << "before the call returned";
  EXPECT_EQ(heard[0].type, "consent_info_update_success");
  ump.loadConsentForm();
  ASSERT_EQ(heard.size(), 2u);
  // The form arrived through the load event; without this ASSERT a missing one would be
  // dereferenced by show().
  ASSERT_TRUE(form);
  form->show();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[2].type, "consent_form_dismissed");
  EXPECT_FALSE(heard[2].error);
  ump.loadAndShowConsentFormIfRequired();
  ump.showPrivacyOptionsForm();
  // The last two calls bring two more events between them, again without a turn.
  EXPECT_EQ(heard.size(), 5u);
}

TEST_F(FacadeTest, TheFacadeIsSetUpOnceUntilDisposed) {
  side = nativeOn(platform::DeviceFacts::android());
  auto first = UMP::serviceRef();
  EXPECT_EQ(UMP::serviceRef(), first);
  // Disposing drops the context and makes the next serviceRef() build another facade, while the
  // disposed object can still be asked for its state.
  first->dispose();
  EXPECT_FALSE(first->hasContext());
  auto second = UMP::serviceRef();
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->hasContext()) << "a fresh facade opens a fresh context";
}

TEST_F(FacadeTest, TheVersionComesFromTheExtensionsDescriptor) {
  installFake(UMP::EXTENSION_ID, "3.4.5");
  EXPECT_EQ(UMP::VERSION(), "3.4.5");
  // The version is looked up in the registry at each call and not remembered: after the removal
  // the answer changes from "3.4.5" to "ERROR".
  platform::native::ExtensionRegistry::uninstall(UMP::EXTENSION_ID);
  UMP::service();
  EXPECT_EQ(UMP::VERSION(), "ERROR");
  EXPECT_EQ(linesWith("[UMP] <ERROR> getExtensionVersion() @ "), 2);
  // The longer text begins with the shorter one above, so this is one of the two lines already
  // counted, not a third.
  EXPECT_EQ(linesWith("[UMP] <ERROR> getExtensionVersion() @ ExtensionError: "), 1);
}
