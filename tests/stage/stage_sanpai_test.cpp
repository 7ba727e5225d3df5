// Stage 43 in the running game: the start button that stands only in the open close-up
// and decides nothing over an ending under way, the box that opens only with the view
// at rest on its tile, the coin that ends the bell and the way out, the water that waits
// for the sign scene and the washing, the fortune paper on each form of the protagonist,
// the scenes that hold the player letting go, also after a pause on their frame, and the
// protagonist following a scroll that ran under the menu.
#include "stage/STAGE_SANPAI.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"
#include "menu_support.h"

namespace {

using S = STAGE_SANPAI;

class SanpaiWithMailbox : public STAGE_SANPAI {
 public:
  void latch(int button) { btnFlg = button; }
  // Stands in for a popup that opens in the frame woter_clear enters `pauseOn`,
  // before the stage's own work of that frame.
  int pauseOn = 0;
  void play_loop() override {
    auto c = std::dynamic_pointer_cast<platform::MovieClip>(findByPath("woter_clear"));
    if (pauseOn && c && c->currentFrame() == pauseOn && !isPaused()) {
      pauseOn = 0;
      mcAllStop();
    }
    STAGE_SANPAI::play_loop();
  }
};

class SanpaiTest : public WithMenu<gstest::GameSceneTest> {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(gstest::SANPAI);
    playAs(gstest::SANPAI, [] { return std::make_shared<SanpaiWithMailbox>(); });
    enter(gstest::SANPAI);
    untilPlay();
    for (int n = 0; n < 80 && stage()._step != STAGE_BASE::STEP_GAME; ++n) frames(1);
    ASSERT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
    frames(2);
  }
  SanpaiWithMailbox& stage() { return dynamic_cast<SanpaiWithMailbox&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& path) {
    auto found = std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
    if (!found) throw std::runtime_error("no clip " + path);
    return *found;
  }
  platform::MovieClip& startBtn() { return *scene().startButton(); }
  platform::DisplayObject& arrow(const char* name) { return *scene().getChildByName(name); }
  void tapButton(int button) {
    stage().latch(button);
    frames(1);
  }
  // A tap and the item it grants, taken into the box.
  void take(int button) {
    tapButton(button);
    takeGrant();
  }
  bool dropOn(int item, const std::string& area) {
    platform::Rect r = clip(area).getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_SANPAI_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  // One tile to the right or the left; returns once the view rests.
  void scroll(int button) {
    scene().btnFlg = button;
    frames(1);
    for (int n = 0; n < 40 && scene().tiles().isScrolling(); ++n) frames(1);
    frames(1);
  }
  void untilFrame(const std::string& path, int frame, int limit = 300) {
    for (int n = 0; n < limit && clip(path).currentFrame() != frame; ++n) frames(1);
    ASSERT_EQ(clip(path).currentFrame(), frame) << path;
  }
  // On tile 1 with the handkerchief scene played and let go.
  void handkerchiefSceneDone() {
    scroll(GameScene::BTN_LEFT);
    ASSERT_TRUE(dropOn(S::ITEM_HANDKERCHIEF, "atari_hiroin"));
    ASSERT_TRUE(stage().notMoveFlg);
    ASSERT_NO_FATAL_FAILURE(untilFrame("kuzi_clear.ema", S::TABLETS_FREE_FRAME + 1));
    ASSERT_FALSE(stage().notMoveFlg);
  }
};

}  // namespace

// The whole scroll under the menu: the first look finds the view on the other tile.
TEST_F(SanpaiTest, TheProtagonistFollowsAScrollThatRanUnderTheMenu) {
  ASSERT_EQ(stage().x, S::TILE2_X);
  scrollUnderTheMenu("rightBtn");
  frames(1);
  EXPECT_TRUE(clip("woter_pipo").visible) << "he has gone to the water";
  EXPECT_FALSE(clip("pipo_op").visible);
  for (int n = 0; n < 30 && !arrow("leftBtn").visible; ++n) frames(1);
  scrollUnderTheMenu("leftBtn");
  frames(1);
  EXPECT_FALSE(clip("woter_pipo").visible);
  EXPECT_TRUE(clip("pipo_back_right").visible) << "and back";
}

