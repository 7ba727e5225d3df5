// What a stage frame shows for its stage: the thumbnail, title, number, sticker
// checks and marks for each stage state, the bonus game's frame with its score,
// prizes and medal, and the thumbnail cycle of a selected frame.
#include <gtest/gtest.h>

#include <utility>

#include "select_fixture.h"

using namespace selecttest;

namespace {

// Checks single stage frames by setting stage states first, arriving on the select scene, and then
// reading the frame's clips, bitmaps and texts back. States belong before the arrival; where a
// test changes something afterwards, it calls changeStage() or selectStage() on the frame, or
// arrives again, before it looks. Pictures are compared with the ones the bitmap master hands out
// for the same stage and number. The cycle tests let frames run and judge the recorded sequence of
// pictures.
class SelectFramesTest : public SelectTest {
 protected:
  // The cast gives null both for a missing name and for a part that is no movie clip, and the
  // message names the part. The returned reference does not own the clip, so it is good only while
  // the frame's tree keeps it.
  platform::MovieClip& part(SelectWakuBaseMC& f, const std::string& name) {
    auto found = std::dynamic_pointer_cast<platform::MovieClip>(f.findDescendant(name));
    EXPECT_TRUE(found) << name;
    return *found;
  }
  platform::BitmapDataPtr stageBmp(int stage, int n) { return main->bitmapDataMaster->getStageBmp(stage, n); }
  platform::BitmapDataPtr titleBmp(int stage, int n) { return main->bitmapDataMaster->getTitleBmp(stage, n); }
  // The picture number (1 to 5) a frame's thumbnail shows; 0 for the grey one or none.
  int thumbNo(SelectWakuBaseMC& f) {
    for (int n = 1; n <= 5; ++n)
      if (f.shownThumbnail() == stageBmp(f.getStageNo(), n)) return n;
    return 0;
  }
  // The pictures a frame shows, one entry per change, with how many frames each stood.
  std::vector<std::pair<int, int>> thumbRuns(SelectWakuBaseMC& f, int frameCount) {
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < frameCount; ++i) {
      // The frame advances before the picture is read. Pictures 1, 1, 2, 2, 2 give the runs {1, 2}
      // and {2, 3}. The first and last runs can be cut short, since counting may begin or stop in
      // the middle of a step.
      frames(1);
      int n = thumbNo(f);
      if (runs.empty() || runs.back().first != n)
        runs.push_back({n, 1});
      else
        ++runs.back().second;
    }
    return runs;
  }
};

TEST_F(SelectFramesTest, AFrameAtRestShowsItsStageState) {
  setState(1, Tables::STEP_CLEAR);
  setState(2, Tables::STEP_CLEAR_TAIKI);
  setState(5, Tables::STEP_CLEAR);  // FURO has a cleared thumbnail
  setState(6, Tables::STEP_NEW);
  setState(7, Tables::STEP_KAIHO_TAIKI);
  // Stage 4 has no row in the table below, so the frame of the last stage played is not among
  // those read.
  setLastStage(4);
  arriveSettled();

  struct Case {
    int page, slot;
    int thumb;  // 0: the grey picture
    bool touchable, stamp, newMark;
  };
  // Pages 1 and 2 hold five stages each, so page 2, slot 1 is stage 6. Stages 3 and 8 are not set
  // above; their rows check the states the fixture starts with, one touchable without marks and
  // one grey.
  const Case table[] = {{1, 1, 2, true, true, false},  {1, 2, 2, true, true, false},    // stamped on this visit
                        {1, 3, 2, true, false, false}, {1, 5, 5, true, true, false},    // cleared version of FURO
                        {2, 1, 2, true, false, true},  {2, 2, 0, false, false, false},  // waits for its unlock
                        {2, 3, 0, false, false, false}};
  for (const auto& c : table) {
    SelectWakuBaseMC& f = frame(c.page, c.slot);
    std::string where = "stage " + std::to_string(f.getStageNo());
    EXPECT_EQ(thumbNo(f), c.thumb) << where;
    // thumbNo() answers 0 for the grey picture and for no picture alike, so the grey bitmap is
    // compared separately.
    if (c.thumb == 0) { EXPECT_EQ(f.shownThumbnail(), main->bitmapDataMaster->getStageGreyBmp(f.getStageNo())) << where; }
    EXPECT_EQ(f.getIsTouch(), c.touchable) << where;
    EXPECT_EQ(part(f, "_clearMarkMC").visible, c.stamp) << where;
    EXPECT_EQ(part(f, "_newMarkMC").visible, c.newMark) << where;
    // A selected frame shows title 2 instead, so title 1 is asked only of frames at rest.
    if (!f.isSelected()) { EXPECT_EQ(f.shownTitle(), titleBmp(f.getStageNo(), 1)) << where << ": title 1 at rest"; }
  }
  platform::MovieClip& stamp = part(frame(1, 1), "_clearMarkMC");
  EXPECT_EQ(stamp.currentFrame(), stamp.totalFrames()) << "a clear of an earlier visit rests on the stamp's last frame";
}

