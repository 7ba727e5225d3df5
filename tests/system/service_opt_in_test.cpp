// The opt-in chain: which requests a player gets and in which order, steps held while
// the game is suspended, the completion and when it comes again, and the desktop,
// where the chain is empty and completes at start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "service_fake_facilities_test.h"
#include "service_test_support.h"
#include "system/MyIDFA.h"
#include "system/MyOptIn.h"
#include "system/MyPushNotifications.h"
#include "system/MyUMP.h"
#include "ump/UMP.h"
#include "ump/fake_ump_extension.h"

using namespace svctest;

namespace {

class OptInTest : public ServiceTest {
 protected:
  void TearDown() override {
    // The chain is destroyed before the services it works with, and the shared UMP service is
    // disposed before its extension is uninstalled.
    shori().optIn.reset();
    shori().ump.reset();
    shori().idfa.reset();
    shori().pushNotification.reset();
    UMP::service().dispose();
    platform::native::ExtensionRegistry::uninstall(UMP::EXTENSION_ID);
    ServiceTest::TearDown();
  }

  // The services of an iPhone: push and tracking undecided, consent as the SDK says.
  void iphone(int consentStatus) {
    // The UMP service is shared by the whole process, so it is disposed before the device and the
    // extension are exchanged. MyUMP is built last, when the fake extension and its prepared
    // answers are in place.
    UMP::service().dispose();
    setDevice(platform::DeviceFacts::iphone());
    consent = umptest::installFake(UMP::EXTENSION_ID);
    consent->answers["jp.mirabo.UMP.GetConsentStatus"] = consentStatus;
    consent->answers["jp.mirabo.UMP.GetFormStatus"] = 1;
    shori().pushNotification = std::make_unique<MyPushNotifications>(false, nullptr, push);
    shori().pushNotification->initialize();
    shori().idfa = std::make_unique<MyIDFA>(false, nullptr, tracking);
    shori().ump = std::make_unique<MyUMP>();
  }
  MyOptIn& chain() {
    shori().optIn = std::make_unique<MyOptIn>([this] {
      // The identifier is read when the callback runs, not when the chain is made. An empty entry
      // means that it had not arrived or could not be had, a dash that there is no tracking
      // service.
      completions.push_back(shori().idfa ? shori().idfa->idfa() : "-");
    });
    return *shori().optIn;
  }
  // The consent SDK's answer to the start-up update, on the next turn.
  void consentUpdated() {
    consent->emit("consent_info_update_success", "");
    // An emitted event is only delivered when the runtime takes its next turn, so without the pump
    // the chain would not have seen it yet.
    runtime->pump();
  }
  void consentForm(const std::string& code) {
    consent->emit(code, "");
    runtime->pump();
  }
  size_t consentCalls(const std::string& name) const {
    size_t n = 0;
    // The comparison adds one for each recorded call with this name; callers leave out the common
    // prefix.
    for (const auto& c : consent->calls) n += c.first == "jp.mirabo.UMP." + name;
    return n;
  }

  std::shared_ptr<FakePush> push = std::make_shared<FakePush>();
  std::shared_ptr<FakeTracking> tracking = std::make_shared<FakeTracking>();
  std::shared_ptr<umptest::NativeSide> consent;
  std::vector<std::string> completions;  // the identifier at each completion
};

}  // namespace

