// The stage frame under pauses, played on real stages as a returning player plays
// them: a tap that lands in the same gap as the menu press, or as the frame in which
// an item popup opens, is dropped and the stage still reaches its ending when tapped
// again; a clip that a popup holds on a cue frame sounds its cue once.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"

namespace {

constexpr int kFuro = 5;
constexpr int kDeliver = 21;

class FramePausePlayTest : public gstest::GameSceneTest {
 protected:
  void play(int stageNo) {
    finishTutorial();
    openStage(stageNo);
    enter(stageNo);
    untilPlay();
    frames(14);  // past the buttons' 100 ms guard
  }
  void run(const std::string& script) {
    std::string out;
    ASSERT_EQ(runScript(script, &out), 0) << out;
  }
};

}  // namespace

TEST_F(FramePausePlayTest, ATapInTheGapOfAPopupsOpeningIsDroppedAndTheEndingComesWhenTappedAgain) {
  struct Case {
    const char* what;
    const char* pauseWithTheTap;  // the door tap lands on the stage in the frame the popup pauses it
    const char* popup;
    const char* close;
  };
  const Case cases[] = {
      {"the menu pressed in the same gap", "tap doorAtari\nsame-gap tap headerPop.header._menuBtn\n", "MenuPop",
       "tap MenuPop._dialogMC._closeBtn\n"},
      {"the towel's item popup opening in that frame", "tap towelAtari\ntap doorAtari\n", "ItemGetPop",
       "tap ItemGetPop._dialogMC._closeBtn\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play(kFuro);
    run(std::string(c.pauseWithTheTap) + "until popup " + c.popup + " 10\n" +
        "frames 2\n"
        "expect hidden pipoBad1\n"
        "expect visible pipoNormal\n"
        "frames 12\n" +
        c.close + "until not popup " + c.popup + " 20\n" +
        "frames 2\n"
        "tap doorAtari\n"
        "frames 2\n"
        "expect visible pipoBad1\n"
        "until end BAD1 100\n");
  }
}

// The lift's doors close on frame 41 of its clip; the menu opened in that very frame
// holds the clip there for as long as it is open.
TEST_F(FramePausePlayTest, AClipThePauseHoldsOnACueFrameSoundsItOnce) {
  play(kDeliver);
  run("until frame pipoNor 48 100\nframes 1\ntap leftBtn\nframes 16\ntap elevatorBtnAtari\nuntil frame elevator 38 60\n");
  // The menu acts 1 ms after its release, so in the gap after the release goes out:
  // as the lift enters frame 41.
  platform::Rect menu = scene().findByPath("headerPop.header._menuBtn")->getBounds(nullptr);
  press(menu.x + menu.width / 2, menu.y + menu.height / 2);
  frames(1);
  soundsSince();
  release(menu.x + menu.width / 2, menu.y + menu.height / 2);
  frames(2);
  auto& lift = dynamic_cast<platform::MovieClip&>(*scene().stage()->findByPath("mainMC.elevator"));
  ASSERT_TRUE(scene().stage()->isPaused());
  ASSERT_EQ(lift.currentFrame(), 41);
  frames(12);
  auto heard = soundsSince();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "SE_ELEVATOR_CLS"), 1) << "13 frames on the cue frame, paused";
  EXPECT_EQ(lift.currentFrame(), 41);
}
