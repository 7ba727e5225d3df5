// Bonus stage 40 in the running game: the look windows to their frame, the remote and
// the door at their last chances, the air at each level, the door opened while the
// child still hides, what the result hands to the progress, the events by level, and a
// menu opened on the countdown's start frame.
#include "platform/system_services.h"
#include "stage/STAGE_BONAS3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "stage/stage_play_support.h"
#include "system/Utils/SysUtil.h"

namespace {

// The stage as the game builds it, with its tap latch within reach of the test.
class Bonas3Probe : public STAGE_BONAS3 {
 public:
  void latch(int button) { btnFlg = button; }
  // Stands in for a menu opened in the frame the countdown stands on this frame, before
  // the stage's own work of that frame.
  int pauseOnCount = 0;
  void play_loop() override {
    auto count = std::dynamic_pointer_cast<platform::MovieClip>(findByPath("countDown"));
    if (pauseOnCount && count && count->currentFrame() == pauseOnCount && !isPaused()) {
      pauseOnCount = 0;
      mcAllStop();
    }
    STAGE_BONAS3::play_loop();
  }
};

using B = STAGE_BONAS3;

class Bonas3Test : public StagePlayTest<Bonas3Probe> {
 protected:
  Bonas3Test() : StagePlayTest(B::STAGE_NO, "BONAS3", "") {}

  void SetUp() override {
    StagePlayTest::SetUp();
    playAs(B::STAGE_NO, [] { return std::make_shared<Bonas3Probe>(); });
  }

  // Into play at the level, through the description and the countdown, with a quiet
  // evening: no event comes unless the test puts one in.
  void playAt(int level) {
    toCountdown(level);
    untilStep(B::STEP_GAME, 200);
    stage().stageData.assign(stage().stageData.size(), 0);
  }
  void toCountdown(int level) {
    pro().setStageSelectNo(B::STAGE_NO);
    pro().SetBonasLevel(level);
    enter(B::STAGE_NO);
    untilPlay();
    for (int n = 0; n < 200 && !(in("popDis").visible && in("startAtari").visible); ++n) frames(1);
    ASSERT_TRUE(in("startAtari").visible) << "the description waits for its start";
    tapArea("startAtari");
    untilStep(B::STEP_COUNTDOWN, 40);
  }
  // The event starts at the next whole second of play.
  void comesNext(int code) { stage().stageData.at(stage().limmitTime / 24 + 1) = code; }
  // The latched tap is acted on in the frame in which the clip stands on `frame`.
  void latchAt(const std::string& clip, int frame, int button) {
    untilFrame(clip, frame - 1, 200);
    stage().latch(button);
    frames(1);
    ASSERT_EQ(in(clip).currentFrame(), frame) << clip;
  }
};

struct LookCase {
  int code;
  const char* watcher;
  int first, last;  // the window: the child talking is seen on these frames
  int badNo;
};

class LookWindowTest : public Bonas3Test, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookWindowTest, TheChildTalkingIsSeenOnTheWindowsFirstFrameNotBefore) {
  const LookCase c = GetParam();
  playAt(2);
  comesNext(c.code);
  untilFrame(c.watcher, c.first - 1, 200);
  EXPECT_EQ(stage().badFlg, 0) << "frame " << c.first - 1 << " is safe";
  frames(1);
  EXPECT_EQ(stage().badFlg, c.badNo);
  EXPECT_FALSE(in("charaTalk").visible);
  EXPECT_TRUE(stage().decided());
}

TEST_P(LookWindowTest, HidingOnTheFirstFrameAndComingOutAfterTheLastIsSafe) {
  const LookCase c = GetParam();
  playAt(2);
  comesNext(c.code);
  latchAt(c.watcher, c.first, B::BTN_HIDE);  // taps come before the look
  EXPECT_TRUE(in("charaHide").visible);
  latchAt(c.watcher, c.last + 1, B::BTN_COME_OUT);
  frames(2);
  EXPECT_TRUE(in("charaTalk").visible);
  EXPECT_FALSE(stage().decided());
}

