// Stage 36, the cave run, in the running game: the course by level, the counter's
// rounding, skids, bats and rocks with the lives they cost, the levels' lives, the
// retry, a prize owned before, the goal with its score, the cues in a pause, and a menu
// opened on the frames that move the count, the rock hit and the endings on.
#include "platform/system_services.h"
#include "stage/STAGE_BONAS2.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/text_field.h"
#include "system/Utils/SysUtil.h"
#include "stage/stage_play_support.h"

namespace {

constexpr int kStage = STAGE_BONAS2::STAGE_NO;

class Bonas2Test : public StagePlayTest<STAGE_BONAS2> {
 protected:
  Bonas2Test() : StagePlayTest(kStage, "BONAS2", "") {}

  void atLevel(int level) {
    pro().setStageSelectNo(kStage);
    pro().SetBonasLevel(level);
  }
  // Through the cut-in, the opening and the description to the first frame of the run.
  void startRun() {
    enter(kStage);
    untilPlay();
    for (int n = 0; n < 600 && !in("startAtari").visible; ++n) frames(1);
    ASSERT_TRUE(in("startAtari").visible) << "the description waits for the start tap";
    tapArea("startAtari");
    untilStep(STAGE_BASE::STEP_GAME, 200);
  }
  // Runs on, taking whatever comes, until the run position reaches runX with no pose.
  void runTo(double runX, int limit = 3000) {
    for (int n = 0; n < limit && (stage().x < runX || stage().damage != 0); ++n) frames(1);
    ASSERT_GE(stage().x, runX);
  }
  // A press on a button area; the stage acts on it two frames on.
  void pressOn(const std::string& area) {
    platform::Rect r = in(area).getBounds(nullptr);
    press(r.x + r.width / 2, r.y + r.height / 2);
    frames(2);
    release(r.x + r.width / 2, r.y + r.height / 2);
  }
  const STAGE_BONAS2::Gimmick& gimmickAt(int cell) {
    for (auto& g : stage().gimmicks())
      if (g.cell == cell) return g;
    throw std::runtime_error("no hazard at cell " + std::to_string(cell));
  }
  int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
};

}  // namespace

TEST(Bonas2Course, HardOnlyCellsComeOnlyOnHardAndUnknownCodesAreEmpty) {
  const std::vector<int> file = {0, 1, 2, 3, 10, 20, 30, 4, -1, 99};
  struct Case {
    int level;
    std::vector<int> course;
  } cases[] = {
      {1, {0, 1, 2, 3, 0, 0, 0, 0, 0, 0}},
      {2, {0, 1, 2, 3, 0, 0, 0, 0, 0, 0}},
      {3, {0, 1, 2, 3, 1, 2, 3, 0, 0, 0}},
  };
  for (auto& c : cases) EXPECT_EQ(STAGE_BONAS2::courseForLevel(file, c.level), c.course) << "level " << c.level;
}

TEST(Bonas2Course, ThePercentRunIsCutDownNotRounded) {
  struct Case {
    double runX;
    int percent;
  } cases[] = {{0, 0}, {-640, 0}, {69, 0}, {2030, 28}, {3990, 56}, {6999, 99}, {7000, 100}, {7720, 110}};
  for (auto& c : cases) EXPECT_EQ(STAGE_BONAS2::percentRun(c.runX), c.percent) << c.runX;
}

TEST_F(Bonas2Test, TheOpeningPansBackToTheHeroAndTheMainTrackStarts) {
  enter(kStage);
  untilPlay();
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_OP);
  for (int n = 0; n < 300 && stage().fadeFlag == 0; ++n) frames(1);
  EXPECT_EQ(stage().OP_cnt, 150);
  EXPECT_EQ(stage().x, -STAGE_BONAS2::OP_PAN_WIDTH);
  EXPECT_FALSE(in("bonas2op").visible);
  untilStep(STAGE_BASE::STEP_DESCRIPTION, 60);
  EXPECT_EQ(stage().x, 0);
  EXPECT_EQ(music(), "BGM_BONAS2_MAIN");
  // The opening has played through once and rests; its cues do not come again.
  soundsSince();
  frames(60);
  auto later = soundsSince();
  EXPECT_EQ(count(later, "SE_HIMO") + count(later, "SE_KIDUKU"), 0);
}

