// Stage 11 in the running game: the desk's repeat-tap guard, the combination at the
// close of the third paper's popup (with the count of held items), the items-full
// notice, a pickup queued while a grant waits for the box, nothing taken while a paper is shown, the paper given back silently (also
// after a pause on the showing's frame), sticker 1 before the ending's own, and which
// of the two overlapping places takes which item.
#include "stage/STAGE_TEST.h"

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "mc/ItemMC.h"

namespace {

constexpr int TEST = 11;

// The stage with its item count reachable, to stand it at the cap.
class TestWithCount : public STAGE_TEST {
 public:
  void setHeld(int n) { ownedItemNum = n; }
};

class TestStageTest : public gstest::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    finishTutorial();
    openStage(TEST);
    playAs(TEST, [] { return std::make_shared<TestWithCount>(); });
    enter(TEST);
    untilPlay();
    frames(2);
  }
  TestWithCount& stage() { return dynamic_cast<TestWithCount&>(*scene().stage()); }
  platform::MovieClip& clip(const std::string& path) {
    return *std::dynamic_pointer_cast<platform::MovieClip>(stage().findByPath(path));
  }
  bool dropAt(int item, double x, double y) {
    ItemMC copy;
    copy.itemTag = "ITEM_BMP_TEST_" + std::to_string(item);
    copy.x = x;
    copy.y = y;
    return stage().hitCheck(copy);
  }
  bool dropOn(int item, const std::string& target) {
    platform::Rect r = clip(target).getBounds(nullptr);
    return dropAt(item, r.x + r.width / 2, r.y + r.height / 2);
  }
  void tapArea(const std::string& name) { tapObject(clip(name)); }
  void closeItemPopup() {
    std::string out;
    ASSERT_EQ(runScript("until popup ItemGetPop 60\nframes 12\ntap ItemGetPop._dialogMC._closeBtn\n"
                        "until not popup ItemGetPop 14\nuntil frame itemBoxPop 18 40\n",
                        &out),
              0)
        << out;
  }
  void takePaper() {
    tapArea("paperAtari");
    closeItemPopup();
  }
  const std::vector<int>& counts() { return stage().itemCounts(); }
};

}  // namespace

TEST_F(TestStageTest, TheDeskIsDeafForTwelveFramesAfterEachTap) {
  tapArea("paperAtari");  // its popup pauses the stage; the guard counts on all the same
  ASSERT_EQ(counts()[3], 1);
  EXPECT_FALSE(clip("paperAtari").mouseEnabled);
  const int counted = stage().tapGuardCounted();
  frames(STAGE_TEST::REPEAT_GUARD_FRAMES - 1 - counted);
  EXPECT_FALSE(clip("paperAtari").mouseEnabled);
  frames(1);
  EXPECT_TRUE(clip("paperAtari").mouseEnabled);
  EXPECT_FALSE(stage().tapsGuarded());
}

TEST_F(TestStageTest, TheThirdPapersPopupCombinesThePapersWithTheOtherItemsHeld) {
  takePaper();
  takePaper();
  tapArea("scissorsAtari");
  closeItemPopup();
  tapArea("pencaseAtari");
  closeItemPopup();
  tapArea("paperAtari");
  for (int n = 0; n < 30 && !stage().isPaused(); ++n) frames(1);
  EXPECT_EQ(stage().heldItems(), 5) << "the third paper's popup is open";
  closeItemPopup();
  EXPECT_EQ(stage().heldItems(), 1);
  EXPECT_EQ(counts()[STAGE_TEST::ITEM_PAPERS], 1);
  closeItemPopup();  // the combined papers, announced in turn
  EXPECT_EQ(scene().itemBox().itemNum, 3);
  EXPECT_EQ(scene().itemBox().slot(1)->itemTag, "ITEM_BMP_TEST_9");
  EXPECT_EQ(scene().itemBox().slot(2)->itemTag, "ITEM_BMP_TEST_7");
  EXPECT_EQ(scene().itemBox().slot(3)->itemTag, "ITEM_BMP_TEST_8");
  frames(12);
  tapArea("paperAtari");
  EXPECT_EQ(stage().posterGetFlg, 1) << "the next desk tap reveals the poster";
  closeItemPopup();
  EXPECT_EQ(scene().itemBox().slot(4)->itemTag, "ITEM_BMP_TEST_6");
  EXPECT_FALSE(clip("poster").visible);
  frames(20);
  EXPECT_FALSE(clip("paperAtari").mouseEnabled) << "the desk is dead after the poster";
}

