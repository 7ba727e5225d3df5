// The inter-ad clip: its idle check, its two designs, and what showing and closing
// it do to sound, the rectangle and the application's callbacks.
#include "Zengamen.h"
#include "ad_test_support.h"
#include "common/AdZengamen.h"
#include "lib/InterAdMC.h"
#include "system/Ad/NativeWebViewPackage.h"
#include "lib/SoundMaster.h"
#include "platform/sprite.h"

namespace adtest {
namespace {

class ClipTest : public AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    // The sound master is created first, because showing the clip mutes it and closing the clip
    // releases it.
    main->soundMaster = std::make_unique<SoundMaster>(main.get());
    startUpAds();
    startSdk();
    // If the rectangle is not ready, this fatal check ends SetUp and the test body is not run, so
    // no test meets a null clip. The pointer is only borrowed from the ad manager.
    ASSERT_TRUE(ads->isReadyInterAdRectan());
    clip = ads->interAdMC();
  }
  InterAdMC* clip = nullptr;
};

TEST_F(ClipTest, SetUpPutsTheHiddenClipAtTheBottomWithASixtySecondLimit) {
  // Index 0 is the bottom of main's children. The clip goes to the top only while it is shown and
  // returns here when it closes.
  EXPECT_EQ(main->getChildIndex(clip), 0);
  EXPECT_FALSE(clip->visible);
  EXPECT_EQ(clip->houchiFrameLimit, 60 * 24);
  EXPECT_TRUE(clip->isHouchiListening());
  EXPECT_FALSE(clip->adDummy()->visible) << "the placeholder only marks the place";
}

TEST_F(ClipTest, AnIdlePlayerGetsTheIdleDesignAfterTheLimit) {
  // The limit is 60 * 24 = 1440 frames: one frame before it nothing may show, and the next one
  // brings up the clip. Frame 2 is the idle design, while a scene change uses frame 1.
  runtime->runFrames(1439);
  EXPECT_FALSE(ads->isShownInterAdMC());
  runtime->runFrames(1);
  EXPECT_TRUE(ads->isShownInterAdMC());
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(interCalls, std::vector<std::string>{"start still Houchi"});
  EXPECT_EQ(main->getChildIndex(clip), main->numChildren() - 1);
  EXPECT_TRUE(main->soundMaster->sm->isMutedFromSystem());
}

TEST_F(ClipTest, APointerMoveStartsTheCountAgain) {
  auto floor = std::make_shared<platform::Sprite>();  // something of the game under the finger
  floor->graphics.beginFill(0x000000);
  floor->graphics.drawRect(0, 0, 640, 1120);
  main->addChild(floor);
  // Two frames short of the limit. Without the restart, the clip would show on the second frame
  // after the move; instead a full 1440 frames have to pass again.
  runtime->runFrames(1438);
  runtime->postInput(platform::Runtime::InputKind::Press, 100, 100);
  runtime->postInput(platform::Runtime::InputKind::Move, 110, 100);
  runtime->postInput(platform::Runtime::InputKind::Release, 110, 100);
  runtime->runFrames(1439);
  EXPECT_FALSE(ads->isShownInterAdMC());
  runtime->runFrames(1);
  EXPECT_TRUE(ads->isShownInterAdMC());
}

TEST_F(ClipTest, TheCountStandsStillWhileTheHouseFullScreenAdIsUp) {
  runtime->runFrames(1000);
  ads->showJishaZengamen();
  ASSERT_TRUE(ads->isShownJishaZengamen());
  ads->jishaZengamen()->adZengamen()->webView()->stop();  // the page never answers
  const int before = clip->houchiFrameCount;
  // 48 frames are two seconds, short of the three-second timeout that would close the ad by itself
  // and let the count run again.
  runtime->runFrames(48);
  EXPECT_EQ(clip->houchiFrameCount, before);
  ads->closeJishaZengamen();
  // 1000 frames before the ad and 440 after it make the 1440 of the limit, so the frames in
  // between were not counted and the count was not reset.
  runtime->runFrames(440);
  EXPECT_TRUE(ads->isShownInterAdMC()) << "the count goes on from where it was";
}

