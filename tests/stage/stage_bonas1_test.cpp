// Bonus stage 32, the food catcher, in the running game: the lane buttons follow the
// finger, also across a pause (a release under the menu must not leave the hero facing
// a lane with the button drawn held).
#include "stage/STAGE_BONAS1.h"

#include <gtest/gtest.h>

#include "ButtonManager.h"
#include "stage/stage_play_support.h"

namespace {

using B = STAGE_BONAS1;

class Bonas1Test : public StagePlayTest<B> {
 protected:
  Bonas1Test() : StagePlayTest(B::STAGE_NO, "BONAS1", "") {}

  // Through the opening and the description into play.
  void startPlay() {
    throughDescription(2, "_startAtari", 300);
    untilStep(STAGE_BASE::STEP_GAME, 60);
  }
  platform::Point centreOf(const std::string& area) {
    platform::Rect r = in(area).getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  bool drawnHeld(const std::string& button) {
    return in(button).width() < restWidth_ * (1 + ButtonManager::PRESSED_SCALE) / 2;
  }
  double restWidth_ = 0;
};

}  // namespace

TEST_F(Bonas1Test, ALaneHeldIntoAPauseAndLetGoUnderItFacesTheCentreAgain) {
  startPlay();
  restWidth_ = in("_leftButton").width();
  const auto left = centreOf("left_atari");
  press(left.x, left.y);
  frames(2);
  ASSERT_EQ(stage().dirFlag, 0);
  ASSERT_TRUE(drawnHeld("_leftButton"));
  stage().mcAllStop();
  release(left.x, left.y);
  frames(2);
  EXPECT_EQ(stage().dirFlag, 1);
  EXPECT_FALSE(drawnHeld("_leftButton"));
  stage().mcMove();
  frames(2);
  EXPECT_EQ(stage().dirFlag, 1);
}

// The lane buttons write no step: a press that lands on a paused game turns the hero
// as the finger says, and rolling off the button turns him back.
TEST_F(Bonas1Test, APressOnAPausedGameTurnsTheHeroAndRollingOffTurnsHimBack) {
  startPlay();
  restWidth_ = in("_rightButton").width();
  stage().mcAllStop();
  const auto right = centreOf("right_atari");
  press(right.x, right.y);
  frames(2);
  EXPECT_EQ(stage().dirFlag, 2);
  EXPECT_TRUE(drawnHeld("_rightButton"));
  const auto middle = centreOf("_taberuAtari");
  runtime->postInput(platform::Runtime::InputKind::Move, middle.x, middle.y);
  frames(2);
  EXPECT_EQ(stage().dirFlag, 1);
  EXPECT_FALSE(drawnHeld("_rightButton"));
  release(middle.x, middle.y);
  stage().mcMove();
}