TEST_F(Bonas2Test, TheStagesNameStaysInViewWhileTheCaveScrollsBy) {
  atLevel(1);  // lives enough to run on through whatever comes
  startRun();
  for (double runX : {0.0, 2000.0, 5000.0}) {
    runTo(runX);
    platform::Rect title = in("title").getBounds(nullptr);
    EXPECT_GE(title.x, 0) << "at " << runX;
    EXPECT_LE(title.right(), 640) << "at " << runX;
    EXPECT_TRUE(in("title").visible);
  }
}

TEST_F(Bonas2Test, ARetryStartsAtTheDescriptionWithTheMainTrack) {
  pro().setRetryFlg(1);
  enter(kStage);
  untilPlay();
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_DESCRIPTION);
  EXPECT_TRUE(in("popDis").visible);
  EXPECT_FALSE(in("bonas2op").visible);
  EXPECT_TRUE(in("charaStart").visible);
  EXPECT_EQ(stage().x, 0);
  EXPECT_EQ(music(), "BGM_BONAS2_MAIN");
}

TEST_F(Bonas2Test, APoolMakesHimSkidOnceAndHaltsTheRunUntilThePoseIsOver) {
  startRun();
  for (int n = 0; n < 60 && stage().damage == 0; ++n) frames(1);
  ASSERT_EQ(stage().damage, STAGE_BONAS2::DAMAGE_SLIP);
  const double halted = stage().x;
  EXPECT_GT(halted, 360);  // the pool at 400 is met from 370 to 430
  EXPECT_LT(halted, 440);
  frames(10);
  EXPECT_EQ(stage().x, halted);
  EXPECT_TRUE(in("charaSlip").visible);
  EXPECT_EQ(stage().lifeCnt, 2);
  EXPECT_EQ(in("life").currentFrame(), 2);
  for (int n = 0; n < 60 && stage().damage != 0; ++n) frames(1);
  EXPECT_FALSE(in("charaSlip").visible);
  EXPECT_TRUE(in("charaRun2").visible);
  // Still over the same pool: no second skid.
  frames(4);
  EXPECT_GT(stage().x, halted);
  EXPECT_EQ(stage().damage, 0);
  EXPECT_EQ(stage().lifeCnt, 2);
}

TEST_F(Bonas2Test, TheLightScaresABatOffEvenWhileHeJumpsButNotBeforeFrame15) {
  startRun();
  runTo(280);
  pressOn("jump_atari");  // over the pool at 400
  runTo(700);
  const auto& bat = gimmickAt(7);
  ASSERT_TRUE(bat.first->visible);
  for (int n = 0; n < 30 && bat.first->currentFrame() < 5; ++n) frames(1);
  pressOn("light_atari");
  const int lit = stage().lightCnt;
  ASSERT_GE(lit, 2);
  EXPECT_TRUE(in("charaLight3").visible);
  EXPECT_TRUE(bat.first->visible) << "too early to flee";
  // A second press while the light is on does not start it again.
  pressOn("light_atari");
  EXPECT_EQ(stage().lightCnt, lit + 2);
  pressOn("jump_atari");
  EXPECT_FALSE(in("charaLight3").visible);
  EXPECT_TRUE(in("charaJump3").visible);
  soundsSince();
  for (int n = 0; n < 20 && bat.first->visible; ++n) frames(1);
  EXPECT_FALSE(bat.first->visible);
  EXPECT_TRUE(bat.second->visible);
  EXPECT_EQ(count(soundsSince(), "SE_NAKIGOE_BAT"), 1);
  frames(40);
  EXPECT_EQ(stage().lifeCnt, 3);
  EXPECT_FALSE(bat.second->visible) << "the pair is put away once the attack has run out";
}

TEST_F(Bonas2Test, ABatNotScaredHitsOnItsFrame33) {
  startRun();
  runTo(280);
  pressOn("jump_atari");
  runTo(700);
  const auto& bat = gimmickAt(7);
  for (int n = 0; n < 40 && stage().damage == 0; ++n) frames(1);
  EXPECT_EQ(stage().damage, STAGE_BONAS2::DAMAGE_BAT);
  EXPECT_EQ(bat.first->currentFrame(), STAGE_BONAS2::BAT_HIT_FRAME);
  EXPECT_TRUE(in("charaDamageBat").visible);
  EXPECT_EQ(stage().lifeCnt, 2);
}

