// Stage 31 in the running game: the play-through with the stage open records the clear
// that opens the three bonus games, the finale's wait to the frame, a replay of the
// cleared stage, and the music kept on a retry.
#include "stage/STAGE_PIPO.h"
#include "asset_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

// Checks the last story stage both through scripts, which play whole chains of taps and drags, and
// through drops handed straight to the stage. SetUp opens the stage without entering it, so a test
// can first change the recorded stage states; play enters, and untilGame waits out the opening
// before items are dropped. What the finale records is read back from the stage states in pro(),
// the clear on this stage and the opening on each bonus stage.
constexpr int kBonusStages[] = {32, 36, 40};

// The path is joined to the asset directory by the compiler, as adjacent string literals. A script
// that cannot be opened gives an empty string.
std::string readScript(const std::string& name) {
  std::ifstream in(std::string(PIPO_ASSET_DIR "/../tests/scripts/") + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PipoTest : public gstest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(gstest::PIPO);
  }
  // Returns while the opening may still be running, which the retry test relies on; a test that
  // drops items calls untilGame next.
  void play() {
    enter(gstest::PIPO);
    untilPlay();
  }
  STAGE_PIPO& stage() { return dynamic_cast<STAGE_PIPO&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& name) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(name));
  }
  // The copy is made here and not taken from the box, so a test can drop an item it never
  // collected, such as the tulip paint that starts the finale. The result is the stage's own
  // answer: true if it took the item.
  bool dropOn(int item, const std::string& area) {
    platform::Rect r = clip(area).getBounds(nullptr);
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_PIPO_" + std::to_string(item);
    copy.x = r.x + r.width / 2;
    copy.y = r.y + r.height / 2;
    return stage().hitCheck(copy);
  }
  void untilGame() {
    for (int n = 0; n < 200 && stage()._step != STAGE_BASE::STEP_GAME; ++n) frames(1);
    ASSERT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
  }
  // Counts the starts instead of just looking for the name, so a piece of music started twice
  // would not pass for one start.
  int started(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
};

}  // namespace

TEST_F(PipoTest, ThePlayThroughOpensTheBonusGamesAndGoesBackToTheStageList) {
  std::string output;
  ASSERT_EQ(runScript(readScript("stage_pipo_clear.pipo"), &output), 0) << output;
  EXPECT_EQ(pro().getStageState(gstest::PIPO), Tables::STEP_CLEAR_TAIKI) << "cleared, its mark not shown yet";
  for (int bonus : kBonusStages)
    EXPECT_EQ(pro().getStageState(bonus), Tables::STEP_KAIHO_TAIKI) << "bonus stage " << bonus << " opened";
  EXPECT_TRUE(pro().RESULT_STICKER_ARR.empty()) << "the last sticker is not one for a result popup";
}

TEST_F(PipoTest, TheButtonShowsOnTheFinalesFourHundredAndEighthFrame) {
  play();
  untilGame();
  ASSERT_TRUE(dropOn(STAGE_PIPO::ITEM_TULIP, "pipoAtari"));  // the last paint, handed over inside this frame's turn
  EXPECT_EQ(stage()._step, STAGE_PIPO::STEP_FINALE);
  EXPECT_TRUE(clip("pipoEnogu3").visible);
  // 17 seconds of 24 frames make 408; this stops at 407, where neither the button nor the recorded
  // clear may be there yet, and the single frame below brings both.
  frames(17 * 24 - 1);
  EXPECT_FALSE(clip("stgBtn").visible);
  EXPECT_EQ(pro().getStageState(gstest::PIPO), Tables::STEP_TAIKI);
  frames(1);
  EXPECT_TRUE(clip("stgBtn").visible);
  EXPECT_EQ(pro().getStageState(gstest::PIPO), Tables::STEP_CLEAR_TAIKI);
  EXPECT_EQ(pro().getStageState(32), Tables::STEP_KAIHO_TAIKI);
  EXPECT_TRUE(stage().endTag.empty()) << "no end tag, so no result popup";
  frames(60);
  EXPECT_EQ(stage()._step, STAGE_PIPO::STEP_FINALE) << "it waits for the button";
  EXPECT_TRUE(stage().finaleDone());
}

