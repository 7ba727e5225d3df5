// The result panels on their own: which blocks a story stage and a bonus game show,
// the prize and medal pictures, the new-record mark, the celebration and its sound
// label, the title animation start and the buttons each panel shows.
#include "mc/StageBad.h"
#include "mc/StageClear.h"
#include "platform/bitmap.h"
#include "platform/text/text_field.h"
#include "pop/popup_test_support.h"
#include "tessel/utility/McUtil.h"

namespace {

class ResultPanelTest : public poptest::PopupTest {
 public:
  void SetUp() override {
    PopupTest::SetUp();
    // In these tests stage 32 stands for the bonus game and stage 2 for a story stage.
    main->pro->changeStageStat(32, Tables::STEP_KAIHO_TAIKI);
  }
  // Panels take no stage number; they find it in main->pro, so the stage must be selected before
  // the panel is made. The returned reference stays good until TearDown, because panels shares
  // ownership.
  template <class Panel>
  Panel& make(int stage) {
    main->pro->setStageSelectNo(stage);
    auto made = std::make_shared<Panel>();
    main->addChild(made);
    panels.push_back(made);
    // The checks need the panel after its first frame, which for example hides the next button of
    // StageClear.
    frames(1);
    return *made;
  }
  void TearDown() override {
    for (auto& p : panels) {
      // A test may have called _remove() already, as the last one does, so it has to bear a second
      // call. The panels are detached and released before the base class tears down the rest.
      p->_remove();
      main->removeChild(p.get());
    }
    panels.clear();
    PopupTest::TearDown();
  }
  // The picture in a holder of the panel, or null.
  static platform::BitmapDataPtr pictureIn(platform::MovieClip& holder) {
    // Anything but exactly one child counts as no picture, so a panel that put a second picture on
    // top of the first would fail the comparison.
    if (holder.numChildren() != 1) return nullptr;
    auto picture = std::dynamic_pointer_cast<platform::Bitmap>(holder.getChildAt(0));
    return picture ? picture->bitmapData : nullptr;
  }
  platform::BitmapDataPtr prizePicture(StageResultBase& p) {
    return pictureIn(*p.part("_bonasItem")->getChild<platform::MovieClip>("item"));
  }