INSTANTIATE_TEST_SUITE_P(Watchers, LookWindowTest,
                         ::testing::Values(LookCase{B::EV_SENSEI, "husuma_sensei", 41, 49, 1},
                                           LookCase{B::EV_DOLL, "husuma_doll", 41, 49, 2},
                                           LookCase{B::EV_DOWN_DOLL, "husuma_Down_Doll", 59, 72, 2},
                                           LookCase{B::EV_DOLL_SHADOW, "husuma_Down_Doll_Shadow", 59, 72, 2},
                                           LookCase{B::EV_SADA, "sada_return", 72, 82, 3},
                                           LookCase{B::EV_NINGYO_FRONT, "ningyo_front", 37, 48, 2},
                                           LookCase{B::EV_DOLL_FALL, "doll_fall", 41, 54, 2}));

struct ChanceCase {
  int code;
  const char* clip;
  int frame;
  int button;
  int clearFlg;       // 0: too late
  const char* shown;  // what the tap brings
};

class LastChanceTest : public Bonas3Test, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(LastChanceTest, TheRemoteAndTheDoorWinOnlyBeforeTheirFrame) {
  const ChanceCase c = GetParam();
  playAt(2);
  comesNext(c.code);
  latchAt(c.clip, c.frame, c.button);
  EXPECT_EQ(stage().clearFlg, c.clearFlg);
  EXPECT_TRUE(in(c.shown).visible) << c.shown;
}

INSTANTIATE_TEST_SUITE_P(
    Chances, LastChanceTest,
    ::testing::Values(ChanceCase{B::EV_SADA, "sada_return", 44, B::BTN_RIMOCON, 2, "sada_non_chenge"},
                      ChanceCase{B::EV_SADA, "sada_return", 45, B::BTN_RIMO_BTN, 2, "sada_chenge"},
                      ChanceCase{B::EV_SADA, "sada_return", 62, B::BTN_RIMOCON, 2, "sada_chenge"},
                      ChanceCase{B::EV_SADA, "sada_return", 63, B::BTN_RIMOCON, 0, "TV"},
                      ChanceCase{B::EV_KNOCK, "Item3_non", 48, B::BTN_HUSUMA_BTN, 3, "Item3"},
                      ChanceCase{B::EV_KNOCK, "Item3_non", 49, B::BTN_HUSUMA, 0, "Item3_non"}));

struct AirCase {
  int level;
  int safeFrames;  // frames of hiding without a break that the air lasts
};

class AirTest : public Bonas3Test, public ::testing::WithParamInterface<AirCase> {};

TEST_P(AirTest, TheAirRunsOutOnTheFrameAfterTheLimit) {
  const AirCase c = GetParam();
  playAt(c.level);
  stage().latch(B::BTN_HIDE);
  frames(c.safeFrames);
  EXPECT_EQ(stage().badFlg, 0);
  EXPECT_TRUE(in("charaHide").visible);
  frames(1);
  EXPECT_EQ(stage().badFlg, 4);
  EXPECT_TRUE(in("charaHideBad").visible);
  EXPECT_FALSE(in("charaHide").visible);
}

INSTANTIATE_TEST_SUITE_P(Levels, AirTest, ::testing::Values(AirCase{1, 320}, AirCase{2, 160}, AirCase{3, 80}));

TEST_F(Bonas3Test, TheAirIsNotTestedInTheCountdownButAtOnceInPlay) {
  toCountdown(2);
  frames(1);
  ASSERT_TRUE(in("atari_hide").visible) << "the child may hide from the count on";
  stage().latch(B::BTN_HIDE);
  frames(1);
  ASSERT_TRUE(in("charaHide").visible);
  stage().hideTime = 200;
  frames(5);
  EXPECT_EQ(stage()._step, B::STEP_COUNTDOWN);
  EXPECT_EQ(stage().badFlg, 0);
  EXPECT_EQ(stage().hideTime, 205) << "the counter runs all the same";
  untilStep(B::STEP_GAME, 100);
  EXPECT_EQ(stage().badFlg, 0);
  frames(1);
  EXPECT_EQ(stage().badFlg, 4) << "too long under the futon on the first frame of play";
}

