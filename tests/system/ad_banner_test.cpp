// The banner and the rectangle through the ad manager on the desktop substitute:
// shown where asked, hidden and shown again around full-screen layers without
// losing what was asked for, and the one rectangle shared by two places.
#include "Zengamen.h"
#include "ad_test_support.h"
#include "lib/InterAdMC.h"
#include "platform/sprite.h"

namespace adtest {
namespace {

// Drives the ad manager and then looks at the substitute's own views, so a test sees what is on
// the screen and not only what the manager remembers.
class BannerTest : public AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    startUpAds();
    startSdk();
    // The art covers 170 to 470 across and 600 to 850 down. Its centre is therefore (320, 725) and
    // its width 300, the numbers the tests below expect for this frame.
    frame = std::make_shared<platform::Sprite>();
    frame->graphics.beginFill(0x808080);
    frame->graphics.drawRect(0, 0, 300, 250);
    frame->x = 170;
    frame->y = 600;
    main->addChild(frame);
  }

  // A view counts as up while it hangs on the ad layer, so hiding has to take it off that layer.
  bool bannerUp() { return stub()->bannerView()->parent() == stub()->adLayer(); }
  bool rectUp() { return stub()->mrecView()->parent() == stub()->adLayer(); }
  platform::Point rectCentre() {
    const platform::Rect r = stub()->mrecView()->getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  double rectWidth() { return stub()->mrecView()->getBounds(nullptr).width; }

  std::shared_ptr<platform::Sprite> frame;
};

TEST_F(BannerTest, TheFooterShowsAtTheBottomAndCloses) {
  EXPECT_FALSE(bannerUp()) << "made hidden when the SDK started";
  ads->showFooter();
  EXPECT_TRUE(bannerUp());
  // The y is the banner's top edge: 100 above the bottom at 1120, which is 1020.
  EXPECT_DOUBLE_EQ(stub()->bannerView()->y, 1120 - 100);
  ads->closeFooter();
  EXPECT_FALSE(bannerUp());
  EXPECT_FALSE(ads->isShownFooter());
}

TEST_F(BannerTest, TheRectangleTakesTheTargetsWidthAndCentre) {
  ads->showRectan(frame.get());
  ASSERT_TRUE(rectUp());
  EXPECT_NEAR(rectWidth(), 300, 1e-6);
  EXPECT_NEAR(rectCentre().x, 320, 1e-6);
  EXPECT_NEAR(rectCentre().y, 725, 1e-6);
  ads->closeRectan();
  EXPECT_FALSE(rectUp());
  ads->showRectan();
  EXPECT_NEAR(rectCentre().y, 725, 1e-6) << "without a target the last place is used";
}

// The result's ad frame has its art centred on its origin: the place is its own area,
// and the substitute draws what the ad service was given.
TEST_F(BannerTest, TheRectangleLiesOnTheTargetsAreaWhereverItsArtHasItsOrigin) {
  // The art starts at a different offset in each case, and the target is moved the other way by
  // the same amount, so the area and the expected numbers are the same for all three.
  struct Case {
    const char* what;
    double left, top;  // where the art starts, from the target's origin
  };
  for (Case c : {Case{"origin at the top left", 0, 0}, Case{"origin at the centre", -150, -125},
                 Case{"origin at the bottom right", -300, -250}}) {
    auto holder = std::make_shared<platform::Sprite>();
    // A place worked out from the target's own x and y alone would be off by 20 and 40.
    holder->x = 20;  // inside a moved container, as the result's frame is
    holder->y = 40;
    auto target = std::make_shared<platform::Sprite>();
    target->graphics.beginFill(0x808080);
    target->graphics.drawRect(c.left, c.top, 300, 250);
    // With the origin at the centre, x is 300 + 150 = 450. The art then starts at 450 - 150 = 300,
    // the holder adds 20, and half the width brings the centre to 320 + 150 = 470. Down the screen
    // it is 600 + 40 + 125 = 765.
    target->x = 300 - c.left;  // its area: 320 to 620 across, 640 to 890 down
    target->y = 600 - c.top;
    holder->addChild(target);
    main->addChild(holder);
    ads->showRectan(target.get());
    EXPECT_NEAR(rectCentre().x, 470, 1e-6) << c.what;
    EXPECT_NEAR(rectCentre().y, 765, 1e-6) << c.what;
    EXPECT_NEAR(rectWidth(), 300, 1e-6) << c.what;
    main->removeChild(holder.get());
  }
}

TEST_F(BannerTest, HidingAllAdsKeepsWhatWasAskedForAndShowingThemAgainRestoresIt) {
  ads->showFooter();
  ads->showRectan(frame.get());
  ads->hideAllAds();
  EXPECT_FALSE(bannerUp());
  EXPECT_FALSE(rectUp());
  ads->unHideAllAds();
  EXPECT_TRUE(bannerUp());
  EXPECT_TRUE(rectUp());
}

TEST_F(BannerTest, TheGameSuspendedHidesTheAdsAndItsResumeShowsThemAgain) {
  ads->setChudanFukkiOn(false);  // no resume interstitial in front of the banner
  ads->showFooter();
  runtime->postInput(platform::Runtime::InputKind::Deactivate);
  // Posted input is handled in the next turn, so the step must come before the flag and the banner
  // are read.
  runtime->step();
  EXPECT_EQ(main->chudanFlg, 1);
  EXPECT_FALSE(bannerUp());
  runtime->postInput(platform::Runtime::InputKind::Activate);
  runtime->step();
  EXPECT_EQ(main->chudanFlg, 0);
  EXPECT_TRUE(bannerUp());
}

TEST_F(BannerTest, WhileTheInterAdClipIsUpTheBannerWaitsAndTheRectangleStaysAtTheClip) {
  ads->showRectan(frame.get());
  // Asserted because the next line needs the clip to be there to ask for its placeholder.
  ASSERT_TRUE(ads->showInterAdMC(InterAdType::SCENE_CHANGE));
  const platform::Rect dummy = ads->interAdMC()->adDummy()->getBounds(nullptr);
  EXPECT_NEAR(rectCentre().y, dummy.y + dummy.height / 2, 1e-6) << "the clip's place wins";
  EXPECT_NEAR(rectWidth(), dummy.width, 1e-6);

  ads->showFooter();
  EXPECT_FALSE(bannerUp()) << "only wanted while the clip is up";
  // Withdraws only the scene's wish. The view stays for the clip and goes when the clip closes,
  // since by then nobody wants it.
  ads->closeRectan();
  EXPECT_TRUE(rectUp()) << "the native rectangle stays at the clip's place";
  EXPECT_NEAR(rectCentre().y, dummy.y + dummy.height / 2, 1e-6);

  ads->closeInterAdMC();
  EXPECT_TRUE(bannerUp()) << "the clip's close shows the banner";
  EXPECT_FALSE(rectUp()) << "no rectangle is wanted any more";
}

TEST_F(BannerTest, ClosingTheClipPutsTheRectangleBackWhereTheSceneHadIt) {
  ads->showRectan(frame.get());
  ads->showInterAdMC(InterAdType::CHUDAN);
  ads->closeInterAdMC();
  // Here the scene's wish was never withdrawn, so the rectangle outlives the clip and returns to
  // the frame's centre.
  EXPECT_TRUE(rectUp());
  EXPECT_NEAR(rectCentre().y, 725, 1e-6);
}

TEST_F(BannerTest, TheHouseFullScreenAdHidesBothAndItsStopShowsThemAgain) {
  ads->showFooter();
  ads->showRectan(frame.get());
  ads->showJishaZengamen();
  EXPECT_FALSE(bannerUp());
  EXPECT_FALSE(rectUp());
  EXPECT_TRUE(ads->isShownJishaZengamen());
  ads->closeJishaZengamen();
  EXPECT_TRUE(bannerUp());
  EXPECT_TRUE(rectUp());
}

TEST_F(BannerTest, ClosingAllAdsWithTheClipUpClosesItAndResetsTheConditions) {
  ads->showFooter();
  ads->addSceneChangeCnt();
  ads->showInterAdMC(InterAdType::SCENE_CHANGE);
  ads->closeAllAdsAndJisha();
  EXPECT_FALSE(ads->isShownInterAdMC());
  EXPECT_EQ(ads->getLastInterChangeCnt(), 0);
  EXPECT_FALSE(bannerUp());
  // Unlike hideAllAds, this drops the request itself. Closing the clip alone would have brought
  // the wanted banner and rectangle back, so both must be forgotten as well as hidden.
  EXPECT_FALSE(ads->isShownFooter());
  EXPECT_FALSE(rectUp());
}

}  // namespace
}  // namespace adtest