TEST_F(OptInTest, AFirstLaunchIsAskedPushThenTrackingThenConsent) {
  iphone(1);  // consent required
  MyOptIn& c = chain();
  EXPECT_EQ(consentCalls("RequestConsentInfoUpdate"), 1u) << "asked at once";
  consentUpdated();  // while the title shows
  // The consent answer makes the chain settle its steps, but with steps in it the chain waits for
  // call().
  EXPECT_EQ(c.chain(), (std::deque<MyOptIn::Step>{MyOptIn::Step::Push, MyOptIn::Step::IDFA, MyOptIn::Step::UMP}));
  EXPECT_TRUE(push->asked == std::vector<std::string>{"setup"}) << "nothing asked before the title is left";
  EXPECT_TRUE(tracking->asked.empty());

  c.call();
  EXPECT_EQ(push->asked.back(), "requestAuthorisation");
  EXPECT_TRUE(tracking->asked.empty());
  push->answer(true);
  EXPECT_EQ(push->asked.back(), "register") << "registered after the answer";
  // The single push answer does two things before it returns: it registers for push and starts the
  // tracking request.
  EXPECT_EQ(tracking->asked, std::vector<std::string>{"requestAuthorisation"});
  tracking->answer(MyIDFAFacility::AUTHORISED);
  EXPECT_EQ(tracking->asked.back(), "getAdvertisingId");
  EXPECT_EQ(consentCalls("LoadConsentForm"), 0u);
  // The consent step waits for the identifier, not merely for the permission; until this point no
  // form has been loaded.
  tracking->giveId("ABCD-1234");
  EXPECT_EQ(consentCalls("LoadConsentForm"), 1u) << "the form only after tracking was allowed";
  consentForm("consent_form_load_success");
  EXPECT_EQ(consentCalls("Show"), 1u);
  EXPECT_TRUE(completions.empty());
  EXPECT_FALSE(c.optInCompleted);
  consentForm("consent_form_dismissed");
  // Dismissing the form ends the last step, and the callback already sees the identifier fetched
  // two steps before.
  EXPECT_EQ(completions, std::vector<std::string>{"ABCD-1234"});
  EXPECT_TRUE(c.optInCompleted);
}

TEST_F(OptInTest, ADeniedTrackingSkipsTheConsentForm) {
  iphone(1);
  MyOptIn& c = chain();
  consentUpdated();
  c.call();
  push->answer(false);
  tracking->answer(MyIDFAFacility::DENIED);
  tracking->failId();
  EXPECT_EQ(consentCalls("LoadConsentForm"), 0u);
  // The form needs both conditions. Consent is required here, but tracking was denied, so the step
  // is passed over and the chain still completes, with an empty identifier after the failed fetch.
  EXPECT_TRUE(logged("optInUMP() @ スキップ: 同意確認が不要 (IDFA Auth: false, UMP Required: true)"));
  EXPECT_EQ(completions, std::vector<std::string>{""});
  EXPECT_EQ(std::count(push->asked.begin(), push->asked.end(), "register"), 1) << "whatever the player chose";
}

TEST_F(OptInTest, AReturningPlayerCompletesOnTheTitleAndAgainWithTheIdentifier) {
  iphone(2);  // not required on iOS
  push->status = MyPushNotificationsFacility::AUTHORISED;
  push->permitted = true;
  tracking->status = MyIDFAFacility::AUTHORISED;
  MyOptIn& c = chain();
  consentUpdated();
  // With push and tracking already allowed and consent not required there is nothing to ask, so
  // the chain completes without call().
  EXPECT_TRUE(c.chain().empty());
  EXPECT_EQ(completions, std::vector<std::string>{""}) << "the identifier is still on its way";
  EXPECT_EQ(push->asked.back(), "register") << "an allowed player is registered at once";
  // The fetch started in the background ends after the first completion, which is why the callback
  // comes a second time with the value.
  tracking->giveId("RETURNING-1");
  EXPECT_EQ(completions, (std::vector<std::string>{"", "RETURNING-1"}));
  // Both calls come after the completion and are skipped with their own log line, unlike a call
  // made while the steps are still running.
  c.call();
  c.call();
  EXPECT_EQ(linesWith("[MyOptIn] call() @ スキップ: 完了コールバック実行済み"), 2);
  EXPECT_EQ(completions.size(), 2u);
}

TEST_F(OptInTest, LeavingTheTitleAgainStartsNothing) {
  iphone(1);
  MyOptIn& c = chain();
  consentUpdated();
  c.call();
  // The first call is still waiting for the push answer. The second must not start the flow
  // afresh, or the player would be asked for push twice.
  c.call();
  EXPECT_EQ(linesWith("[MyOptIn] call() @ スキップ: 既にオプトインフローを実行済み"), 1);
  EXPECT_EQ(std::count(push->asked.begin(), push->asked.end(), "requestAuthorisation"), 1);
}

