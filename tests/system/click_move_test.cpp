// The move poll: once a frame while pressed, called at once whenever the pointer is
// away from the point of the press (also while it rests there), until the release.
#include "click_fixture.h"

namespace {

class ClickMoveTest : public ClickTest {
 protected:
  void SetUp() override {
    ClickTest::SetUp();
    area = box(0, 0, 200);
    clicks->addEventListenerMove(area.get(), [this](platform::MouseEvent& e) {
      seenX.push_back(e.stageX());
      seenLocalX.push_back(e.localX());
    });
  }
  std::shared_ptr<platform::Sprite> area;
  std::vector<double> seenX, seenLocalX;
};

TEST_F(ClickMoveTest, APressHeldStillOnAWholePositionCallsNothing) {
  press(50, 50);
  runtime->runFrames(5);
  EXPECT_TRUE(seenX.empty());
}

TEST_F(ClickMoveTest, AwayFromThePressPointItIsCalledEveryFrameUntilTheRelease) {
  area->x = 20;  // local positions differ from stage positions
  press(70, 50);
  move(80, 50);
  runtime->runFrames(3);  // moved 10 units, then resting
  EXPECT_EQ(seenX, (std::vector<double>{80, 80, 80}));
  EXPECT_EQ(seenLocalX, (std::vector<double>{60, 60, 60}));
  release(80, 50);
  runtime->runFrames(3);
  EXPECT_EQ(seenX.size(), 3u);
  EXPECT_FALSE(clicks->recordOf(area.get())->isPolling());
}

TEST_F(ClickMoveTest, APointerRestingOnAFractionCountsAsAway) {
  press(50.5, 50);
  runtime->runFrames(2);
  EXPECT_EQ(seenX.size(), 2u);
}

TEST_F(ClickMoveTest, StoppingAllPollsKeepsThePressState) {
  press(50, 50);
  move(90, 50);
  clicks->moveTimerStopAll();
  runtime->runFrames(3);
  EXPECT_TRUE(seenX.empty());
  EXPECT_EQ(clicks->recordOf(area.get())->down_flg, 1);
  // Only a new press starts the poll again.
  release(90, 50);
  press(50, 50);
  move(90, 50);
  runtime->runFrames(1);
  EXPECT_EQ(seenX.size(), 1u);
}

TEST_F(ClickMoveTest, LeavingTheObjectStopsThePoll) {
  press(50, 50);
  move(300, 300);
  runtime->runFrames(2);
  EXPECT_TRUE(seenX.empty());
}

TEST_F(ClickMoveTest, AMoveHandlerThatRemovesItsOwnRecordIsSafe) {
  auto other = box(300, 300);
  int calls = 0;
  clicks->addEventListenerMove(other.get(), [&](platform::MouseEvent&) {
    ++calls;
    clicks->removeEventListener(other.get());
  });
  press(350, 350);
  move(360, 350);
  runtime->runFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(clicks->hitCheck(other.get()));
}

}  // namespace