// The light's timer runs out while the last life's pose plays, with no lamp left to put
// away: the run still ends, badly.
TEST_F(Bonas2Test, TheLastLifeLostToARockWithTheLightOnEndsTheRunBadly) {
  startRun();
  runTo(1030);  // a skid at 400, the bat of 700 hits at 1020
  ASSERT_EQ(stage().lifeCnt, 1);
  pressOn("light_atari");
  ASSERT_GT(stage().lightCnt, 0);
  pressOn("jump_atari");  // still within 90 px of the rock at 1000
  ASSERT_EQ(stage().damage, STAGE_BONAS2::DAMAGE_ROCK);
  for (int n = 0; n < 10 && stage().lifeCnt > 0; ++n) frames(1);
  EXPECT_EQ(stage().lifeCnt, 0);
  EXPECT_GT(stage().lightCnt, 0);
  untilStep(STAGE_BASE::STEP_BAD, 60);
  EXPECT_EQ(stage().lightCnt, 0);
  untilEnd(300);
  EXPECT_EQ(stage().endTag, "BAD1");
}

TEST_F(Bonas2Test, EasyNeverRunsOutOfLivesAndARockHitBreaksTheRock) {
  atLevel(1);
  startRun();
  EXPECT_TRUE(in("life_inf").visible);
  EXPECT_FALSE(in("life").visible);
  runTo(950);  // a skid at 400 on the way
  EXPECT_EQ(stage().easylifeCnt, 98);
  EXPECT_EQ(stage().lifeCnt, 3);
  const auto& rock = gimmickAt(10);
  pressOn("jump_atari");  // within 90 px of the rock at 1000
  ASSERT_EQ(stage().damage, STAGE_BONAS2::DAMAGE_ROCK);
  const double halted = stage().x;
  for (int n = 0; n < 10 && !in("charaDamageRock").visible; ++n) frames(1);
  EXPECT_EQ(stage().x, halted) << "the run halts in the air";
  EXPECT_FALSE(rock.first->visible);
  EXPECT_TRUE(rock.second->visible);
  EXPECT_EQ(stage().easylifeCnt, 97);
  frames(1);
  auto lifeText = in("life_inf").getChild<platform::TextField>("lifeText");
  ASSERT_NE(lifeText, nullptr);
  EXPECT_EQ(lifeText->text(), "97");
  // The hero runs under the next rock without jumping: nothing happens.
  runTo(2800);
  EXPECT_TRUE(gimmickAt(27).first->visible);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_EQ(stage().lifeCnt, 3);
}

TEST_F(Bonas2Test, HardHasOneLifeNoMossNoWallAndTheFirstSkidEndsTheRun) {
  atLevel(3);
  startRun();
  EXPECT_EQ(stage().lifeCnt, 1);
  EXPECT_EQ(in("life").currentFrame(), 3);
  EXPECT_FALSE(in("kabe_atari").visible);
  EXPECT_FALSE(in("wallBreak").visible);
  EXPECT_FALSE(in("item1Atari").visible);
  for (int n = 0; n < 60 && stage().damage == 0; ++n) frames(1);
  ASSERT_EQ(stage().damage, STAGE_BONAS2::DAMAGE_SLIP);
  frames(10);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "the skid plays out first";
  untilStep(STAGE_BASE::STEP_BAD, 40);
  untilEnd(200);
  EXPECT_EQ(stage().endTag, "BAD1");
  EXPECT_EQ(pro().BonasScore, STAGE_BONAS2::percentRun(stage().x));
  EXPECT_EQ(pro().checkStageStat(37), Tables::STEP_MIKAIHO);
}

TEST_F(Bonas2Test, AMossOwnedBeforeIsHiddenYetStillClearsWithNoNewPrize) {
  pro().SetPlusStage(kStage, 1);
  pro().newItemFlg = false;
  atLevel(1);
  startRun();
  EXPECT_FALSE(in("item1").visible);
  EXPECT_EQ(in("popDis.pop.box1").currentFrame(), 2);
  EXPECT_EQ(in("popDis.pop.box2").currentFrame(), 1);
  EXPECT_EQ(in("popDis.pop.box3").currentFrame(), 1);
  runTo(2300);
  tapArea("item1Atari");
  EXPECT_EQ(stage().ClearFlag, 1);
  untilEnd(300);
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().GetBonasItem, 4);
  EXPECT_FALSE(pro().newItemFlg);
  for (auto& event : platform::headlessServices().analyticsEvents())
    EXPECT_EQ(event.name.find("_CLARE_ITEM-"), std::string::npos) << event.name;
  EXPECT_EQ(pro().checkStageStat(38), Tables::STEP_MIKAIHO);
}

