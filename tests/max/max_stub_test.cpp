// The desktop substitute: its events for each operation, the rewarded load counted in
// frames, the placeholder video's buttons, the banner's panel and the rectangle's place.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "max/MaxAdViewPosition.h"
#include "max/stub/MaxStub.h"
#include "max/stub/MaxStubAdView.h"
#include "max/stub/MaxStubBannerAdView.h"
#include "max/stub/MaxStubVideoAdView.h"
#include "max_fixture.h"
#include "platform/native/extension_context.h"

namespace {

// Drives MaxStub directly on a real stage and compares the order of what it reports. Status events
// are recorded as "code level" and stage activation changes as plain words in the same list, so a
// test can check how the two interleave. Time passes only when a test runs frames, which makes
// load delays and refreshes exact. Clicks go through pressOn and reach the placeholder's buttons
// as ordinary input.
class StubTest : public MaxTest {
 protected:
  void SetUp() override {
    MaxTest::SetUp();
    stub = std::make_unique<MaxStub>(runtime->stage());
    stub->addEventListener(platform::native::StatusEvent::STATUS, [this](platform::Event& e) {
      auto* s = e.as<platform::native::StatusEvent>();
      events.push_back(s->code() + " " + s->level());
    });
    runtime->stage().addEventListener(platform::Event::ACTIVATE, [this](platform::Event&) { events.push_back("stage activate"); });
    runtime->stage().addEventListener(platform::Event::DEACTIVATE,
                                      [this](platform::Event&) { events.push_back("stage deactivate"); });
  }
  void TearDown() override {
    // The stub was built on the runtime's stage, so it goes first; the base TearDown then ends the
    // runtime.
    stub.reset();
    MaxTest::TearDown();
  }

  // Both video units set up and a show of the kind under way.
  void showVideo(bool rewarded) {
    // Initialisation and both unit ids come before any show, because a show without its unit id is
    // refused.
    stub->initialize();
    stub->initInterstitialAd("IS");
    stub->initRewardedAd("RV");
    if (rewarded) {
      stub->loadRewarded();
      // A rewarded video has to wait out its load delay; an interstitial is ready as soon as the
      // stub is initialised.
      runtime->runFrames(stub->rewardedLoadDelayFrames());
      ASSERT_TRUE(stub->isReadyRewardedAd());
      ASSERT_TRUE(stub->showRewardedAd());
    } else {
      ASSERT_TRUE(stub->showInterstitialAd());
    }
    // Drops the events of setup and show, so the tests see only what the button press adds.
    events.clear();
  }

  std::unique_ptr<MaxStub> stub;
};

// No unit is known at initialisation, so the level carries the text null as its id. Later events
// name the unit set by the matching init call.
TEST_F(StubTest, InitialiseRaisesItsEventAtOnceAndTheInterstitialIsReadyFromThenOn) {
  EXPECT_FALSE(stub->isReadyInterstitialAd());
  stub->initialize();
  EXPECT_EQ(events, std::vector<std::string>{"didInitializeSdk AdUnitID:null"});
  EXPECT_TRUE(stub->isReadyInterstitialAd());
  stub->initInterstitialAd("IS");
  stub->loadInterstitialAd();
  EXPECT_EQ(events.back(), "didLoad AdUnitID:IS");
}

TEST_F(StubTest, TheRewardedVideoIsReadyOnTheHundredAndTwentiethFrameAfterItsLoad) {
  EXPECT_EQ(stub->rewardedLoadDelayFrames(), 120) << "5 s at 24 frames a second";
  stub->initialize();
  stub->initRewardedAd("RV");
  stub->loadRewarded();
  // The frames add up to 60 + 59 = 119, one short of the delay, and the last single frame
  // completes 120. Had the second request restarted the count, the video would not be ready until
  // frame 180.
  runtime->runFrames(60);
  stub->loadRewarded();  // a second request does not restart the count
  runtime->runFrames(59);
  EXPECT_FALSE(stub->isReadyRewardedAd());
  runtime->runFrames(1);
  EXPECT_TRUE(stub->isReadyRewardedAd());
  EXPECT_EQ(events.back(), "didLoad AdUnitID:RV");
}

struct ButtonCase {
  const char* what;
  bool rewarded;
  // A pointer to the view's getter rather than to a button, because the view exists only after the
  // show, long after this table is built.
  platform::Sprite* (MaxStubVideoAdView::*button)() const;
  std::vector<std::string> events;
};

class StubButtons : public StubTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(StubButtons, EachButtonEndsThePlaceholderVideoItsOwnWay) {
  const ButtonCase& c = GetParam();
  showVideo(c.rewarded);
  MaxStubVideoAdView* view = stub->videoView();
  // The assertions in showVideo leave only that helper when they fail, so this check keeps the
  // test from going on without a view.
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->parent(), stub->adLayer());
  pressOn(*(view->*c.button)());
  EXPECT_EQ(events, c.events) << c.what;
  // The view is read after it has left the layer, so the stub must keep it alive beyond the close.
  EXPECT_EQ(view->parent(), nullptr);
  EXPECT_FALSE(stub->isReadyRewardedAd()) << "a rewarded video must be loaded again";
}