TEST_F(TestStageTest, AtTheCapATapShowsTheNoticeAndTakesNothing) {
  stage().setHeld(STAGE_TEST::ITEM_CAP);
  tapArea("scissorsAtari");
  frames(1);  // it shows itself from its second frame
  EXPECT_TRUE(clip("itemMax").visible);
  EXPECT_TRUE(clip("scissors").visible);
  EXPECT_EQ(counts()[STAGE_TEST::ITEM_SCISSORS], 0);
  tapArea("paperAtari");
  EXPECT_EQ(counts()[3], 0);
  EXPECT_TRUE(clip("paperAtari").mouseEnabled) << "no guard for a refused tap";
  for (int n = 0; n < 60 && clip("itemMax").visible; ++n) frames(1);
  EXPECT_FALSE(clip("itemMax").visible) << "one pass, then it rests hidden";
  EXPECT_EQ(clip("itemMax").currentFrame(), 1);
}

// The box still rises with the pencase when the scissors and a paper are taken: both
// grants wait their turn, each with its popup, in the order of the taps.
TEST_F(TestStageTest, PickupsWhileAGrantStillWaitsForTheBoxAreQueuedBehindIt) {
  tapArea("pencaseAtari");
  std::string out;
  ASSERT_EQ(runScript("until popup ItemGetPop 60\nframes 12\ntap ItemGetPop._dialogMC._closeBtn\n"
                      "until not popup ItemGetPop 14\n",
                      &out),
            0)
      << out;
  auto box = std::dynamic_pointer_cast<platform::MovieClip>(scene().findByPath("itemBoxPop"));
  ASSERT_TRUE(box->isPlaying());
  tapArea("scissorsAtari");
  tapArea("paperAtari");
  EXPECT_EQ(counts()[STAGE_TEST::ITEM_SCISSORS], 1);
  EXPECT_EQ(counts()[STAGE_TEST::ITEM_PAPER_1], 1) << "the paper is taken too, not refused";
  EXPECT_FALSE(clip("scissors").visible);
  EXPECT_EQ(closeItemGetPop(), STAGE_TEST::ITEM_SCISSORS);
  EXPECT_EQ(closeItemGetPop(), STAGE_TEST::ITEM_PAPER_1);
  EXPECT_EQ(scene().itemBox().itemNum, 3);
  EXPECT_EQ(scene().itemBox().slot(2)->itemTag, "ITEM_BMP_TEST_" + std::to_string(STAGE_TEST::ITEM_SCISSORS));
  EXPECT_EQ(scene().itemBox().slot(3)->itemTag, "ITEM_BMP_TEST_" + std::to_string(STAGE_TEST::ITEM_PAPER_1));
}

