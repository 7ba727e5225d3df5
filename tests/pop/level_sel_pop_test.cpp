// The bonus level select: the marks on the saved level, level 3 locked until the
// game's three prizes are owned, and the close button that confirms a change by
// saving it and restarting the game.
#include "pop/StageLvSelPop.h"
#include "popup_test_support.h"

namespace {

using poptest::PopupTest;

// Drives the popup frame by frame, as its owner would. bonusGame has to run before openLevels,
// because the popup takes its marks and its lock from the saved progress it opens on.
class LevelSelTest : public PopupTest {
 public:
  // The bonus game last played, its prizes and its saved level.
  void bonusGame(int stage, bool allPrizes, int savedLevel) {
    main->pro->changeStageStat(stage, Tables::STEP_KAIHO_TAIKI);
    main->pro->setStageSelectNo(stage);
    if (allPrizes)
      for (int item = 1; item <= 3; ++item) main->pro->SetPlusStage(stage, item);
    // This setter is given no stage number, yet the tests read the level back by stage, so the
    // selection above has to come first.
    main->pro->SetBonasLevel(savedLevel);
  }
  StageLvSelPop& openLevels() {
    makeSceneController();
    // The poll reaches the popup through the fixture's member, which is assigned before the first
    // frame runs the poll.
    pop = place(std::make_shared<StageLvSelPop>(), [this] { answers.push_back(pop->_loop()); });
    frames(4);
    pop->_open();
    frames(10);
    return *pop;
  }
  int frameOf(const std::string& part) { return pop->part(part)->currentFrame(); }
  // Five frames pass in all, two in tapAndSettle and three here, before the next tap or check.
  void choose(const std::string& button) { tapAndSettle(*pop->part(button)); frames(3); }
  void close() { tapAndSettle(*pop->part("_closeBtn")); }

  std::shared_ptr<StageLvSelPop> pop;
  std::vector<bool> answers;
};

TEST_F(LevelSelTest, TheSavedLevelIsMarkedAndLevelThreeLooksLockedWithoutAllPrizes) {
  bonusGame(32, false, 2);
  auto& levels = openLevels();
  EXPECT_EQ(levels.setLevel, 2);
  EXPECT_EQ(frameOf("nowLevel"), 2);
  EXPECT_EQ(frameOf("levelSel"), 2);
  EXPECT_EQ(frameOf("leveltext"), 2);
  EXPECT_EQ(frameOf("level3"), 1);
  EXPECT_EQ(levels.level3flg, 0);
}

// The text has one frame more than there are levels: 1 and 2 for those levels, 3 for level 3 while
// locked, 4 for level 3 once open.
TEST_F(LevelSelTest, WithAllPrizesLevelThreeIsOpenAndItsTextIsTheOpenOne) {
  bonusGame(36, true, 3);
  auto& levels = openLevels();
  EXPECT_EQ(frameOf("level3"), 2);
  EXPECT_EQ(frameOf("leveltext"), 4);
  EXPECT_EQ(frameOf("nowLevel"), 3);
  EXPECT_EQ(levels.level3flg, 1);
}

// A locked level can still be looked at: setLevel and the marks move to 3, and only the close
// ignores the choice.
TEST_F(LevelSelTest, ChoosingLockedLevelThreeAndClosingSavesNothing) {
  bonusGame(32, false, 2);
  auto& levels = openLevels();
  choose("level3");
  EXPECT_EQ(levels.setLevel, 3);
  EXPECT_EQ(frameOf("levelSel"), 3);
  EXPECT_EQ(frameOf("leveltext"), 3) << "the locked level's text";
  close();
  EXPECT_EQ(levels.currentFrame(), 11) << "just closes";
  EXPECT_EQ(main->pro->GetBonasLevel(32), 2);
  EXPECT_TRUE(sceneChanges().empty());
}

// What counts is the level at the moment of closing, not whether the player tapped: 2 to 1 and
// back to 2 is no change.
TEST_F(LevelSelTest, ClosingOnTheSavedLevelJustCloses) {
  bonusGame(32, false, 2);
  auto& levels = openLevels();
  choose("level1");
  choose("level2");
  close();
  EXPECT_EQ(levels.closeFlg, 1);
  EXPECT_TRUE(sceneChanges().empty());
  frames(10);
  EXPECT_FALSE(levels.visible);
}

TEST_F(LevelSelTest, ClosingOnAnotherLevelSavesItAndRestartsTheGameSilently) {
  bonusGame(32, false, 2);
  auto& levels = openLevels();
  choose("level1");
  EXPECT_EQ(frameOf("leveltext"), 1);
  // Both records are emptied after the choice, so what is found below comes from the close alone.
  main->store.flushes = 0;
  services.calls.clear();
  close();
  EXPECT_EQ(main->pro->GetBonasLevel(32), 1);
  EXPECT_GT(main->store.flushes, 0);
  EXPECT_EQ(main->pro->getRetryFlg(), 1);
  EXPECT_EQ(main->pro->getNextFlg(), 0);
  EXPECT_EQ(sceneChanges(), (std::vector<std::string>{"GameScene"}));
  // Button sounds are recorded in this same list, so one played after the stop would be the last
  // entry.
  EXPECT_EQ(services.calls.back(), "stopSEAll") << "no button sound after the effects stop";
  EXPECT_TRUE(noTouchInside(levels));
}

TEST_F(LevelSelTest, OpenLevelThreeCanBeChosenAndSaved) {
  bonusGame(40, true, 2);
  auto& levels = openLevels();
  choose("level3");
  EXPECT_EQ(frameOf("leveltext"), 4);
  close();
  EXPECT_EQ(main->pro->GetBonasLevel(40), 3);
  EXPECT_EQ(sceneChanges().size(), 1u);
  EXPECT_EQ(levels.setLevel, 3);
}

// The tap is held, not dropped: three frames into the opening setLevel is still the saved 2, and
// eight frames later it is 1.
TEST_F(LevelSelTest, ALevelTappedDuringTheOpeningWaitsForItsEnd) {
  bonusGame(32, false, 2);
  makeSceneController();
  pop = place(std::make_shared<StageLvSelPop>(), [this] { pop->_loop(); });
  frames(4);
  pop->_open();
  frames(1);
  tapAndSettle(*pop->part("level1"));
  EXPECT_EQ(pop->setLevel, 2);
  frames(8);
  EXPECT_EQ(pop->setLevel, 1);
}

}  // namespace
