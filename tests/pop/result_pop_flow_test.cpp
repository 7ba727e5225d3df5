// The result popup's steps after it opens: the intro, the title, the button delay
// of each kind of result, the stickers sliding in with their order, count, new mark
// and check marks, and what a bonus game leaves out.
#include <ostream>

#include "platform/text/text_field.h"
#include "result_test_support.h"

namespace {

using poptest::ResultTest;
using poptest::ViewerStandIn;

// Sticker 1 is reported before the popup is shown, because _set() builds the result from what the
// play left in main->pro. No frame may run between showResult() and framesUntilStep(), or the
// counted intro would fall short of the distance between its two labels.
TEST_F(ResultTest, TheIntroEndsOnItsLabelWithTheClearSoundAndTheRectangleAd) {
  play("OUDAN", "CLEAR1", {1});
  auto& pop = showResult("CLEAR1");
  EXPECT_EQ(pop.resultStartFlg, 1);
  EXPECT_TRUE(pop.visible);
  EXPECT_EQ(services.calls.front(), "closeFooter");
  int intro = framesUntilStep(ResultPop::ANIM_TITLE);
  EXPECT_EQ(intro, pop.frameOfLabel("ANIM_END") - pop.frameOfLabel("ANIM_START"));
  EXPECT_EQ(services.count("playSE SE_RESULT_CLEAR"), 1);
  EXPECT_EQ(services.count("showRectan _adDummy"), 1);
  // The ad is asked for by the name of this clip, while the clip itself has to stay hidden.
  EXPECT_FALSE(pop.getChild<platform::MovieClip>("_adDummy")->visible);
  EXPECT_TRUE(pop.resultPicture()->isPlaying());
}

// One kind of result. The delay is the number of frames from the first frame seen in ANIM_DELAY to
// the first seen in ANIM_BUTTONS.
struct DelayCase {
  const char* what;
  const char* tag;
  const char* endTag;
  bool withSticker;
  int delay;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DelayCase. A failing case is then named by its text instead of its raw bytes.
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.what; }

class ButtonDelayTest : public ResultTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(ButtonDelayTest, TheButtonsAppearAFixedNumberOfFramesAfterTheTitleEnds) {
  const auto& c = GetParam();
  if (c.withSticker) play(c.tag, c.endTag, {1});
  else play(c.tag, c.endTag);
  showResult(c.endTag);
  // framesUntilStep() gives -1 when the step is not reached in 400 frames. The test stops here
  // then, since the next count has to start exactly where ANIM_DELAY begins.
  ASSERT_GT(framesUntilStep(ResultPop::ANIM_DELAY), 0);
  EXPECT_FALSE(panelPart("_retryBtn")->visible);
  EXPECT_EQ(framesUntilStep(ResultPop::ANIM_BUTTONS), c.delay);
  EXPECT_TRUE(panelPart("_retryBtn")->visible);
  EXPECT_TRUE(panelPart("_stageBtn")->visible);
}

// The clears wait 36 and 72 frames, and both bad endings wait 24, so a bonus game changes the
// delay of a clear but not of a bad ending.
INSTANTIATE_TEST_SUITE_P(Results, ButtonDelayTest,
                         ::testing::Values(DelayCase{"clear with a sticker", "OUDAN", "CLEAR1", true, 36},
                                           DelayCase{"clear of a bonus game", "BONAS1", "CLEAR2", false, 72},
                                           DelayCase{"bad ending with a sticker", "OUDAN", "BAD1", true, 24},
                                           DelayCase{"bad ending of a bonus game", "BONAS1", "BAD1", false, 24}));

TEST_F(ResultTest, TheStickerFrameSlidesInFromTheRightIn27Frames) {
  play("OUDAN", "CLEAR1", {1});
  auto& pop = showResult("CLEAR1");
  auto frame = pop.stickerFrame();
  EXPECT_FALSE(frame->visible);
  EXPECT_DOUBLE_EQ(frame->x, pop.stickerEndPosX + ResultPop::STICKER_SLIDE_X);
  ASSERT_GT(framesUntilStep(ResultPop::ANIM_DELAY), 0);
  EXPECT_TRUE(frame->visible);
  // The slide is counted from the first frame of ANIM_DELAY. After 26 frames the frame must still
  // be right of its end, and the 27th must land on it exactly, so a slide one frame shorter or
  // longer fails.
  frames(26);
  EXPECT_GT(frame->x, pop.stickerEndPosX);
  frames(1);
  EXPECT_DOUBLE_EQ(frame->x, pop.stickerEndPosX);
  EXPECT_DOUBLE_EQ(frame->y, pop.stickerEndPosY);
}

TEST_F(ResultTest, NewStickersComeFirstWithTheNewMarkTheCountAndPlayingCheckMarks) {
  int stage = stageOf("OUDAN");
  // This has to come before the play under test, because playedBefore() empties the sticker lists
  // and would wipe the ones the result needs.
  playedBefore("OUDAN", "BAD1", {1});
  play("OUDAN", "CLEAR1", {3, 1, 2});
  auto& pop = showResult("CLEAR1");
  int s1 = serialOf(stage, 1), s2 = serialOf(stage, 2), s3 = serialOf(stage, 3);
  // The play reports 3, 1, 2 and sticker 1 was owned already. The new ones come first in rising
  // order (2, 3), then the owned one (1).
  EXPECT_EQ(pop.resultStickerArr, (std::vector<int>{s2, s3, s1}));
  EXPECT_EQ(pop.resultnewStickerArr, (std::vector<int>{s2, s3}));
  EXPECT_TRUE(main->pro->RESULT_STICKER_ARR.empty()) << "the popup takes the lists";
  EXPECT_TRUE(main->pro->RESULT_NEW_STICKER_ARR.empty());
  ASSERT_NE(ViewerStandIn::last, nullptr);
  EXPECT_EQ(ViewerStandIn::last->list, pop.resultStickerArr);
  EXPECT_TRUE(ViewerStandIn::last->hasNewList);
  EXPECT_EQ(ViewerStandIn::last->newList, (std::vector<int>{s2, s3}));
  frames(1);
  EXPECT_TRUE(stickerPart("_newMarkMC")->visible);
  // The count covers new and owned stickers together: two new and one owned give 3.
  EXPECT_EQ(stickerPart("_stickerNumMC")->getChild<platform::TextField>("_numTxt")->text(), "3");
  EXPECT_TRUE(panelPart("_stickerBox")->visible);
  EXPECT_EQ(panelPart("_stickerBox")->getChild<platform::MovieClip>("stickerUn")->currentFrame(),
            main->tables->getStickerNum(stage));
  EXPECT_FALSE(checkMark(1)->isPlaying()) << "owned before: still at frame 1";
  EXPECT_EQ(checkMark(1)->currentFrame(), 1);
  EXPECT_TRUE(checkMark(2)->isPlaying());
  EXPECT_TRUE(checkMark(3)->isPlaying());
  // Marks go by the sticker's local number, not by its place in the sorted list, so 1 to 3 show
  // and 4 to 6 do not.
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(checkMark(k)->visible) << k;
  for (int k = 4; k <= 6; ++k) EXPECT_FALSE(checkMark(k)->visible) << k;
}

TEST_F(ResultTest, StickersOwnedBeforeShowNoNewMarkAndStandStill) {
  int stage = stageOf("OUDAN");
  playedBefore("OUDAN", "BAD1", {2, 1});
  play("OUDAN", "CLEAR1", {2, 1});
  auto& pop = showResult("CLEAR1");
  EXPECT_EQ(pop.resultStickerArr, (std::vector<int>{serialOf(stage, 1), serialOf(stage, 2)}));
  // With nothing new the viewer gets a null pointer for the second list, not an empty list.
  EXPECT_FALSE(ViewerStandIn::last->hasNewList);
  frames(2);
  EXPECT_FALSE(stickerPart("_newMarkMC")->visible);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_TRUE(checkMark(k)->visible);
    EXPECT_FALSE(checkMark(k)->isPlaying());
  }
  EXPECT_FALSE(checkMark(3)->visible);
}

