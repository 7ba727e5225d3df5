// The result picture and the titles chosen by the end tag: the picture class by
// stage tag and ending number, a missing picture reported and left out, and the
// titles hidden until the intro ends although their art shows them on frame 2.
#include <ostream>

#include "mc/StageBad.h"
#include "mc/StageClear.h"
#include "result_test_support.h"

namespace {

using poptest::ResultTest;

// An ending and the class name of the picture it must show. The flag clear also decides which
// panel type and which of isClear and isBad are expected.
struct PictureCase {
  const char* tag;
  const char* endTag;
  const char* picture;
  bool clear;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.tag << " " << c.endTag; }

class ResultPictureTest : public ResultTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ResultPictureTest, ThePictureOfTheEndingIsTheOnlyOneInItsFrame) {
  const auto& c = GetParam();
  play(c.tag, c.endTag, {1});
  auto& pop = showResult(c.endTag);
  ASSERT_NE(pop.resultPicture(), nullptr);
  // The name is built from the word, the stage tag and the ending number: INSECT with BAD8 gives
  // BadMC_INSECT_8.
  EXPECT_EQ(pop.resultPicture()->symbol()->className, c.picture);
  auto frame = pop.panel()->shMC;
  // An exact count of one means that nothing else may stay in the picture's frame. It is an ASSERT
  // because the next line reads child 0.
  ASSERT_EQ(frame->numChildren(), 1);
  EXPECT_EQ(frame->getChildAt(0).get(), pop.resultPicture());
  EXPECT_EQ(pop.resultPicture()->x, 0);
  EXPECT_EQ(pop.resultPicture()->scaleX, 1);
  EXPECT_EQ(pop.isClear, c.clear ? 1 : 0);
  EXPECT_EQ(pop.isBad, c.clear ? 0 : 1);
  if (c.clear) EXPECT_NE(dynamic_cast<StageClear*>(pop.panel()), nullptr);
  else EXPECT_NE(dynamic_cast<StageBad*>(pop.panel()), nullptr);
}

// COOK2 and IMAGE2 end in a digit themselves, which must stay part of the stage tag: COOK2 with
// CLEAR1 gives ClearMC_COOK2_1.
INSTANTIATE_TEST_SUITE_P(Endings, ResultPictureTest,
                         ::testing::Values(PictureCase{"INSECT", "CLEAR1", "ClearMC_INSECT_1", true},
                                           PictureCase{"INSECT", "BAD8", "BadMC_INSECT_8", false},
                                           PictureCase{"COOK2", "CLEAR1", "ClearMC_COOK2_1", true},
                                           PictureCase{"IMAGE2", "BAD2", "BadMC_IMAGE2_2", false}));

// splitEndTag() is static and needs no popup, so this is a plain TEST without the fixture.
TEST(ResultEndTag, SplitsTheWordFromTheEndingNumber) {
  struct Case {
    const char* tag;
    const char* word;
    int number;
  };
  // BAD12 and BAD10 show that all trailing digits are taken, not just the last one, and CLEAR
  // without digits gives the number 0.
  for (const auto& c : {Case{"CLEAR1", "CLEAR", 1}, Case{"BAD7", "BAD", 7}, Case{"BAD12", "BAD", 12},
                        Case{"BAD10", "BAD", 10}, Case{"CLEAR", "CLEAR", 0}}) {
    auto [word, number] = ResultPop::splitEndTag(c.tag);
    EXPECT_EQ(word, c.word) << c.tag;
    EXPECT_EQ(number, c.number) << c.tag;
  }
}

// The missing picture leaves a null resultPicture() and an empty frame, yet the steps must still
// run through to the buttons, or the player would be stuck on the result.
TEST_F(ResultTest, AMissingPictureIsReportedAndTheResultGoesOnWithoutOne) {
  play("TENKOUSEI", "BAD1", {1});  // stage 1 has no bad ending
  auto& pop = showResult("BAD1");
  EXPECT_EQ(pop.resultPicture(), nullptr);
  EXPECT_TRUE(logged("[ResultPop] <ERROR> _set() @ no result picture BadMC_TENKOUSEI_1"));
  EXPECT_EQ(pop.panel()->shMC->numChildren(), 0);
  untilButtons();
  EXPECT_TRUE(panelPart("_retryBtn")->visible);
}

