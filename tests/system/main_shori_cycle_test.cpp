// Suspend and resume: the order of the steps, the window's events against the
// program's own suspension, the play time and the last-suspension time, the sound
// kept quiet while suspended, and the move polls stopped.
#include <gtest/gtest.h>

#include "main_shori_support.h"
#include "platform/sprite.h"

using namespace mstest;

namespace {

using Calls = std::vector<std::string>;

// Each test gets a whole built game and drives it through window events or the program's own
// calls. The parts of the game write what they are asked to do into one common list, so a test can
// compare the order across sound, ads, scene and services.
class ShoriCycleTest : public ShoriTest {
 protected:
  void SetUp() override {
    ShoriTest::SetUp();
    buildWholeGame();
  }
  void playMusicAndEffect() {
    main->soundMaster->playBGM("BGM_MAIN");
    main->soundMaster->playSE("SE_BUTTON");
    drainSound();
    // Forgets the calls made while the sounds started, so the list begins with what the test does
    // next.
    calls().clear();
  }
};

}  // namespace

// Saved data is flushed first, then the scene is told, and only then do sound, ads and the
// services stop. The application's callback comes last and still sees 24 frames per second,
// because the stage's rate drops to 0 after it.
TEST_F(ShoriCycleTest, SuspendRunsItsStepsInOrder) {
  playMusicAndEffect();
  windowDeactivate();
  drainSound();
  EXPECT_EQ(calls(), (Calls{"so.flush", "SceneA._chudan", "sound.stop BGM_MAIN", "sound.stop SE_BUTTON",
                            "ads.onDeactivate", "ads.hideAllAds", "analytics.onDeactivate", "optIn.onDeactivate",
                            "tenjin.onDeactivate", "main.deactivateCallback fps=24"}));
  EXPECT_EQ(main->chudanFlg, 1);
  EXPECT_EQ(runtime->stage().frameRate, 0) << "the frames stop last";
  EXPECT_EQ(main->fps, 24) << "the rate to restore";
  // The last-launch value is written at the suspension, so it holds the moment the game was left.
  EXPECT_EQ(saved("System.LastLaunch"), nowSec());
}

// The application's callback is first and already sees the restored rate. The services follow,
// then the sounds that were cut off, the effect as well as the music. The ads come back before the
// scene is woken, and the interstitial is asked for at the very end.
TEST_F(ShoriCycleTest, ResumeRunsItsStepsInOrder) {
  playMusicAndEffect();
  windowDeactivate();
  // These settings are made while the game is suspended, so the resume finds them; with them it
  // ends in an interstitial with the bands over it.
  ads->readyRect = true;
  ads->setChudanFukkiOn(true);
  shori().optIn->optInCompleted = true;
  MainShori::kuroobiFlg = true;
  main->displayHeight = 1270;
  drainSound();
  // Drops the calls of the suspension, so the list below holds the resume alone.
  calls().clear();
  windowActivate();
  EXPECT_EQ(calls(), (Calls{"main.activateCallback fps=24", "optIn.onActivate", "analytics.onActivate",
                            "tenjin.onActivate", "push.checkAuthStatusUpdate",
                            "notification.cancelReservedNotifications", "sound.start BGM_MAIN",
                            "sound.start SE_BUTTON", "ads.onActivate", "ads.unHideAllAds", "SceneA._active",
                            "ads.showInterAdMC Chudan"}));
  EXPECT_EQ(main->chudanFlg, 0);
  EXPECT_EQ(runtime->stage().frameRate, 24);
  EXPECT_TRUE(controller->blackTopMC) << "the bands are raised over the interstitial";
}