TEST_F(SelectFramesTest, StickerChecksFillForCollectedStickers) {
  arriveSettled();
  SelectWakuBaseMC& f = frame(1, 2);
  int count = main->tables->getStickerNum(2);
  ASSERT_GT(count, 0);
  // Sticker numbers run on across stages: if stage 1 had 4 stickers, the first of stage 2 would be
  // number 5.
  pro().setStickerStat(main->tables->getStickerNum(1) + 1);  // stage 2's first sticker
  // The sticker was collected after the arrival, so the frame is given its own stage again to take
  // it up.
  f.changeStage(2);
  // Checks beyond the stage's sticker count must be hidden. Of the visible ones, frame 2 is the
  // filled check, expected for the first only; the others stay on frame 1.
  for (int j = 1; j <= SelectWakuBaseMC::SEAL_STAGE_MAX; ++j) {
    platform::MovieClip& small = part(f, "_sealCheck" + std::to_string(j) + "MC");
    EXPECT_EQ(small.visible, j <= count) << "check " << j;
    if (j <= count) { EXPECT_EQ(small.currentFrame(), j == 1 ? 2 : 1) << "check " << j; }
  }
  f.selectStage();
  EXPECT_FALSE(part(f, "_sealCheck1MC").visible);
  EXPECT_TRUE(part(f, "_sealCheck1MC_select").visible) << "the large checks while selected";
  EXPECT_EQ(part(f, "_sealCheck1MC_select").currentFrame(), 2);
  EXPECT_EQ(part(f, "_sealMarkMC").currentFrame(), 2);
}

TEST_F(SelectFramesTest, MarksStandWhereTheStageTableSays) {
  arriveSettled();
  // Stage 4's "92.5" and "-32.5" are cut toward zero.
  EXPECT_EQ(part(frame(1, 4), "_clearMarkMC").x, 92);
  // Cutting toward zero moves a negative value up: -32.5 becomes -32, where rounding down would
  // give -33.
  EXPECT_EQ(part(frame(1, 4), "_clearMarkMC").y, -32);
  EXPECT_EQ(part(frame(1, 1), "_clearMarkMC").x, 80);
  EXPECT_EQ(part(frame(1, 1), "_clearMarkMC").y, -110);
  EXPECT_EQ(part(frame(1, 1), "_newMarkMC").x, 85);
  EXPECT_EQ(part(frame(1, 1), "_newMarkMC").y, -90);
}

TEST_F(SelectFramesTest, NumbersSkipTheBonusGames) {
  setStates(31, 43, Tables::STEP_TAIKI);
  arriveSettled();
  struct Case {
    int page, slot;
    const char* shown;
  };
  // A bonus game takes a stage number but is left out of the shown count. Page 9, frame 4 is stage
  // 39; the bonus games 32 and 36 come before it, so it shows 37.
  const Case table[] = {{1, 3, "3"}, {6, 5, "30"}, {8, 2, "32"}, {9, 4, "37"}, {10, 2, "38"}, {10, 4, "40"}};
  for (const auto& c : table) {
    SelectWakuBaseMC& f = frame(c.page, c.slot);
    f.selectStage();
    auto text = std::dynamic_pointer_cast<platform::TextField>(f.findDescendant("_stageNoTxt"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), c.shown) << "stage " << f.getStageNo();
    EXPECT_EQ(part(f, "_stageNoMC").currentFrame(), 2);
    EXPECT_EQ(f.shownTitle(), titleBmp(f.getStageNo(), 2)) << "title 2 while selected";
  }
}

TEST_F(SelectFramesTest, TheLastStoryShowsNoTitleWhileLocked) {
  arriveSettled();
  EXPECT_FALSE(part(frame(7, 1), "_stageTitleMC").visible);
  EXPECT_FALSE(part(frame(7, 1), "_stageNoMC").visible) << "its number plate is hidden by its art";

  setState(31, Tables::STEP_KAIHO_TAIKI);
  // The second arrival is what brings the new state to the frame.
  arriveSettled();
  EXPECT_TRUE(part(frame(7, 1), "_stageTitleMC").visible) << "opened, its unlock not yet played";
}