TEST_F(TestStageTest, WhileAPaperIsShownNothingIsTakenAndItComesBackSilently) {
  tapArea("pencaseAtari");
  closeItemPopup();
  takePaper();
  std::string out;
  ASSERT_EQ(runScript("drag-item 2 pipoAtari\nframes 2\n", &out), 0) << out;
  EXPECT_EQ(stage().miseringFlg, 1);
  EXPECT_EQ(scene().itemBox().itemNum, 1) << "the paper is with the friend";
  EXPECT_EQ(counts()[3], 0);
  EXPECT_FALSE(dropOn(STAGE_TEST::ITEM_PENCASE, "pipoAtari")) << "no drops while showing";
  frames(12);
  tapArea("paperAtari");
  tapArea("scissorsAtari");
  EXPECT_EQ(counts()[4], 0);
  EXPECT_EQ(counts()[STAGE_TEST::ITEM_SCISSORS], 0);
  tapArea("pencaseAtari");
  EXPECT_EQ(stage().pencaseState, 2) << "it still opens and closes";
  for (int n = 0; n < 80 && stage().miseringFlg == 1; ++n) frames(1);
  EXPECT_EQ(stage().miseringFlg, 0);
  EXPECT_TRUE(clip("pipoNor").visible);
  frames(3);
  EXPECT_EQ(counts()[3], 1);
  EXPECT_FALSE(stage().isPaused()) << "no popup for the paper given back";
  EXPECT_EQ(scene().itemBox().itemNum, 2);
}

TEST_F(TestStageTest, APauseOnTheShowingsLastFramesStillGivesThePaperBack) {
  takePaper();
  platform::MovieClip& showing = clip("pipoMiseru");
  // Paused by a popup in the very frame the showing ends, before the stage's turn.
  showing.addFrameScript(showing.totalFrames() - 2, [this] { stage().mcAllStop(); });
  ASSERT_TRUE(dropOn(3, "pipoAtari"));
  for (int n = 0; n < 80 && !stage().isPaused(); ++n) frames(1);
  ASSERT_TRUE(stage().isPaused());
  stage().mcMove();
  frames(3);
  EXPECT_EQ(stage().miseringFlg, 0) << "the frame was passed, not lost";
  EXPECT_EQ(counts()[3], 1);
}

TEST_F(TestStageTest, AShownPaperEarnsStickerOneBeforeTheEndingsOwn) {
  takePaper();
  ASSERT_TRUE(dropOn(3, "pipoAtari"));
  for (int n = 0; n < 80 && stage().miseringFlg == 1; ++n) frames(1);
  frames(3);
  ASSERT_TRUE(dropOn(STAGE_TEST::ITEM_SCISSORS, "pipoAtari"));
  for (int n = 0; n < 300 && stage().endTag.empty(); ++n) frames(1);
  EXPECT_EQ(stage().endTag, "BAD3");
  EXPECT_EQ(pro().RESULT_STICKER_ARR, (std::vector<int>{34, 37}));
}

TEST_F(TestStageTest, WhereTheTwoPlacesOverlapTheScissorsGoToTheFriendAndThePencaseItemToHim) {
  platform::Rect tomo = clip("tomoAtari").getBounds(nullptr), pipo = clip("pipoAtari").getBounds(nullptr);
  ASSERT_LT(pipo.x, tomo.x + tomo.width) << "the art lets them overlap";
  const double x = (pipo.x + tomo.x + tomo.width) / 2, y = tomo.y + tomo.height / 2;
  for (int item : {3, 4, 5, 6, 8}) EXPECT_FALSE(dropOn(item, "tomoAtari")) << "item " << item << " is not for the friend";
  ASSERT_TRUE(dropAt(STAGE_TEST::ITEM_PENCASE, x, y));
  EXPECT_EQ(clip("pipoBad2").currentFrame(), 1) << "on the protagonist: from frame 1";
}

TEST_F(TestStageTest, TheScissorsAtTheOverlapGoToTheFriend) {
  platform::Rect tomo = clip("tomoAtari").getBounds(nullptr), pipo = clip("pipoAtari").getBounds(nullptr);
  const double x = (pipo.x + tomo.x + tomo.width) / 2, y = tomo.y + tomo.height / 2;
  ASSERT_TRUE(dropAt(STAGE_TEST::ITEM_SCISSORS, x, y));
  EXPECT_EQ(clip("tomoBad3").currentFrame(), 15) << "on the friend: from frame 15";
  EXPECT_EQ(stage().badFlg, 3);
}
