// Stage 1 in the running game, as a normal stage and as the first-run tutorial: the
// opening's slide on every visit, the protagonist's gag, the taps-off rule that spares
// the door, the clear with its sticker, and the tutorial's bands, its end without a
// result or sticker, the title music and the after-tutorial start screen.
#include "stage/STAGE_TENKOUSEI.h"

#include <gtest/gtest.h>

#include "SelectScene.h"
#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

class TenkouseiTest : public gstest::GameSceneTest {
 protected:
  static constexpr int TENKOUSEI = 1;
  // Leaving the tutorial unfinished is what makes stage 1 run as the first-run tutorial. The
  // choice differs from test to test, so it is not made in a SetUp.
  void play(bool tutorial) {
    if (!tutorial) finishTutorial();
    pro().setStageSelectNo(TENKOUSEI);
    enter(TENKOUSEI);
    untilPlay();
  }
  STAGE_TENKOUSEI& stage() { return dynamic_cast<STAGE_TENKOUSEI&>(*scene().stage()); }
  // Throws with the path in its message, so a misspelt clip shows up by name.
  platform::MovieClip& clip(const std::string& path) {
    auto c = std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
    if (!c) throw std::runtime_error("no clip " + path);
    return *c;
  }
  // Steps one frame at a time and stops in the first frame with that step. ASSERT_EQ leaves only
  // this helper, so after a miss the calling test still runs on.
  void untilStep(int step, int limit = 900) {
    for (int n = 0; n < limit && stage()._step != step; ++n) frames(1);
    ASSERT_EQ(stage()._step, step);
  }
  void untilMado(int frame, int limit = 400) {
    for (int n = 0; n < limit && clip("zenbu.pipoMado").currentFrame() != frame; ++n) frames(1);
    ASSERT_EQ(clip("zenbu.pipoMado").currentFrame(), frame);
  }
  // Offers the chalk directly to hitCheck at the centre of the protagonist's area; it need not
  // have been picked up first.
  bool dropChalk() {
    platform::Rect r = clip("zenbu.pipoAtari").getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_TENKOUSEI_1";
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  // Outside the tutorial: the window tapped, the view back, the protagonist in class.
  void intoClass() {
    untilStep(STAGE_BASE::STEP_GAME);
    tapObject(clip("zenbu.madoAtari"));
    untilMado(STAGE_TENKOUSEI::MADO_IN_CLASS_FRAME);
    frames(16);  // the scroll back has landed
  }
  bool heard(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

}  // namespace

TEST_F(TenkouseiTest, TheOpeningSlidesTheStageToTheWindowOnEveryVisit) {
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    if (visit == 0) {
      play(false);
    } else {
      // The old stage is remembered because the controller is already on GameScene: the class
      // alone would end the wait at once, so the loop also asks for a different stage object.
      STAGE_BASE* old = scene().stage();
      pro().setRetryFlg(1);
      controller().toScene(GameScene::sceneClass());
      for (int n = 0; n < 400 && (controller().getStartClass() != &GameScene::sceneClass() || scene().stage() == old);
           ++n)
        frames(1);
      untilPlay();
    }
    EXPECT_EQ(stage()._step, STAGE_BASE::STEP_OP) << "the opening runs, retry or not";
    EXPECT_EQ(stage().x, 0);
    EXPECT_FALSE(clip("zenbu.madoAtari").mouseEnabled);
    // The frame that reaches the hold frame already moves the stage, so the counter below starts
    // one behind.
    for (int n = 0; n < 500 && clip("zenbu.senseiOP").currentFrame() < STAGE_TENKOUSEI::OP_HOLD_FRAME; ++n) frames(1);
    int slide = 0;
    for (; slide < 200 && stage()._step == STAGE_BASE::STEP_OP; ++slide) frames(1);
    // 640 / 9 is a little over 71: 71 steps make 639 px and the 72nd is cut to the last pixel, so
    // the stage stops at exactly -640. The loop itself counted 71 of them.
    EXPECT_EQ(slide + 1, 72) << "9 px a frame from 0 to -640, the first in the frame he reaches 382";
    EXPECT_EQ(stage().x, -640);
    EXPECT_FALSE(clip("zenbu.senseiOP").visible);
    EXPECT_TRUE(clip("zenbu.madoAtari").mouseEnabled);
    EXPECT_TRUE(clip("zenbu.doorAtari").mouseEnabled);
    EXPECT_EQ(scene().tiles().tileNo(), 2) << "the scene counts tile 2 without scrolling";
  }
}

TEST_F(TenkouseiTest, HisGagRefusesTheChalkUntilTheTeacherIsAway) {
  play(false);
  intoClass();
  EXPECT_TRUE(clip("zenbu.senseiKyoutaku").visible);
  EXPECT_TRUE(clip("zenbu.chalkAtari").mouseEnabled);
  EXPECT_TRUE(clip("zenbu.pipoAtari").mouseEnabled);
  tapObject(clip("zenbu.pipoAtari"));
  EXPECT_EQ(stage().asobichu, 1);
  EXPECT_FALSE(dropChalk());
  // The refusal lasts until the gag's end frame; the extra frame lets the stage act on it,
  // clearing asobichu and hiding the teacher.
  untilMado(STAGE_TENKOUSEI::MADO_GAG_END_FRAME);
  frames(1);
  EXPECT_EQ(stage().asobichu, 0);
  EXPECT_FALSE(clip("zenbu.senseiKyoutaku").visible) << "the teacher steps away";
  untilMado(STAGE_TENKOUSEI::MADO_IN_CLASS_FRAME);
  frames(1);
  EXPECT_TRUE(clip("zenbu.senseiKyoutaku").visible) << "and is back when he rests again";
  EXPECT_TRUE(dropChalk());
}

TEST_F(TenkouseiTest, TheClearReportsItsStickerAndTheDoorStaysTappable) {
  play(false);
  intoClass();
  soundsSince();
  ASSERT_TRUE(dropChalk());
  EXPECT_TRUE(clip("zenbu.pipoChalk").visible);
  EXPECT_FALSE(clip("zenbu.pipoMado").visible);
  frames(1);
  EXPECT_FALSE(clip("zenbu.pipoAtari").mouseEnabled) << "the protagonist's area goes off outside play";
  EXPECT_TRUE(clip("zenbu.doorAtari").mouseEnabled) << "a door never opened can still be opened";
  // Starts at 1 for the frame already run above, so on leaving the loop n is the number of frames
  // since the drop: fifteen seconds, 360 frames, and the one in which the ending is reported.
  int n = 1;
  for (; n < 600 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(n, 15 * 24 + 1);
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{1});
  EXPECT_FALSE(heard(soundsSince(), "BGM_MAIN_VOCAL")) << "the title music belongs to the tutorial";
}

TEST_F(TenkouseiTest, InTheTutorialTheFirstBandComesASecondAfterTheArrival) {
  play(true);
  untilStep(STAGE_BASE::STEP_GAME);
  auto& band = clip("tutoroal1MC");
  frames(1);
  EXPECT_TRUE(band.visible);
  for (int n = 0; n < 20 && band.currentFrame() != STAGE_TENKOUSEI::BAND_OPEN_FRAME; ++n) frames(1);
  // While the band is open its background lies over the window.
  EXPECT_EQ(clip("zenbu.pipoMado").currentFrame(), 1);
  EXPECT_TRUE(clip("zenbu.madoAtari").mouseEnabled);

  // The first tap on the band hides its first page and ends that frame's work.
  platform::Rect r = band.getBounds(nullptr);
  // Pressed and released by hand instead of through tapObject, so the flag can be raised between
  // the tap and the frame that acts on it.
  press(r.x + r.width / 2, r.y + r.height / 2);
  frames(1);
  release(r.x + r.width / 2, r.y + r.height / 2);
  frames(1);  // the handler comes 1 ms later, before the next frame
  // Raised as a probe: a frame that runs the band rules sets it back to 0 and shows the second
  // band. If it is still 1 after the next frame, the tap cut that frame short.
  GameScene::tutorialObiDisplayFlg = 1;
  frames(1);
  EXPECT_FALSE(band.getChildByName("t")->visible);
  EXPECT_EQ(GameScene::tutorialObiDisplayFlg, 1) << "no band rule ran in that frame";
  EXPECT_FALSE(clip("tutoroal2MC").visible);
  frames(1);
  EXPECT_EQ(GameScene::tutorialObiDisplayFlg, 0);
  EXPECT_TRUE(clip("tutoroal2MC").visible);
  GameScene::tutorialObiDisplayFlg = 0;

  tapObject(band);
  for (int n = 0; n < 30 && band.currentFrame() != STAGE_TENKOUSEI::BAND_CLOSED_FRAME; ++n) frames(1);
  EXPECT_FALSE(band.getChildByName("_haikeiMC")->visible);
  frames(3 * 24 + 2);
  EXPECT_TRUE(clip("tutorialFinger2MC").visible) << "three idle seconds: the finger at the window";
  tapObject(clip("zenbu.madoAtari"));
  EXPECT_FALSE(clip("tutorialFinger2MC").visible);
  EXPECT_FALSE(band.visible);
  EXPECT_TRUE(clip("zenbu.pipoMado").isPlaying());
}

TEST_F(TenkouseiTest, TheSecondBandClosesAsSoonAsAnItemIsDragged) {
  play(true);
  untilStep(STAGE_BASE::STEP_GAME);
  // Set by hand in place of a real drag and a rising item box. It has to happen once the stage is
  // in play, because a drag flag from before the visit does not count, as the next test shows.
  GameScene::tutorialObiUpFlg = 1;
  GameScene::tutorialObiDisplayFlg = 1;
  frames(2);
  auto& band = clip("tutoroal2MC");
  EXPECT_TRUE(band.visible);
  for (int n = 0; n < 40 && band.currentFrame() != STAGE_TENKOUSEI::BAND_CLOSED_FRAME; ++n) frames(1);
  EXPECT_EQ(band.currentFrame(), STAGE_TENKOUSEI::BAND_CLOSED_FRAME) << "it closed the moment it was fully open";
}

// A drag in an earlier visit (stage 2, left the tutorial for it) must not close the
// drag hint of this one the moment it opens.
TEST_F(TenkouseiTest, ADragOfAnEarlierVisitLeavesTheSecondBandOpen) {
  openStage(2);
  enter(2);
  untilPlay();
  std::string out;
  ASSERT_EQ(runScript("until frame itemBoxPop 18 60\ndrag-item 1 600 300\nframes 2\n", &out), 0) << out;
  // Without the flag really left behind by the drag, the rest would pass and prove nothing.
  ASSERT_EQ(GameScene::tutorialObiUpFlg, 1) << "dragged there";
  play(true);
  untilStep(STAGE_BASE::STEP_GAME);
  GameScene::tutorialObiDisplayFlg = 1;  // as the box rises after the chalk's popup
  auto& band = clip("tutoroal2MC");
  for (int n = 0; n < 40 && band.currentFrame() != STAGE_TENKOUSEI::BAND_OPEN_FRAME; ++n) frames(1);
  // Thirty more frames, since a band closing late would otherwise go unseen.
  frames(30);
  EXPECT_TRUE(band.visible);
  EXPECT_EQ(band.currentFrame(), STAGE_TENKOUSEI::BAND_OPEN_FRAME) << "held open until a drag or a tap of this visit";
}

TEST_F(TenkouseiTest, TheTutorialEndsWithoutResultOrStickerOnTheStartScreen) {
  play(true);
  untilStep(STAGE_BASE::STEP_GAME);
  soundsSince();
  ASSERT_TRUE(dropChalk());
  // 335 frames without the title music, then the 336th brings it. soundsSince empties the record
  // each time, so the second list holds that one frame's sounds only.
  frames(14 * 24 - 1);
  EXPECT_FALSE(heard(soundsSince(), "BGM_MAIN_instrument"));
  frames(1);
  auto music = soundsSince();
  EXPECT_TRUE(heard(music, "BGM_MAIN_instrument")) << "the title music fourteen seconds in";
  EXPECT_TRUE(heard(music, "BGM_MAIN_VOCAL"));
  // Together with the 336 frames above this makes 361, the same length as the normal clear.
  frames(24 + 1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_END_TUTORIAL);
  EXPECT_FALSE(pro().getTutorialFlg()) << "stored as done";
  EXPECT_EQ(pro().getStageState(TENKOUSEI), Tables::STEP_CLEAR_TAIKI) << "the first clear of stage 1";
  EXPECT_TRUE(pro().RESULT_STICKER_ARR.empty());
  EXPECT_EQ(stage().endTag, "");
  frames(2 * 24);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_FADE_IN_TUTORIAL);
  EXPECT_TRUE(clip("haikei").visible);
  untilStep(STAGE_BASE::STEP_TAIKI, 40);
  EXPECT_EQ(clip("zenbu").alpha, 0);
  EXPECT_EQ(clip("haikei").alpha, 1);
  auto& start = clip("startBtnTutoAto");
  EXPECT_TRUE(start.visible);
  EXPECT_FALSE(start.mouseEnabled);
  // The button is shown before it can be tapped; the loop ends in the first frame that enables it,
  // which is why its frame number can be checked exactly.
  for (int n = 0; n < 200 && !start.mouseEnabled; ++n) frames(1);
  EXPECT_EQ(start.currentFrame(), start.totalFrames() - 1) << "tappable from its last frame but one";
  // Time for a result popup to turn up if one were coming.
  frames(30);
  std::string out;
  EXPECT_EQ(runScript("expect not popup ResultPop\n", &out), 0) << out;
  tapObject(start);
  for (int n = 0; n < 300 && controller().getStartClass() != &SelectScene::sceneClass(); ++n) frames(1);
  EXPECT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
}
