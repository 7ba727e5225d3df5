// The mediation driver's second half: one result per play by the reward rule, the
// revenue, and the rectangle's place in screen pixels.
#include "ad_driver_support.h"

namespace adtest {
namespace {

// One step of a play after its start: at a time, an event of the SDK.
struct Step {
  // Milliseconds since the play began, in rising order; a time already past is not waited for, and
  // its event goes out at once.
  double atMs;
  std::string code;
  // The ad unit the event names. startOnPhone sets up IS, RV, BN and MR.
  std::string unit;
};

struct PlayCase {
  const char* what;
  bool rewarded;
  std::vector<Step> steps;
  // The word that follows the callback's name: finished, canceled or failed.
  std::string result;
  double resultAtMs;  // when the result reaches the owner, after the start
};

class DriverPlay : public DriverTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(DriverPlay, ThePlayEndsWithOneResult) {
  const PlayCase& c = GetParam();
  startOnPhone();
  // Both kinds are in stock, so the play cannot be refused for want of a video.
  PhoneSdk::readyIS() = PhoneSdk::readyRV() = true;
  ASSERT_TRUE(c.rewarded ? driver->playRewardedAd() : driver->playInterstitial());
  EXPECT_TRUE(driver->isPlayingVideoAd());
  // The owner has been told by the time the play call returns, and nothing else has been reported
  // yet.
  EXPECT_EQ(owner.calls, std::vector<std::string>{c.rewarded ? "willPlayRewarded" : "willPlayInterstitial"});
  const double start = runtime->clock().now();
  double endedAt = -1;
  const std::string finished = std::string(c.rewarded ? "finishedRewarded " : "finishedInterstitial ") + c.result;
  // Matches by prefix, so it covers the callbacks of both kinds of ad.
  auto ended = [&] {
    for (auto& call : owner.calls)
      if (call.rfind("finished", 0) == 0) return true;
    return false;
  };
  for (const Step& s : c.steps) {
    // Waits only for what is left until the step's time. With steps at 5000 and 5500 the second
    // wait is about 500, less the turn already spent on delivering the first event.
    advanceMs(s.atMs - (runtime->clock().now() - start));
    PhoneSdk::current()->emit(s.code, "AdUnitID:" + s.unit);
    runtime->step();
    // Keeps the time of the first result only; later steps must not move it.
    if (endedAt < 0 && ended()) endedAt = runtime->clock().now() - start;
  }
  // The result of a rewarded video comes some time after its last event, so more turns are run, at
  // most 100. If none brings a result, endedAt stays -1 and the checks below fail.
  for (int n = 0; n < 100 && !ended(); ++n) {
    runtime->step();
    if (ended()) endedAt = runtime->clock().now() - start;
  }
  int results = 0;
  for (auto& call : owner.calls) results += call.rfind("finished", 0) == 0;
  EXPECT_EQ(results, 1) << c.what;
  EXPECT_EQ(owner.calls.back(), finished) << c.what;
  // The clock moves in whole turns, so the time is compared with a margin of 100 ms.
  EXPECT_NEAR(endedAt, c.resultAtMs, 100) << c.what;
  EXPECT_FALSE(driver->isPlayingVideoAd());
  // Gives a late second result the time to show itself.
  runtime->runFrames(60);
  results = 0;
  for (auto& call : owner.calls) results += call.rfind("finished", 0) == 0;
  EXPECT_EQ(results, 1) << "nothing comes after the result: " << c.what;
}

// A closed rewarded video reports one second after didHide, so a close at 16000 ends at 17000.
// That wait lets a reward at 5500 still count for a close at 5000. Without a reward or a tap the
// length decides: 16 s is finished, 5 s is canceled. A display failure reports at once, by the
// same rule of length: finished after 20 s, failed after 100 ms. Interstitials have no wait.
INSTANTIATE_TEST_SUITE_P(
    RewardRule, DriverPlay,
    ::testing::Values(
        PlayCase{"closed after 16 s with no reward event", true, {{16000, "didHide", "RV"}}, "finished", 17000},
        PlayCase{"closed after 5 s with no reward event", true, {{5000, "didHide", "RV"}}, "canceled", 6000},
        PlayCase{"the reward 500 ms after the close", true,
                 {{5000, "didHide", "RV"}, {5500, "didRewardUser", "RV"}}, "finished", 6000},
        PlayCase{"the reward before the close", true,
                 {{3000, "didRewardUser", "RV"}, {4000, "didHide", "RV"}}, "finished", 5000},
        PlayCase{"a tap on the rewarded video earns the reward", true,
                 {{1000, "didClick", "RV"}, {2000, "didHide", "RV"}}, "finished", 3000},
        PlayCase{"a rewarded video that fails to display after 20 s", true, {{20000, "didFailToDisplay", "RV"}},
                 "finished", 20000},
        PlayCase{"a rewarded video that fails to display at once", true, {{100, "didFailToDisplay", "RV"}}, "failed",
                 100},
        PlayCase{"an interstitial closes with no delay", false, {{3000, "didHide", "IS"}}, "finished", 3000},
        PlayCase{"an interstitial that fails to display", false, {{500, "didFailToDisplay", "IS"}}, "failed", 500},
        PlayCase{"an event of another unit ends nothing", false,
                 {{500, "didHide", "BN"}, {600, "didHide", "RV"}, {1000, "didHide", "IS"}}, "finished", 1000}));

TEST_F(DriverTest, ASecondPlayWhileOneIsPlayingIsRefusedAndTheFirstStillEndsOnce) {
  startOnPhone();
  PhoneSdk::readyIS() = PhoneSdk::readyRV() = true;
  sdkEvent("didLoad", "AdUnitID:RV");
  ASSERT_TRUE(driver->playRewardedAd());
  EXPECT_FALSE(driver->playInterstitial());
  EXPECT_FALSE(driver->playRewardedAd());
  EXPECT_EQ(linesWith("playInterstitial() @ 既に再生中のため再生不可"), 1);
  PhoneSdk::readyRV() = false;  // the play used the loaded video
  sdkEvent("didHide", "AdUnitID:RV");
  // Outlasts the one second between the close and the result. The play was short and brought no
  // reward, hence canceled.
  advanceMs(1100);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"willPlayRewarded", "finishedRewarded canceled"}));
  EXPECT_EQ(countCalls("LoadRewardedAd"), 1) << "the next one loads after the play";
}

