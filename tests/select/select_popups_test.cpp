// The notices of the stage-select screen on their own: the sticker trophy with its
// share and its way back to the title, presses made while a notice still opens, and
// the house app wall's page answering after the scene was left.
#include <gtest/gtest.h>

#include "Appjisha.h"
#include "common/AdAppJisha.h"
#include "pop/AdPop.h"
#include "pop/AllClear.h"
#include "pop/ReviewPop.h"
#include "pop/TrophyPop.h"
#include "pop/bonasPop.h"
#include "select_fixture.h"
#include "system/Ad/NativeWebViewPackage.h"
#include "system/Ad/StandInWebView.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/MyShare.h"

using namespace selecttest;

namespace {

struct RecordingShare : MyShare {
  struct Shared {
    std::string message;
    platform::BitmapDataPtr image;
  };
  std::vector<Shared> shared;
  void shareStrImage(const std::string& message, platform::BitmapDataPtr image, const std::string&) override {
    shared.push_back({message, image});
  }
};

class SelectPopupsTest : public SelectTest {
 protected:
  template <class Pop>
  std::shared_ptr<Pop> place() {
    auto pop = std::make_shared<Pop>();
    main->addChild(pop);
    frames(1);
    return pop;
  }
  void pressButton(tessel::BasePop& pop, const std::string& name) {
    auto button = pop.findDescendant(name);
    ASSERT_TRUE(button) << name;
    tapObject(*button);
  }
};

TEST_F(SelectPopupsTest, TheTrophySharesTheCompletionWithItsPicture) {
  auto recorder = std::make_unique<RecordingShare>();
  RecordingShare* shares = recorder.get();
  main->mainShori->share = std::move(recorder);
  main->domain = "maker.example";
  auto trophy = place<TrophyPop>();
  EXPECT_FALSE(trophy->shareSet()->visible);
  trophy->gotoAndPlay(2);
  frames(12);
  EXPECT_EQ(trophy->getIsStat(), 0) << "it stays at state 0 while open";
  EXPECT_EQ(trophy->currentFrame(), 10);
  for (int i = 0; i < 2; ++i) {
    frames(4);
    pressButton(*trophy, "_shear");
    trophy->_loop();
  }
  ASSERT_EQ(shares->shared.size(), 2u) << "each press shares again";
  EXPECT_EQ(shares->shared[0].message, "シール★コンプリート＾▽＾\nアプリ→https://maker.example/qz-pipo\n#ピポロン");
  EXPECT_EQ(shares->shared[1].message, shares->shared[0].message);
  ASSERT_TRUE(shares->shared[0].image);
  EXPECT_EQ(shares->shared[0].image->width(), 584);
  EXPECT_EQ(shares->shared[0].image->height(), 709);
  EXPECT_NE(shares->shared[0].image, shares->shared[1].image) << "drawn again for each share";
  EXPECT_TRUE(trophy->shareSet()->visible) << "the picture stays up until the popup closes";
  // The middle of the share set lands in the middle of the picture.
  EXPECT_NE(shares->shared[0].image->getPixel32(292, 354) >> 24, 0u);

  frames(4);
  pressButton(*trophy, "_closeBtn");
  trophy->_loop();
  EXPECT_FALSE(trophy->shareSet()->visible);
  frames(12);
  EXPECT_FALSE(trophy->visible);
  EXPECT_EQ(trophy->x, 2000);
}

TEST_F(SelectPopupsTest, TheTrophyLeadsBackToTheTitle) {
  arriveSettled();
  auto trophy = place<TrophyPop>();
  trophy->gotoAndPlay(2);
  frames(12);
  int buttonSounds = soundCount("SE_BUTTON");
  pressButton(*trophy, "_titleBtn");
  EXPECT_EQ(soundCount("SE_BUTTON"), buttonSounds) << "a button that changes scenes is silent itself";
  trophy->_loop();
  EXPECT_EQ(soundCount("SE_BUTTON"), buttonSounds + 1) << "the popup plays it after the change starts";
  EXPECT_TRUE(controller().isChanging());
  ASSERT_GT(framesUntilStarted(), 0);
  EXPECT_EQ(controller().getStartClass(), &TitleScene::sceneClass());
}

TEST_F(SelectPopupsTest, ACloseDuringTheOpeningIsLost) {
  auto trophy = place<TrophyPop>();
  auto allClear = place<AllClear>();
  auto ad = place<AdPop>();
  trophy->gotoAndPlay(2);
  allClear->gotoAndPlay(2);
  ad->_open();
  frames(1);
  ASSERT_TRUE(trophy->isPlaying() && allClear->isPlaying() && ad->isPlaying());
  trophy->btnFlg = TrophyPop::BTN_CLOSE;
  trophy->_loop();
  allClear->btnFlg = AllClear::BTN_CLOSE;
  allClear->_loop();
  pressButton(*ad, "_closeBtn");  // the ad notice closes from the touch handler
  frames(14);
  EXPECT_EQ(trophy->currentFrame(), 10) << "still open";
  EXPECT_EQ(allClear->currentFrame(), 10);
  EXPECT_EQ(ad->currentFrame(), 10);
  EXPECT_EQ(ad->getIsStat(), 1);

  allClear->btnFlg = AllClear::BTN_CLOSE;
  allClear->_loop();
  pressButton(*ad, "_closeBtn");
  frames(12);
  EXPECT_FALSE(allClear->visible) << "a second close works";
  EXPECT_FALSE(ad->visible);
}

TEST_F(SelectPopupsTest, AnAnswerDuringTheOpeningWaitsForItsEnd) {
  auto bonus = place<bonasPop>();
  auto review = place<ReviewPop>();
  bonus->_open();
  review->_open();
  EXPECT_TRUE(eventSent("OpenReview"));
  frames(1);
  bonus->btnFlg = bonasPop::BTN_NEXT;
  review->btnFlg = ReviewPop::BTN_OMOSIRO;
  EXPECT_FALSE(bonus->_loop()) << "not open yet";
  EXPECT_FALSE(review->_loop());
  EXPECT_TRUE(bonus->page1()->visible);
  EXPECT_TRUE(review->questionStep()->visible);
  frames(10);
  EXPECT_TRUE(bonus->_loop());
  EXPECT_TRUE(review->_loop());
  EXPECT_FALSE(bonus->page1()->visible);
  EXPECT_TRUE(bonus->page2()->visible);
  EXPECT_TRUE(review->reviewStep()->visible);
  EXPECT_TRUE(eventSent("ReviewOmosiro"));
  EXPECT_EQ(pro().getReviewFlg(), 0) << "fun alone leaves the state";

  bonus->btnFlg = bonasPop::BTN_OK;
  bonus->_loop();
  frames(12);
  bonus->_open();
  frames(11);
  EXPECT_TRUE(bonus->page1()->visible) << "it opens on page 1 again";
  EXPECT_FALSE(bonus->page2()->visible);
}


// The house app wall of the header's series button: its page answers (loaded or
// failed) only after the player has closed the wall and left the scene. The wall and
// its view are gone by then, the answers reach nothing, and the game goes on.
TEST_F(SelectPopupsTest, AWallPageAnsweringAfterTheSceneWasLeftReachesNothing) {
  noPrompts();
  arriveSettled();
  auto* header = dynamic_cast<platform::DisplayObjectContainer*>(scene->getChildByName("headerMC").get());
  tapButton(*header->getChildByName("seriesBtn"));
  AdManager& ads = *main->adManager;
  ASSERT_TRUE(ads.isShownJishaWall());
  // The native view as the platform holds it: its answers may come after the game let it go.
  auto view = std::static_pointer_cast<StandInWebView>(
      ads.jishaWall()->adAppJisha()->webView()->nativeView()->shared_from_this());
  auto backKey = [this] {
    runtime->postInput(platform::Runtime::InputKind::Key, 0, 0, platform::KeyboardEvent::BACK);
    frames(1);
  };
  backKey();  // closes the wall
  ASSERT_FALSE(ads.isShownJishaWall());
  backKey();  // leaves for the title
  ASSERT_GT(framesUntilStarted(), 0);
  ASSERT_EQ(controller().getStartClass(), &TitleScene::sceneClass());

  for (const std::string& answer : {StandInWebView::COMPLETE, StandInWebView::ERROR}) {
    platform::Event event(answer);
    view->dispatchEvent(event);
    frames(2);
    EXPECT_FALSE(ads.isShownJishaWall()) << answer;
  }
  frames(24);
  EXPECT_EQ(controller().getStartClass(), &TitleScene::sceneClass());
}

}  // namespace