TEST_F(OptInTest, AStepWhoseTurnComesWhileSuspendedWaitsForTheResume) {
  iphone(3);
  MyOptIn& c = chain();
  consentUpdated();
  c.call();
  c.onDeactivate();  // the push request took the game to the background
  // The answer arrives while inactive. It ends the push step, but the tracking request is held
  // back until onActivate().
  push->answer(true);
  EXPECT_TRUE(tracking->asked.empty());
  EXPECT_TRUE(logged("callNextOptIn() @ アクティブではないので待機にセット"));
  c.onActivate();
  EXPECT_EQ(tracking->asked, std::vector<std::string>{"requestAuthorisation"});
  EXPECT_TRUE(logged("onActivate() @ 待機中のオプトインを実行"));
}

TEST_F(OptInTest, WithoutPushNoPushStepAndNoRegistration) {
  iphone(3);
  shori().pushNotification = std::make_unique<MyPushNotifications>();  // the built-in: unsupported
  shori().pushNotification->initialize();
  MyOptIn& c = chain();
  consentUpdated();
  EXPECT_FALSE(c.hasAuthorisationPush());
  // The unsupported push service gives no step, and consent status 3 gives none either, which
  // leaves tracking alone.
  EXPECT_EQ(c.chain(), std::deque<MyOptIn::Step>{MyOptIn::Step::IDFA});
  EXPECT_FALSE(logged("registerPush() @ プッシュ通知サービス登録開始..."));
}

TEST_F(OptInTest, ACallBeforeTheConsentAnswerBuildsTheChainAndTheAnswerCompletesAgain) {
  iphone(1);
  MyOptIn& c = chain();
  c.call();  // the update has not answered: the chain is built from the statuses of now
  EXPECT_EQ(push->asked.back(), "requestAuthorisation");
  push->answer(true);
  tracking->answer(MyIDFAFacility::AUTHORISED);
  tracking->giveId("EARLY");
  consentForm("consent_form_load_success");
  consentForm("consent_form_dismissed");
  EXPECT_EQ(completions, std::vector<std::string>{"EARLY"});
  // The flow has finished by now. The late answer runs the callback again with the same
  // identifier, so whatever is hung on the completion has to bear being run twice.
  consentUpdated();
  EXPECT_EQ(completions, (std::vector<std::string>{"EARLY", "EARLY"})) << "the late answer completes once more";
}

TEST_F(OptInTest, OnTheDesktopTheEmptyChainCompletesAtOnceAndAgainWithTheStandInIdentifier) {
  shori().idfa = std::make_unique<MyIDFA>();
  shori().ump = std::make_unique<MyUMP>();
  shori().pushNotification = std::make_unique<MyPushNotifications>();
  shori().pushNotification->initialize();
  MyOptIn& c = chain();
  // The callback runs before make_unique returns, so on this first completion shori().optIn is
  // still unset.
  EXPECT_EQ(completions, std::vector<std::string>{""}) << "inside the constructor";
  EXPECT_TRUE(c.optInCompleted);
  // The fetch takes about a second: at 0.9 only the first completion has come, at 1.1 the second
  // follows with the identifier.
  runSeconds(0.9);
  EXPECT_EQ(completions.size(), 1u);
  runSeconds(0.2);
  EXPECT_EQ(completions, (std::vector<std::string>{"", "dummy-idfa"}));
  c.call();
  EXPECT_EQ(completions.size(), 2u);
}

TEST_F(OptInTest, TheLifeCyclesCompletionSetsUpTheServicesOfThatMoment) {
  shori().idfa = std::make_unique<MyIDFA>();
  shori().ump = std::make_unique<MyUMP>();
  shori().optIn = std::make_unique<MyOptIn>([this] { shori().initAfterOptIn(); });
  EXPECT_EQ(linesWith("[MainShori] initAfterOptIn() @ オプトイン完了後の初期化処理"), 1);
  // Past the one-second fetch the identifier arrives and initAfterOptIn() runs again, so it is
  // called twice in one start.
  runSeconds(1.1);
  EXPECT_EQ(linesWith("[MainShori] initAfterOptIn() @ オプトイン完了後の初期化処理"), 2);
}