TEST_F(Bonas3Test, AtHardTheAirComesBackOneUnitAFrameAndTheNextHideGoesOnFromThere) {
  playAt(3);
  stage().latch(B::BTN_HIDE);
  frames(10);
  EXPECT_EQ(stage().hideTime, 20) << "two units a frame under the futon";
  stage().latch(B::BTN_COME_OUT);
  frames(1);
  EXPECT_EQ(stage().hideTime, 20);
  EXPECT_EQ(in("gage_hele_hard").currentFrame(), 160 - 20);
  EXPECT_FALSE(in("gage_hele_normal").visible);
  frames(5);
  EXPECT_EQ(stage().hideTime, 15);
  stage().latch(B::BTN_HIDE);
  frames(1);
  EXPECT_EQ(stage().hideTime, 16);
  EXPECT_EQ(in("gage").currentFrame(), 16);
}

TEST_F(Bonas3Test, WhilePausedATapStillActsAndTheHardAirStillComesBack) {
  playAt(3);
  stage().latch(B::BTN_HIDE);
  frames(5);
  stage().mcAllStop();
  stage().latch(B::BTN_COME_OUT);
  frames(1);
  EXPECT_TRUE(in("charaTalk").visible);
  EXPECT_EQ(stage().hideTime, 10);
  frames(4);
  EXPECT_EQ(stage().hideTime, 6);
  EXPECT_EQ(stage().limmitTime, 5) << "the clock waits";
  stage().mcMove();
  EXPECT_EQ(stage()._step, B::STEP_GAME);
}

TEST_F(Bonas3Test, AtHardTheRemoteAndTheDoorAreOutOfReach) {
  playAt(3);
  EXPECT_FALSE(in("rimoCon").visible);
  EXPECT_EQ(in("rimoBtn").alpha, 0);
  comesNext(B::EV_KNOCK);
  untilFrame("Item3_non", 10, 200);
  EXPECT_TRUE(in("husumaBtn").visible) << "the knocking still shows the button";
  tapArea("husumaBtn");
  tapArea("atari_husuma");
  EXPECT_EQ(stage().clearFlg, 0);
  comesNext(B::EV_SADA);
  untilFrame("sada_return", 50, 200);
  tapArea("rimoBtn");
  tapArea("atari_rimoCon");
  EXPECT_EQ(stage().clearFlg, 0);
  EXPECT_FALSE(in("TV").visible) << "not even the TV switches";
}

TEST_F(Bonas3Test, APressAndReleaseBetweenTwoFramesLeavesTheChildOut) {
  playAt(2);
  platform::Rect r = in("atari_hide").getBounds(nullptr);
  press(r.x + r.width / 2, r.y + r.height / 2);
  release(r.x + r.width / 2, r.y + r.height / 2);
  frames(2);
  EXPECT_TRUE(in("charaTalk").visible);
  EXPECT_FALSE(in("charaHide").visible);
}

TEST_F(Bonas3Test, APressWhileTheButtonIsStillDownKeepsTheGaugeWithoutTheRustle) {
  playAt(2);
  stage().latch(B::BTN_HIDE);
  frames(6);
  ASSERT_TRUE(heard(soundsSince(), "SE_NUNOSURE"));
  const int gauge = in("gage").currentFrame();
  stage().latch(B::BTN_HIDE);  // its release was lost
  frames(1);
  EXPECT_FALSE(heard(soundsSince(), "SE_NUNOSURE"));
  EXPECT_EQ(in("gage").currentFrame(), gauge + 1) << "the gauge runs on";
  EXPECT_EQ(stage().hideTime, 7);
}

// The door opened with the child still under the futon (a second finger, or a lost
// release): the cat's visit is long, and the air must not end the game behind it.
TEST_F(Bonas3Test, TheDoorOpenedWhileHidingEndsInTheCatNotInTheAir) {
  playAt(2);
  comesNext(B::EV_KNOCK);
  untilFrame("Item3_non", 10, 200);
  stage().latch(B::BTN_HIDE);
  frames(1);
  ASSERT_TRUE(in("charaHide").visible);
  stage().latch(B::BTN_HUSUMA);
  frames(1);
  ASSERT_EQ(stage().clearFlg, 3);
  const int air = stage().hideTime;
  untilEnd(700);
  EXPECT_EQ(stage().endTag, "CLEAR3");
  EXPECT_EQ(stage().badFlg, 0);
  EXPECT_EQ(stage().hideTime, air);
  EXPECT_FALSE(in("charaHideBad").visible);
  EXPECT_FALSE(in("hotbad").visible);
}