TEST_F(SanpaiTest, TheStartButtonStandsExactlyWhileTheCloseUpIsOpen) {
  EXPECT_FALSE(startBtn().visible);
  scroll(GameScene::BTN_RIGHT);
  // Back onto its tile: the scene shows it as the scroll ends, the stage hides it again
  // in that same frame.
  scene().btnFlg = GameScene::BTN_LEFT;
  for (int n = 0; n < 20; ++n) {
    frames(1);
    EXPECT_FALSE(startBtn().visible) << "frame " << n;
  }
  ASSERT_EQ(stage().x, S::TILE2_X);

  tapButton(S::BTN_BOX);
  ASSERT_EQ(stage().zoomflg, 1);
  EXPECT_TRUE(startBtn().visible);
  // A snapshot or a popup hides it and, for this stage, leaves it hidden: it comes back.
  startBtn().visible = false;
  frames(1);
  EXPECT_TRUE(startBtn().visible);

  tapButton(S::BTN_BACK);
  EXPECT_EQ(stage().zoomflg, 0);
  EXPECT_FALSE(startBtn().visible);
  EXPECT_FALSE(clip("hako_normal").visible);
  EXPECT_TRUE(clip("atari_hako_zoom").visible);
}

TEST_F(SanpaiTest, TheBoxOpensOnlyWithTheViewAtRestOnItsTile) {
  scene().btnFlg = GameScene::BTN_RIGHT;
  stage().latch(S::BTN_BOX);  // taken in the frame the scroll sets off
  frames(1);
  EXPECT_EQ(stage().zoomflg, 0);
  frames(2);
  tapButton(S::BTN_BOX);  // while it runs
  EXPECT_EQ(stage().zoomflg, 0);
  for (int n = 0; n < 40 && scene().tiles().isScrolling(); ++n) frames(1);
  tapButton(S::BTN_BOX);  // on tile 3
  EXPECT_EQ(stage().zoomflg, 0);
  EXPECT_FALSE(clip("hako_back").visible);

  scroll(GameScene::BTN_LEFT);
  tapButton(S::BTN_BOX);
  EXPECT_EQ(stage().zoomflg, 1);
  EXPECT_TRUE(clip("hako_normal").visible);
  EXPECT_FALSE(clip("atari_hako_zoom").visible);
  frames(1);
  EXPECT_FALSE(arrow("leftBtn").visible);
  EXPECT_FALSE(arrow("rightBtn").visible);
}

// The press reaches the scene before the stage's work of its frame, and the scene shows
// the button again whenever a scroll ends on tile 2: an ending may already be under way.
TEST_F(SanpaiTest, TheStartButtonDecidesNothingOverAnEndingAlreadyDecided) {
  EXPECT_FALSE(stage().goToStartGame()) << "the close-up is shut";
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);

  tapButton(S::BTN_BOX);
  tapButton(S::BTN_BELL);
  ASSERT_EQ(stage()._step, STAGE_BASE::STEP_BAD);
  ASSERT_EQ(stage().badFlg, 4);
  EXPECT_FALSE(startBtn().visible);

  EXPECT_FALSE(stage().goToStartGame());
  EXPECT_EQ(stage().badFlg, 4);
  EXPECT_FALSE(clip("hako_bad1").visible);

  // Through the scene, with the button shown as the end of a scroll shows it.
  startBtn().visible = true;
  soundsSince();
  tapObject(startBtn());
  frames(1);
  auto heard = soundsSince();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "SE_START_BTN"), 0);
  EXPECT_FALSE(startBtn().visible);
  EXPECT_EQ(stage().badFlg, 4);
  EXPECT_FALSE(clip("hako_bad1").visible);
  for (int n = 0; n < 5 * 24 + 4 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD4");
}

