// What scripted runs ask of the game beyond the stage: a returning player's save written
// through the progress, and the in-game menu and snapshot as a pause sweep opens and
// closes them.
#include "game_scene_fixture.h"

using namespace gstest;

namespace {

class ScriptHooksTest : public GameSceneTest {};

}  // namespace

TEST_F(ScriptHooksTest, AReturningPlayersSaveShowsTheStageAsEveryPlayerAfterStageOneSeesIt) {
  std::string output;
  ASSERT_EQ(runScript(R"(
until scene TitleScene 240
progress tutorial-done
progress open CUT
expect save tutorial 1
expect stage-state 1 4
expect stage-state 6 1
expect stage-state 15 3
stage CUT
until scene GameScene 240
expect visible cutInMC
until hidden cutInMC 300
frames 2
expect visible cameraBtn
expect visible headerPop.header._menuBtn
)",
                      &output),
            0)
      << output;
  // An unknown tag has to fail the script, not be skipped. A non-zero status could have other
  // causes, so the output is also searched for the message that names the tag.
  EXPECT_NE(runScript("progress open NOSUCH\n", &output), 0);
  EXPECT_NE(output.find("no stage with the tag NOSUCH"), std::string::npos) << output;
}

TEST_F(ScriptHooksTest, TheMenuAndTheSnapshotCanBePressedOnlyWhereAPlayerCould) {
  finishTutorial();
  openStage(CUT);
  enter(CUT);
  EXPECT_FALSE(hooks.pauseOpener("menu") && hooks.pauseTakenNow("menu")) << "not during the cut-in";
  untilPlay();
  // Waits at most 40 frames. If the menu still cannot be pressed by then, the ASSERT in the loop
  // below ends the test.
  for (int n = 0; n < 40 && !(hooks.pauseOpener("menu") && hooks.pauseTakenNow("menu")); ++n) frames(1);
  // Both kinds go through the same steps in one play, so the camera's round also relies on the
  // menu's round having left the stage running again.
  for (const char* kind : {"menu", "camera"}) {
    SCOPED_TRACE(kind);
    auto at = hooks.pauseOpener(kind);
    ASSERT_TRUE(at && hooks.pauseTakenNow(kind)) << "the header has slid in";
    tap(at->x, at->y);
    EXPECT_TRUE(hooks.stagePaused());
    EXPECT_TRUE(hooks.pauseShown(kind));
    EXPECT_FALSE(hooks.pauseOpener(kind) && hooks.pauseTakenNow(kind)) << "not again over its own popup";
    std::optional<platform::Point> close;
    // The assignment inside the condition keeps the point that ended the wait, for the tap below.
    // After 20 frames without one, close stays empty and the ASSERT returns before it is
    // dereferenced.
    for (int n = 0; n < 20 && !(close = hooks.pauseCloser(kind)); ++n) frames(1);
    ASSERT_TRUE(close) << "it stands open";
    EXPECT_FALSE(hooks.pauseEnded(kind));
    tap(close->x, close->y);
    for (int n = 0; n < 20 && !hooks.pauseEnded(kind); ++n) frames(1);
    EXPECT_TRUE(hooks.pauseEnded(kind));
    EXPECT_FALSE(hooks.stagePaused());
  }
  // No end tag was written in this play, and the outcome shows a dash in its place.
  EXPECT_NE(hooks.outcome().find("end -; stickers"), std::string::npos) << hooks.outcome();
}