TEST_F(Bonas3Test, TheClockStopsWhenAnEndingIsDecidedAndScoresWholeSeconds) {
  playAt(2);
  stage().latch(B::BTN_HIDE);
  frames(1);
  stage().limmitTime = 12 * 24 + 20;  // 12.9 s once the next frame has counted
  stage().hideTime = stage().hideTimeMax;
  frames(1);
  ASSERT_EQ(stage().badFlg, 4);
  frames(30);
  EXPECT_EQ(stage().limmitTime, 12 * 24 + 21);
  untilEnd(200);
  EXPECT_EQ(stage().endTag, "BAD4");
  EXPECT_EQ(pro().BonasScore, 12);
  EXPECT_EQ(pro().GetScore(B::STAGE_NO), 12);
  EXPECT_EQ(pro().getStageState(41), Tables::STEP_MIKAIHO);
}

struct PrizeCase {
  bool ownedBefore;
  int bonasItem;  // what the result popup is told
};

class SleepPrizeTest : public Bonas3Test, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(SleepPrizeTest, TheSleepScoresTheLimitAndHandsOverThePrizeOnce) {
  const PrizeCase c = GetParam();
  if (c.ownedBefore) {
    pro().setStageSelectNo(B::STAGE_NO);
    pro().SetPlusStage(B::STAGE_NO, 1);
  }
  platform::headlessServices().clearAnalyticsEvents();
  playAt(2);
  stage().limmitTime = stage().limmitTimeMax - 2;
  untilEnd(500);
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().BonasScore, 50);
  EXPECT_EQ(pro().GetBonasItem, c.bonasItem);
  EXPECT_EQ(pro().getStageState(41), Tables::STEP_KAIHO_TAIKI) << "the bus stage is open either way";
  int prizeEvents = 0;
  for (auto& e : platform::headlessServices().analyticsEvents())
    prizeEvents += e.name.find("CLARE") != std::string::npos;
  EXPECT_EQ(prizeEvents, c.ownedBefore ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Prize, SleepPrizeTest, ::testing::Values(PrizeCase{false, 1}, PrizeCase{true, 4}));

TEST_F(Bonas3Test, AGhostPrizeOwnedBeforeLeavesTheGhostsHandEmptyAndShowsInTheDescription) {
  pro().setStageSelectNo(B::STAGE_NO);
  pro().SetPlusStage(B::STAGE_NO, 2);
  playAt(2);
  EXPECT_EQ(in("popDis.pop.box1").currentFrame(), 1);
  EXPECT_EQ(in("popDis.pop.box2").currentFrame(), 2);
  EXPECT_EQ(in("popDis.pop.box3").currentFrame(), 1);
  comesNext(B::EV_SADA);
  latchAt("sada_return", 50, B::BTN_RIMOCON);
  untilFrame("sada_sensei", B::SADA_SENSEI_PRIZE_FRAME - 1, 300);
  EXPECT_TRUE(in("sada_sensei.item2").visible);
  frames(1);
  EXPECT_FALSE(in("sada_sensei.item2").visible);
  untilEnd(300);
  EXPECT_EQ(stage().endTag, "CLEAR2");
  EXPECT_EQ(pro().GetBonasItem, 4);
}

TEST_F(Bonas3Test, ARetrySkipsTheTalkAndOpensTheDescriptionAtOnce) {
  pro().setStageSelectNo(B::STAGE_NO);
  pro().setRetryFlg(1);
  enter(B::STAGE_NO);
  untilPlay();
  untilStep(B::STEP_DESCRIPTION, 2);
  EXPECT_FALSE(in("charaTalk").isPlaying()) << "the child waits for the start";
  frames(1);
  EXPECT_TRUE(in("popDis").visible);
}