TEST_F(DriverTest, NothingLoadedRefusesThePlay) {
  // SetUp left both readiness answers false, so the driver finds no stock, and the owner is not
  // even told that a play will start.
  startOnPhone();
  EXPECT_FALSE(driver->playInterstitial());
  EXPECT_EQ(linesWith("playInterstitial() @ インステ在庫なし"), 1);
  EXPECT_TRUE(owner.calls.empty());
}

TEST_F(DriverTest, EveryPaidImpressionGoesToBothServices) {
  startOnPhone();
  // Each paid event leaves two records, the impression first and then the amount in USD. A revenue
  // of zero is passed on as well.
  sdkEvent("didPayRevenue", "AdUnitID:BN,AdFormat:BANNER,AdNetworkName:Net,Revenue:0.0012");
  sdkEvent("didPayRevenue", "AdUnitID:RV,AdFormat:REWARDED,AdNetworkName:Net,Revenue:0");
  EXPECT_EQ(revenue_, (std::vector<std::string>{"impression BN BANNER Net 0.0012", "attribution 0.0012 USD",
                                                "impression RV REWARDED Net 0", "attribution 0 USD"}));
}

// The attribution total is saved and drives the conversion value: a revenue that is
// no number, endless or below zero would spoil it for good.
TEST_F(DriverTest, ARevenueThatIsNotAFiniteNonNegativeNumberNeverReachesTheAttributionTotal) {
  startOnPhone();
  // The list has text that is no number, both infinities, 1e400, which is too large for a double,
  // a negative amount and NaN.
  for (const char* bad : {"n/a", "Infinity", "-Infinity", "1e400", "-0.5", "NaN"}) {
    // Emptied for each value, so the size of 1 below means the impression alone, with no
    // attribution record.
    revenue_.clear();
    sdkEvent("didPayRevenue", std::string("AdUnitID:RV,AdFormat:REWARDED,AdNetworkName:Net,Revenue:") + bad);
    ASSERT_EQ(revenue_.size(), 1u) << bad;
    EXPECT_EQ(revenue_[0].rfind("impression RV REWARDED Net ", 0), 0u) << bad;
    EXPECT_EQ(linesWith(std::string("didPayRevenue() @ 収益が有効な数値ではないため加算しません: ") + bad), 1) << bad;
  }
}