TEST_F(SanpaiTest, OnceTheCoinIsInOnlyTheStartButtonGoesOn) {
  EXPECT_FALSE(dropOn(S::ITEM_COIN, "atari_pipo_hako")) << "the close-up is shut";
  tapButton(S::BTN_BOX);
  ASSERT_TRUE(dropOn(S::ITEM_COIN, "atari_pipo_hako"));
  EXPECT_TRUE(clip("hako_clear").visible);
  EXPECT_FALSE(clip("hako_clear").isPlaying());
  EXPECT_FALSE(clip("hako_normal").visible);

  tapButton(S::BTN_BELL);
  tapButton(S::BTN_BACK);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_EQ(stage().zoomflg, 1);
  EXPECT_TRUE(startBtn().visible);

  ASSERT_TRUE(stage().goToStartGame());
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  EXPECT_TRUE(clip("hako_clear").isPlaying());
  frames(7 * 24 - 1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  frames(1);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR_RESULT);
  frames(1);
  EXPECT_EQ(stage().endTag, "CLEAR1");
}

TEST_F(SanpaiTest, TheWaterWaitsForTheSignSceneAndTheWashingToRest) {
  scroll(GameScene::BTN_RIGHT);
  ASSERT_TRUE(dropOn(S::ITEM_BRUSH, "atari_sign"));
  frames(2);
  tapButton(S::BTN_WATER);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME) << "not while the sign scene plays";
  EXPECT_TRUE(clip("atari_woter").visible);
  ASSERT_NO_FATAL_FAILURE(untilFrame("woter_clear", S::SIGN_FREE_FRAME + 1));
  frames(2);
  ASSERT_FALSE(clip("woter_clear").isPlaying());
  EXPECT_FALSE(stage().notMoveFlg);
  EXPECT_TRUE(arrow("leftBtn").visible);

  tapButton(S::BTN_WATER);
  EXPECT_TRUE(clip("woter_clear").isPlaying());
  EXPECT_TRUE(clip("woter_clear.p").visible);
  EXPECT_FALSE(clip("atari_woter").visible);
  EXPECT_TRUE(clip("atari_woter_pipo").visible) << "the protagonist at the fountain still answers";
  frames(2);
  tapButton(S::BTN_WATER);  // while the washing plays
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);

  take(S::BTN_COIN);  // the coin is in the basin, but not yet to be taken
  EXPECT_TRUE(clip("atari_goen").visible);
  // Latched on frame 162, the tap is acted on at 163; the next one at 164.
  ASSERT_NO_FATAL_FAILURE(untilFrame("woter_clear", S::COIN_FRAME - 2));
  take(S::BTN_COIN);
  EXPECT_TRUE(clip("atari_goen").visible);
  take(S::BTN_COIN);
  EXPECT_FALSE(clip("atari_goen").visible);
  EXPECT_FALSE(clip("woter_clear.goen").visible);
  EXPECT_EQ(stage().itemCounts()[S::ITEM_COIN], 1);

  for (int n = 0; n < 120 && clip("woter_clear").isPlaying(); ++n) frames(1);
  ASSERT_FALSE(stage().notMoveFlg);
  const int rests = clip("woter_clear").currentFrame();
  tapButton(S::BTN_WATER);  // the protagonist tapped: the scene plays on again
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  EXPECT_TRUE(clip("woter_clear").isPlaying());
  frames(1);
  EXPECT_NE(clip("woter_clear").currentFrame(), rests);
}

// A popup opened on the very frame the sign scene lets go must not strand the player
// on the fountain's tile.
TEST_F(SanpaiTest, APauseOnTheSignScenesReleaseFrameStillLetsThePlayerGo) {
  scroll(GameScene::BTN_RIGHT);
  stage().pauseOn = S::SIGN_FREE_FRAME;
  ASSERT_TRUE(dropOn(S::ITEM_BRUSH, "atari_sign"));
  for (int n = 0; n < 120 && !stage().isPaused(); ++n) frames(1);
  ASSERT_TRUE(stage().isPaused());
  frames(3);
  stage().mcMove();
  frames(3);
  EXPECT_GT(clip("woter_clear").currentFrame(), S::SIGN_FREE_FRAME);
  EXPECT_FALSE(stage().notMoveFlg);
  EXPECT_TRUE(arrow("leftBtn").visible);
  tapButton(S::BTN_WATER);
  EXPECT_TRUE(clip("woter_clear").isPlaying()) << "the washing can begin";
}