TEST_F(Bonas2Test, TheGoalScoresAHundredAfterTheTreasureRoom) {
  atLevel(1);
  startRun();
  int at2030 = -1;
  for (int n = 0; n < 2000 && stage().x < 2030; ++n) frames(1);
  if (stage().x == 2030) at2030 = stage().limmitCount;
  EXPECT_EQ(at2030, 72);
  EXPECT_TRUE(in("LimmitCnt.ten").visible);
  runTo(STAGE_BONAS2::BUTTONS_GONE_X);
  EXPECT_FALSE(in("jumpButton").visible);
  pressOn("jump_atari");  // the button is gone, its area is not
  EXPECT_TRUE(in("charaJump3").visible);
  for (int n = 0; n < 400 && stage().ClearFlag == 0; ++n) frames(1);
  ASSERT_EQ(stage().ClearFlag, 2);
  EXPECT_EQ(stage().x, STAGE_BONAS2::GOAL_X);
  EXPECT_TRUE(in("LimmitCnt.one").visible);
  for (int n = 0; n < 200 && stage().endTime == 0; ++n) frames(1);
  EXPECT_EQ(stage().x, STAGE_BONAS2::TREASURE_X);
  soundsSince();
  untilStep(STAGE_BASE::STEP_CLEAR, 300);
  EXPECT_EQ(stage().fadeFlag, 3);
  EXPECT_EQ(count(soundsSince(), "SE_GOLE"), 1);
  untilEnd(200);
  EXPECT_EQ(stage().endTag, "CLEAR2");
  EXPECT_EQ(pro().BonasScore, 100);
  EXPECT_EQ(pro().GetBonasItem, 2);
  int prizeEvents = 0;
  for (auto& event : platform::headlessServices().analyticsEvents())
    prizeEvents += event.name == "BONUS2_CLARE_ITEM-2-LEVEL-1";
  EXPECT_EQ(prizeEvents, 1);
  EXPECT_NE(pro().checkStageStat(38), Tables::STEP_MIKAIHO);
  EXPECT_TRUE(in("finnish_crear2").visible);
  EXPECT_FALSE(in("finnish").visible);
}

TEST_F(Bonas2Test, APausedRunStandsStillAndItsCuesDoNotRepeat) {
  startRun();
  runTo(200);
  pressOn("light_atari");
  ASSERT_EQ(stage().lightCnt, 2);
  stage().mcAllStop();
  const double x = stage().x;
  frames(1);
  soundsSince();
  frames(20);
  EXPECT_EQ(stage().x, x);
  EXPECT_EQ(count(soundsSince(), "SE_SWITCH"), 0);
  stage().mcMove();
  frames(5);
  EXPECT_GT(stage().x, x);
}

// The light writes into the run: a press that lands on a paused run is dropped (the
// player presses again after the menu), and the run goes on without it.
TEST_F(Bonas2Test, APressOnAPausedRunIsDropped) {
  startRun();
  runTo(200);
  stage().mcAllStop();
  pressOn("light_atari");
  EXPECT_EQ(stage().lightCnt, 0);
  stage().mcMove();
  frames(3);
  EXPECT_EQ(stage().lightCnt, 0);
  EXPECT_FALSE(in("charaLight3").visible);
  pressOn("light_atari");
  EXPECT_EQ(stage().lightCnt, 2) << "taken once the run goes on";
}

