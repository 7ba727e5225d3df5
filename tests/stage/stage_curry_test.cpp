// Stage 4 in the running game: the plate as the clock (the deadline one second before
// it empties, the endings' scenes waiting for it, popups stopping it), the scissors
// on him on either side of the smearing spoonful, the two cuts of the curtain and
// their scraps, and a scissors drop over both the curtain and him.
#include "stage/STAGE_CURRY.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

// Plays the stage by dropping items, tapping areas and stepping frames, then reads its clips,
// flags and end tag. Time is kept by two clips that run together, "tablewarePip" for the plate and
// "pipoNormal" for the eating, so tests jump both to a frame near the moment they need and let
// them play into it. Waits are measured in frames, 24 to the second. A taken item opens a popup
// that pauses the stage, and it has to be closed before the test can go on.
class CurryTest : public gstest::GameSceneTest {
 protected:
  static constexpr int CURRY = 4;
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    enter(CURRY);
    untilPlay();
    frames(2);
  }
  STAGE_CURRY& stage() { return dynamic_cast<STAGE_CURRY&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& name) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(name));
  }
  platform::Point centre(const std::string& name) {
    platform::Rect r = clip(name).getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Builds the dragged item by its tag and hands it straight to the stage's hit check, without a
  // real drag. The result tells whether the stage accepted the item at that point.
  bool dropAt(int item, platform::Point p) {
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_CURRY_" + std::to_string(item);
    copy.x = p.x;
    copy.y = p.y;
    return stage().hitCheck(copy);
  }
  bool drop(int item, const std::string& target) { return dropAt(item, centre(target)); }
  // The eating and the plate moved on together, as they run.
  void eatingAt(int frame) {
    // Both clips must go to the same frame: moving one alone would part the eating from the plate
    // that times it.
    clip("pipoNormal").gotoAndPlay(frame);
    clip("tablewarePip").gotoAndPlay(frame);
  }
  int plateEnd() { return clip("tablewarePip").totalFrames(); }
  // Returns the number of frames stepped: 0 if the condition already holds, and the limit if it
  // never does, so a test comparing the count also notices a wait that ran out.
  int framesUntil(const std::function<bool()>& done, int limit = 600) {
    int n = 0;
    for (; n < limit && !done(); ++n) frames(1);
    return n;
  }
  // The item-get popup that a grant opens, closed as a player closes it.
  void closeItemGetPop() {
    std::string out;
    ASSERT_EQ(runScript("until popup ItemGetPop 40\nframes 12\ntap ItemGetPop._dialogMC._closeBtn\n"
                        "until not popup ItemGetPop 14\n",
                        &out),
              0)
        << out;
  }
  int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
};

}  // namespace

struct ScissorsCase {
  int frame;
  const char* endTag;
  const char* shown;
  const char* hidden;
};

class CurryScissorsTest : public CurryTest, public ::testing::WithParamInterface<ScissorsCase> {};

TEST_P(CurryScissorsTest, TheSpoonfulAtFrame225SmearsHisMouth) {
  const ScissorsCase& k = GetParam();
  // Starts 20 frames early, at 204 for the case of 224, so that the clip plays into the tested
  // frame instead of being set on it.
  eatingAt(k.frame - 20);
  framesUntil([&] { return clip("pipoNormal").currentFrame() == k.frame; });
  soundsSince();
  ASSERT_TRUE(drop(STAGE_CURRY::ITEM_SCISSORS, "pipoAtari"));
  EXPECT_TRUE(clip(k.shown).visible);
  EXPECT_FALSE(clip(k.hidden).visible);
  EXPECT_FALSE(clip("pipoNormal").isPlaying());
  EXPECT_FALSE(clip("tablewarePip").isPlaying()) << "the plate stops: no deadline any more";
  const int n = framesUntil([&] { return !stage().endTag.empty(); });
  // 240 frames of waiting, and one more until the end tag is filled in.
  EXPECT_EQ(n, 10 * 24 + 1) << "ten seconds counted from the drop";
  EXPECT_EQ(stage().endTag, k.endTag);
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{9});
  // The eating clip stopped on a spoonful's frame must not sound it again and again.
  EXPECT_EQ(count(soundsSince(), "SE_PAKU"), 0);
}

