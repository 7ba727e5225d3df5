// Stage 12 in the running game: the screening that starts on the 24th frame after the
// press because it counts on the ending's counters too, the clear reported 13 s
// later, the pole that goes into the right seat where both seats take it and stays
// there, the pole taken back from the left seat, and the juice taken back from the
// protagonist for the customer.
#include "stage/STAGE_CINEMA.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

constexpr int kCinema = 12;

// Writes the stage's btnFlg directly, so a test can press a button without aiming a tap at an
// area.
class CinemaWithMailbox : public STAGE_CINEMA {
 public:
  void latch(int button) { btnFlg = button; }
};

class CinemaTest : public gstest::GameSceneTest {
 protected:
  // playAs has to come before enter, so that the scene builds the derived stage. With the plain
  // STAGE_CINEMA, the reference cast in stage() would throw.
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(kCinema);
    playAs(kCinema, [] { return std::make_shared<CinemaWithMailbox>(); });
    enter(kCinema);
    untilPlay();
    frames(2);
  }
  CinemaWithMailbox& stage() { return dynamic_cast<CinemaWithMailbox&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& name) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath("mainMC." + name));
  }
  platform::Rect bounds(const std::string& name) { return clip(name).getBounds(nullptr); }
  // Takes an exact point, which the seat tests need because the two seat areas overlap; dropOn
  // aims at an area's centre instead.
  bool dropAt(int item, double x, double y) {
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_CINEMA_" + std::to_string(item);
    copy.x = x;
    copy.y = y;
    return stage().hitCheck(copy);
  }
  bool dropOn(int item, const std::string& name) {
    platform::Rect r = bounds(name);
    return dropAt(item, r.x + r.width / 2, r.y + r.height / 2);
  }
  // The button is latched first and handled in the frame that follows, so its effects can be
  // checked as soon as this returns.
  void tapButton(int button) {
    stage().latch(button);
    frames(1);
  }
  // Runs the wait, the tap on the close button and the wait for the popup to go as one script; a
  // failure prints the script's output.
  void closeItemPopup() {
    std::string out;
    ASSERT_EQ(runScript("until popup ItemGetPop 4\nframes 12\ntap ItemGetPop._dialogMC._closeBtn\n"
                        "until not popup ItemGetPop 14\n",
                        &out),
              0)
        << out;
  }
};

}  // namespace

TEST_F(CinemaTest, TheScreeningStartsOnTheTwentyFourthFrameAndTheClearComesThirteenSecondsLater) {
  // The popcorn settles which ending the screening will show, so it is given before the start.
  ASSERT_TRUE(dropOn(STAGE_CINEMA::ITEM_POPCORN, "pipoAtari"));
  EXPECT_EQ(stage()._end, STAGE_CINEMA::END_POPCORN);
  EXPECT_TRUE(clip("pipoClear").visible);

  // As the scene calls it: before the stage's work of the press frame.
  ASSERT_TRUE(stage().goToStartGame());
  EXPECT_EQ(pro().getChangeBGMFlg(), 1);
  // After 23 frames the screening still waits; the next one starts it and shows both friends.
  frames(23);
  EXPECT_EQ(stage()._screening, STAGE_CINEMA::SCREENING_WAITING);
  EXPECT_FALSE(clip("tomoClear").visible);
  frames(1);
  EXPECT_EQ(stage()._screening, STAGE_CINEMA::SCREENING_STARTED);
  EXPECT_TRUE(clip("tomoClear").visible);
  EXPECT_TRUE(clip("tomo2Clear").visible);
  EXPECT_TRUE(clip("pipoClear").isPlaying());
  // The delay counter is back at zero when the screening starts, so the clear's 13 seconds are
  // counted in full from here.
  EXPECT_EQ(stage().dlyTime, 0);

  // 13 x 24 is 312 frames: after 311 the clear still runs, the 312th brings the result step, and
  // the end tag follows one frame later.
  frames(13 * 24 - 1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR_RESULT);
  frames(1);
  EXPECT_EQ(stage().endTag, "CLEAR1");
}

