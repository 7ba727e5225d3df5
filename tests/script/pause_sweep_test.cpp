// Pause sweeps on a small stand-in game: a button that opens a pausing popup, its close,
// and a stage that counts its frames and takes taps only while it plays.
#include "script/pause_sweep.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/mouse_event.h"
#include "platform/runtime_fixture.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "script/script_runner.h"
#include "script/trace_recorder.h"
#include "script_support.h"

namespace {

// The stand-in: a press on `menu` pauses the stage on the next frame and opens the
// popup, which stands open from its 10th frame; a press on its close ends the pause
// three frames later. Another popup ("ItemPop") may come up on its own for 12 frames,
// during which a press is dropped. Flaws can be switched on to see that the sweep
// finds them.
class Game : public script::ScriptHooks {
 public:
  struct Flaws {
    bool pressDoesNothing = false;
    bool soundEachPausedFrame = false;
    bool resumesUnderPopup = false;
    bool opensOverAnother = false;
  };

  explicit Game(platform::Stage& stage) {
    menu = touchBox("menu", 0, 0);
    close = touchBox("close", 200, 0);
    area = touchBox("doorAtari", 300, 400);
    for (auto& b : {menu, close, area}) stage.addChild(b);
    close->visible = false;
    menu->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) {
      if (!flaws.pressDoesNothing) pressed = true;
    });
    close->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { closing = 3; });
    area->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { latched = true; });
    menu->addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { frame(); });
  }

  std::optional<platform::Point> pauseOpener(const std::string&) override {
    if (paused) return std::nullopt;
    return platform::Point{50, 50};
  }
  std::optional<platform::Point> pauseCloser(const std::string&) override {
    if (!paused || openFrames < 10 || closing > 0) return std::nullopt;
    return platform::Point{250, 50};
  }
  bool pauseShown(const std::string&) override { return paused || popupUp; }
  bool pauseEnded(const std::string&) override { return !paused && !popupUp; }
  bool stagePaused() override { return paused || itemFrames > 0; }
  std::string otherPopupShown(const std::string&) override { return itemFrames > 0 ? "ItemPop" : ""; }
  bool pauseTakenNow(const std::string&) override { return frameNo >= takesPauseFrom; }
  std::vector<std::string> pauseSounds(const std::string&) override { return {"SE_BUTTON"}; }
  std::string outcome() override { return "taps " + std::to_string(taps); }

  Flaws flaws;
  int itemAt = 0;        // the frame in which the other popup comes up (0: never)
  int takesPauseFrom = 0;  // before this frame (the stage's opening) a press does nothing
  int playedFrames = 0;  // frames the stage played
  int taps = 0;          // taps the stage took

 private:
  void frame() {
    if (++frameNo == itemAt) itemFrames = 12;
    else if (itemFrames > 0) --itemFrames;
    if (pressed) {
      pressed = false;
      if (frameNo < takesPauseFrom) return;
      if (itemFrames > 0 && !flaws.opensOverAnother) return;  // one popup at a time
      paused = popupUp = true;
      openFrames = 0;
      platform::Sound("SE_BUTTON").play();
    }
    // The popup's close ends the pause before the stage's own work of the frame.
    if (closing > 0 && --closing == 0) paused = popupUp = false;
    if (itemFrames > 0 && !paused) return;
    if (paused) {
      close->visible = ++openFrames >= 10;
      if (flaws.soundEachPausedFrame) platform::Sound("SE_TICK").play();
      if (flaws.resumesUnderPopup && openFrames == 4) paused = false;
      if (latched) latched = false;  // a paused stage drops the tap
      return;
    }
    ++playedFrames;
    if (latched) {
      latched = false;
      ++taps;
    }
  }

  std::shared_ptr<platform::Sprite> menu, close, area;
  bool pressed = false, paused = false, popupUp = false, latched = false;
  int openFrames = 0, closing = 0, frameNo = 0, itemFrames = 0;
};

class PauseSweepTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    game = std::make_unique<Game>(stage());
  }
  int run(const std::string& text) { return runScript(*runtime, *game, log, out, text); }
  bool said(const std::string& text) const { return out.str().find(text) != std::string::npos; }

  std::unique_ptr<Game> game;
  std::ostringstream out;
  script::TraceRecorder log;
};