// The stage becomes active before the result is reported. Only the reward button adds
// didRewardUser, and it comes after didHide; a failure reports didFailToDisplay in place of
// didHide.
INSTANTIATE_TEST_SUITE_P(
    Buttons, StubButtons,
    ::testing::Values(
        ButtonCase{"watched to the end", true, &MaxStubVideoAdView::rewardButton,
                   {"stage activate", "didHide AdUnitID:RV", "didRewardUser AdUnitID:RV"}},
        ButtonCase{"stopped", true, &MaxStubVideoAdView::cancelButton, {"stage activate", "didHide AdUnitID:RV"}},
        ButtonCase{"closed", true, &MaxStubVideoAdView::xButton, {"stage activate", "didHide AdUnitID:RV"}},
        ButtonCase{"failed", true, &MaxStubVideoAdView::failedButton,
                   {"stage activate", "didFailToDisplay AdUnitID:RV"}},
        ButtonCase{"interstitial closed", false, &MaxStubVideoAdView::closeButton,
                   {"stage activate", "didHide AdUnitID:IS"}},
        ButtonCase{"interstitial ×", false, &MaxStubVideoAdView::xButton, {"stage activate", "didHide AdUnitID:IS"}},
        ButtonCase{"interstitial failed", false, &MaxStubVideoAdView::failedButton,
                   {"stage activate", "didFailToDisplay AdUnitID:IS"}}));

TEST_F(StubTest, AShowPutsTheViewOnTopWithTheKindsLookAndSuspendsTheStageNotTheApp) {
  stub->initialize();
  stub->initInterstitialAd("IS");
  stub->initRewardedAd("RV");
  events.clear();
  ASSERT_TRUE(stub->showInterstitialAd());
  // The display is reported before the stage is deactivated, the mirror image of closing, where
  // activation comes first.
  EXPECT_EQ(events, (std::vector<std::string>{"didDisplay AdUnitID:IS", "stage deactivate"}));
  MaxStubVideoAdView* view = stub->videoView();
  EXPECT_EQ(view->titleText(), "ダミー動画インタースティシャル (VideoAd)");
  EXPECT_EQ(view->adUnitIdText(), "AdUnitId: IS");
  // An interstitial offers close and failed; the reward and cancel buttons belong to the rewarded
  // look and stay hidden.
  EXPECT_TRUE(view->closeButton()->visible);
  EXPECT_FALSE(view->rewardButton()->visible);
  EXPECT_FALSE(view->cancelButton()->visible);
  EXPECT_TRUE(view->failedButton()->visible);
}