TEST_F(CinemaTest, ThePoleWhereBothSeatsTakeItGoesIntoTheRightSeatForGood) {
  platform::Rect l = bounds("LSeatAtari"), r = bounds("RSeatAtari");
  // The shared strip runs from the larger left edge to the smaller right edge. Areas over 100 to
  // 200 and 180 to 280 would share 180 to 200, and the drop would land at 190, inside both.
  const double left = std::max(l.x, r.x), right = std::min(l.x + l.width, r.x + r.width);
  ASSERT_LT(left, right) << "the seat areas must overlap";
  ASSERT_TRUE(dropAt(STAGE_CINEMA::ITEM_POLE, (left + right) / 2, l.y + l.height / 2));
  // The right seat's state is 0 without the pole, 1 with it and 2 once the juice ticket has been
  // taken.
  EXPECT_EQ(stage().RseatState, 1);
  EXPECT_EQ(stage().LseatState, 0);
  EXPECT_TRUE(clip("backseatRPole").visible);
  EXPECT_FALSE(clip("backseatNor").visible);
  // A dead seat area is what keeps the pole there: no tap can take it back.
  EXPECT_FALSE(clip("RSeatAtari").mouseEnabled);
  EXPECT_TRUE(clip("juiceticketAtari").mouseEnabled);

  // The left seat rocks beside it; the pole stays in the right seat.
  tapButton(STAGE_CINEMA::BTN_LEFT_SEAT);
  EXPECT_TRUE(clip("backseatRPoleLTap").visible);
  EXPECT_FALSE(clip("backseatRPole").visible);
  // Zero means that nothing is granted.
  EXPECT_EQ(stage().getItemNo.next(), 0);

  // Taking the ticket also ends the rocking picture: the plain pole picture returns, now on its
  // frame 2.
  tapButton(STAGE_CINEMA::BTN_JUICE_TICKET);
  EXPECT_EQ(stage().RseatState, 2);
  EXPECT_TRUE(clip("backseatRPole").visible);
  EXPECT_EQ(clip("backseatRPole").currentFrame(), 2);
  EXPECT_EQ(stage().getItemNo.next(), STAGE_CINEMA::ITEM_JUICE_TICKET);
}

TEST_F(CinemaTest, ThePoleInTheLeftSeatComesBackWithATapOnThatSeat) {
  platform::Rect l = bounds("LSeatAtari");
  // Ten pixels in from the left edge keeps the drop off the shared strip, where the right seat
  // would win.
  ASSERT_TRUE(dropAt(STAGE_CINEMA::ITEM_POLE, l.x + 10, l.y + l.height / 2));
  EXPECT_EQ(stage().LseatState, 1);
  EXPECT_TRUE(clip("backseatLPole").visible);

  // A tap on the other seat just rocks it; the pole stays and nothing is granted.
  tapButton(STAGE_CINEMA::BTN_RIGHT_SEAT);
  EXPECT_TRUE(clip("backseatLPoleRTap").visible);
  EXPECT_FALSE(clip("backseatLPole").visible);
  EXPECT_EQ(stage().getItemNo.next(), 0);

  tapButton(STAGE_CINEMA::BTN_LEFT_SEAT);
  EXPECT_EQ(stage().LseatState, 0);
  EXPECT_EQ(stage().getItemNo.next(), STAGE_CINEMA::ITEM_POLE);
  EXPECT_TRUE(clip("backseatNor").visible);
  // The seat pictures replace one another, so every one that could be left over from the taps is
  // checked as hidden.
  for (auto* gone : {"backseatLPole", "backseatLeftTap", "backseatRightTap", "backseatLPoleRTap"})
    EXPECT_FALSE(clip(gone).visible) << gone;
  closeItemPopup();
}

TEST_F(CinemaTest, TheJuiceTakenBackFromHimCanStillSendTheCustomerAway) {
  ASSERT_TRUE(dropOn(STAGE_CINEMA::ITEM_JUICE, "pipoAtari"));
  EXPECT_EQ(stage()._end, STAGE_CINEMA::END_TOILET);
  EXPECT_TRUE(clip("pipoBad2").visible);
  // The picture is held on its first frame, because the juice can still be taken back before the
  // ending plays.
  EXPECT_EQ(clip("pipoBad2").currentFrame(), 1);
  EXPECT_FALSE(clip("pipoBad2").isPlaying());

  tapButton(STAGE_CINEMA::BTN_JUICE_IN_HAND);
  // Taking the juice back also undoes the ending it had chosen.
  EXPECT_EQ(stage()._end, STAGE_CINEMA::END_FRIENDS_POPCORN);
  EXPECT_EQ(stage().juiceSetFlg, 0);
  EXPECT_TRUE(clip("pipoNor").visible);
  EXPECT_FALSE(clip("pipoBad2").visible);
  EXPECT_EQ(stage().getItemNo.next(), STAGE_CINEMA::ITEM_JUICE);
  closeItemPopup();

  // His empty hand gives nothing more.
  tapButton(STAGE_CINEMA::BTN_JUICE_IN_HAND);
  EXPECT_EQ(stage().getItemNo.next(), 0);

  ASSERT_TRUE(dropOn(STAGE_CINEMA::ITEM_JUICE, "kyakuAtari"));
  EXPECT_TRUE(clip("kyakuLogout").visible);
  EXPECT_FALSE(clip("kyakuNor").visible);
  // Juice given to the customer leaves the chosen ending alone, unlike juice given to the
  // protagonist.
  EXPECT_EQ(stage()._end, STAGE_CINEMA::END_FRIENDS_POPCORN);
  // The ticket can be picked up once the customer's clip reaches the frame where it is left
  // behind. The extra frame below lets the stage notice this and switch the area on.
  for (int n = 0; n < 120 && clip("kyakuLogout").currentFrame() < STAGE_CINEMA::TICKET_LEFT_FRAME; ++n) frames(1);
  frames(1);
  EXPECT_TRUE(clip("popcornticketAtari").mouseEnabled);
}
