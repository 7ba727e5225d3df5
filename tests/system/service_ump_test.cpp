// The consent service: the update with its retries on network failures, the answer
// called once, the debug mode, the form loaded and shown, and the desktop stub's
// answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "service_test_support.h"
#include "system/MyUMP.h"
#include "ump/UMP.h"
#include "ump/fake_ump_extension.h"

using namespace svctest;

namespace {

// Puts MyUMP on top of a fake native side and checks what comes back through its callbacks. `on`
// sets the device facts and the fake before it constructs the service. A test then starts a
// request, `answer` emits the native event and pumps the runtime, and `wait` moves the virtual
// clock so that a retry falls due. The native calls collect in side->calls in order and the update
// results in `answers`, so both their number and their order can be compared.
const char* const kUpdate = "jp.mirabo.UMP.RequestConsentInfoUpdate";

class ConsentTest : public ServiceTest {
 protected:
  // MyUMP goes first, while the service, the extension and the runtime still exist. The test
  // device ids are static and would carry over into the next test, and the base comes last because
  // it destroys the runtime.
  void TearDown() override {
    ump.reset();
    UMP::service().dispose();
    platform::native::ExtensionRegistry::uninstall(UMP::EXTENSION_ID);
    MyUMP::DEBUG_clearTestDeviceIds();
    ServiceTest::TearDown();
  }
  // May be called repeatedly in one test, as the service is disposed of first. With `native` false
  // no fake is installed and `side` stays null in a fresh fixture, so answer() and countOf() must
  // not be used then.
  MyUMP& on(const platform::DeviceFacts& facts, bool native = true) {
    UMP::service().dispose();
    setDevice(facts);
    if (native) side = umptest::installFake(UMP::EXTENSION_ID);
    ump = std::make_unique<MyUMP>();
    return *ump;
  }
  void update() {
    // Results are appended rather than overwritten, so a callback run twice shows up as a second
    // element.
    ump->requestConsentInfoUpdate([this](bool ok) { answers.push_back(ok); });
  }
  // The native side answers the last request; the answer arrives on the next turn.
  void answer(const std::string& code, const std::string& level = "") {
    side->emit(code, level);
    runtime->pump();
  }
  void wait(double ms) {
    runtime->virtualClock()->advance(ms);
    runtime->pump();
  }
  size_t countOf(const std::string& name) const {
    size_t n = 0;
    for (const auto& c : side->calls) n += c.first == name;
    return n;
  }

  std::shared_ptr<umptest::NativeSide> side;
  std::unique_ptr<MyUMP> ump;
  std::vector<bool> answers;
};

}  // namespace

TEST_F(ConsentTest, TheDesktopNeedsNoConsentAndAllowsAds) {
  MyUMP& u = on(platform::DeviceFacts::desktop(), false);
  update();
  EXPECT_EQ(answers, std::vector<bool>{true}) << "inside the call";
  EXPECT_EQ(u.consentStatus(), "not_required");
  EXPECT_TRUE(u.isConsentObtained());
  EXPECT_FALSE(u.isConsentRequired());
  EXPECT_TRUE(u.canRequestAds());
  EXPECT_FALSE(u.isPrivacyOptionsRequired());
  int dismissed = 0;
  u.showConsentForm([&] { ++dismissed; });
  EXPECT_EQ(dismissed, 1);
  u.loadAndShowConsentFormIfRequired([&] { ++dismissed; });
  EXPECT_EQ(dismissed, 2);
  EXPECT_TRUE(logged("[MyUMP] consentFormDismissedHandler() @ 同意フォームが閉じられた。"));
}