// The screen values to set before the call, and the pixels expected for the fixed stage point
// (320, 560).
struct PlaceCase {
  const char* what;
  platform::DeviceFacts device;
  double scale, resX, resY, stageW, stageH, origW, origH;
  int x, y;
};

class DriverPlace : public DriverTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(DriverPlace, TheCentreBecomesScreenPixels) {
  const PlaceCase& c = GetParam();
  setDevice(c.device);
  // These are static and outlast the test; the fixture's TearDown sets them back to zero.
  MainShori::screenScale = c.scale;
  MainShori::screenResolutionX = c.resX;
  MainShori::screenResolutionY = c.resY;
  MainShori::STAGE_WIDTH = c.stageW;
  MainShori::STAGE_HEIGHT = c.stageH;
  MainShori::originalDisplayWidth = c.origW;
  MainShori::originalDisplayHeight = c.origH;
  int x = 320, y = 560;
  AppLovinMax::toScreenPixels(x, y);
  EXPECT_EQ(x, c.x) << c.what;
  EXPECT_EQ(y, c.y) << c.what;
}

// The stage is 640 by 1120 and centred in the window. On Android 560 * 1.6875 = 945, and half the
// spare height, (2340 - 1890) / 2 = 225, gives 1170; with 2265 it is 1132.5, cut to 1132. On iOS
// the spare height is added before scaling: (560 + 132.5) * 1.828125 = 1265.98, cut to 1265.
// Across, nothing is spare: 320 * 1.6875 = 540.
INSTANTIATE_TEST_SUITE_P(
    Devices, DriverPlace,
    ::testing::Values(
        PlaceCase{"Android, the window as tall as the screen", platform::DeviceFacts::android(), 1.6875, 1080, 2340,
                  1080, 2340, 0, 0, 540, 1170},
        PlaceCase{"Android, the window shorter than the screen", platform::DeviceFacts::android(), 1.6875, 1080, 2340,
                  1080, 2265, 0, 0, 540, 1132},
        PlaceCase{"iOS", platform::DeviceFacts::iphone(), 1.828125, 0, 0, 0, 0, 640, 1385, 585, 1265},
        PlaceCase{"the desktop", platform::DeviceFacts::desktop(), 1, 640, 1120, 640, 1120, 640, 1120, 320, 560}));

TEST_F(DriverTest, ARectangleThatReloadsWhileWantedShowsAgainWhereItWas) {
  startOnPhone();
  MainShori::screenScale = 1;
  MainShori::screenResolutionX = MainShori::STAGE_WIDTH = 640;
  MainShori::screenResolutionY = MainShori::STAGE_HEIGHT = 1120;
  driver->showMRec(320, 320, 700);
  // The width is kept as a share of the screen: 320 of 640 at scale 1.
  EXPECT_DOUBLE_EQ(driver->pctMrecWidth(), 0.5);
  PhoneSdk::calls().clear();
  // The driver asks the owner whether the rectangle is wanted; with true, a finished load places
  // it again from the remembered share and centre and then shows it.
  owner.shownRectan = true;
  sdkEvent("didLoad", "AdUnitID:MR");
  EXPECT_EQ(PhoneSdk::calls(), (std::vector<std::string>{"UpdateMRecPosition MR 0.5 320 700", "ShowMRec MR"}));
  EXPECT_TRUE(driver->isReadyMRec());
  // A failed load takes the readiness back. The event names no network, so that part of the log
  // line is empty.
  sdkEvent("didFailToLoad", "AdUnitID:MR");
  EXPECT_FALSE(driver->isReadyMRec());
  EXPECT_EQ(linesWith("didFailToLoad() @ MRec の読み込みに失敗した。(AdNetwork: )"), 1);
}

}  // namespace
}  // namespace adtest