// The two cases are the neighbouring frames on either side of the change, 224 still clean and 225
// smeared. The end tags also name the tests, so they must differ.
INSTANTIATE_TEST_SUITE_P(Boundary, CurryScissorsTest,
                         ::testing::Values(ScissorsCase{224, "BAD2", "pipoBad2", "pipoBad2Kuchiyogore"},
                                           ScissorsCase{225, "BAD3", "pipoBad2Kuchiyogore", "pipoBad2"}),
                         [](const auto& info) { return std::string(info.param.endTag); });

TEST_F(CurryTest, DoingNothingEndsOneSecondBeforeThePlateIsEmpty) {
  const int deadline = plateEnd() - STAGE_CURRY::DEADLINE_BEFORE_END;
  // Three frames short of the deadline, so the stage has to meet it while playing.
  eatingAt(deadline - 3);
  framesUntil([&] { return stage()._step != STAGE_BASE::STEP_GAME; });
  EXPECT_EQ(clip("pipoNormal").currentFrame(), deadline);
  EXPECT_EQ(stage().badFlg1, 1);
  EXPECT_FALSE(drop(STAGE_CURRY::ITEM_SCRAP, "pipoAtari")) << "too late for the napkin";
  // The step changes at the deadline, but the scene follows only when the rest of the plate has
  // run out.
  EXPECT_EQ(framesUntil([&] { return clip("pipoBad1").visible; }), STAGE_CURRY::DEADLINE_BEFORE_END);
  EXPECT_TRUE(clip("tomoBad1").visible);
  EXPECT_FALSE(clip("pipoNormal").visible);
  // Five seconds are 120 frames, plus the one that fills in the end tag.
  EXPECT_EQ(framesUntil([&] { return !stage().endTag.empty(); }), 5 * 24 + 1);
  EXPECT_EQ(stage().endTag, "BAD1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{8});
}

TEST_F(CurryTest, TheLateNapkinWaitsForThePlate) {
  // Forty frames before the end is late but still ahead of the deadline, so the scrap is accepted.
  eatingAt(plateEnd() - 40);
  frames(1);
  // Read before the drop, because the napkin clip has to take over at this very frame.
  const int reached = clip("pipoNormal").currentFrame();
  ASSERT_TRUE(drop(STAGE_CURRY::ITEM_SCRAP, "pipoAtari"));
  EXPECT_EQ(clip("pipoNapkin").currentFrame(), reached) << "he eats on from the same spoonful";
  EXPECT_TRUE(clip("pipoNapkin").visible);
  // The outcome is settled at the drop, while the clearing scene waits until the plate reaches its
  // last frame.
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_CLEAR);
  framesUntil([&] { return clip("pipoClear").visible; });
  EXPECT_TRUE(clip("tablewarePip").currentFrame() == plateEnd());
  EXPECT_FALSE(clip("pipoNapkin").visible);
  EXPECT_EQ(framesUntil([&] { return !stage().endTag.empty(); }), 5 * 24 + 1);
  EXPECT_EQ(stage().endTag, "CLEAR1");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, std::vector<int>{10});
}

TEST_F(CurryTest, TheItemGetPopupStopsTheClock) {
  // The chair has to be moved away, and its clip to have stopped, before the scissors can be
  // taken.
  tapObject(clip("chairAtari"));
  framesUntil([&] { return !clip("chair").isPlaying(); }, 40);
  tapObject(clip("scissorsAtari"));
  framesUntil([&] { return stage().isPaused(); }, 60);
  ASSERT_TRUE(stage().isPaused()) << "the item-get popup";
  // Both frames are noted under the popup. Thirty frames later they must be unchanged, or the
  // player would lose eating time while reading it.
  const int plate = clip("tablewarePip").currentFrame();
  const int eating = clip("pipoNormal").currentFrame();
  frames(30);
  EXPECT_EQ(clip("tablewarePip").currentFrame(), plate);
  EXPECT_EQ(clip("pipoNormal").currentFrame(), eating);
  EXPECT_FALSE(clip("scissors").visible);
  EXPECT_FALSE(clip("scissorsAtari").mouseEnabled) << "taken once";
}

TEST_F(CurryTest, TheScissorsUnderTheChairCannotBeTaken) {
  tapObject(clip("scissorsAtari"));
  frames(2);
  // A next() of 0 means that no item was granted.
  EXPECT_EQ(stage().getItemNo.next(), 0);
  EXPECT_TRUE(clip("scissors").visible);
}

