// The sticker hint popup on its own: the hint box for a hidden and for an unlocked
// hint, the episode label, the unlock by a rewarded video with its finished, failed
// and cancelled answers, and the start of the sticker's stage.
#include "pop/StickerHintPop.h"

#include <gtest/gtest.h>

#include "GameScene.h"
#include "max/Max.h"
#include "max/stub/MaxStub.h"
#include "max/stub/MaxStubVideoAdView.h"
#include "Tables.h"
#include "pop/KaihoPop.h"
#include "pop/NoAdPop.h"
#include "pop/PopServices.h"
#include "title/game_fixture.h"

using gametest::GameTest;

namespace {

// Answers every rewarded video with a fixed result and notes what was asked.
class FixedVideo : public PopServices {
 public:
  explicit FixedVideo(std::string result) : result(std::move(result)) {}
  // The answer is given inside the call itself, so the popup has dealt with it before
  // playRewardedAd returns and a test needs no extra frames for a reply to arrive.
  void playRewardedAd(const std::string& eventName, VideoCallback callback) override {
    asked.push_back(eventName);
    if (callback) callback(result);
  }
  std::string result;
  // One entry per request, in order. The tests compare the whole list, so a second request for the
  // same press would fail them as well as a wrong event name.
  std::vector<std::string> asked;
};

}  // namespace

class HintPopTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Sticker 2 with its hint still hidden; a new save shows every hint.
    hideStickerHints({2});
    ASSERT_EQ(pro().getStickerStat(2), Tables::STICKER_STEP_MIKAIHO);
    startTitle();
    pop = std::make_shared<StickerHintPop>();
    main->addChild(pop);
    // The popup gets its _loop from this listener, once per frame event, so the frame counts in
    // the tests are also steps of the popup.
    pop->addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { pop->_loop(); });
    frames(1);
  }
  void TearDown() override {
    // A FixedVideo is a local of the test body and is already destroyed here. The pointer is
    // cleared first, before _remove() or any later frame could reach it.
    PopServices::install(nullptr);
    pop->_remove();
    main->removeChild(pop.get());
    pop.reset();
    GameTest::TearDown();
  }
  void openOn(int serial) {
    pop->_open(serial);
    // Twelve frames outlast the opening; stat is 1 only once the popup is fully open.
    frames(12);
    ASSERT_EQ(pop->stat, 1);
  }
  // Scans serials upwards from 1, so 0 is free to mean that the stage has no sticker. Callers
  // check for it before they use the serial.
  int firstStickerOfStage(int stage) {
    for (int s = 1; s <= pro().getStickerMAX(); ++s)
      if (main->tables->getStickerStageNo(s) == stage) return s;
    return 0;
  }
  // Presses the hint button and then the unlock dialog's video button.
  void askForTheVideo() {
    tap(*pop->hintBtn());
    // The dialog does not exist until the hint button is acted on, so the pointer is checked
    // before it is used. A failed ASSERT leaves only this helper, which is why the tests wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(pop->kaihoPop());
    frames(12);
    tap(*pop->kaihoPop()->adButton());
    frames(1);
  }
  // Reads the look of the button from its frame. Whether it takes presses is a separate property,
  // mouseEnabled, so the tests check both.
  bool goActive() { return pop->gotoStickerBtn()->currentFrame() == StickerHintPop::GO_ACTIVE_FRAME; }

  std::shared_ptr<StickerHintPop> pop;
};

TEST_F(HintPopTest, AHiddenHintOffersTheVideoAndKeepsTheGoButtonInactive) {
  openOn(2);
  // The serial is padded to three digits: 2 becomes "002".
  EXPECT_EQ(pop->noTxt()->text(), "No.002");
  EXPECT_TRUE(pop->hintBtn()->visible);
  EXPECT_TRUE(pop->hintBtn()->mouseEnabled);
  EXPECT_FALSE(pop->hintTxt()->visible);
  EXPECT_FALSE(pop->stageTxt()->visible);
  EXPECT_FALSE(goActive());
  EXPECT_FALSE(pop->gotoStickerBtn()->mouseEnabled);
}

TEST_F(HintPopTest, AnUnlockedHintShowsTheHintAndTheGoButtonWhenItsStageIsOpen) {
  struct Case {
    int stageState;
    bool active;
  };
  int serial = firstStickerOfStage(8);
  ASSERT_GT(serial, 0);
  pro().setStickerHintKaiho(serial);
  // The hint is unlocked throughout and only the stage state moves, so the go button alone
  // changes: inactive at 0 and 1, active at 2 and 3. The first case sets nothing and relies on the
  // stage starting at 0, which the ASSERT below confirms.
  for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
    if (c.stageState > 0) pro().changeStageStat(8, c.stageState);  // 0, then 1, 2 and 3 in turn
    ASSERT_EQ(pro().getStageState(8), c.stageState);
    openOn(serial);
    EXPECT_FALSE(pop->hintBtn()->visible);
    EXPECT_TRUE(pop->hintTxt()->visible);
    EXPECT_EQ(pop->hintTxt()->text(), main->tables->getStickerHint(serial));
    EXPECT_TRUE(pop->stageTxt()->visible);
    EXPECT_EQ(goActive(), c.active) << "stage state " << c.stageState;
    EXPECT_EQ(pop->gotoStickerBtn()->mouseEnabled, c.active) << "stage state " << c.stageState;
    // Each case closes the popup and lets the closing run out, so the next _open starts from a
    // closed popup and reads the new stage state.
    pop->closeCommon();
    frames(12);
  }
}

TEST_F(HintPopTest, TheEpisodeLabelCountsThePuzzleStagesOnly) {
  // The label falls behind the stage number by 0 at stage 12, by 1 at 33 and by 3 at 41. A label
  // that simply printed the stage number would pass the first pair and fail the other two.
  for (auto [stage, episode] : {std::pair{12, 12}, std::pair{33, 32}, std::pair{41, 38}}) {
    int serial = firstStickerOfStage(stage);
    ASSERT_GT(serial, 0) << stage;
    pro().setStickerHintKaiho(serial);
    openOn(serial);
    EXPECT_EQ(pop->stageTxt()->text(), "< 第" + std::to_string(episode) + "話 >") << "stage " << stage;
    pop->closeCommon();
    frames(12);
  }
}

TEST_F(HintPopTest, AFailedVideoClosesTheDialogAndTellsThePlayerThereIsNoVideo) {
  FixedVideo video("failed");
  PopServices::install(&video);
  openOn(2);
  ASSERT_NO_FATAL_FAILURE(askForTheVideo());
  EXPECT_EQ(video.asked, (std::vector<std::string>{"StickerHint"}));
  // The notice is made on demand: its pointer is null until a video has failed, which the tests
  // for the other answers rely on.
  ASSERT_TRUE(pop->noAdPop());
  // The dialog's stat drops to 0 at once while its closing animation still plays. It turns
  // invisible only after the frames below.
  EXPECT_EQ(pop->kaihoPop()->stat, 0);
  EXPECT_TRUE(pop->kaihoPop()->isPlaying()) << "the unlock dialog closes";
  EXPECT_TRUE(pop->kaihoPop()->adButton()->mouseEnabled) << "its video button is back on";
  frames(12);
  EXPECT_FALSE(pop->kaihoPop()->visible);
  EXPECT_TRUE(pop->noAdPop()->visible);
  EXPECT_EQ(pro().getStickerStat(2), Tables::STICKER_STEP_MIKAIHO) << "the hint stays hidden";
  // The notice closes and the hint may be tried again.
  tap(*pop->noAdPop()->closeButtonClip());
  frames(12);
  EXPECT_FALSE(pop->noAdPop()->visible);
  // The hint button has to take presses again once the notice is gone, or the player could not ask
  // for another video.
  EXPECT_TRUE(pop->hintBtn()->mouseEnabled);
}

TEST_F(HintPopTest, ATimedOutVideoIsTreatedAsFailed) {
  FixedVideo video("timeout");
  PopServices::install(&video);
  openOn(2);
  ASSERT_NO_FATAL_FAILURE(askForTheVideo());
  // "timeout" is another string than "failed" but must lead to the same notice.
  ASSERT_TRUE(pop->noAdPop());
  EXPECT_EQ(video.asked, (std::vector<std::string>{"StickerHint"}));
}

// The game's own ad service with no server set: the desktop stand-in plays its
// placeholder video, and watching it to the end unlocks the hint.
TEST_F(HintPopTest, TheGamesOwnPlaceholderVideoWatchedToTheEndUnlocksTheHint) {
  openOn(2);
  ASSERT_NO_FATAL_FAILURE(askForTheVideo());
  // No PopServices is installed in this test, so the request goes to the game's own service. The
  // stub may still be null here, so the loop fetches it again after each frame.
  MaxStub* stub = Max::service()->stub();
  // Waits until the video view is on the display list, for at most ten seconds of game time. The
  // ASSERT after the loop tells a view that appeared from a wait that ran out.
  for (int f = 0; f < 10 * main->fps && !(stub && stub->videoView() && stub->videoView()->parent()); ++f) {
    frames(1);
    stub = Max::service()->stub();
  }
  ASSERT_TRUE(stub && stub->videoView() && stub->videoView()->parent()) << "the placeholder video shows";
  tap(*stub->videoView()->rewardButton());
  frames(2 * main->fps);  // the driver's second after the close
  EXPECT_EQ(pro().getStickerStat(2), Tables::STICKER_STEP_HINT_KAIHO);
  EXPECT_TRUE(pop->hintTxt()->visible);
  EXPECT_FALSE(pop->noAdPop()) << "no no-video notice";
}