// chudanSystemFlg marks a suspension as the program's own, and a window event cannot lift that.
// The mark is set even when the window suspended first: window off, program off, window on leaves
// the game suspended after one suspend callback and no resume callback. Without the mark, the
// window's return ends the suspension.
TEST_F(ShoriCycleTest, TheWindowNeverResumesTheProgramsOwnSuspension) {
  enum Ask { WindowOff, WindowOn, ProgramOff, ProgramOn };
  struct Case {
    const char* what;
    std::vector<Ask> asks;
    int chudanFlg;
    bool systemFlg;
    // A repeated request does not call back again, so the counts stay at 0 or 1 even in the longer
    // sequences.
    int suspends, resumes;  // the application's callbacks
  };
  const Case cases[] = {
      {"window off and on", {WindowOff, WindowOn}, 0, false, 1, 1},
      {"window on while running", {WindowOn}, 0, false, 0, 0},
      {"program on while running", {ProgramOn}, 0, false, 0, 0},
      {"program off, window on", {ProgramOff, WindowOn}, 1, true, 1, 0},
      {"program off, window on, program on", {ProgramOff, WindowOn, ProgramOn}, 0, false, 1, 1},
      {"window off, program off", {WindowOff, ProgramOff}, 1, true, 1, 0},
      {"window off, program off, window on", {WindowOff, ProgramOff, WindowOn}, 1, true, 1, 0},
      {"window off twice, window on", {WindowOff, WindowOff, WindowOn}, 0, false, 1, 1},
      {"program off and on around a window blink", {ProgramOff, WindowOff, WindowOn, ProgramOn}, 0, false, 1, 1},
  };
  for (const Case& c : cases) {
    calls().clear();
    for (Ask a : c.asks) {
      if (a == WindowOff) windowDeactivate();
      if (a == WindowOn) windowActivate();
      if (a == ProgramOff) shori().deactivate();
      if (a == ProgramOn) shori().activate();
    }
    EXPECT_EQ(main->chudanFlg, c.chudanFlg) << c.what;
    EXPECT_EQ(MainShori::chudanSystemFlg, c.systemFlg) << c.what;
    // The stage's rate must follow the suspension flag in both directions.
    EXPECT_EQ(runtime->stage().frameRate, c.chudanFlg ? 0 : 24) << c.what;
    EXPECT_EQ(count("main.deactivateCallback fps=24"), c.suspends) << c.what;
    EXPECT_EQ(count("main.activateCallback fps=24"), c.resumes) << c.what;
    // Back to a running game for the next case.
    shori().activate();
    // Stops the whole test if the game is not running again, since the remaining cases would start
    // from a wrong state.
    ASSERT_EQ(main->chudanFlg, 0);
    ASSERT_FALSE(MainShori::chudanSystemFlg);
  }
}

// The first suspension adds its 100 seconds to the stored 50. The second arrives 300 seconds
// later, while still suspended, and must not add them, move the saved time or flush again.
TEST_F(ShoriCycleTest, ASecondSuspendKeepsTheFirstTimes) {
  store.data["System.PlayTimeSec"] = 50;
  away(100);
  windowDeactivate();
  const long long first = saved("System.LastLaunch");
  EXPECT_EQ(saved("System.PlayTimeSec"), 150);
  away(300);
  windowDeactivate();
  EXPECT_EQ(saved("System.LastLaunch"), first);
  EXPECT_EQ(saved("System.PlayTimeSec"), 150);
  EXPECT_EQ(count("so.flush"), 1);
}

// Time counts from the last resume to the suspension and is added to the stored total. A missing
// or unreadable total counts as 0, and the sum is cut to whole seconds: 50 + 100.9 gives 150.
TEST_F(ShoriCycleTest, PlayTimeCountsOnlyTheTimeSinceTheLastResume) {
  struct Case {
    platform::Value stored;  // undefined: not stored
    double secondsActive;
    long long expected;
  };
  const Case cases[] = {
      {50, 100, 150},
      {platform::Value(), 100, 100},
      {"50", 100.9, 150},  // a stored text reads as its number; the sum is cut
      {50, -100, 50},      // the clock was set back: nothing is added
      {"damaged", 20, 20},
  };
  for (const Case& c : cases) {
    // Clears what the previous case saved, so that an undefined total really means none is stored.
    store.data.erase("System.PlayTimeSec");
    if (!c.stored.isUndefined()) store.data["System.PlayTimeSec"] = c.stored;
    away(c.secondsActive);
    windowDeactivate();
    EXPECT_EQ(saved("System.PlayTimeSec"), c.expected) << c.stored.toString() << " + " << c.secondsActive;
    away(600);  // time away is not play time
    // Resuming starts a new count, so the 600 seconds away do not show up in the next case's
    // total.
    windowActivate();
  }
}

