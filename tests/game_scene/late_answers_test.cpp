// Answers that come after the player has left the stage that waited for them: a hint
// video still awaited, a video answer that finds its popup gone, a touch whose handler
// still waits its 1 ms, and the share sheet. Each test leaves with the back key while
// the answer is pending, lets it come, and sees the game go on in the stage list. A
// call into a freed popup is a use after free, which the sanitizer build reports.
#include "game_scene_fixture.h"

#include "SelectScene.h"
#include "max/Max.h"
#include "max/stub/MaxStub.h"
#include "max/stub/MaxStubVideoAdView.h"
#include "pop/BaseMenuPop.h"
#include "pop/HintPop.h"
#include "pop/PopServices.h"
#include "pop/ResultPop.h"
#include "pop/StageSharePop.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "tessel/pop/BaseVideoLoading.h"

using namespace gstest;

namespace {

// Keeps the rewarded video's answer for the test to give whenever it likes.
struct HeldVideo : PopServices {
  void playRewardedAd(const std::string&, VideoCallback callback) override { held = std::move(callback); }
  VideoCallback held;
};

class LateAnswerTest : public GameSceneTest {
 protected:
  void TearDown() override {
    PopServices::install(nullptr);
    GameSceneTest::TearDown();
  }
  void play(int stageNo) {
    finishTutorial();
    openStage(stageNo);
    playAs(stageNo);
    pro().setRetryFlg(1);
    enter(stageNo);
    frames(14);  // past the buttons' 100 ms guard
  }
  GamePopupHost& host() { return scene().popups(); }
  void backKey() { runtime->postInput(platform::Runtime::InputKind::Key, 0, 0, platform::KeyboardEvent::BACK); }
  // The back key, then frames until the stage list has started.
  void leave() {
    backKey();
    untilStageList();
  }
  void untilStageList() {
    ASSERT_GT(framesUntilStarted(), 0);
    ASSERT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
  }
  void seconds(int s) { frames(s * main->fps); }
  // A popup's button, past the button manager's guard after the popup opened.
  void tapButton(const platform::DisplayObject* button) {
    ASSERT_NE(button, nullptr);
    frames(12);
    tapObject(*button);
  }
  // The hint popup, opened from the menu or from the bad result's hint button.
  HintPop* openHints(bool fromResult) {
    if (fromResult) {
      probe().setStickerStatGameScenePublic(1);
      probe().gotoResult("BAD1");
      probe()._step = STAGE_BASE::STEP_BAD;
      for (int n = 0; n < 400; ++n) {
        frames(1);
        ResultPop* result = host().resultPop();
        if (result && result->resultStartFlg == 1 && result->animStat == ResultPop::ANIM_BUTTONS) break;
      }
      tapButton(host().resultPop()->findDescendant("_hintBtn").get());
    } else {
      tapObject(*scene().header().menuButton());
      tapButton(scene().firstChildOf<BaseMenuPop>()->findDescendant("_hintBtn").get());
    }
    return scene().firstChildOf<HintPop>();
  }
  // The first locked hint asked for by video.
  void askForVideo(HintPop& hints, int hint = 1) {
    tapButton(hints.hintButton(hint));
    tapButton(hints.kaihoPop()->adButton());
  }
  // The placeholder video of the game's default, once it has loaded, watched to the end.
  void watchPlaceholderToTheEnd() {
    const auto shown = [] {
      MaxStub* stub = Max::service()->stub();
      return stub && stub->videoView() && stub->videoView()->parent();
    };
    for (int n = 0; n < 10 * main->fps && !shown(); ++n) frames(1);
    MaxStub* stub = Max::service()->stub();
    ASSERT_TRUE(stub && stub->videoView() && stub->videoView()->parent()) << "the placeholder video shows";
    tapObject(*stub->videoView()->rewardButton());
    seconds(2);  // the driver's second after the close, then the unlock dialog closes
  }
};

class HintVideoWaitTest : public LateAnswerTest, public ::testing::WithParamInterface<bool> {};

// Hint 1's placeholder video watched, hint 2's asked for at once: the next video takes
// its 5 s to load, and the player leaves while it is awaited.
TEST_P(HintVideoWaitTest, LeavingWhileTheVideoIsAwaitedEndsTheWaitAndTheGameGoesOn) {
  play(OUDAN);
  HintPop* hints = openHints(GetParam());
  ASSERT_NE(hints, nullptr);
  askForVideo(*hints);
  ASSERT_NO_FATAL_FAILURE(watchPlaceholderToTheEnd());
  const int saveNo = main->tables->getSaveKanriNo(OUDAN);
  ASSERT_EQ(pro().getHintKaihoFlg(saveNo, 1), 1);
  askForVideo(*hints, 2);
  AdManager& ads = *main->adManager;
  ASSERT_TRUE(ads.isWaitingForRewardedAd()) << "the next video still loads: the player waits";
  ASSERT_TRUE(ads.videoLoadingPop()->visible);

  leave();
  EXPECT_FALSE(ads.isWaitingForRewardedAd()) << "the wait ended with the visit";
  EXPECT_FALSE(ads.videoLoadingPop()->visible) << "no wait overlay over the stage list";
  seconds(35);  // past the wait's 30 s time-out
  EXPECT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
  EXPECT_EQ(pro().getHintKaihoFlg(saveNo, 2), 0);

  // The next visit asks for its video afresh, and gets it.
  enter(OUDAN);
  untilPlay();
  frames(14);
  askForVideo(*openHints(false), 2);
  ASSERT_NO_FATAL_FAILURE(watchPlaceholderToTheEnd());
  EXPECT_EQ(pro().getHintKaihoFlg(saveNo, 2), 1);
}

INSTANTIATE_TEST_SUITE_P(From, HintVideoWaitTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TheBadResult" : "TheMenu"; });

TEST_F(LateAnswerTest, AVideoAnswerThatFindsItsHintPopupGoneDoesNothing) {
  HeldVideo video;
  PopServices::install(&video);
  play(OUDAN);
  askForVideo(*openHints(false));
  ASSERT_TRUE(video.held);
  leave();
  seconds(1);  // the visit's popups are freed with its scene
  video.held("timeout");
  frames(2);
  EXPECT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
  EXPECT_FALSE(controller().isChanging());
}

TEST_F(LateAnswerTest, ATouchWhoseHandlerStillWaitsWhenTheSceneIsLeftIsDropped) {
  play(OUDAN);
  auto left = std::static_pointer_cast<GameScene>(controller().getStartScene());
  platform::Rect b = scene().header().menuButton()->getBounds(nullptr);
  press(b.x + b.width / 2, b.y + b.height / 2);
  frames(1);
  release(b.x + b.width / 2, b.y + b.height / 2);
  backKey();  // in the same gap: the menu button's handler is due 1 ms later
  untilStageList();
  EXPECT_EQ(left->btnFlg, 0) << "the handler never ran on the scene left";
  EXPECT_EQ(left->firstChildOf<BaseMenuPop>(), nullptr);
  EXPECT_EQ(main->myClickManager->pendingCount(), 0u);
}

TEST_F(LateAnswerTest, TheShareSheetClosingAfterTheSceneWasLeftResumesTheGame) {
  play(OUDAN);
  tapObject(*scene().header().menuButton());
  tapButton(scene().firstChildOf<BaseMenuPop>()->findDescendant("_shareBtn").get());
  StageSharePop* share = scene().firstChildOf<StageSharePop>();
  ASSERT_NE(share, nullptr);
  frames(12);
  platform::Rect b = share->findDescendant("_shareBtn")->getBounds(nullptr);
  press(b.x + b.width / 2, b.y + b.height / 2);
  frames(1);
  release(b.x + b.width / 2, b.y + b.height / 2);
  for (int n = 0; n < 4 && main->chudanFlg == 0; ++n) frames(1);
  ASSERT_EQ(main->chudanFlg, 1) << "the game is suspended while the sheet is up";
  leave();
  EXPECT_EQ(main->chudanFlg, 0);
  seconds(2);
  EXPECT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
  EXPECT_TRUE(std::dynamic_pointer_cast<SelectScene>(controller().getStartScene())->isLooping());
}

}  // namespace