// A menu opened in the very frame a watched clip enters its frame holds the stage for
// that frame; after the menu the clip has moved on. The run must go on all the same.
namespace {

class Bonas2WithMenu : public STAGE_BONAS2 {
 public:
  // (clip, frame): the stage is paused before its own work in the frame the clip
  // stands on that frame, once each.
  std::vector<std::pair<std::string, int>> pauseOn;
  void play_loop() override {
    for (auto it = pauseOn.begin(); it != pauseOn.end() && !isPaused(); ++it) {
      auto c = std::dynamic_pointer_cast<platform::MovieClip>(findByPath(it->first));
      if (c && c->visible && c->currentFrame() == it->second) {
        pauseOn.erase(it);
        mcAllStop();
        break;
      }
    }
    STAGE_BONAS2::play_loop();
  }
};

class Bonas2MenuTest : public Bonas2Test {
 protected:
  void SetUp() override {
    Bonas2Test::SetUp();
    playAs(kStage, [] { return std::make_shared<Bonas2WithMenu>(); });
    atLevel(1);
  }
  Bonas2WithMenu& menuStage() { return dynamic_cast<Bonas2WithMenu&>(stage()); }
  // Runs on, closing each menu a few frames after it opened, until the stage ends.
  void playThroughMenus(int limit) {
    for (int n = 0; n < limit && stage().endTag.empty(); ++n) {
      frames(1);
      if (!stage().isPaused()) continue;
      frames(3);
      stage().mcMove();
    }
  }
};

}  // namespace

TEST_F(Bonas2MenuTest, AMenuOnTheCountsStartFrameStillStartsTheRunOnce) {
  enter(kStage);
  untilPlay();
  for (int n = 0; n < 600 && !in("startAtari").visible; ++n) frames(1);
  ASSERT_TRUE(in("startAtari").visible);
  const int start = in("startCnt").frameOfLabel("start");
  ASSERT_GT(start, 0);
  menuStage().pauseOn = {{"startCnt", start}};
  tapArea("startAtari");
  for (int n = 0; n < 200 && !stage().isPaused(); ++n) frames(1);
  ASSERT_TRUE(stage().isPaused());
  frames(3);
  soundsSince();
  stage().mcMove();
  frames(2);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_TRUE(in("jumpButton").visible);
  frames(60);
  EXPECT_EQ(count(soundsSince(), "SE_COUNTDOWN"), 0);
}

TEST_F(Bonas2MenuTest, AMenuOnTheJumpsFrameFiveStillHitsTheRockAndTheRunGoesOn) {
  startRun();
  runTo(950);
  menuStage().pauseOn = {{"charaJump3", 5}};
  pressOn("jump_atari");  // within 90 px of the rock at 1000
  ASSERT_EQ(stage().damage, STAGE_BONAS2::DAMAGE_ROCK);
  const double halted = stage().x;
  for (int n = 0; n < 10 && !stage().isPaused(); ++n) frames(1);
  ASSERT_TRUE(stage().isPaused());
  frames(3);
  stage().mcMove();
  for (int n = 0; n < 60 && stage().damage != 0; ++n) frames(1);
  EXPECT_EQ(stage().damage, 0);
  EXPECT_FALSE(gimmickAt(10).first->visible) << "the rock broke";
  frames(5);
  EXPECT_GT(stage().x, halted);
}

struct MenuCase {
  const char* name;
  std::vector<std::pair<std::string, int>> pauses;
  double tapAt;
  const char* area;  // the tap that decides the clear, or none for the goal
  const char* endTag;
  friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }
};

class Bonas2MenuOnEnding : public Bonas2MenuTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(Bonas2MenuOnEnding, AMenuOnAFrameThatMovesTheEndingOnDoesNotStallIt) {
  const MenuCase& c = GetParam();
  startRun();
  menuStage().pauseOn = c.pauses;
  if (c.area) {
    runTo(c.tapAt);
    tapArea(c.area);
  }
  playThroughMenus(3000);
  EXPECT_TRUE(menuStage().pauseOn.empty()) << "every watched frame was reached";
  EXPECT_EQ(stage().endTag, c.endTag);
}

INSTANTIATE_TEST_SUITE_P(
    Bonas2, Bonas2MenuOnEnding,
    ::testing::Values(
        MenuCase{"Moss", {{"charaItem1", 9}, {"BigRockGO", 24}}, 2300, "item1Atari", "CLEAR1"},
        MenuCase{"Wall", {{"wallBreak", 11}, {"charaItem3", 16}, {"BigRockGO", 24}}, 5440, "kabe_atari", "CLEAR3"},
        MenuCase{"TreasureRoom", {{"EDchara", 58}}, 0, nullptr, "CLEAR2"}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });
