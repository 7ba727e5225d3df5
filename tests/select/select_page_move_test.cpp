// Changing pages with the footer's arrows and page dots (moves are queued, at most
// two waiting), and the header's buttons.
#include <gtest/gtest.h>

#include "platform/system_services.h"
#include "select_fixture.h"
#include "system/AdManager.h"

using namespace selecttest;

namespace {

// Changes pages by real presses on arrows and dots, then waits until the scene is idle and checks
// which page stands. The current page number changes as a move starts, while the pages are checked
// only after it has ended. Presses during a move join a queue of at most two and are acted on one
// after another. The remaining tests use the header's buttons and the back key, and check the
// saved sound setting, the opened address or the scene started next.
class SelectPageMoveTest : public SelectTest {
 protected:
  // A press and release on a button, past the guard of its previous press.
  void quickTap(const platform::DisplayObject& button) {
    // The wait comes before the press and none follows the release, so several taps fit into one
    // running move.
    frames(3);
    platform::Point c = centreOf(button);
    press(c.x, c.y);
    release(c.x, c.y);
  }
  // Until no move runs or waits: the scene has stood still for a few frames.
  void untilStill(int limit = 600) {
    // Between two queued moves the scene may look idle for a moment, so four idle frames in a row
    // are asked for and a busy one starts the count again. Reaching the limit reports nothing;
    // callers check the page themselves.
    int still = 0;
    for (int n = 0; n < limit && still < 4; ++n) {
      frames(1);
      bool idle = !scene->isPageMoving() && scene->arrivalStep() == SelectScene::STEP_ALL_CLEAR;
      still = idle ? still + 1 : 0;
    }
  }
};

TEST_F(SelectPageMoveTest, AnArrowMovesOnePageAndTheDotsFollow) {
  noPrompts();
  SelectScene& s = arriveSettled();
  tapButton(*s.rightArrow());
  EXPECT_TRUE(s.isPageMoving());
  EXPECT_EQ(s.currentPage(), 2);
  EXPECT_TRUE(s.leftArrow()->visible);
  untilStill();
  EXPECT_TRUE(page(2).visible);
  EXPECT_FALSE(page(1).visible);
  // The page left behind is parked at 2000, and the current one stands at 0.
  EXPECT_EQ(page(1).x, 2000);
  EXPECT_EQ(page(2).x, 0);
  EXPECT_TRUE(s.footer()->dot(2)->getChildByName("_suziMC")->visible);
  EXPECT_FALSE(s.footer()->dot(1)->getChildByName("_suziMC")->visible);
  EXPECT_EQ(page(2).getAnimStat(), PageBaseMC::ANIM_REST);

  tapButton(*s.leftArrow());
  untilStill();
  EXPECT_EQ(s.currentPage(), 1);
  EXPECT_FALSE(s.leftArrow()->visible) << "no page before the first";
}

TEST_F(SelectPageMoveTest, TwoPressesWaitDuringAMoveAndAThirdIsDropped) {
  noPrompts();
  SelectScene& s = arriveSettled();
  tapButton(*s.rightArrow());
  ASSERT_TRUE(s.isPageMoving());
  // The move from page 1 to 2 is running. The first two presses wait and lead to pages 3 and 4; a
  // third one kept would end on page 5.
  for (int i = 0; i < 3; ++i) quickTap(*s.rightArrow());
  ASSERT_TRUE(s.isPageMoving()) << "all three came during the first move";
  untilStill();
  EXPECT_EQ(s.currentPage(), 4) << "two more moves, the third press dropped";
  frames(60);
  EXPECT_EQ(s.currentPage(), 4);
}

TEST_F(SelectPageMoveTest, AMoveWaitingOnTheFirstPageEmptiesTheQueue) {
  noPrompts();
  // Stage 11 is the first of page 3. The running move goes to page 2, the first waiting one to
  // page 1, and the second has no page left to go to.
  setLastStage(11);
  SelectScene& s = arriveSettled();
  ASSERT_EQ(s.currentPage(), 3);
  tapButton(*s.leftArrow());
  ASSERT_TRUE(s.isPageMoving());
  quickTap(*s.leftArrow());
  quickTap(*s.leftArrow());
  untilStill();
  frames(30);
  EXPECT_EQ(s.currentPage(), 1) << "the second waiting move found the first page";

  // A move left in the queue would carry the scene back from page 2 to page 1.
  tapButton(*s.rightArrow());
  untilStill();
  frames(60);
  EXPECT_EQ(s.currentPage(), 2) << "nothing was left in the queue";
}

TEST_F(SelectPageMoveTest, ADotJumpsStraightToItsPage) {
  noPrompts();
  SelectScene& s = arriveSettled();
  tapButton(*s.footer()->dot(5));
  EXPECT_TRUE(s.isPageMoving());
  untilStill();
  EXPECT_EQ(s.currentPage(), 5);
  EXPECT_FALSE(page(2).visible);
  EXPECT_TRUE(s.leftArrow()->visible && s.rightArrow()->visible);

  tapButton(*s.footer()->dot(5));
  EXPECT_FALSE(s.isPageMoving()) << "the current page's dot does nothing";

  tapButton(*s.footer()->dot(10));
  ASSERT_TRUE(s.isPageMoving());
  EXPECT_FALSE(s.rightArrow()->visible) << "no page after the last";
  quickTap(*s.footer()->dot(3));  // during the move: acts after it
  untilStill();
  // These frames give the waiting move time to start, and the second wait then covers its end.
  frames(30);
  untilStill();
  EXPECT_EQ(s.currentPage(), 3);
}

TEST_F(SelectPageMoveTest, TheSoundButtonSwitchesAllSoundAndIsSaved) {
  noPrompts();
  SelectScene& s = arriveSettled();
  ASSERT_EQ(s.soundButton()->currentFrame(), 1);
  tapButton(*s.soundButton());
  frames(1);
  EXPECT_EQ(main->soundNg(), 1);
  EXPECT_EQ(s.soundButton()->currentFrame(), 2);
  // The stored value follows soundNg(): 1 stands for sound off, despite its name.
  EXPECT_EQ(main->so->data["soundFlg"].toInt(), 1);
  tapButton(*s.soundButton());
  frames(1);
  EXPECT_EQ(main->soundNg(), 0);
  EXPECT_EQ(s.soundButton()->currentFrame(), 1);

  // Set before the arrival, so the button must take its frame from the setting without a tap.
  main->setSoundNg(1);
  arriveSettled();
  EXPECT_EQ(scene->soundButton()->currentFrame(), 2) << "a new visit shows the saved setting";
}

TEST_F(SelectPageMoveTest, TheAlbumAndTheSequelButtons) {
  noPrompts();
  main->domain = "maker.example";
  SelectScene& s = arriveSettled();
  auto* header = dynamic_cast<platform::DisplayObjectContainer*>(s.getChildByName("headerMC").get());
  ASSERT_TRUE(header);
  tapButton(*header->getChildByName("pipoApp"));
  ASSERT_FALSE(platform::headlessServices().openedUrls().empty());
  EXPECT_EQ(platform::headlessServices().openedUrls().back(), "https://maker.example/qz-pipo2");
  tapButton(*header->getChildByName("seriesBtn"));
  frames(2);
  EXPECT_TRUE(main->adManager->isShownJishaWall()) << "the house app wall over the screen";
  EXPECT_FALSE(controller().isChanging());
  // The wall lies over the screen, so it is closed before the next header button is tapped.
  main->adManager->closeJishaWall();
  tapButton(*header->getChildByName("stickerBtn"));
  frames(1);
  EXPECT_TRUE(controller().isChanging());
  ASSERT_GT(framesUntilStarted(), 0);
  EXPECT_EQ(controller().getStartClass(), &StickerScene::sceneClass());
}

TEST_F(SelectPageMoveTest, TheBackKeyLeavesForTheTitle) {
  arriveSettled();
  runtime->postInput(platform::Runtime::InputKind::Key, 0, 0, platform::KeyboardEvent::BACK);
  frames(1);
  // The scene stops looping within the frame that handles the key, before the title has started.
  EXPECT_FALSE(scene->isLooping());
  ASSERT_GT(framesUntilStarted(), 0);
  EXPECT_EQ(controller().getStartClass(), &TitleScene::sceneClass());
}

}  // namespace