// The play itself is recorded with a valid tag, and only the popup is given WIN1. The buttons are
// parts of the panel, so without a panel there would be no way out of the result.
TEST_F(ResultTest, AnEndTagOfAnotherWordGetsTheBadPanelSoTheStageCanBeLeft) {
  play("OUDAN", "CLEAR1", {1});
  auto& pop = showResult("WIN1");
  EXPECT_TRUE(logged("[ResultPop] <ERROR> _set() @ end tag WIN1 is neither CLEAR nor BAD"));
  EXPECT_NE(dynamic_cast<StageBad*>(pop.panel()), nullptr);
  untilButtons();
  EXPECT_TRUE(panelPart("_stageBtn")->visible);
}

TEST_F(ResultTest, TheClearTitleStaysHiddenUntilTheIntroEndsThenPlaysToItsLastFrame) {
  play("OUDAN", "CLEAR1", {1});
  auto& pop = showResult("CLEAR1");
  auto title = pop.titleClip();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->currentFrame(), 2);
  EXPECT_FALSE(title->visible) << "its frame 2 shows it, the result hides it again";
  // A further frame is run because the title must stay hidden while the intro plays, not just at
  // the moment of opening.
  frames(1);
  EXPECT_FALSE(title->visible);
  ASSERT_GT(framesUntilStep(ResultPop::ANIM_TITLE), 0);
  EXPECT_EQ(pop.currentFrameLabel(), "ANIM_END");
  EXPECT_TRUE(title->visible);
  // ANIM_DELAY begins once the title has played out, so by then the clip must stand still on its
  // last frame.
  ASSERT_GT(framesUntilStep(ResultPop::ANIM_DELAY), 0);
  EXPECT_EQ(title->currentFrame(), title->totalFrames());
  EXPECT_FALSE(title->isPlaying());
}

// A bad ending and whether it takes _titleMC2 instead of _titleMC.
struct TitleCase {
  const char* tag;
  const char* endTag;
  bool second;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.tag << " " << c.endTag; }

class BadTitleTest : public ResultTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(BadTitleTest, TheChosenTitleShowsAtTheIntroEndAndTheOtherStaysHidden) {
  const auto& c = GetParam();
  play(c.tag, c.endTag, {1});
  auto& pop = showResult(c.endTag);
  // The rule is checked by itself first, then through the panel, so a failure tells a wrong choice
  // from a wrong display.
  EXPECT_EQ(ResultPop::usesSecondBadTitle(c.tag, ResultPop::splitEndTag(c.endTag).second), c.second);
  auto chosen = panelPart(c.second ? "_titleMC2" : "_titleMC");
  auto other = panelPart(c.second ? "_titleMC" : "_titleMC2");
  EXPECT_EQ(pop.titleClip(), chosen.get());
  EXPECT_FALSE(chosen->visible);
  ASSERT_GT(framesUntilStep(ResultPop::ANIM_TITLE), 0);
  EXPECT_TRUE(chosen->visible);
  EXPECT_TRUE(chosen->isPlaying());
  // Three more frames are run while the chosen title plays, to show that the other one is neither
  // revealed nor started along with it.
  frames(3);
  EXPECT_FALSE(other->visible);
  EXPECT_EQ(other->currentFrame(), 1);
}

// FURO and SLEEP each come with two endings that differ in the result, so the choice depends on
// the ending number as well as the stage: SLEEP takes the second title for BAD4 but not for BAD3.
INSTANTIATE_TEST_SUITE_P(Endings, BadTitleTest,
                         ::testing::Values(TitleCase{"FURO", "BAD1", true}, TitleCase{"FURO", "BAD2", false},
                                           TitleCase{"IMAGE2", "BAD2", true}, TitleCase{"SLEEP", "BAD4", true},
                                           TitleCase{"SLEEP", "BAD3", false}, TitleCase{"INSECT", "BAD8", false},
                                           TitleCase{"BONAS1", "BAD1", true}));

}  // namespace