TEST_F(CurryTest, ACutMadeOpenLeavesNoCurtainToDraw) {
  tapObject(clip("curtainAtari"));
  framesUntil([&] { return !clip("curtain").isPlaying(); }, 60);
  ASSERT_EQ(clip("curtain").currentFrame(), STAGE_CURRY::CURTAIN_OPEN_FRAME);
  ASSERT_TRUE(drop(STAGE_CURRY::ITEM_SCISSORS, "curtainAtari"));
  EXPECT_TRUE(clip("curtain_cut").visible);
  EXPECT_FALSE(clip("curtainCls_cut").visible);
  EXPECT_FALSE(clip("curtain").visible);
  frames(10);
  // A tap during the cut takes nothing, yet the area must stay live, or the scrap could not be
  // taken once the clip rests.
  tapObject(clip("kirehasiAtari"));
  EXPECT_EQ(stage().getKirehasiFlg, 0) << "the cut is still running";
  EXPECT_TRUE(clip("kirehasiAtari").mouseEnabled);
  framesUntil([&] { return !clip("curtain_cut").isPlaying(); }, 80);
  ASSERT_EQ(clip("curtain_cut").currentFrame(), STAGE_CURRY::CUT_OPEN_REST);
  tapObject(clip("kirehasiAtari"));
  EXPECT_EQ(stage().getKirehasiFlg, 1);
  // The frame after the rest shows the curtain with the scrap gone.
  EXPECT_EQ(clip("curtain_cut").currentFrame(), STAGE_CURRY::CUT_OPEN_REST + 1);
  closeItemGetPop();
  soundsSince();
  tapObject(clip("curtainAtari"));
  frames(30);
  EXPECT_FALSE(clip("curtain_cutAft").visible);
  EXPECT_FALSE(clip("curtain_cutAft").isPlaying());
  EXPECT_EQ(count(soundsSince(), "SE_CURTAIN"), 0);
}

TEST_F(CurryTest, ACutMadeClosedLeavesACurtainThatDrawsOnceTheScrapIsOff) {
  // The curtain starts closed, so a drop without a tap on it first gives the closed cut.
  ASSERT_TRUE(drop(STAGE_CURRY::ITEM_SCISSORS, "curtainAtari"));
  EXPECT_TRUE(clip("curtainCls_cut").visible);
  tapObject(clip("curtainAtari"));
  frames(3);
  EXPECT_FALSE(clip("curtain_cutAft").isPlaying()) << "nothing to draw before the scrap is off";
  framesUntil([&] { return !clip("curtainCls_cut").isPlaying(); }, 120);
  ASSERT_EQ(clip("curtainCls_cut").currentFrame(), STAGE_CURRY::CUT_CLOSED_REST);
  tapObject(clip("kirehasiAtari"));
  EXPECT_FALSE(clip("curtainCls_cut").visible);
  EXPECT_TRUE(clip("curtain_cutAft").visible);
  closeItemGetPop();
  tapObject(clip("curtainAtari"));
  framesUntil([&] { return !clip("curtain_cutAft").isPlaying(); }, 60);
  // The cut curtain ends its drawing on the same frame number as the whole one.
  EXPECT_EQ(clip("curtain_cutAft").currentFrame(), STAGE_CURRY::CURTAIN_OPEN_FRAME);
}

TEST_F(CurryTest, ScissorsOverBothTheCurtainAndHimCutTheCurtain) {
  platform::Rect c = clip("curtainAtari").getBounds(nullptr);
  platform::Rect p = clip("pipoAtari").getBounds(nullptr);
  // The middle of the overlap: the larger left edge and the smaller right edge, averaged. With
  // spans 100 to 200 and 160 to 300 that is (160 + 200) / 2 = 180. If the areas did not overlap,
  // the point would miss at least one of them and the assertion below would stop the test.
  const double x = (std::max(c.x, p.x) + std::min(c.x + c.width, p.x + p.width)) / 2;
  const double y = (std::max(c.y, p.y) + std::min(c.y + c.height, p.y + p.height)) / 2;
  ASSERT_TRUE(c.contains(x, y) && p.contains(x, y)) << "the two areas overlap";
  ASSERT_TRUE(dropAt(STAGE_CURRY::ITEM_SCISSORS, {x, y}));
  EXPECT_EQ(stage().curtainFlgCut, 1);
  // He must be left as he was: had the drop counted for him as well, his normal clip would be
  // hidden and the stage would be ending.
  EXPECT_TRUE(clip("pipoNormal").visible);
  EXPECT_EQ(stage()._step, STAGE_BASE::STEP_GAME);
}