TEST_F(ConsentTest, NetworkFailuresAreRetriedWithAGrowingDelayThenAnsweredOnce) {
  on(platform::DeviceFacts::iphone());
  update();
  // The delay is 500 ms doubled once per attempt: 500 * 2 = 1000 for the first, 500 * 16 = 8000
  // for the fourth.
  const double delays[] = {1000, 2000, 4000, 8000};
  for (double delay : delays) {
    ASSERT_EQ(answers.size(), 0u);
    const size_t before = countOf(kUpdate);
    answer("consent_info_update_failure", R"({"error_code":3,"message":"offline"})");
    // Stopping one millisecond short pins the delay from both sides: after 999 ms nothing new has
    // been sent, at 1000 ms there is one more request.
    wait(delay - 1);
    EXPECT_EQ(countOf(kUpdate), before) << delay;
    wait(1);
    EXPECT_EQ(countOf(kUpdate), before + 1) << delay;
  }
  EXPECT_TRUE(logged("[MyUMP] retryConsentInfoUpdate() @ リトライ待機中... (試行回数:4, 遅延:8000ミリ秒)"));
  EXPECT_EQ(side->calls.back().second[0].toString(), R"({"tagForUnderAgeOfConsent":false})") << "the same parameters";
  answer("consent_info_update_success");
  EXPECT_EQ(answers, std::vector<bool>{true});
  // A repeated native event must find no listener, or the caller would be answered twice.
  answer("consent_info_update_success");
  EXPECT_EQ(answers.size(), 1u) << "no longer listening";
}

TEST_F(ConsentTest, TheSixthAndLaterRetriesWaitThirtyTwoSeconds) {
  on(platform::DeviceFacts::android());
  update();
  for (int n = 1; n <= 8; ++n) {
    answer("consent_info_update_failure", R"({"error_code":2,"message":"offline"})");
    // The doubling gives 16000 at n = 5 and 32000 at n = 6; n = 7 would give 64000 but is held at
    // 32000.
    EXPECT_EQ(MyUMP::retryDelayMs(n), n >= 6 ? 32000 : 500 * (1 << n));
    wait(MyUMP::retryDelayMs(n));
  }
  // The first request plus eight retries. The caller has heard nothing yet, since a network
  // failure is not passed on while retries continue.
  EXPECT_EQ(countOf(kUpdate), 9u);
  EXPECT_EQ(ump->retryCount(), 8);
  EXPECT_TRUE(answers.empty());
}

TEST_F(ConsentTest, OtherFailuresAnswerNoAtOnce) {
  // The codes depend on the platform: 2 ends the update on the iPhone, while the Android test
  // above retries on the same number.
  struct Case {
    platform::DeviceFacts facts;
    int code;
  } cases[] = {{platform::DeviceFacts::iphone(), 2}, {platform::DeviceFacts::android(), 1}};
  for (const Case& c : cases) {
    // `answers` outlives a round of the loop and would otherwise still hold the first platform's
    // result.
    answers.clear();
    on(c.facts);
    update();
    answer("consent_info_update_failure", "{\"error_code\":" + std::to_string(c.code) + ",\"message\":\"bad\"}");
    EXPECT_EQ(answers, std::vector<bool>{false}) << c.facts.os;
    // Twice the longest retry delay of 32000 ms, so a retry that had been scheduled would have
    // been sent by now.
    wait(64000);
    EXPECT_EQ(countOf(kUpdate), 1u) << "no retry";
  }
  EXPECT_TRUE(logged("同意情報の更新に失敗。ErrorCode: invalid_app_id, Message: bad, OriginalCode: 2"));
}

TEST_F(ConsentTest, TestDevicesResetTheConsentAndAskAsInTheEea) {
  on(platform::DeviceFacts::iphone());
  MyUMP::setTestDeviceIds();
  update();
  // The whole list is compared, so the reset has to precede the request and no further call may
  // slip in.
  ASSERT_EQ(side->names(), (std::vector<std::string>{"jp.mirabo.UMP.Reset", kUpdate}));
  // Parsed before comparing, so the order of the keys in the text does not matter.
  EXPECT_EQ(nlohmann::json::parse(side->calls[1].second[0].toString()),
            nlohmann::json::parse(R"({"tagForUnderAgeOfConsent":false,"consentDebugSettings":{"debugGeography":1}})"));
  MyUMP::setTestDeviceIds(std::vector<std::string>{"HASH1", "HASH2"});
  update();
  EXPECT_EQ(nlohmann::json::parse(side->calls.back().second[0].toString())["consentDebugSettings"]["testDeviceHashedIds"],
            nlohmann::json::parse(R"(["HASH1","HASH2"])"));
}