TEST_F(ResultTest, OneStickerHidesTheCountAndRarityOneHidesTheGlow) {
  int stage = play("OUDAN", "CLEAR1", {1});
  auto& pop = showResult("CLEAR1");
  frames(1);
  EXPECT_FALSE(stickerPart("_stickerNumMC")->visible);
  // The rarity is read from the tables, so both checks below follow the data: rarity 1 expects
  // frame 1 and no glow, rarity 2 expects frame 2 with the glow.
  int rarity = main->tables->getStickerRarity(pop.resultStickerArr.front());
  EXPECT_EQ(stickerPart("_wakuOpneMC")->currentFrame(), rarity);
  EXPECT_EQ(stickerPart("_hikariMC")->visible, rarity > 1);
  EXPECT_EQ(pop.resultStickerArr.front(), serialOf(stage, 1));
}

TEST_F(ResultTest, ABonusGameShowsNeitherStickerRowNorFrameAndLeavesTheNewFlag) {
  // playedBefore() would not do here: it also calls getnewflg(), and the flag must still be up for
  // the last check.
  play("OUDAN", "CLEAR1", {1});  // a sticker newly reached, its result not shown
  main->pro->RESULT_STICKER_ARR.clear();
  main->pro->RESULT_NEW_STICKER_ARR.clear();
  play("BONAS1", "CLEAR1");
  auto& pop = showResult("CLEAR1");
  // Running on to the buttons lets the whole sequence pass, so a sticker row or frame that
  // appeared late would be caught too.
  untilButtons();
  EXPECT_FALSE(panelPart("_stickerBox")->visible);
  EXPECT_FALSE(pop.stickerFrame()->visible);
  EXPECT_TRUE(main->pro->getnewflg()) << "a bonus result does not read the new-sticker flag";
}

}  // namespace
