// The rectangle ad over the result: it lies in the result's ad frame, whatever the
// origin of the frame's art, and leaves the buttons around it to the player.
#include "game_scene_fixture.h"

#include "max/Max.h"
#include "max/stub/MaxStub.h"
#include "max/stub/MaxStubAdView.h"
#include "pop/HintPop.h"
#include "pop/ResultPop.h"
#include "system/Ad/AppLovinMax.h"
#include "system/AdManager.h"

using namespace gstest;

namespace {

class ResultAdTest : public GameSceneTest {
 protected:
  // The ad units as the maker's server sends them, before the opt-in chain starts the
  // desktop substitute; then a bad ending of stage 2 with its buttons shown.
  ResultPop& badResultWithTheRectangle() {
    main->adManager->maxAd()->apiSuccessHandler("max_in_and=IS1&max_re_and=RV1&max_ban_and=BN1&max_rec_and=MR1");
    finishTutorial();
    openStage(OUDAN);
    playAs(OUDAN);
    enter(OUDAN);
    for (int n = 0; n < 20 * main->fps && !main->adManager->maxAd()->isInitializedSDK(); ++n) frames(1);
    EXPECT_TRUE(main->adManager->maxAd()->isInitializedSDK());
    probe().setStickerStatGameScenePublic(1);
    probe().gotoResult("BAD1");
    probe()._step = STAGE_BASE::STEP_BAD;
    ResultPop* result = nullptr;
    for (int n = 0; n < 400; ++n) {
      frames(1);
      result = scene().popups().resultPop();
      if (result && result->resultStartFlg == 1 && result->animStat == ResultPop::ANIM_BUTTONS) break;
    }
    if (!result) throw std::runtime_error("no result popup");
    frames(12);  // past the buttons' guard
    return *result;
  }
  platform::DisplayObject* rectangle() {
    MaxStub* stub = Max::service()->stub();
    if (!stub || !stub->mrecView() || stub->mrecView()->parent() != stub->adLayer()) return nullptr;
    return stub->mrecView();
  }
};

}  // namespace

TEST_F(ResultAdTest, TheRectangleFillsTheAdFrameAndTheHintButtonTakesATapOnItsWholeWidth) {
  ResultPop& result = badResultWithTheRectangle();
  platform::DisplayObject* ad = rectangle();
  ASSERT_NE(ad, nullptr) << "the result shows its rectangle";
  const platform::Rect place = result.findDescendant("_adDummy")->getBounds(nullptr);
  const platform::Rect drawn = ad->getBounds(nullptr);
  EXPECT_NEAR(drawn.x + drawn.width / 2, place.x + place.width / 2, 1);
  EXPECT_NEAR(drawn.y + drawn.height / 2, place.y + place.height / 2, 1);
  EXPECT_NEAR(drawn.width, place.width, 1);

  auto hint = result.findDescendant("_hintBtn");
  ASSERT_NE(hint, nullptr);
  const platform::Rect button = hint->getBounds(nullptr);
  EXPECT_FALSE(drawn.intersects(button)) << "the ad lies clear of the hint button";
  tap(button.x + button.width - 20, button.y + button.height / 2);  // its right end
  for (int n = 0; n < 24 && !scene().firstChildOf<HintPop>(); ++n) frames(1);
  ASSERT_NE(scene().firstChildOf<HintPop>(), nullptr) << "the tap reached the hint button";
}