  std::vector<std::shared_ptr<StageResultBase>> panels;
};

TEST_F(ResultPanelTest, AStoryClearHidesTheBonusBlocksAndCelebratesWithTheFlowerMark) {
  auto& p = make<StageClear>(2);
  // effectMC is no clip of its own but points at one of two parts: _hanamaruMC on a story stage,
  // _BonashanamaruMC on a bonus game.
  EXPECT_EQ(p.effectMC, p.part("_hanamaruMC"));
  EXPECT_FALSE(p.part("_bonasScore")->visible);
  EXPECT_FALSE(p.part("_bonasItem")->visible);
  EXPECT_FALSE(p.part("_newRecordMC")->visible);
  EXPECT_FALSE(p.part("_BonashanamaruMC")->isPlaying());
  EXPECT_FALSE(p.part("_nextBtn")->visible) << "its first frame hides the next button";
  EXPECT_FALSE(p.part("_starLeftMC")->visible);
  EXPECT_FALSE(p.shMC->mouseEnabled) << "the picture frame takes no touches";
  // The title waits on frame 2, stopped, until startTitleLogoAnim() sets it going.
  EXPECT_EQ(p.titleMC->currentFrame(), 2);
  EXPECT_FALSE(p.titleMC->isPlaying());
}

TEST_F(ResultPanelTest, ABonusClearThatOpenedAStageShowsThePrizeOnce) {
  // The results go into main->pro before make(), because the panel reads them while it is being
  // set up. Prize number 2 then leads to the picture BONAS1_ITEM2_RESULT.
  main->pro->BonasScore = 123;
  main->pro->GetBonasItem = 2;
  main->pro->newItemFlg = true;
  main->pro->scoreFlag = true;
  auto& p = make<StageClear>(32);
  EXPECT_EQ(p.effectMC, p.part("_BonashanamaruMC"));
  EXPECT_TRUE(p.part("_bonasScore")->visible);
  EXPECT_EQ(p.part("_bonasScore")->getChild<platform::TextField>("_eatCount")->text(), "123");
  EXPECT_EQ(pictureIn(*p.part("_bonasScore")->getChild<platform::MovieClip>("waku")),
            main->bitmapDataMaster->getItemBmp("BONAS1_SCORE_RESULT"));
  EXPECT_TRUE(p.part("_bonasItem")->visible);
  EXPECT_EQ(prizePicture(p), main->bitmapDataMaster->getItemBmp("BONAS1_ITEM2_RESULT"));
  EXPECT_TRUE(p.part("_newRecordMC")->visible);
  EXPECT_FALSE(main->pro->newItemFlg) << "the panel takes the news";

  // newItemFlg was cleared by the first panel, but scoreFlag has to be reset by hand. With both
  // down, the second panel shows neither prize nor mark, although score and prize number are
  // unchanged.
  main->pro->scoreFlag = false;
  auto& again = make<StageClear>(32);
  EXPECT_FALSE(again.part("_bonasItem")->visible);
  EXPECT_FALSE(again.part("_newRecordMC")->visible);
}

TEST_F(ResultPanelTest, ABonusClearShowsTheMedalOnceTheHardLevelWasCleared) {
  // SetBonasLevel() and setBonasState() take no stage number, so the stage is selected ahead of
  // them. Prize number 4 is set as well, yet the medal is the picture that shows.
  main->pro->setStageSelectNo(32);
  main->pro->SetBonasLevel(3);
  main->pro->setBonasState();
  main->pro->GetBonasItem = 4;  // a prize owned already
  auto& p = make<StageClear>(32);
  EXPECT_TRUE(p.part("_bonasItem")->visible);
  EXPECT_EQ(prizePicture(p), main->bitmapDataMaster->getItemBmp("BONAS_RESULT_MEDARU"));
}

TEST_F(ResultPanelTest, TheClearTitleAnimationShowsTitleAndStarsAndTheEffectSoundsOnItsLabel) {
  auto& p = make<StageClear>(2);
  p.startTitleLogoAnim("OUDAN");
  EXPECT_TRUE(p.titleMC->visible);
  EXPECT_TRUE(p.titleMC->isPlaying());
  EXPECT_TRUE(p.effectMC->isPlaying());
  for (const char* star : {"_starLeftMC", "_starRightMC"}) {
    EXPECT_TRUE(p.part(star)->visible);
    EXPECT_TRUE(p.part(star)->isPlaying());
  }
  int pons = 0;
  // One check for each frame of the effect. The call list is emptied before every check, so sounds
  // made by the frame step itself do not count, and the sum is the number of frames on which
  // soundLabelCheck() plays SE_PON.
  for (int n = 0; n < p.effectMC->totalFrames(); ++n) {
    services.calls.clear();
    p.soundLabelCheck();
    pons += services.count("playSE SE_PON");
    frames(1);
  }
  EXPECT_EQ(pons, 1) << "one frame of the effect carries the label";
}

TEST_F(ResultPanelTest, TheClearPanelShowsItsFiveButtons) {
  auto& p = make<StageClear>(2);
  // Hidden first, so that it is btnVisible() that shows the buttons and not the state they start
  // in.
  for (const char* name : {"_retryBtn", "_stageBtn", "_lineAtBtn", "_shareBtn", "_nextBtn"}) p.part(name)->visible = false;
  p.btnVisible();
  for (const char* name : {"_retryBtn", "_stageBtn", "_lineAtBtn", "_shareBtn", "_nextBtn"})
    EXPECT_TRUE(p.part(name)->visible) << name;
}

struct BadButtonsCase {
  int stage;
  const char* shown;
  const char* hidden;
};

TEST_F(ResultPanelTest, TheBadPanelShowsTheHintOnAStoryStageAndTheLevelOnABonusGame) {
  for (const auto& c : {BadButtonsCase{2, "_hintBtn", "levelSelBtn"}, BadButtonsCase{32, "levelSelBtn", "_hintBtn"}}) {
    auto& p = make<StageBad>(c.stage);
    // All five start hidden, so the button that belongs to the other kind of stage must be left
    // alone by btnVisible() to pass.
    for (const char* name : {"_retryBtn", "_stageBtn", "pipoApp", "_hintBtn", "levelSelBtn"}) p.part(name)->visible = false;
    p.btnVisible();
    for (const char* name : {"_retryBtn", "_stageBtn", "pipoApp", c.shown}) EXPECT_TRUE(p.part(name)->visible) << c.stage << name;
    EXPECT_FALSE(p.part(c.hidden)->visible) << c.stage;
  }
}

TEST_F(ResultPanelTest, ABonusBadEndingShowsTheScoreAndTheNewRecord) {
  main->pro->BonasScore = 45;
  main->pro->scoreFlag = true;
  auto& p = make<StageBad>(32);
  EXPECT_TRUE(p.part("_bonasScore")->visible);
  EXPECT_EQ(p.part("_bonasScore")->getChild<platform::TextField>("_eatCount")->text(), "45");
  EXPECT_TRUE(p.part("_newRecordMC")->visible);
  // Score and flag are not reset by the test before this panel is made; the story stage is what is
  // meant to keep both blocks hidden.
  auto& story = make<StageBad>(2);
  EXPECT_FALSE(story.part("_bonasScore")->visible);
  EXPECT_FALSE(story.part("_newRecordMC")->visible);
}

TEST_F(ResultPanelTest, TheBadTitleAnimationStartsBothEffectsFromTheirSecondFrame) {
  auto& p = make<StageBad>(2);
  for (auto& effect : {p.effectMC, p.effectAnimMC}) effect->visible = false;
  p.startTitleLogoAnim("OUDAN");
  for (auto& effect : {p.effectMC, p.effectAnimMC}) {
    EXPECT_TRUE(effect->visible);
    // No frame has run since the start, so 2 is the frame the effects were sent to, not one they
    // played on to.
    EXPECT_EQ(effect->currentFrame(), 2);
    EXPECT_TRUE(effect->isPlaying());
  }
}

TEST_F(ResultPanelTest, TheCompactLayoutHidesTheAdFrame) {
  auto& clear = make<StageClear>(2);
  // Read before the change, because the compact layout moves the title by 184 from where it
  // stands, not to a fixed place.
  double titleY = clear.titleMC->y;
  clear.sinsaMode();
  EXPECT_FALSE(clear.adWakuMC->visible);
  EXPECT_EQ(clear.titleMC->y, titleY + 184);
  auto& bad = make<StageBad>(2);
  bad.sinsaMode();
  EXPECT_FALSE(bad.adWakuMC->visible);
}

TEST_F(ResultPanelTest, RemoveDropsTheReferencesAndTheArt) {
  auto& p = make<StageClear>(2);
  p._remove();
  EXPECT_EQ(p.titleMC, nullptr);
  EXPECT_EQ(p.shMC, nullptr);
  EXPECT_EQ(p.numChildren(), 0);
}

}  // namespace