// A tap on the start area in the one frame in which it shows before the popup opens
// reaches the stage once the popup has begun to open: the popup closes by itself.
TEST_F(Bonas3Test, AStartTapInTheFrameBeforeThePopupOpensStillStartsTheGame) {
  enter(B::STAGE_NO);
  untilPlay();
  untilStep(B::STEP_DESCRIPTION, 100);
  ASSERT_TRUE(in("startAtari").visible) << "the area shows for one frame before the popup";
  ASSERT_FALSE(in("popDis").visible);
  platform::Rect r = in("startAtari").getBounds(nullptr);
  press(r.x + r.width / 2, r.y + r.height / 2);
  release(r.x + r.width / 2, r.y + r.height / 2);
  untilStep(B::STEP_COUNTDOWN, 40);
  EXPECT_TRUE(stage().startFlag());
  EXPECT_FALSE(in("popDis").visible);
  EXPECT_FALSE(in("startAtari").visible);
}

TEST_F(Bonas3Test, TheGamesMusicPlaysFromTheStartAndAgainOnAReplayAfterTheGhost) {
  playAt(2);
  EXPECT_EQ(music(), "BGM_BONAS3");
  comesNext(B::EV_SADA);
  latchAt("sada_return", 50, B::BTN_RIMOCON);
  EXPECT_EQ(music(), "BGM_GHOST_3");
  pro().setRetryFlg(1);
  enter(B::STAGE_NO);
  frames(1);
  EXPECT_EQ(music(), "BGM_BONAS3");
}

TEST(Bonas3Events, EachLevelRewritesItsOwnSecondsAndAShortListKeepsItsLength) {
  const std::vector<int> file(150, 0);
  auto easy = B::eventsForLevel(file, 1);
  EXPECT_EQ(easy[10], B::EV_SADA);
  EXPECT_EQ(easy[17], B::EV_SADA);
  EXPECT_EQ(easy[25], B::EV_KNOCK);
  auto hard = B::eventsForLevel(file, 3);
  EXPECT_EQ(hard[15], B::EV_SADA);
  EXPECT_EQ(hard[33], B::EV_DOWN_DOLL);
  EXPECT_EQ(hard[44], B::EV_DOLL);
  EXPECT_EQ(B::eventsForLevel(file, 2), file);
  auto shortList = B::eventsForLevel(std::vector<int>(12, 7), 1);
  ASSERT_EQ(shortList.size(), 12u);
  EXPECT_EQ(shortList[9], 0);
  EXPECT_EQ(shortList[10], B::EV_SADA);
  EXPECT_EQ(shortList[11], 7);
}

TEST_F(Bonas3Test, AShortEventListRunsOutQuietlyAndTheTimeLimitStillEndsThePlay) {
  playAt(1);
  stage().stageData.resize(3);
  untilEnd(1100);
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().BonasScore, 30);
}

TEST_F(Bonas3Test, TheRemainingSecondsShowInTheGroupOfTheirDigits) {
  playAt(3);
  auto group = [this](const char* name) { return in(std::string("limmitCount.") + name).visible; };
  frames(1);
  EXPECT_TRUE(group("thi")) << "149 seconds";
  stage().limmitTime = 3600 - 100 * 24 - 1;  // 100 seconds left after the next frame
  frames(1);
  EXPECT_TRUE(group("thi"));
  frames(1);
  EXPECT_TRUE(group("ten")) << "99";
  EXPECT_FALSE(group("thi"));
  stage().limmitTime = 3600 - 9 * 24 - 1;
  frames(1);
  EXPECT_TRUE(group("one"));
  EXPECT_FALSE(group("ten"));
}

}  // namespace

// A menu opened on the very frame the count says "start" must not let the count run
// past it: play begins after the menu, and the count is not heard a second time.
TEST_F(Bonas3Test, AMenuOnTheCountsStartFrameStillStartsPlayOnce) {
  toCountdown(2);
  const int start = in("countDown").frameOfLabel("start");
  ASSERT_GT(start, 0);
  stage().pauseOnCount = start;
  for (int n = 0; n < 120 && !stage().isPaused(); ++n) frames(1);
  ASSERT_TRUE(stage().isPaused());
  frames(3);
  soundsSince();
  stage().mcMove();
  frames(2);
  EXPECT_EQ(stage()._step, B::STEP_GAME);
  EXPECT_TRUE(in("limmitCount").visible);
  frames(60);
  auto heard = soundsSince();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "SE_COUNTDOWN"), 0);
}