TEST_F(PauseSweepTest, PausesAtItsMomentsAndCountsOnlyTheScriptsFrames) {
  ASSERT_EQ(run("sweep menu every 10 from 5\nframes 40\nexpect outcome \"taps 0\"\n"), 0) << out.str();
  EXPECT_TRUE(said("sweep: 4 pauses made, 0 presses dropped under another popup, 0 moments without a way to pause"))
      << out.str();
  // The script's 40 frames are all played: the pauses' frames are the sweep's.
  EXPECT_EQ(game->playedFrames, 40);
}

TEST_F(PauseSweepTest, ATapInThePressesGapIsMadeAgainOnceThePopupHasGone) {
  ASSERT_EQ(run("sweep menu inputs\ntap doorAtari\nframes 3\nexpect outcome \"taps 1\"\n"), 0) << out.str();
  EXPECT_TRUE(said("sweep: menu in the gap of line 2 (tap doorAtari)")) << out.str();
  EXPECT_EQ(game->taps, 1) << "the tap landed on the paused stage, and was made again after it";
}

// The menu button is on screen during the stage's opening, where the game takes no
// pause: the sweep presses there too, sees the press dropped, and presses again until
// the game takes it.
TEST_F(PauseSweepTest, APressAtAMomentThatTakesNoPauseIsDroppedAndMadeAgain) {
  game->takesPauseFrom = 20;
  ASSERT_EQ(run("sweep menu every 40 from 8\nframes 40\n"), 0) << out.str();
  EXPECT_TRUE(said("sweep: menu before script frame 8: dropped at a moment that takes no pause")) << out.str();
  EXPECT_TRUE(said("sweep: 1 pauses made, 0 presses dropped under another popup, 0 moments without a way to pause"))
      << out.str();
  EXPECT_FALSE(said(", 0 presses dropped at a moment that takes no pause")) << out.str();
  EXPECT_EQ(game->taps, 0);
}

// The sweep presses while another popup stands too: the game must drop the press (the
// player presses again once that popup has gone), never open a second popup over it.
TEST_F(PauseSweepTest, APressWhileAnotherPopupStandsIsDroppedAndMadeAgainAfterIt) {
  game->itemAt = 5;
  ASSERT_EQ(run("sweep menu every 40 from 8\nframes 40\n"), 0) << out.str();
  EXPECT_TRUE(said("sweep: menu before script frame 8: dropped under ItemPop")) << out.str();
  EXPECT_TRUE(said("sweep: menu again, after the press before script frame 8 was dropped")) << out.str();
  EXPECT_TRUE(said("sweep: 1 pauses made, 1 presses dropped under another popup")) << out.str();

  TearDown();
  SetUp();
  out.str("");
  game->itemAt = 5;
  game->flaws.opensOverAnother = true;
  EXPECT_EQ(run("sweep menu every 40 from 8\nframes 40\n"), 1);
  EXPECT_TRUE(said("two popups stand at once: ItemPop came up while this one stood")) << out.str();
}

TEST_F(PauseSweepTest, AFaultyPauseFailsTheRun) {
  struct Case {
    Game::Flaws flaws;
    const char* says;
  };
  const Case cases[] = {
      {{.pressDoesNothing = true}, "the press did not pause the stage"},
      {{.soundEachPausedFrame = true}, "SE_TICK started"},
      {{.resumesUnderPopup = true}, "the stage plays on while the popup stands open"},
  };
  for (const auto& c : cases) {
    if (&c != cases) {  // a fresh game for every case
      TearDown();
      SetUp();
    }
    out.str("");
    game->flaws = c.flaws;
    EXPECT_EQ(run("sweep menu every 10 from 2\nframes 20\n"), 1) << c.says;
    EXPECT_TRUE(said(c.says)) << out.str();
  }
}

TEST_F(PauseSweepTest, TheScriptsSoundChecksPassOverThePopupsOwnAndResumedSounds) {
  // The popup's own SE_BUTTON is not the play's; a sound played on after a pause was
  // not started again.
  platform::Sound("SE_DOOR").play();
  platform::Sound("SE_DOOR").play(120);
  EXPECT_EQ(run("sweep menu every 10 from 0\nexpect sound SE_DOOR\nframes 15\nexpect not sound SE_BUTTON\n"
                "expect not sound SE_DOOR\n"),
            0)
      << out.str();
  EXPECT_EQ(run("expect outcome \"taps 2\"\n"), 1);
  EXPECT_TRUE(said("seen instead: taps 0")) << out.str();
}

}  // namespace