TEST_F(ClipTest, ANewLimitInSecondsRestartsTheCount) {
  runtime->runFrames(100);
  // 30 seconds become 30 * 24 = 720 frames. The 100 frames already counted are dropped, so the
  // full 720 are needed from here.
  ads->setHouchiOn(true, 30);
  EXPECT_EQ(clip->houchiFrameLimit, 720);
  EXPECT_EQ(clip->houchiFrameCount, 0);
  EXPECT_EQ(linesWith("[BaseInterAdMC] 放置判定時間を変更します。新しい秒数は 30 秒です。"), 1);
  runtime->runFrames(720);
  EXPECT_TRUE(ads->isShownInterAdMC());
}

// A second listener would count every frame twice and give 20 here, halving the idle time. After
// switching off, 2000 frames pass, well over the limit of 1440, without a showing.
TEST_F(ClipTest, SwitchingTheCheckOnTwiceCountsEachFrameOnce) {
  ads->setHouchiOn(true);
  ads->setHouchiOn(true);
  runtime->runFrames(10);
  EXPECT_EQ(clip->houchiFrameCount, 10);
  ads->setHouchiOn(false);
  EXPECT_EQ(linesWith("[BaseInterAdMC] 放置時チェックを OFF にしました。"), 1);
  runtime->runFrames(2000);
  EXPECT_FALSE(ads->isShownInterAdMC());
}

TEST_F(ClipTest, ASceneChangeShowingUsesTheNormalDesignAndItsCloseResetsTheConditions) {
  ads->addSceneChangeCnt();
  ASSERT_TRUE(ads->showInterAdMC(InterAdType::SCENE_CHANGE));
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_TRUE(clip->visible);
  // The clip is already up, so this call must not report a second start; the application relies on
  // each start having one matching end.
  ads->showInterAdMC(InterAdType::SCENE_CHANGE);
  EXPECT_EQ(interCalls.size(), 1u) << "a second show only mutes again";
  pressOn(*clip->closeButton());
  EXPECT_FALSE(ads->isShownInterAdMC());
  EXPECT_FALSE(clip->visible);
  EXPECT_EQ(main->getChildIndex(clip), 0);
  EXPECT_EQ(interCalls, (std::vector<std::string>{"start still SceneChange", "end still SceneChange"}));
  // Closing sets the scene-change count back to 0, so the conditions for the next showing are
  // gathered afresh.
  EXPECT_EQ(ads->getLastInterChangeCnt(), 0);
  EXPECT_FALSE(main->soundMaster->sm->isMutedFromSystem());
  ads->closeInterAdMC();
  EXPECT_EQ(interCalls.size(), 2u) << "closing a hidden clip calls nothing";
}

TEST_F(ClipTest, TheClipClosesTheHouseAdsWhenItShows) {
  ads->showJishaWall();
  ASSERT_TRUE(ads->isShownJishaWall());
  // The showing is requested directly, without waiting for the idle limit, since only its effect
  // on the wall matters.
  ads->showInterAdMC(InterAdType::HOUCHI);
  EXPECT_FALSE(ads->isShownJishaWall());
}

TEST_F(ClipTest, TheResumeSwitchIsKeptAndWithoutAClipNothingShows) {
  EXPECT_TRUE(ads->getChudanFukkiOn());
  ads->setChudanFukkiOn(false);
  EXPECT_FALSE(ads->getChudanFukkiOn());
  // This manager has gone through no start-up and has no clip, so asking it to show one must
  // return false and not follow a null pointer.
  AdManager bare("ja");
  EXPECT_FALSE(bare.showInterAdMC());
  EXPECT_FALSE(bare.isShownInterAdMC());
}

}  // namespace
}  // namespace adtest