TEST_F(SelectFramesTest, ALockedPrizeStageShowsNoTitle) {
  setState(31, Tables::STEP_CLEAR);
  arriveSettled();
  // The title bitmap itself is absent here, whereas the last story's title is judged by the
  // visibility of its clip.
  EXPECT_EQ(frame(8, 2).shownTitle(), nullptr);
  EXPECT_EQ(frame(8, 1).shownTitle(), nullptr) << "the bonus game waits for its unlock too";
}

TEST_F(SelectFramesTest, TheBonusFrameShowsScorePrizesMedalAndItsOwnFramePictures) {
  setStates(31, 36, Tables::STEP_TAIKI);
  pro().SetScore(36, 1234);
  pro().SetPlusStage(36, 2);  // the second prize
  arriveSettled();
  SelectWakuBaseMC& bonus = frame(9, 1);
  // Reads the first child of a holder clip as a bitmap; an empty holder or a child of another kind
  // gives null.
  auto pictureIn = [&](const std::string& holder) -> platform::BitmapDataPtr {
    auto& clip = part(bonus, holder);
    auto bmp = clip.numChildren() ? std::dynamic_pointer_cast<platform::Bitmap>(clip.getChildAt(0)) : nullptr;
    return bmp ? bmp->bitmapData : nullptr;
  };
  auto& master = *main->bitmapDataMaster;
  // Only the second prize was won, so the first and third show their _NON pictures and the second
  // its plain one.
  EXPECT_EQ(pictureIn("_item1"), master.getItemBmp("SELECT_ITEM_HIKARIGOKE_NON"));
  EXPECT_EQ(pictureIn("_item2"), master.getItemBmp("SELECT_ITEM_TAKARABAKO"));
  EXPECT_EQ(pictureIn("_item3"), master.getItemBmp("SELECT_ITEM_KYOURYU_KASEKI_NON"));
  EXPECT_EQ(pictureIn("_wakuOff"), master.getItemBmp("BONAS_WAKU36_OFF"));
  EXPECT_EQ(pictureIn("_wakuOn"), master.getItemBmp("BONAS_WAKU36_ON"));
  EXPECT_EQ(pictureIn("_bonasScoreWaku"), master.getItemBmp("BONAS2_SCORE_SELECT"));
  // Two null pointers would also compare equal, so this makes sure that a real picture stands
  // behind the first comparison.
  ASSERT_NE(pictureIn("_item1"), nullptr);
  auto score = std::dynamic_pointer_cast<platform::TextField>(bonus.findDescendant("_bonasScoretext"));
  ASSERT_TRUE(score);
  EXPECT_EQ(score->text(), "1234") << "typed all at once";
  EXPECT_FALSE(part(bonus, "medaru").visible);

  // The medal after a clear at the hardest level; the dialog swaps its frame pictures.
  pro().setStageSelectNo(36);
  // setBonasState() takes no argument, so the stage number and the level are set before it is
  // called. The frame is then given stage 36 again to show the result.
  pro().SetBonasLevel(3);
  pro().setBonasState();
  bonus.changeStage(36);
  EXPECT_TRUE(part(bonus, "medaru").visible);
  bonus.selectStage();
  EXPECT_EQ(part(bonus, "_dialogMC").currentFrame(), 2);
  frames(1);
  // Looked at again one frame later: the dialog has to stand on frame 2, not run on from it.
  EXPECT_EQ(part(bonus, "_dialogMC").currentFrame(), 2);
  EXPECT_TRUE(part(bonus, "_wakuOn").visible);
  EXPECT_FALSE(part(bonus, "_wakuOff").visible);
  // Deselecting has to swap the pair back. One of the two pictures is visible at a time, and they
  // are read after a frame has run.
  bonus.notSelectStage();
  frames(1);
  EXPECT_FALSE(part(bonus, "_wakuOn").visible);
  EXPECT_TRUE(part(bonus, "_wakuOff").visible);
}

