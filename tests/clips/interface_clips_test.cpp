// The scripted clips of the screens around the stages, driven the way their owners
// drive them: which frames show, hide, loop and stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clip_actions.h"
#include "clips_fixture.h"

using platform::Library;
using platform::MovieClip;

namespace {

// Each table row below gets its own newly made clip whose frame-1 script has already run, so
// expected frames count from 1 and no row inherits a stop, a jump or a visibility change from the
// row before it.
class InterfaceClipsTest : public ClipsTest {
 protected:
  platform::MovieClipPtr fresh(const std::string& className) {
    // The holder lives as long as the test does, so without this the clips of earlier rows would
    // pile up on the stage beside the one under test.
    holder()->removeChildren();
    return ready(className);
  }
};

// These strings are lookup keys: createClip must find exactly this spelling, number included, in
// the loaded art pack. interface_art_test.cpp spells the same names out again, so a renamed symbol
// has to be changed in both places.
const char* const kWakuBase = "枠_3668";
const char* const kEnding = "_セレクト_エンディング_アニメ_3614";
const char* const kClearMark = "クリア_3576";
const char* const kNewMark = "new_3578";
const char* const kSelfRunningNew = "〇完成_new_3759";
const char* const kBonusDialog = "ボーナスセレクト枠_3627";
const char* const kLastCommon = "セレクト枠ラストMC_3620";
const char* const kBalloon = "ゲームクリア吹き出し_906";
const char* const kStartButton = "〇完成_pipo_スタートボタン_初回_1324";
const char* const kStartBand = "〇完成_pipo_スタートボタン_帯_初回_1323";
const char* const kTutorial1 = "〇完成_チュートリアル_その1_1326";
const char* const kTutorial2 = "〇完成_チュートリアル_その2_1333";
const char* const kLogo = "〇完成_リザルト_ロゴ2_3751";
const char* const kCaption = "〇完成_リザルト_クリア_ピポ_だね_3784";
const char* const kBadge = "リザルトポップゲット_3794";
const char* const kItemFull = "UI_アイテムがいっぱいです_1698";
const char* const kAdGuide = "AD合わせ_3741";
const char* const kAlignDummy = "位置合わせ用ダミー完成_1";
const char* const kBackGuide = "背景合わせClear_522";
const char* const kCurtainClosedCut = "〇完成_カーテン_切る_閉ver___1055";
const char* const kCurtainOpenCut = "〇完成_カーテン_切る_開ver___1095";

// The steps are done on a fresh clip and the state is read once, straight after the last step.
// Empty acts therefore check what frame 1's script alone leaves behind.
struct KindCase {
  const char* what;
  const char* className;
  // Done in order, starting on frame 1. run(n) moves n frames on, so a clip that plays straight
  // through stands on n + 1: run(26) reads frame 27.
  std::vector<ClipAct> acts;
  // The frame after any jump made by the clip's own script. The new mark reaches 47 after run(46)
  // and is sent to newmark in the same step, so its row wants 30 and not 47.
  int wantFrame;
  // Playing and visible vary independently, so a row states both: the new mark runs on while
  // hidden up to frame 27, and it can also be parked in full view.
  bool wantPlaying;
  bool wantVisible;
};

// The loop rows fix the length of a loop as well as its target. The new mark turns at 47 back to
// 30, which is 17 frames, so 46 + 17 frames land on 30 again. The badge turns at 20 back to 2,
// which is 18 frames, so 40 frames from newmark make two loops and four frames, 2 + 4 = 6. The
// item notice goes from 2 to 24 in 22 frames, and the 23rd wraps it to 1.
TEST_F(InterfaceClipsTest, ScriptKindsOnTheRealClips) {
  const KindCase cases[] = {
      // appear, then a label loop
      {"new mark hides itself on frame 1", kNewMark, {}, 1, true, false},
      {"new mark still hidden on 27", kNewMark, {run(26)}, 27, true, false},
      {"new mark pops in on 28", kNewMark, {run(27)}, 28, true, true},
      {"new mark loops from 47 to newmark", kNewMark, {run(46)}, 30, true, true},
      {"new mark keeps looping", kNewMark, {run(46 + 17)}, 30, true, true},
      {"new mark entered at its loop", kNewMark, {show(), gotoPlay("newmark"), run(17)}, 30, true, true},
      {"new mark parked on 1 hides", kNewMark, {show(), gotoPlay("newmark"), run(3), gotoStop(1)}, 1, false, false},
      {"hidden new mark parked on newmark stays hidden", kNewMark, {gotoStop("newmark")}, 30, false, false},
      {"shown new mark held on newmark", kNewMark, {show(), gotoPlay("newmark"), run(5), gotoStop("newmark")}, 30, false,
       true},
      {"self-running new mark hidden on 12", kSelfRunningNew, {run(11)}, 12, true, false},
      {"self-running new mark shows on 13", kSelfRunningNew, {run(12)}, 13, true, true},
      {"self-running new mark loops from 32", kSelfRunningNew, {run(31)}, 14, true, true},
      {"result badge shows itself on 1", kBadge, {}, 1, true, true},
      {"result badge loops from 20 to newmark", kBadge, {run(19)}, 2, true, true},
      {"result badge hidden by the popup stays hidden", kBadge, {hide(), gotoPlay("newmark"), run(40)}, 6, true, false},
      // hidden and stopped on frame 1, shown from 2
      {"clear mark waits hidden", kClearMark, {run(5)}, 1, false, false},
      {"clear mark shows on 2", kClearMark, {gotoPlay(2)}, 2, true, true},
      {"old clear shown on its last frame", kClearMark, {show(), gotoStop(21)}, 21, false, true},
      {"ending waits hidden", kEnding, {run(5)}, 1, false, false},
      {"ending starts on 2", kEnding, {show(), gotoPlay(2)}, 2, true, true},
      {"item notice waits hidden", kItemFull, {run(5)}, 1, false, false},
      {"item notice shows on 2", kItemFull, {gotoPlay(2)}, 2, true, true},
      {"item notice hides again at the wrap", kItemFull, {gotoPlay(2), run(23)}, 1, false, false},
      {"logo waits hidden", kLogo, {run(5)}, 1, false, false},
      {"logo shows on 2", kLogo, {gotoPlay(2)}, 2, true, true},
      // appear without a stop on frame 1
      {"caption hidden on 36", kCaption, {run(35)}, 36, true, false},
      {"caption shows on 37", kCaption, {run(36)}, 37, true, true},
      {"page backing hidden on 1", kWakuBase, {}, 1, true, false},
      {"page backing shows on 2", kWakuBase, {run(1)}, 2, true, true},
      {"start button hidden on 1", kStartButton, {gotoStop(1)}, 1, false, false},
      {"start button shows on 2", kStartButton, {gotoPlay(2)}, 2, true, true},
      {"start band shows on 2", kStartBand, {gotoPlay(2)}, 2, true, true},
      {"tutorial band 1 shows on 2", kTutorial1, {gotoStop(1), gotoPlay(2)}, 2, true, true},
      {"tutorial band 2 shows on 2", kTutorial2, {gotoStop(1), gotoPlay(2)}, 2, true, true},
      // the trophy balloon: plays once, puts itself away at the wrap
      {"balloon waits hidden", kBalloon, {run(5)}, 1, false, false},
      {"balloon shows on 2", kBalloon, {play(), run(1)}, 2, true, true},
      {"balloon hides on 33", kBalloon, {play(), run(32)}, 33, true, false},
      {"balloon rests hidden on 1 after its run", kBalloon, {play(), run(40)}, 1, false, false},
      {"balloon plays again after its run", kBalloon, {play(), run(40), play(), run(1)}, 2, true, true},
      // the bonus frame's dialog: two looks
      {"bonus dialog rests on its unselected look", kBonusDialog, {run(3)}, 1, false, true},
      {"bonus dialog selected look", kBonusDialog, {gotoStop(2)}, 2, false, true},
      {"bonus dialog played on comes back to rest", kBonusDialog, {gotoPlay(2), run(1)}, 1, false, true},
      // guides are never seen
      {"ad guide hidden", kAdGuide, {}, 1, true, false},
      {"background guide hidden", kBackGuide, {}, 1, true, false},
  };
  for (const auto& c : cases) {
    auto clip = fresh(c.className);
    // A row ending in gotoPlay(2) has no run after it and still expects frame 2's visibility, so
    // the target frame's script must have taken effect by the time perform returns.
    perform(*clip, c.acts, *runtime);
    EXPECT_EQ(clip->currentFrame(), c.wantFrame) << c.what;
    EXPECT_EQ(clip->isPlaying(), c.wantPlaying) << c.what;
    EXPECT_EQ(clip->visible, c.wantVisible) << c.what;
  }
}

// Every stop a screen or stage waits for is reached and held; where the owner reads
// the end of a run from the last frame, the stop is that frame (or the one before).
struct StopCase {
  const char* what;
  const char* className;
  // Leaves the clip on its way to the stop under test. Some rows first pass an earlier stop: the
  // closed page backing runs 12 frames to its open stop on 13 and only then jumps to CLOSE.
  std::vector<ClipAct> start;
  // Must be the first stop met after the start steps, since the test lets the clip play until it
  // is no longer playing.
  int stopFrame;
  // Not every resting clip is on view: the closed page backing and the closed ending finish
  // hidden, while the other stops leave the clip showing.
  bool wantVisible;
  int framesBeforeLast;  // -1: the owner does not compare with the last frame
};

// The last column ties a stop to the clip's length. The start button stops on 119 with 1 frame
// before the last, so the clip must have 120 frames. The curtain cuts appear twice because play()
// carries them past their first stop by a single frame: 81 to 82 for the closed one, 53 to 54 for
// the open one.
TEST_F(InterfaceClipsTest, EveryStopIsReachedAndHeld) {
  const StopCase cases[] = {
      {"page backing open", kWakuBase, {gotoPlay("OPEN")}, 13, true, -1},
      {"page backing closed", kWakuBase, {run(12), gotoPlay("CLOSE")}, 25, false, 0},
      {"page backing reopened", kWakuBase, {run(12), gotoPlay("CLOSE"), run(11), gotoPlay("OPEN")}, 13, true, -1},
      {"ending played", kEnding, {show(), gotoPlay(2)}, 32, true, -1},
      {"ending closed", kEnding, {show(), gotoPlay(2), run(30), gotoPlay("CLOSE")}, 43, false, -1},
      {"ending opened", kEnding, {show(), gotoPlay("OPEN")}, 54, true, 0},
      {"clear mark stamped", kClearMark, {gotoPlay(2)}, 21, true, 0},
      {"start button ready for taps", kStartButton, {gotoPlay(2)}, 119, true, 1},
      {"start band", kStartBand, {gotoPlay(2)}, 116, true, 0},
      {"tutorial band 1 open", kTutorial1, {gotoPlay(2)}, 10, true, -1},
      {"tutorial band 1 closed", kTutorial1, {gotoPlay(2), run(8), gotoPlay(11)}, 26, true, 0},
      {"tutorial band 2 open", kTutorial2, {gotoPlay(2)}, 10, true, -1},
      {"tutorial band 2 closed", kTutorial2, {gotoPlay(2), run(8), gotoPlay(11)}, 26, true, 0},
      {"result logo", kLogo, {gotoPlay(2)}, 40, true, 0},
      {"clear caption", kCaption, {}, 77, true, 0},
      {"closed curtain cut", kCurtainClosedCut, {gotoStop(1), show(), gotoPlay(1)}, 81, true, 1},
      {"closed curtain cut played on", kCurtainClosedCut, {gotoPlay(1), run(80), play()}, 82, true, 0},
      {"open curtain cut", kCurtainOpenCut, {gotoStop(1), show(), gotoPlay(1)}, 53, true, 1},
      {"open curtain cut played on", kCurtainOpenCut, {gotoPlay(1), run(52), play()}, 54, true, 0},
  };
  for (const auto& c : cases) {
    auto clip = fresh(c.className);
    perform(*clip, c.start, *runtime);
    // Bounds the wait, so a clip that has lost its stop and loops forever ends in failed checks
    // instead of a hung test. The longest run in the table is the start button's, 117 frames from
    // 2 to 119, well under the limit of 400.
    int guard = 0;
    while (clip->isPlaying() && guard++ < 400) frames(1);
    EXPECT_EQ(clip->currentFrame(), c.stopFrame) << c.what;
    // Twelve more frames tell a real stop from a playhead that was merely passing through the
    // right frame.
    frames(12);
    EXPECT_EQ(clip->currentFrame(), c.stopFrame) << c.what << ": not held";
    // Also catches a clip that used up the guard while still playing, even if its loop happens to
    // stand on the wanted frame now.
    EXPECT_FALSE(clip->isPlaying()) << c.what;
    EXPECT_EQ(clip->visible, c.wantVisible) << c.what;
    // Adding or removing frames at the end of a clip would leave its stop in place but break an
    // owner that compares with the last frame. A row with -1 skips this check.
    if (c.framesBeforeLast >= 0) {
      EXPECT_EQ(clip->totalFrames() - c.framesBeforeLast, c.stopFrame) << c.what << ": owner reads the last frame";
    }
  }
}

// The owner jumps the open cut clip on to 54 once its scrap is taken.
TEST_F(InterfaceClipsTest, OpenCurtainCutJumpsToItsLastFrameAndStays) {
  auto clip = fresh(kCurtainOpenCut);
  clip->gotoAndPlay(1);
  // From frame 1, 52 frames reach the stop on 53. The assert below makes sure the jump starts from
  // there, as it does for the owner.
  frames(52);
  ASSERT_EQ(clip->currentFrame(), 53);
  // 54 is the clip's last frame, so the jump has to stop it as well: left playing, it would wrap
  // round to frame 1.
  clip->gotoAndStop(54);
  frames(10);
  EXPECT_EQ(clip->currentFrame(), 54);
  EXPECT_FALSE(clip->isPlaying());
}

// Checks the visibility of one named part instead of the clip's own. The child is given as a path
// from the clip, in the form childAt takes.
struct ChildCase {
  const char* what;
  const char* className;
  std::vector<ClipAct> acts;
  const char* child;
  bool wantVisible;
};

// Many rows stand in pairs on either side of a switch: run(54) leaves the closed cut on 55 with
// the scrap hidden, and run(55) reaches 56 where it shows. The dialog rows that go to 2 and back
// to 1 prove that frame 1 undoes both toggles of frame 2, not just one.
TEST_F(InterfaceClipsTest, ChildTogglesOnTheirFrames) {
  const ChildCase cases[] = {
      {"closed cut: scrap hidden at first", kCurtainClosedCut, {run(54)}, "kirehazi", false},
      {"closed cut: scrap shows on 56", kCurtainClosedCut, {run(55)}, "kirehazi", true},
      {"open cut: scrap hidden at first", kCurtainOpenCut, {run(26)}, "kirehazi", false},
      {"open cut: scrap shows on 28", kCurtainOpenCut, {run(27)}, "kirehazi", true},
      {"open cut: scrap stays on 54", kCurtainOpenCut, {run(52), gotoStop(54)}, "kirehazi", true},
      {"band 1: background while open", kTutorial1, {gotoPlay(2), run(8)}, "_haikeiMC", true},
      {"band 1: text while open", kTutorial1, {gotoPlay(2), run(8)}, "t", true},
      {"band 1: background gone on 26", kTutorial1, {gotoPlay(2), run(8), gotoPlay(11), run(15)}, "_haikeiMC", false},
      {"bonus dialog off look shown", kBonusDialog, {}, "_wakuOff", true},
      {"bonus dialog on look hidden", kBonusDialog, {}, "_wakuOn", false},
      {"bonus dialog selected: on look", kBonusDialog, {gotoStop(2)}, "_wakuOn", true},
      {"bonus dialog selected: off look hidden", kBonusDialog, {gotoStop(2)}, "_wakuOff", false},
      {"bonus dialog unselected again", kBonusDialog, {gotoStop(2), gotoStop(1)}, "_wakuOn", false},
      {"bonus dialog unselected again: off look", kBonusDialog, {gotoStop(2), gotoStop(1)}, "_wakuOff", true},
      {"last stage frame hides its number", kLastCommon, {run(30)}, "_stageNoMC", false},
      {"last stage frame number stays hidden when played", kLastCommon, {play(), run(30)}, "_stageNoMC", false},
  };
  for (const auto& c : cases) {
    auto clip = fresh(c.className);
    perform(*clip, c.acts, *runtime);
    // Looked up after the steps, so the part that is read is the one present on the frame the clip
    // has reached.
    auto child = childAt(*clip, c.child);
    ASSERT_TRUE(child) << c.what;
    EXPECT_EQ(child->visible, c.wantVisible) << c.what;
  }
}

// A selected last-stage frame sends its number plate to the selected look; the plate
// stays hidden there too.
TEST_F(InterfaceClipsTest, LastStageFrameShowsNoNumberWhenSelected) {
  auto common = fresh(kLastCommon);
  auto plate = common->getChild<MovieClip>("_stageNoMC");
  ASSERT_TRUE(plate);
  // Changing the plate's own frame must not bring it back: its look and its visibility are
  // separate, and the stage frame above it has hidden it.
  plate->gotoAndStop(2);
  frames(5);
  EXPECT_EQ(plate->currentFrame(), 2);
  EXPECT_FALSE(plate->visible);
}

// Owners play every clip of a scene during its set-up; clips that wait hidden and
// stopped on frame 1 still end that turn hidden and stopped there.
TEST_F(InterfaceClipsTest, ClipsPlayedDuringSetUpStillWaitOnFrameOne) {
  struct Case {
    const char* className;
    // True only for the bonus dialog, whose frame 1 stops it but leaves it showing. For the others
    // frame 1 has to undo the visible = true set below.
    bool wantVisible;
  };
  const Case cases[] = {{kClearMark, false}, {kEnding, false}, {kBalloon, false},
                        {kItemFull, false},  {kLogo, false},   {kBonusDialog, true}};
  for (const auto& c : cases) {
    holder()->removeChildren();
    // Built by hand because fresh() would already have run the frame-1 script. Here play() and
    // visible = true must come while that script is still pending, so that it has the last word.
    auto clip = Library::global().createClip(c.className);
    holder()->addChild(clip);
    clip->play();
    clip->visible = true;
    runtime->runPendingFrameScripts();  // the end of the owner's turn
    EXPECT_EQ(clip->currentFrame(), 1) << c.className;
    EXPECT_FALSE(clip->isPlaying()) << c.className;
    EXPECT_EQ(clip->visible, c.wantVisible) << c.className;
    // A clip that was only reported as stopped would have moved on by now.
    frames(3);
    EXPECT_EQ(clip->currentFrame(), 1) << c.className;
  }
}

// The result popup hides the sticker frame's badge and sends it to its loop in the
// turn the popup is made; the badge's own frame 1 must not show it again.
TEST_F(InterfaceClipsTest, ResultBadgeHiddenInItsFirstTurnStaysHidden) {
  // The turn order is the point here, so ready() is not used: hiding and jumping both happen
  // before the badge's first frame script runs. That script shows the badge, as the table above
  // expects for frame 1, and would undo the hiding if it still ran after the jump.
  auto badge = Library::global().createClip(kBadge);
  holder()->addChild(badge);
  badge->visible = false;
  badge->gotoAndPlay("newmark");
  runtime->runPendingFrameScripts();
  // More than two rounds of the 18-frame loop. The loop turns back to frame 2 and so never passes
  // the frame that shows the badge.
  frames(40);
  EXPECT_FALSE(badge->visible);
  EXPECT_TRUE(badge->isPlaying());
  EXPECT_TRUE(childAt(*badge, "geticon"));
}

// The clear stamp's sound is played while the stamp stands on "SE_PON": one frame of
// its run, never its resting frame.
TEST_F(InterfaceClipsTest, ClearStampPassesItsSoundLabelOnce) {
  auto mark = fresh(kClearMark);
  mark->gotoAndPlay(2);
  // The starting frame counts too, since the loop below looks only after each step.
  int onLabel = mark->currentFrameLabel() == "SE_PON" ? 1 : 0;
  // The stamp needs 19 frames from 2 to its stop on 21 and rests for the other 21. A label on the
  // resting frame would therefore be counted 22 times, not once.
  for (int i = 0; i < 40; ++i) {
    frames(1);
    if (mark->currentFrameLabel() == "SE_PON") ++onLabel;
  }
  EXPECT_EQ(onLabel, 1);
  EXPECT_EQ(mark->currentFrame(), mark->totalFrames());
}

// The ending counts as done while it stands on its end label, where it rests.
TEST_F(InterfaceClipsTest, EndingRestsOnItsEndLabel) {
  auto ending = fresh(kEnding);
  ending->visible = true;
  ending->gotoAndPlay(2);
  // Thirty frames bring it from 2 to its stop on 32. The other thirty show that it stays on the
  // label, so an owner that looks late still finds the ending done.
  frames(60);
  EXPECT_EQ(ending->currentFrameLabel(), "ENDING_ANM_END");
}

TEST_F(InterfaceClipsTest, AlignmentPlaceholderTakesItselfOff) {
  auto dummy = Library::global().createClip(kAlignDummy);
  holder()->addChild(dummy);
  // Checked before the pending scripts run, which shows that the removal seen below is the work of
  // the clip's own frame-1 script.
  EXPECT_EQ(dummy->parent(), holder().get());
  runtime->runPendingFrameScripts();
  EXPECT_EQ(dummy->parent(), nullptr);
  EXPECT_FALSE(dummy->visible);
}

}  // namespace