TEST_F(SanpaiTest, WithoutTheBrushTheTabletsLetGoAtTheirFrameAndKeepTheBrushOut) {
  scroll(GameScene::BTN_LEFT);
  ASSERT_TRUE(dropOn(S::ITEM_HANDKERCHIEF, "atari_hiroin"));
  frames(1);
  EXPECT_FALSE(arrow("rightBtn").visible);
  ASSERT_NO_FATAL_FAILURE(untilFrame("kuzi_clear.ema", S::TABLETS_FREE_FRAME));
  EXPECT_FALSE(stage().notMoveFlg);
  frames(2);
  EXPECT_TRUE(arrow("rightBtn").visible);
  frames(48);
  take(S::BTN_BRUSH);  // long after the window opened: the brush is still there
  EXPECT_EQ(stage().itemCounts()[S::ITEM_BRUSH], 1);
  EXPECT_EQ(clip("kuzi_clear.ema").currentFrame(), S::BRUSH_TAKEN_FRAME);
  EXPECT_FALSE(clip("atari_hude").visible);
}

TEST_F(SanpaiTest, TheFortunePaperIsRefusedWhereAndWhileItMustBe) {
  EXPECT_FALSE(dropOn(S::ITEM_FORTUNE, "atari_pipo_kuzi")) << "the view rests on tile 2";
  scroll(GameScene::BTN_LEFT);
  ASSERT_TRUE(dropOn(S::ITEM_HANDKERCHIEF, "atari_hiroin"));
  EXPECT_FALSE(dropOn(S::ITEM_FORTUNE, "atari_kuzi_pipo_2")) << "the scene holds the player";
  EXPECT_FALSE(dropOn(S::ITEM_FORTUNE, "atari_pipo_kuzi"));
  ASSERT_NO_FATAL_FAILURE(untilFrame("kuzi_clear.ema", S::TABLETS_FREE_FRAME + 1));
  EXPECT_FALSE(dropOn(S::ITEM_FORTUNE, "atari_pipo_kuzi")) << "he stands in the scene, not there";
  scene().btnFlg = GameScene::BTN_RIGHT;
  frames(2);
  EXPECT_FALSE(dropOn(S::ITEM_FORTUNE, "atari_kuzi_pipo_2")) << "while the view scrolls";
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
}

// The paper on him inside the handkerchief scene once it has let go: the third form.
TEST_F(SanpaiTest, TheFortunePaperOnHimInsideTheSceneGivesItsThirdForm) {
  ASSERT_NO_FATAL_FAILURE(handkerchiefSceneDone());
  ASSERT_TRUE(dropOn(S::ITEM_FORTUNE, "atari_kuzi_pipo_2"));
  EXPECT_EQ(stage().badFlg, 3);
  EXPECT_TRUE(clip("kuzi_pipo_bad3_2").visible);
  EXPECT_TRUE(clip("kuzi_hiroin_bad3_2").visible);
  EXPECT_FALSE(clip("kuzi_clear.p").visible);
  EXPECT_FALSE(clip("kuzi_clear.hi").visible);
}

TEST_F(SanpaiTest, TheFortunePaperOnHimComeBackAfterTheSceneShowsTheSecondHeroine) {
  ASSERT_NO_FATAL_FAILURE(handkerchiefSceneDone());
  scroll(GameScene::BTN_RIGHT);
  EXPECT_FALSE(clip("kuzi_clear.p").visible) << "he left the scene with the view";
  EXPECT_TRUE(clip("pipo_back_left").visible);
  scroll(GameScene::BTN_LEFT);
  EXPECT_TRUE(clip("kuzi_pipo").visible);
  EXPECT_FALSE(dropOn(S::ITEM_FORTUNE, "atari_kuzi_pipo_2")) << "he is not in the scene any more";
  ASSERT_TRUE(dropOn(S::ITEM_FORTUNE, "atari_pipo_kuzi"));
  EXPECT_TRUE(clip("kuzi_pipo_bad3_1").visible);
  EXPECT_TRUE(clip("kuzi_hiroin_bad3_2").visible);
  EXPECT_FALSE(clip("kuzi_hiroin_bad3_1").visible);
  EXPECT_FALSE(clip("kuzi_pipo").visible);
}