TEST_F(StubTest, ASecondPressAfterACloseRaisesNothing) {
  showVideo(false);
  MaxStubVideoAdView* view = stub->videoView();
  pressOn(*view->closeButton());
  const auto after = events;
  // The close hid the view, so the test puts the button, the layer and the view back by hand.
  // Without this the second press would hit nothing and the test would prove nothing.
  view->closeButton()->visible = true;
  runtime->stage().addChild(stub->adLayer()->self());
  stub->adLayer()->addChild(view->self());
  pressOn(*view->closeButton());
  EXPECT_EQ(events, after);
}

// Being initialised is not enough: each kind also needs its own unit id. The refusal shows only in
// the return value, with no failure event.
TEST_F(StubTest, AShowWithoutAVideoInitAnswersFalseAndRaisesNothing) {
  stub->initialize();
  events.clear();
  EXPECT_FALSE(stub->showInterstitialAd());
  EXPECT_FALSE(stub->showRewardedAd());
  EXPECT_TRUE(events.empty());
}

TEST_F(StubTest, TheBannerSitsAtItsPositionAndHideRaisesCollapsedEvenWhenNeverShown) {
  stub->createBanner("BN", MaxAdViewPosition::BOTTOM_CENTER);
  stub->hideBanner("BN");
  EXPECT_EQ(events, (std::vector<std::string>{"didLoad AdUnitID:BN", "didAdCollapsed AdUnitID:BN"}));
  MaxStubBannerAdView* banner = stub->bannerView();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->adWidth(), 640);
  EXPECT_EQ(banner->adHeight(), 100);
  // 1020 plus the banner height of 100 is 1120, the lower edge of the stage.
  EXPECT_DOUBLE_EQ(banner->y, 1020);
  // Creating a banner loads it but does not put it on the layer; only showBanner does that.
  EXPECT_EQ(banner->parent(), nullptr);
  stub->showBanner("BN");
  EXPECT_EQ(banner->parent(), stub->adLayer());
  EXPECT_TRUE(banner->isAutoRefreshing());
  EXPECT_EQ(events.back(), "didAdExpanded AdUnitID:BN");
  stub->hideBanner("BN");
  EXPECT_EQ(banner->parent(), nullptr);
  EXPECT_FALSE(banner->isAutoRefreshing());
}

TEST_F(StubTest, TheOtherBannerPositionsAreTopAndCentreOnlyAnyOtherIsRefused) {
  stub->createBanner("BN", MaxAdViewPosition::TOP_CENTER);
  EXPECT_DOUBLE_EQ(stub->bannerView()->y, 0);
  stub->createBanner("BN2", MaxAdViewPosition::CENTERED);
  // Centred on the same height: (1120 - 100) / 2 = 510.
  EXPECT_DOUBLE_EQ(stub->bannerView()->y, 510);
  events.clear();
  // Caught by hand instead of with EXPECT_THROW, because the message has to be compared as well.
  try {
    stub->createBanner("BN3", MaxAdViewPosition::TOP_LEFT);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "Not supported ad position. adPosition: top_left");
  }
  EXPECT_TRUE(events.empty()) << "no didLoad for a refused position";
}

TEST_F(StubTest, ATapOnTheBannerPanelMovesItOnAndStopsTheRefreshUntilTheNextShow) {
  stub->createBanner("BN", MaxAdViewPosition::BOTTOM_CENTER);
  stub->showBanner("BN");
  MaxStubBannerAdView* banner = stub->bannerView();
  EXPECT_EQ(banner->placementIndex(), 1) << "a new banner starts small at the top centre";
  // Each press moves one placement on and wraps after the last, so the index goes 1, 2, 0.
  pressOn(*banner->panel());
  EXPECT_EQ(banner->placementIndex(), 2);
  pressOn(*banner->panel());
  EXPECT_EQ(banner->placementIndex(), 0) << "after 2 comes 0";
  EXPECT_FALSE(banner->isAutoRefreshing());
  // The tap's stop is not permanent: hiding and showing the banner starts the refresh again.
  stub->hideBanner("BN");
  stub->showBanner("BN");
  EXPECT_TRUE(banner->isAutoRefreshing());
}