TEST_F(ShoriCycleTest, SoundStaysStoppedOnFramesThatStillComeWhileSuspended) {
  windowDeactivate();
  // Started after the suspension has stopped the sounds, so only a check on later frames can catch
  // it.
  auto channel = platform::Sound("SE_STRAY").play();
  ASSERT_TRUE(channel && channel->isPlaying());
  runtime->runFrame();  // a frame the runtime delivers in spite of the rate 0
  EXPECT_FALSE(channel->isPlaying());

  windowActivate();
  channel = platform::Sound("SE_STRAY").play();
  runtime->runFrames(2);
  EXPECT_TRUE(channel->isPlaying()) << "the check goes with the resume";
}

TEST_F(ShoriCycleTest, SuspendStopsTheMovePolls) {
  auto pad = std::make_shared<platform::Sprite>();
  pad->graphics.beginFill(0x336699);
  pad->graphics.drawRect(0, 0, 200, 200);
  pad->graphics.endFill();
  main->addChild(pad);
  main->myClickManager->addEventListenerMove(pad.get(), [](platform::MouseEvent&) {});
  runtime->pointer().press(50, 50);
  runtime->pointer().move(90, 50);
  // The poll has to be running here, or finding it stopped below would prove nothing.
  ASSERT_TRUE(main->myClickManager->recordOf(pad.get())->isPolling());
  windowDeactivate();
  EXPECT_FALSE(main->myClickManager->recordOf(pad.get())->isPolling());
}

TEST_F(ShoriCycleTest, AnIphoneMaySleepWhileSuspended) {
  setDevice(platform::DeviceFacts::iphone());
  windowDeactivate();
  // The device may sleep during the suspension; the resume must set keepAwake again, or the screen
  // could go dark in the running game.
  EXPECT_EQ(runtime->app().systemIdleMode, "normal");
  windowActivate();
  EXPECT_EQ(runtime->app().systemIdleMode, "keepAwake");
}

// The five calls go through both ways of suspending and resuming: the program suspends, a
// window-style suspension is skipped as a repeat, the window's resume is refused, the program
// resumes, and one more resume finds nothing to do.
TEST_F(ShoriCycleTest, DebugLinesNameWhoAsked) {
  shori().setDebugLogEnabled();
  shori().deactivate();
  // The argument false makes this a request that is not the program's own; it does not take away
  // the mark left by the call before it.
  shori().deactivate(false);
  windowActivate();
  shori().activate();
  shori().activate();
  const std::string bar = "_________________________";
  const std::vector<std::string> expected = {
      "[MainShori] " + bar + " アプリ中断(システム呼び出し) " + bar,
      "[MainShori] activate() @ システム中断 ON",
      "[MainShori] " + bar + " アプリ中断 " + bar,
      "[MainShori] deactivate() @ すでに中断しているのでスキップ。",
      "[MainShori] activate() @ システム中断中なのでスキップ。",
      "[MainShori] " + bar + " アプリ復帰(システム呼び出し) " + bar,
      "[MainShori] activate() @ 中断していないためスキップ。",
  };
  // Looks for each line anywhere in the log, so the order of the lines is not checked.
  for (const auto& line : expected) EXPECT_TRUE(logged(line)) << line;
  EXPECT_TRUE(logged("[MainShori] deactivate() @ LastLaunch: " + std::to_string(saved("System.LastLaunch"))));
}

// The old static calls have to set and clear the same mark as the program's own suspend and
// resume, so a window event between them changes nothing.
TEST_F(ShoriCycleTest, TheDeprecatedCallsAreTheProgramsOwn) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  MainShori::_chudan(main.get(), true);
  EXPECT_EQ(main->chudanFlg, 1);
  EXPECT_TRUE(MainShori::chudanSystemFlg);
  windowActivate();
  EXPECT_EQ(main->chudanFlg, 1);
  MainShori::_active(main.get(), 10);
#pragma GCC diagnostic pop
  EXPECT_EQ(main->chudanFlg, 0);
  EXPECT_FALSE(MainShori::chudanSystemFlg);
}