TEST_F(SelectFramesTest, ASelectedEggCyclesItsOwnPictures) {
  setLastStage(16);  // EGG, page 4, frame 1
  arriveSettled();
  SelectWakuBaseMC& egg = frame(4, 1);
  ASSERT_TRUE(egg.isSelected());
  // One cycle is eight steps of 7 frames plus 28 frames of picture 3, 84 in all. The 182 frames
  // recorded hold two cycles and 14 frames more, so a full cycle can follow the first end found.
  auto runs = thumbRuns(egg, 7 * 26);
  // 1, 2 four times over, then 3 for four steps; every step is 7 frames.
  const std::vector<int> cycle = {1, 2, 1, 2, 1, 2, 1, 2, 3};
  // Eleven runs at least: the nine of a cycle and two more for the possibly cut runs at both ends.
  ASSERT_GE(runs.size(), cycle.size() + 2);
  size_t start = 0;
  while (start < runs.size() && runs[start].first != 3) ++start;  // the cycle's end, wherever the visit began
  ASSERT_LT(start + cycle.size(), runs.size());
  EXPECT_EQ(runs[start].second, 28) << "picture 3 stands for four steps";
  // The last recorded run is left out, because counting may have stopped in the middle of it.
  for (size_t i = 0; i < cycle.size() && start + 1 + i < runs.size() - 1; ++i) {
    EXPECT_EQ(runs[start + 1 + i].first, cycle[i]) << "step " << i;
    EXPECT_EQ(runs[start + 1 + i].second, cycle[i] == 3 ? 28 : 7) << "step " << i;
  }
}

TEST_F(SelectFramesTest, AClearedDoctorRestsOnItsClearedPictureAndCyclesFourAndFive) {
  setState(10, Tables::STEP_CLEAR);
  // With stage 9 as the last one, the doctor on stage 10 is first seen at rest; wakuSelectAnim(5)
  // selects it afterwards.
  setLastStage(9);
  arriveSettled();
  SelectWakuBaseMC& doctor = frame(2, 5);
  EXPECT_EQ(thumbNo(doctor), 5);
  page(2).wakuSelectAnim(5);
  auto runs = thumbRuns(doctor, 7 * 4 + 1);
  ASSERT_GE(runs.size(), 3u);
  // The first run is skipped, since it may still be the resting picture from before the cycle took
  // over.
  for (size_t i = 1; i < runs.size(); ++i) EXPECT_TRUE(runs[i].first == 4 || runs[i].first == 5);
  EXPECT_NE(runs[1].first, runs[2].first) << "pictures 4 and 5 alternate";

  // Deselected, it keeps the picture it showed last.
  int last = thumbNo(doctor);
  page(2).wakuSelectAnim(4);
  // Twenty frames are more than two steps of 7, so a cycle still running would have changed the
  // picture by then.
  frames(20);
  EXPECT_FALSE(doctor.isSelected());
  EXPECT_EQ(thumbNo(doctor), last);
}

TEST_F(SelectFramesTest, AnOrdinaryStageAlternatesPicturesOneAndTwo) {
  arriveSettled();
  SelectWakuBaseMC& first = frame(1, 1);
  ASSERT_TRUE(first.isSelected());
  auto runs = thumbRuns(first, 7 * 5);
  ASSERT_GE(runs.size(), 4u);
  // The first and last runs may be cut short, so only those between them must last exactly 7
  // frames.
  for (size_t i = 1; i + 1 < runs.size(); ++i) {
    EXPECT_EQ(runs[i].second, 7);
    EXPECT_NE(runs[i].first, runs[i + 1].first);
    EXPECT_TRUE(runs[i].first == 1 || runs[i].first == 2);
  }
}

TEST_F(SelectFramesTest, AFramePastTheStageTableIsOutOfService) {
  arriveSettled();
  SelectWakuBaseMC& f = frame(10, 4);
  // Page 10, frame 4 holds stage 43, the last one, so 44 is the first number past the table.
  f.changeStage(44);
  EXPECT_EQ(f.getUseFlg(), 0);
  EXPECT_FALSE(f.visible);
  EXPECT_EQ(f.currentFrame(), f.totalFrames());
  // Out of service, both questions about an ended animation get false. The frame beside it, in
  // service but never unlocked, answers true to the unlock question, so false here does not simply
  // mean that nothing was played.
  EXPECT_FALSE(f.checkClearMartAnimEnd());
  EXPECT_FALSE(f.checkKaihoMarkAnimEnd());
  f.popOpen();
  EXPECT_EQ(f.currentFrame(), f.totalFrames()) << "its animations do nothing";
  // The scale has to stay at 1: a frame out of service ignores the request.
  f.scaleChange(0.9);
  EXPECT_EQ(f.scaleX, 1);
  EXPECT_TRUE(frame(10, 3).checkKaihoMarkAnimEnd()) << "a frame that never unlocked answers true";
}

}  // namespace