TEST_F(StubTest, TheRefreshMovesThePanelEveryFifteenSeconds) {
  stub->createBanner("BN", MaxAdViewPosition::BOTTOM_CENTER);
  stub->showBanner("BN");
  MaxStubBannerAdView* banner = stub->bannerView();
  // Shortened to one second, so that each run of 24 frames covers one refresh interval.
  banner->setAutoRefreshInterval(1);
  EXPECT_DOUBLE_EQ(banner->getAutoRefreshInterval(), 1);
  const auto& p = banner->placements();
  for (int tick = 0; tick < 20; ++tick) {
    runtime->runFrames(24);
    const int i = banner->placementIndex();
    ASSERT_GE(i, 0);
    ASSERT_LE(i, 2);
    // The test does not predict which placement comes next. It checks that the panel's position
    // and scale agree with the table entry that the index names.
    EXPECT_DOUBLE_EQ(banner->panel()->x, p[i].x);
    EXPECT_DOUBLE_EQ(banner->panel()->y, p[i].y);
    EXPECT_DOUBLE_EQ(banner->panel()->scaleX, p[i].scale);
  }
}

TEST_F(StubTest, TheRectangleIsDrawnAtItsWidthFractionCentredOnThePoint) {
  stub->createMRec("MR");
  stub->createMRec("MR2");
  EXPECT_EQ(events, (std::vector<std::string>{"didLoad AdUnitID:MR", "didLoad AdUnitID:MR2"}))
      << "every create raises its load";
  MaxStubAdView* view = stub->mrecView();
  EXPECT_EQ(view->adUnitIdText(), "AdUnitId: MR") << "the view of the first create is kept";
  EXPECT_EQ(view->name, "Max_300x250");
  // The fraction is of the stage width: 0.5 * 640 = 320. The height follows the 300 by 250 shape,
  // 320 * 250 / 300, about 266.67. The last two arguments are the centre, not the corner.
  stub->updateMRecPosition("any", 0.5, 320, 560);
  const platform::Rect r = view->getBounds(nullptr);
  EXPECT_NEAR(r.width, 320, 1e-9);
  EXPECT_NEAR(r.height, 266.6667, 1e-3);
  EXPECT_NEAR(r.x + r.width / 2, 320, 1e-9);
  EXPECT_NEAR(r.y + r.height / 2, 560, 1e-9);
  stub->showMRec("any");
  EXPECT_EQ(view->parent(), stub->adLayer());
  // The event names the unit of the latest create, although the view still shows the first one's
  // id. The id passed to showMRec does not matter here.
  EXPECT_EQ(events.back(), "didAdExpanded AdUnitID:MR2");
  stub->hideMRec("any");
  EXPECT_EQ(view->parent(), nullptr);
}

// Nothing has been created yet, so each call must return without a view and without an event.
TEST_F(StubTest, CallsOnViewsThatDoNotExistDoNothing) {
  stub->updateMRecPosition("MR", 0.5, 0, 0);
  stub->showMRec("MR");
  stub->hideMRec("MR");
  stub->showBanner("BN");
  stub->hideBanner("BN");
  stub->destroyBanner("BN");
  stub->destroyMRec("MR");
  EXPECT_TRUE(events.empty());
}

TEST_F(StubTest, ASecondSubstituteFindsTheLayerOfTheFirst) {
  platform::Sprite* layer = stub->adLayer();
  EXPECT_EQ(layer->name, MaxStub::AD_LAYER_NAME);
  // The layer itself takes no touches, so it does not catch input meant for what lies below.
  EXPECT_FALSE(layer->mouseEnabled);
  // Disposing leaves the layer on the stage, which keeps the pointer above valid. The second stub
  // then takes over that layer instead of adding another, so the stage still has one child.
  stub->dispose();
  MaxStub second(runtime->stage());
  EXPECT_EQ(second.adLayer(), layer);
  EXPECT_EQ(runtime->stage().numChildren(), 1);
}

}  // namespace