TEST_F(ConsentTest, ALoadedFormIsShownAndItsDismissalAnswersOnce) {
  MyUMP& u = on(platform::DeviceFacts::android());
  // Android is asked for a yes or no here; the iPhone test below sets a numeric form status
  // instead.
  side->answers["jp.mirabo.UMP.IsConsentFormAvailable"] = true;
  int dismissed = 0;
  u.showConsentForm([&] { ++dismissed; });
  answer("consent_form_load_success");
  EXPECT_EQ(side->names().back(), "jp.mirabo.UMP.Show");
  EXPECT_EQ(dismissed, 0);
  // A dismissal that carries an error still ends the form: the error is logged and the caller is
  // called back all the same.
  answer("consent_form_dismissed", R"({"error_code":3,"message":"cannot show"})");
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(logged("[MyUMP] <ERROR> consentFormDismissedHandler() @ 同意フォームの表示エラー。"));
  answer("consent_form_dismissed");
  EXPECT_EQ(dismissed, 1);
}

TEST_F(ConsentTest, AnUnavailableFormIsNotShownAndTheNextLoadIsAnsweredNormally) {
  MyUMP& u = on(platform::DeviceFacts::iphone());
  side->answers["jp.mirabo.UMP.GetFormStatus"] = 2;
  int dismissed = 0;
  u.showConsentForm([&] { ++dismissed; });
  answer("consent_form_load_success");
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(countOf("jp.mirabo.UMP.Show"), 0u);
  EXPECT_TRUE(logged("[MyUMP] <ERROR> consentFormLoadSuccessHandler() @ 同意フォーム利用不可"));
  // The same service is used again. The count reaching 2 and not 3 shows that the first call left
  // no callback behind.
  u.showConsentForm([&] { ++dismissed; });
  answer("consent_form_load_failure", R"({"error_code":2,"message":"none"})");
  EXPECT_EQ(dismissed, 2);
}

TEST_F(ConsentTest, WithoutANativeContextAFormEndsAtOnceAndAnUpdateNever) {
  MyUMP& u = on(platform::DeviceFacts::iphone(), false);
  int dismissed = 0;
  u.showConsentForm([&] { ++dismissed; });
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(logged("Context is null."));
  u.loadAndShowConsentFormIfRequired([&] { ++dismissed; });
  EXPECT_EQ(dismissed, 2);
  update();
  wait(60000);
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(u.isConsentObtained()) << "unknown counts as not obtained";
  EXPECT_FALSE(u.isConsentRequired()) << "nor as required";
  // One line from each of the two getters above, as both meet the unknown status.
  EXPECT_EQ(linesWith("同意ステータスが Unknown でした。セットアップが未完了の可能性があります。"), 2);
}

TEST_F(ConsentTest, TheStatusGettersReadTheSdkEachTime) {
  MyUMP& u = on(platform::DeviceFacts::iphone());
  struct Case {
    int native;
    bool obtained, required;
  } cases[] = {{1, false, true}, {2, true, false}, {3, true, false}};
  for (const Case& c : cases) {
    // The native answer changes under one and the same MyUMP with no update in between, so a
    // remembered status would fail the second case.
    side->answers["jp.mirabo.UMP.GetConsentStatus"] = c.native;
    EXPECT_EQ(u.isConsentObtained(), c.obtained) << c.native;
    EXPECT_EQ(u.isConsentRequired(), c.required) << c.native;
  }
}
