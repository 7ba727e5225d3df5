// The mediation driver's first half: the ad-unit reply, the gate that starts the SDK,
// and the loading of videos with their retries.
#include <optional>

#include "ad_driver_support.h"
#include "system/Utils/ApiHelper.h"

namespace adtest {
namespace {

// An id the reply does not give is expected as std::nullopt, never as an empty string, so a row
// can tell "no id held" from "an id that is empty". The ios flag picks the device, and through it
// which key endings count: _ios or _and.
struct UnitsCase {
  const char* what;
  bool ios;
  std::string reply;
  std::optional<std::string> is, rv, bn, mr;
  bool completed;
  const char* line;  // a line the reply writes ("" for none)
};

class DriverUnits : public DriverTest, public ::testing::WithParamInterface<UnitsCase> {};

// Each reply is handed straight to apiSuccessHandler, so no server takes part. The completed flag
// does not ask for all four ids: in the row with max_in_and= and max_re_and=r a single rewarded id
// is enough to make it true.
TEST_P(DriverUnits, TheReplyFillsTheIdsOfThisPlatform) {
  const UnitsCase& c = GetParam();
  setDevice(c.ios ? platform::DeviceFacts::iphone() : platform::DeviceFacts::android());
  makeDriver();
  driver->apiSuccessHandler(c.reply);
  EXPECT_EQ(driver->adUnitIdIS(), c.is) << c.what;
  EXPECT_EQ(driver->adUnitIdRV(), c.rv) << c.what;
  EXPECT_EQ(driver->adUnitIdBN(), c.bn) << c.what;
  EXPECT_EQ(driver->adUnitIdMR(), c.mr) << c.what;
  EXPECT_EQ(driver->isCompletedApi(), c.completed) << c.what;
  // An empty line has the terminator as its first character, so *c.line is 0 and rows that expect
  // no message skip the log check.
  if (*c.line) { EXPECT_EQ(linesWith(c.line), 1) << c.what; }
}

// The rows separate two ways of getting nothing. A well-formed reply with only the other
// platform's keys ends with the "no AdUnitId" warning, while an empty reply and &chd=0 share the
// "data is empty" warning. Values are decoded as in a query string: i%2F1 becomes i/1 and r+1
// becomes "r 1".
INSTANTIATE_TEST_SUITE_P(
    Replies, DriverUnits,
    ::testing::Values(
        UnitsCase{"iOS, two ids", true, "max_in_ios=a&max_re_ios=b", "a", "b", std::nullopt, std::nullopt, true, ""},
        UnitsCase{"the same reply on Android holds no id", false, "max_in_ios=a&max_re_ios=b", std::nullopt,
                  std::nullopt, std::nullopt, std::nullopt, false,
                  "[AppLovinMax] <WARNING> apiSuccessHandler() @ AdUnitId が一つも含まれていないため終了。"},
        UnitsCase{"Android, four ids, escapes decoded, other keys ignored", false,
                  "max_in_and=i%2F1&max_re_and=r+1&max_ban_and=b&max_rec_and=m&max_in_ios=x&other=1", "i/1", "r 1",
                  "b", "m", true, ""},
        UnitsCase{"an empty value is no id", false, "max_in_and=&max_re_and=r", std::nullopt, "r", std::nullopt,
                  std::nullopt, true, ""},
        UnitsCase{"an empty reply", false, "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
                  "[AppLovinMax] <WARNING> apiSuccessHandler() @ 取得データが空のため終了。"},
        UnitsCase{"the server's empty mark", false, "&chd=0", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                  false, "[AppLovinMax] <WARNING> apiSuccessHandler() @ 取得データが空のため終了。"}));

// A malformed reply is handled differently from an empty one: it is logged as an error, not a
// warning, and the request goes into its retry wait instead of ending. No time passes in this
// test, so it looks at the waiting state and not at the length of the wait.
TEST_F(DriverTest, AReplyThatIsNoNameValueListIsTriedAgainAfterFiveSeconds) {
  platform::net::setServerSetting("127.0.0.1:1");  // an address nothing answers; only the request's state matters
  setDevice(platform::DeviceFacts::android());
  makeDriver();
  // The setting belongs to platform::net and not to the driver, so it is cleared as soon as the
  // driver has made its request. Left in place, it would change how drivers made by later tests
  // start.
  platform::net::setServerSetting("");
  driver->apiSuccessHandler("this is not a query string");
  EXPECT_EQ(linesWith("[AppLovinMax] <ERROR> apiSuccessHandler() @ 受信データが不正。リトライします。"), 1);
  // A fatal check, because the next line follows the pointer.
  ASSERT_NE(driver->apiHelper(), nullptr);
  EXPECT_TRUE(driver->apiHelper()->isRetryWaiting());
  EXPECT_FALSE(driver->isCompletedApi());
}

TEST_F(DriverTest, OnAPhoneWithNoServerTheRequestFailsAtOnceWithOneLineAndNothingStarts) {
  setDevice(platform::DeviceFacts::android());
  makeDriver();
  // The error is already in the log before any frame has run, so the request fails while the
  // driver is being made.
  EXPECT_EQ(linesWith("[AppLovinMax_API] <ERROR> "), 1);
  // At 24 frames a second this is ten seconds, well past the five-second wait after a malformed
  // reply, so a retry would have shown up as a second line.
  runtime->runFrames(240);
  EXPECT_EQ(linesWith("[AppLovinMax_API] <ERROR> "), 1) << "no retries without a server";
  // The id and the permission are both given here, so the missing ad units are what keeps the SDK
  // from starting.
  driver->setup("idfa", true);
  EXPECT_EQ(linesWith("initSDK() @ スキップ: サーバーから AdUnitId を取得できていない。"), 1);
  EXPECT_FALSE(driver->isReadyInterstitial());
  EXPECT_FALSE(driver->isReadyRewardedAd());
  EXPECT_FALSE(driver->isReadyMRec());
}

// The game's default on a desktop: the substitute plays the hint videos.
TEST_F(DriverTest, OnTheDesktopWithNoServerTheSubstituteStartsWithAStandInRewardedUnitOnly) {
  makeDriver();
  EXPECT_EQ(driver->apiHelper(), nullptr) << "no request that could only fail";
  EXPECT_EQ(linesWith("[AppLovinMax_API]"), 0);
  EXPECT_EQ(driver->adUnitIdRV(), AppLovinMax::STAND_IN_REWARDED_UNIT);
  EXPECT_EQ(driver->adUnitIdIS(), std::nullopt);
  EXPECT_EQ(driver->adUnitIdBN(), std::nullopt);
  EXPECT_EQ(driver->adUnitIdMR(), std::nullopt);
  driver->setup("idfa", true);
  EXPECT_TRUE(driver->isInitializedSDK());
  MaxStub* stub = Max::service()->stub();
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(stub->bannerView(), nullptr) << "no banner over the bottom of the stage";
  EXPECT_EQ(stub->mrecView(), nullptr);
  EXPECT_FALSE(driver->isReadyInterstitial());
  // The substitute's rewarded video is not ready at once. 120 frames are five seconds at 24 frames
  // a second, enough for its load to finish.
  runtime->runFrames(120);
  EXPECT_TRUE(driver->isReadyRewardedAd());
}

TEST_F(DriverTest, WithAServerTheDesktopAsksItForTheUnits) {
  platform::net::setServerSetting("127.0.0.1:1");  // only the request's state matters
  makeDriver();
  platform::net::setServerSetting("");
  EXPECT_NE(driver->apiHelper(), nullptr);
  EXPECT_EQ(driver->adUnitIdRV(), std::nullopt);
  EXPECT_FALSE(driver->isCompletedApi());
}

struct GateCase {
  const char* what;
  bool setupFirst;
};

class DriverGate : public DriverTest, public ::testing::WithParamInterface<GateCase> {};

// Both setup and the reply try to start the SDK, and the start goes through on whichever call
// completes the conditions. With setup first, the driver has to remember the advertising id and
// the permission, since the reply brings neither.
TEST_P(DriverGate, WhicheverComesLastStartsTheSdkOnce) {
  const std::string idfa = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
  platform::net::setServerSetting("127.0.0.1:1");  // a server is set; its reply is handed over below
  makeDriver();
  platform::net::setServerSetting("");
  if (GetParam().setupFirst) {
    driver->setup(idfa, true);
    driver->apiSuccessHandler(kAllUnits);
  } else {
    driver->apiSuccessHandler(kAllUnits);
    driver->setup(idfa, true);
  }
  // This extra call comes when the SDK is already running. It must be turned away, and it is the
  // one that writes the "already initialized" skip line counted below.
  driver->setup(idfa, true);
  // The log says only that the id was obtained (取得済み), while the unit ids are written out in full.
  EXPECT_EQ(linesWith("initSDK() @ SDK 初期化開始。IDFA: 取得済み, AdUnitId IS: IS1, RV: RV1, BN: BN1, MR: MR1"), 1)
      << GetParam().what;
  EXPECT_EQ(linesWith(idfa), 0) << "the advertising id never goes into the log";
  EXPECT_TRUE(driver->isInitializedSDK()) << "the desktop substitute answers at once";
  EXPECT_EQ(linesWith("initSDK() @ スキップ: 初期化中または初期化済み (isInitializedSDK: true, isInitializingSDK: false)"), 1);
  EXPECT_NE(Max::service()->stub(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Order, DriverGate,
                         ::testing::Values(GateCase{"setup before the reply", true},
                                           GateCase{"setup after the reply", false}));

TEST_F(DriverTest, NoIdOrNoPermissionStartsNothingUntilALaterSetupHasBoth) {
  makeDriver();
  driver->setup("", true);
  driver->apiSuccessHandler(kAllUnits);
  // Two lines, because setup and the reply each try to start the SDK and each stop at the empty
  // id.
  EXPECT_EQ(linesWith("initSDK() @ スキップ: IDFA を取得できていない。"), 2);
  driver->setup("idfa", false);
  EXPECT_EQ(linesWith("initSDK() @ スキップ: 広告リクエストが許可されていない。"), 1);
  EXPECT_FALSE(driver->isInitializedSDK());
  // The refused attempts leave nothing behind that blocks a later one, so a call with both the id
  // and the permission starts the SDK without a new reply.
  driver->setup("idfa", true);
  EXPECT_TRUE(driver->isInitializedSDK());
}

TEST_F(DriverTest, InReviewOrNoAdsModeOnlyTheRewardedVideoLoadsAndNoViewIsMade) {
  // The owner's switches are turned off before the driver is made. The reply still gives all four
  // unit ids, so it is the switches and not missing ids that hold back the banner, the rectangle
  // and the interstitial load.
  owner.footer = owner.rectan = owner.interstitial = false;
  makeDriver();
  driver->apiSuccessHandler(kAllUnits);
  driver->setup("idfa", true);
  MaxStub* stub = Max::service()->stub();
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(stub->bannerView(), nullptr);
  EXPECT_EQ(stub->mrecView(), nullptr);
  EXPECT_NE(stub->videoView(), nullptr) << "both video units are set up";
  EXPECT_EQ(linesWith("インステ動画のロードが完了した"), 0);
  // The rewarded load has begun but not finished right after setup, and it becomes ready within
  // the 120 frames run below.
  EXPECT_TRUE(driver->isLoadingReward());
  runtime->runFrames(120);
  EXPECT_TRUE(driver->isReadyRewardedAd());
}

// With the substitute, the interstitial and the rectangle are ready as soon as setup returns,
// while the rewarded video needs some frames. Code that uses it has to check again later.
TEST_F(DriverTest, OnTheDesktopTheSubstituteLoadsTheInterstitialTheRectangleAndLaterTheRewardedVideo) {
  makeDriver();
  driver->apiSuccessHandler(kAllUnits);
  driver->setup("idfa", true);
  EXPECT_TRUE(driver->isReadyInterstitial());
  EXPECT_TRUE(driver->isReadyMRec());
  EXPECT_FALSE(driver->isReadyRewardedAd());
  runtime->runFrames(120);
  EXPECT_TRUE(driver->isReadyRewardedAd());
}

// The wait doubles with each failure in a row and stops growing at 16 seconds: 2000, 4000, 8000,
// 16000, and 16000 again for the fifth.
TEST_F(DriverTest, FailedLoadsWaitTwoFourEightSixteenAndSixteenSecondsAndASuccessStartsOver) {
  startOnPhone();
  for (int expected : {2000, 4000, 8000, 16000, 16000}) {
    sdkEvent("didFailToLoad", "AdUnitID:IS");
    EXPECT_TRUE(driver->isInterstitialRetryWaiting());
    // Clearing the recorded calls makes the counts below cover this round alone. The clock then
    // stops 100 ms before the wait ends, where no load may have started, and goes 100 ms beyond
    // it, where exactly one must have.
    PhoneSdk::calls().clear();
    advanceMs(expected - 100);
    EXPECT_EQ(countCalls("LoadInterstitialAd"), 0) << expected;
    advanceMs(200);
    EXPECT_EQ(countCalls("LoadInterstitialAd"), 1) << expected;
  }
  EXPECT_EQ(linesWith("retryLoadInterstitial() @ インタースティシャルの読み込み再試行. (試行回数:5, 遅延:16000ミリ秒)"), 1);
  sdkEvent("didLoad", "AdUnitID:IS");
  EXPECT_EQ(driver->interstitialLoadRetryAttempt(), 0);
  sdkEvent("didFailToLoad", "AdUnitID:IS");
  // Two lines carry attempt 1 with 2000 ms: one from the first round of the loop and one from this
  // failure after the success. A counter that had not gone back to 0 would have logged attempt 6.
  EXPECT_EQ(linesWith("(試行回数:1, 遅延:2000ミリ秒)"), 2);
}

TEST_F(DriverTest, AFailureWhileTheGameIsSuspendedWaitsForTheNextActivation) {
  startOnPhone();
  main->chudanFlg = 1;
  sdkEvent("didFailToLoad", "AdUnitID:RV");
  EXPECT_FALSE(driver->isRewardRetryWaiting());
  // Twenty seconds is longer than the longest retry wait of 16, so no timer was left running
  // during the suspension.
  advanceMs(20000);
  EXPECT_EQ(countCalls("LoadRewardedAd"), 0);
  main->chudanFlg = 0;
  // Activation starts the held load directly, with no further delay, and clears the hold, which is
  // why the second call adds nothing.
  driver->onActivate();
  EXPECT_EQ(countCalls("LoadRewardedAd"), 1);
  driver->onActivate();
  EXPECT_EQ(countCalls("LoadRewardedAd"), 1) << "a held load restarts once";
}

// startOnPhone leaves the interstitial load in flight. Each question writes its own "no stock"
// warning, but none may send a second load request for the same unit.
TEST_F(DriverTest, AskingWhileALoadIsInFlightAnswersFalseAndStartsNothingNew) {
  startOnPhone();
  EXPECT_TRUE(driver->isLoadingInterstitial());
  EXPECT_FALSE(driver->isReadyInterstitial());
  EXPECT_FALSE(driver->isReadyInterstitial());
  EXPECT_EQ(countCalls("LoadInterstitialAd"), 0);
  EXPECT_EQ(linesWith("[AppLovinMax] <WARNING> isReadyInterstitial() @ インステ在庫なし"), 2);
}

TEST_F(DriverTest, TheUnitsOfAStartedSdkAreSetUpInOrderWithBannerAndRectangleHidden) {
  setDevice(platform::DeviceFacts::android());
  makeDriver();
  driver->apiSuccessHandler("max_in_and=IS&max_re_and=RV&max_ban_and=BN&max_rec_and=MR");
  driver->setup("idfa", true);
  // rfind with position 0 matches only at the start of the string, so this is a prefix test.
  // Consent settings have to be the first call and InitializeSdk the last, so that the SDK starts
  // with them in place.
  EXPECT_EQ(PhoneSdk::calls().front().rfind("SetConsentFlowSettings false ", 0), 0u);
  EXPECT_EQ(PhoneSdk::calls().back(), "InitializeSdk false");
  PhoneSdk::calls().clear();
  // The units are set up in answer to this event and not by setup itself. Each video unit is asked
  // whether it is ready before its load is requested, and each view is hidden right after it is
  // created, so neither appears until the game shows it.
  sdkEvent("didInitializeSdk", "AdUnitID:null");
  EXPECT_EQ(PhoneSdk::calls(), (std::vector<std::string>{"InitInterstitialAd IS", "IsReadyInterstitialAd",
                                                         "LoadInterstitialAd", "InitRewardedAd RV",
                                                         "IsReadyRewardedAd", "LoadRewardedAd",
                                                         "CreateBanner BN bottom_center", "HideBanner BN",
                                                         "CreateMRec MR", "HideMRec MR"}));
}

TEST_F(DriverTest, WithoutAStartedSdkBannerAndRectangleRequestsOnlyWarn) {
  makeDriver();
  driver->showBanner();
  driver->hideBanner();
  driver->showMRec(600, 320, 560);
  driver->hideMRec();
  for (const char* w : {"showBanner() @ 利用不可", "hideBanner() @ 利用不可", "showMRec() @ 利用不可", "hideMRec() @ 利用不可"})
    EXPECT_EQ(linesWith(std::string("<WARNING> ") + w), 1) << w;
  // A refused play returns false and calls nothing on the owner, so the game is never told of a
  // video that did not start.
  EXPECT_FALSE(driver->playInterstitial());
  EXPECT_FALSE(driver->playRewardedAd());
  EXPECT_TRUE(owner.calls.empty());
}

}  // namespace
}  // namespace adtest