TEST_F(HintPopTest, AFinishedVideoUnlocksTheHintWithoutReopening) {
  FixedVideo video("finished");
  PopServices::install(&video);
  int serial = 2;  // its stage stands open at 3
  openOn(serial);
  ASSERT_NO_FATAL_FAILURE(askForTheVideo());
  EXPECT_EQ(video.asked, (std::vector<std::string>{"StickerHint"}));
  // Checked with no further opening: the answer itself must update the save and switch the open
  // popup from the hint button to the hint text, stage label and active go button.
  EXPECT_EQ(pro().getStickerStat(serial), Tables::STICKER_STEP_HINT_KAIHO);
  EXPECT_TRUE(pop->hintTxt()->visible);
  EXPECT_TRUE(pop->stageTxt()->visible);
  EXPECT_FALSE(pop->hintBtn()->visible);
  EXPECT_TRUE(goActive());
  EXPECT_FALSE(pop->noAdPop());
  frames(12);
  EXPECT_FALSE(pop->kaihoPop()->visible) << "the unlock dialog closed";
  EXPECT_EQ(pop->stat, 1) << "the hint popup stays open";
  // Paid for with a video: in the database at once, though the album never flushes.
  const platform::Value& stored = MySqlLite::getInstance()->dataLast().at("stickerKaihoArr");
  // The stored array is indexed by stage and then by the sticker's number within that stage, so
  // the serial is translated into both first.
  const int stage = main->tables->getStickerStageNo(serial), local = pro().getStickerLocalNo(serial);
  EXPECT_EQ(stored.at(stage).at(local).toInt(), Tables::STICKER_STEP_HINT_KAIHO);
}

TEST_F(HintPopTest, ACancelledVideoLeavesTheDialogOpen) {
  FixedVideo video("canceled");
  PopServices::install(&video);
  openOn(2);
  ASSERT_NO_FATAL_FAILURE(askForTheVideo());
  // Cancelling is neither success nor failure: the dialog keeps stat 1, its video button works
  // again for another try, no notice appears and the hint stays hidden.
  EXPECT_EQ(pop->kaihoPop()->stat, 1);
  EXPECT_TRUE(pop->kaihoPop()->adButton()->mouseEnabled);
  EXPECT_FALSE(pop->noAdPop());
  EXPECT_EQ(pro().getStickerStat(2), Tables::STICKER_STEP_MIKAIHO);
}

TEST_F(HintPopTest, TheGoButtonStartsTheStickersStageAndLeavesTheCompletionFlagDown) {
  finishTutorial();
  int serial = firstStickerOfStage(4);
  pro().setStickerHintKaiho(serial);
  // Raised beforehand so that the check after the tap proves the go button lowers it; a flag that
  // was down from the start would prove nothing.
  pro().sealCmpFlg = true;
  openOn(serial);
  ASSERT_TRUE(goActive());
  tap(*pop->gotoStickerBtn());
  // The stage number and the flag are settled as soon as the press is handled, while the scene
  // change is still under way. The new scene's class can be checked only after
  // framesUntilStarted().
  EXPECT_TRUE(controller().isChanging());
  EXPECT_EQ(pro().getStageSelectNo(), 4);
  EXPECT_FALSE(pro().sealCmpFlg) << "the sticker shown is not collected";
  ASSERT_GT(framesUntilStarted(), 0);
  EXPECT_EQ(controller().getStartClass(), &GameScene::sceneClass());
}

TEST_F(HintPopTest, APressDuringTheOpeningWaitsForTheOpenState) {
  pop->_open(2);
  frames(2);
  // Written straight into btnFlg, since the popup is only two frames into its opening. The press
  // is kept, not dropped: it has no effect on the next frame and makes the dialog once the popup
  // is open.
  pop->btnFlg = StickerHintPop::BTN_HINT;
  frames(1);
  EXPECT_FALSE(pop->kaihoPop()) << "not yet: the popup is still opening";
  frames(10);
  EXPECT_TRUE(pop->kaihoPop());
}
