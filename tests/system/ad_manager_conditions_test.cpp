// The ad manager's modes and interstitial conditions: the scene-change count, the
// seconds since the last interstitial and rewarded video, the view counters, the
// review-mode reply and the no-ads flag, and what the two modes hold back.
#include "ad_test_support.h"
#include "lib/InterAdMC.h"

namespace adtest {
namespace {

// The tests put the real manager into a state from outside (by the clock, the shared store, scene
// changes or a hand-fed server reply) and then read it back through its getters or by counting
// recorded trace lines. Set-up order matters: startUpAds comes before anything that looks at the
// clip, and startSdk before anything that looks at the substitute's views. The no-ads flag lives
// in the store, while review mode is set by the reply handler. Three parameterised fixtures run
// one test body over a table of stored values, replies or modes.
TEST_F(AdTest, OnTheDesktopNoReviewRequestIsSentAndReviewModeIsOff) {
  EXPECT_EQ(linesWith("[AdManager] CheckSinsaMode() @ iOS ではないので審査モード OFF にします。"), 1);
  EXPECT_EQ(linesWith("SinsaCheckApi"), 0);
  EXPECT_FALSE(ads->isSinsaMode());
  EXPECT_TRUE(ads->sinsaCheck());
}

// The fixture's server setting is the empty string here, so a simulated minute gives any delayed
// request time to show up in the trace. The ad unit id stays an empty optional rather than an
// empty string.
TEST_F(AdTest, WithNoServerTheStartUpAsksForNoUnitsAndGoesOn) {
  advanceMs(60000);
  EXPECT_EQ(linesWith("[AppLovinMax_API]"), 0) << "no request that could only fail";
  EXPECT_FALSE(ads->isReadyInterstitial());
  EXPECT_FALSE(ads->maxAd()->adUnitIdIS().has_value());
}

// Start-up of the first scene counts nothing. The changes to B and back to A then count one each,
// which gives 2, and the reset brings the count back to 0.
TEST_F(AdTest, SceneChangesAreCountedUntilTheConditionsAreReset) {
  startUpAds();
  startScenes();
  EXPECT_EQ(ads->getLastInterChangeCnt(), 0) << "the first scene leaves none";
  changeTo(sctest::SceneB::sceneClass());
  changeTo(sctest::SceneA::sceneClass());
  EXPECT_EQ(ads->getLastInterChangeCnt(), 2);
  ads->resetInterAdCondition();
  EXPECT_EQ(ads->getLastInterChangeCnt(), 0);
  EXPECT_EQ(linesWith("[AdManager] resetInterAdCondition() @ インステ条件をリセットしました。"), 1);
}

// The two clocks are separate. After 125000 ms both read about 125 seconds, and the interstitial
// reset takes only its own back to zero. The interstitial reading is given a second of slack
// either way, the rewarded one none.
TEST_F(AdTest, SecondsCountFromConstructionUntilTheFirstReset) {
  EXPECT_LE(ads->getLastInterSec(), 1);
  advanceMs(125000);
  EXPECT_GE(ads->getLastInterSec(), 124);
  EXPECT_LE(ads->getLastInterSec(), 126);
  EXPECT_EQ(ads->getLastRewardVideoSec(), 125);
  ads->resetInterAdCondition();
  EXPECT_LE(ads->getLastInterSec(), 1);
  EXPECT_EQ(ads->getLastRewardVideoSec(), 125) << "only a finished rewarded video resets this one";
}

TEST_F(AdTest, ViewCountersReadZeroWhenAbsentAndResetWithoutAFlush) {
  EXPECT_EQ(ads->getInterstitialViewsCount(), 0);
  EXPECT_EQ(ads->getRewardedAdViewsCount(), 0);
  // The getters must convert, since the store may hold text or a number: "4" reads as 4 and the
  // number 2 as 2.
  store.data["System.ISCount"] = "4";  // a number comes back as text after a restart
  store.data["System.RVCount"] = 2;
  EXPECT_EQ(ads->getInterstitialViewsCount(), 4);
  EXPECT_EQ(ads->getRewardedAdViewsCount(), 2);
  // Zeroing the count here means the check below sees only flushes made by the two resets, which
  // change the stored values without writing them out.
  store.flushes = 0;
  ads->resetInterstitialViewsCount();
  ads->resetRewardedAdViewsCount();
  EXPECT_EQ(ads->getInterstitialViewsCount(), 0);
  EXPECT_EQ(ads->getRewardedAdViewsCount(), 0);
  EXPECT_EQ(store.flushes, 0);
}

struct NoAdsCase {
  const char* what;
  // Undefined and null are different cases: undefined leaves the store untouched, while null is
  // really stored under the key and must still read as false.
  platform::Value stored;  // undefined: the key is absent
  bool noAds;
};

class NoAdsFlag : public AdTest, public ::testing::WithParamInterface<NoAdsCase> {};

// The value is stored after the manager was built, so the test passes only if isNoAdMode reads the
// store when asked instead of keeping a copy from construction. The text "false" must read as
// false, although it is not an empty string.
TEST_P(NoAdsFlag, TheFlagIsReadAtEveryQuestion) {
  if (!GetParam().stored.isUndefined()) store.data["System.NoAds"] = GetParam().stored;
  EXPECT_EQ(ads->isNoAdMode(), GetParam().noAds) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Stored, NoAdsFlag,
                         ::testing::Values(NoAdsCase{"absent", platform::Value(), false},
                                           NoAdsCase{"false", platform::Value(false), false},
                                           NoAdsCase{"true", platform::Value(true), true},
                                           NoAdsCase{"the text false", platform::Value("false"), false},
                                           NoAdsCase{"the text true", platform::Value("true"), true},
                                           NoAdsCase{"null", platform::Value::null(), false}));

struct SinsaCase {
  const char* what;
  std::string reply;  // "{v}" stands for the app's version
  bool sinsa;
};

// The reply goes straight into the success handler, so no request or server is needed to reach
// either outcome.
class SinsaReply : public AdTest, public ::testing::WithParamInterface<SinsaCase> {};

TEST_P(SinsaReply, ReviewModeHoldsExactlyForTheVersionUnderReview) {
  startUpAds();
  // The cases tell "this version" from another one, which means nothing if the version is empty.
  ASSERT_FALSE(MainShori::vNo.empty());
  std::string reply = GetParam().reply;
  // The placeholder is three characters long, hence the 3. Replies without it, such as the empty
  // one, pass through unchanged.
  if (auto at = reply.find("{v}"); at != std::string::npos) reply.replace(at, 3, MainShori::vNo);
  ads->sinsaApiSuccessHandler(reply);
  EXPECT_EQ(ads->isSinsaMode(), GetParam().sinsa) << GetParam().what;
  EXPECT_EQ(ads->sinsaCheck(), !GetParam().sinsa);
  EXPECT_EQ(ads->interAdMC()->isHouchiListening(), !GetParam().sinsa) << "review mode stops the idle check";
}

// The value after the key is compared exactly: a trailing line break is enough to make it a
// different version. A reply without the key, even an empty one, turns review mode on.
INSTANTIATE_TEST_SUITE_P(
    Replies, SinsaReply,
    ::testing::Values(SinsaCase{"this version", "sinsei_v_no={v}", true},
                      SinsaCase{"this version and a line break", "sinsei_v_no={v}\n", false},
                      SinsaCase{"another version", "sinsei_v_no=0.0.1", false},
                      SinsaCase{"no key", "version={v}", true}, SinsaCase{"an empty reply", "", true}));

TEST_F(AdTest, OnIosTheReviewRequestGoesOutAndFailsAtOnceWithoutAServer) {
  setDevice(platform::DeviceFacts::iphone());
  // A second manager is built because the request leaves from the constructor, and the fixture's
  // own manager was made with desktop facts. The device must therefore be switched first. The
  // error line is there without a single step of the runtime.
  AdManager ios("ja");
  EXPECT_EQ(linesWith("[SinsaCheckApi] <ERROR> "), 1);
  EXPECT_FALSE(ios.isSinsaMode()) << "review mode stays off until a reply";
}

struct HeldCase {
  const char* what;
  bool sinsa;
};

// Both modes must hold back the same things, so one test body runs for each and only enterMode
// differs.
class HeldBack : public AdTest, public ::testing::WithParamInterface<HeldCase> {
 protected:
  void enterMode() {
    if (GetParam().sinsa) ads->sinsaApiSuccessHandler("sinsei_v_no=" + MainShori::vNo);
    else store.data["System.NoAds"] = true;
  }
};

TEST_P(HeldBack, TheModeHoldsBackTheClipTheBannerAndTheRectanglesButNotRewardedVideosOrHouseAds) {
  startUpAds();
  startSdk();
  // The mode is entered after the SDK has started with all its units, so an ad that stays away
  // below is held back by the mode and not for want of something to show.
  enterMode();
  EXPECT_FALSE(ads->showInterAdMC(InterAdType::SCENE_CHANGE));
  EXPECT_FALSE(ads->interAdMC()->visible);
  EXPECT_FALSE(ads->shouldLoadInterstitial());
  ads->showFooter();
  ads->showRectan(ads->interAdMC()->adDummy());
  EXPECT_EQ(stub()->bannerView()->parent(), nullptr);
  EXPECT_EQ(stub()->mrecView()->parent(), nullptr);
  EXPECT_FALSE(ads->isShownFooter());

  // The setting and the listening are separate: switching the idle check on is remembered, but
  // nothing listens while the mode holds.
  ads->setHouchiOn(true);
  EXPECT_TRUE(ads->interAdMC()->isEnabledHouchi());
  EXPECT_FALSE(ads->interAdMC()->isHouchiListening()) << "the clip keeps its idle check off";

  ads->showJishaWall();
  EXPECT_TRUE(ads->isShownJishaWall()) << "house ads look at neither mode";
  ads->closeJishaWall();

  loadRewarded();
  std::vector<std::string> results;
  ads->playRewardedAd("StageHint", [&](const std::string& r) { results.push_back(r); });
  ASSERT_EQ(stub()->videoView()->parent(), stub()->adLayer()) << "rewarded videos play in every mode";
  pressOn(*stub()->videoView()->rewardButton());
  // The result of a rewarded video comes about a second after its close, so the test runs slightly
  // longer than that before it looks.
  advanceMs(1100);
  EXPECT_EQ(results, std::vector<std::string>{"finished"});
}

INSTANTIATE_TEST_SUITE_P(Modes, HeldBack,
                         ::testing::Values(HeldCase{"review mode", true}, HeldCase{"no-ads mode", false}));

}  // namespace
}  // namespace adtest