TEST_F(PipoTest, TheDropperTakesAColourOnlyWhereItsTurnHasCome) {
  play();
  untilGame();
  // The colours go in the order sky, leaf, tulip. Both later ones are refused here, and
  // enoguGetState moves on with each colour taken.
  EXPECT_FALSE(dropOn(STAGE_PIPO::ITEM_DROPPER, "leafAtari")) << "the sky comes first";
  EXPECT_FALSE(dropOn(STAGE_PIPO::ITEM_DROPPER, "tulipAtari"));
  EXPECT_TRUE(dropOn(STAGE_PIPO::ITEM_DROPPER, "skyLAtari"));
  EXPECT_TRUE(clip("spuit_skyL").visible);
  EXPECT_EQ(stage().enoguGetState, STAGE_PIPO::COLOURS_SKY);
  EXPECT_FALSE(dropOn(STAGE_PIPO::ITEM_DROPPER, "skyRAtari")) << "the sky's colour is taken once";
  EXPECT_TRUE(dropOn(STAGE_PIPO::ITEM_DROPPER, "leafAtari"));
  EXPECT_FALSE(dropOn(STAGE_PIPO::ITEM_DROPPER, "tulipAtari")) << "the tulip has not bloomed";
  // Set by hand in place of pouring out the bag, so that the bloom alone turns the same tulip drop
  // from refused to taken.
  stage().bloomFlg = 1;
  EXPECT_TRUE(dropOn(STAGE_PIPO::ITEM_DROPPER, "tulipAtari"));
  EXPECT_EQ(stage().enoguGetState, STAGE_PIPO::COLOURS_TULIP);
}

TEST_F(PipoTest, AReplayOfTheClearedStageOpensNothingFurther) {
  // The stage is put into its cleared state directly, by way of the waiting one. This leaves the
  // bonus stages unopened, so if the replayed finale opened one, the last check would see it.
  pro().changeStageStat(gstest::PIPO, Tables::STEP_CLEAR_TAIKI);
  pro().changeStageStat(gstest::PIPO, Tables::STEP_CLEAR);
  pro().getLastSticker();
  play();
  untilGame();
  ASSERT_TRUE(dropOn(STAGE_PIPO::ITEM_TULIP, "pipoAtari"));
  frames(17 * 24);
  EXPECT_TRUE(clip("stgBtn").visible);
  EXPECT_EQ(pro().getStageState(gstest::PIPO), Tables::STEP_CLEAR);
  for (int bonus : kBonusStages) EXPECT_EQ(pro().getStageState(bonus), Tables::STEP_MIKAIHO);
}

TEST_F(PipoTest, ARetryPlaysTheOpeningAgainAndKeepsTheMusic) {
  play();
  frames(10);
  // This call also uses up the sounds so far, so the count after the retry covers only what starts
  // from there on.
  ASSERT_EQ(started(soundsSince(), "BGM_LAST"), 1);
  pro().setRetryFlg(1);
  enter(gstest::PIPO);
  frames(2);
  EXPECT_EQ(started(soundsSince(), "BGM_LAST"), 0) << "the last story's music goes on";
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_OP);
  EXPECT_TRUE(clip("pipoOP").visible);
  EXPECT_LT(clip("pipoOP").currentFrame(), clip("pipoOP").totalFrames()) << "the opening plays from its start";
}

// The bag's item and the leaf's colour granted in one frame: both reach the box, one
// popup after the other, and the bag still makes the tulip bloom.
TEST_F(PipoTest, TheBagTappedAsTheDropperTakesTheLeafGivesBothItems) {
  play();
  std::string out;
  // Gets the dropper, takes and hands over the sky's colour, then dips the dropper in the leaf.
  // The last bag tap waits for frame 31 of the dipping clip, so that its grant falls in the same
  // frame as the leaf's; a tap at another moment would give two separate grants and miss the case.
  ASSERT_EQ(runScript(R"(until frame pipoOP 72 120
frames 2
tap spuitAtari
until popup ItemGetPop 40
frames 12
tap ItemGetPop._dialogMC._closeBtn
until not popup ItemGetPop 14
frames 12
drag-item 1 skyRAtari
until popup ItemGetPop 50
frames 12
tap ItemGetPop._dialogMC._closeBtn
until not popup ItemGetPop 14
frames 12
drag-item 1 pipoAtari
until frame heroineEnogu1 68 90     # the dropper is back and the bag can be tapped
tap bagAtari
frames 2
expect frame heroineEnogu1.bag 2
drag-item 1 leafAtari
until frame spuit_leaf 31 60
tap bagAtari
)",
                      &out),
            0)
      << out;
  frames(2);  // the tap is acted on as the dipping clip takes its colour
  ASSERT_EQ(stage().getItemNo.size(), 2u) << "two grants in one frame";
  // The second wait for a popup comes straight after the first has closed, with no tap between, so
  // a lost grant would end the script in failure.
  ASSERT_EQ(runScript(R"(until popup ItemGetPop 10
frames 12
tap ItemGetPop._dialogMC._closeBtn
until not popup ItemGetPop 14
until popup ItemGetPop 40           # the second grant of that frame
frames 12
tap ItemGetPop._dialogMC._closeBtn
until not popup ItemGetPop 14
)",
                      &out),
            0)
      << out;
  // The order matters: the bag was granted first and lies in slot 1, which is the slot the next
  // script drags to the pouring area.
  EXPECT_EQ(boxItems(), (std::vector<int>{STAGE_PIPO::ITEM_BAG, STAGE_PIPO::ITEM_LEAF}));
  ASSERT_EQ(runScript("frames 12\ndrag-item 1 pourAtari\nframes 2\nexpect visible tulipBloom\n", &out), 0) << out;
}
