// Answers that come after the player has left the stage that waited for them: a hint
// video still awaited, a video answer that finds its popup gone, a touch whose handler
// still waits its 1 ms, and the share sheet. Each test leaves with the back key while
// the answer is pending, lets it come, and sees the game go on in the stage list. A
// call into a freed popup is a use after free, which the sanitizer build reports.
#include "game_scene_fixture.h"

#include "SelectScene.h"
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
      tapButton(host().menuPop()->findDescendant("_hintBtn").get());
    }
    return host().hintPop();
  }
  // Hint 1 asked for by video.
  void askForVideo(HintPop& hints) {
    tapButton(hints.hintButton(1));
    tapButton(hints.kaihoPop()->adButton());
  }
};

class HintVideoWaitTest : public LateAnswerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HintVideoWaitTest, LeavingWhileTheVideoIsAwaitedEndsTheWaitAndTheGameGoesOn) {
  play(OUDAN);
  HintPop* hints = openHints(GetParam());
  ASSERT_NE(hints, nullptr);
  askForVideo(*hints);
  AdManager& ads = *main->adManager;
  ASSERT_TRUE(ads.isWaitingForRewardedAd()) << "no video is ready: the player waits";
  ASSERT_TRUE(ads.videoLoadingPop()->visible);

  leave();
  EXPECT_FALSE(ads.isWaitingForRewardedAd()) << "the wait ended with the visit";
  EXPECT_FALSE(ads.videoLoadingPop()->visible) << "no wait overlay over the stage list";
  seconds(35);  // past the wait's 30 s time-out
  EXPECT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
  EXPECT_EQ(pro().getHintKaihoFlg(main->tables->getSaveKanriNo(OUDAN), 1), 0);

  // The next visit asks for its video afresh.
  enter(OUDAN);
  untilPlay();
  frames(14);
  askForVideo(*openHints(false));
  EXPECT_TRUE(ads.isWaitingForRewardedAd());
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
  EXPECT_EQ(left->popups().menuPop(), nullptr);
  EXPECT_EQ(main->myClickManager->pendingCount(), 0u);
}

TEST_F(LateAnswerTest, TheShareSheetClosingAfterTheSceneWasLeftResumesTheGame) {
  play(OUDAN);
  tapObject(*scene().header().menuButton());
  tapButton(host().menuPop()->findDescendant("_shareBtn").get());
  StageSharePop* share = host().stageSharePop();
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
