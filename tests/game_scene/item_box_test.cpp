// The item box: silent and announced grants, a full or moving box, dragging an item
// onto the stage, closing the gap behind a used item, combinations and the lowering
// of the box.
#include "game_scene_fixture.h"

#include "pop/ItemGetPop.h"

using namespace gstest;

namespace {

// Plays the probe unless a test passes its own factory; the helpers below reach the stage through
// probe(), which throws for any other class.
class ItemBoxTest : public GameSceneTest {
 protected:
  // A visit of a one-tile stage with play under way (a retry has no cut-in).
  void play(StageRegistry::Factory factory = nullptr, int stageNo = OUDAN) {
    finishTutorial();
    openStage(stageNo);
    playAs(stageNo, std::move(factory));
    pro().setRetryFlg(1);
    enter(stageNo);
    frames(2);
  }
  ItemBox& box() { return scene().itemBox(); }
  std::string tag(int n) { return "ITEM_BMP_" + scene().stgTag + "_" + std::to_string(n); }
  // Slots whose stat is 0 give an empty string, so a tag left in an unused slot does not count.
  // The list has five entries however full the box is.
  std::vector<std::string> slotTags() {
    std::vector<std::string> tags;
    for (int n = 1; n <= 5; ++n) tags.push_back(box().slot(n)->getStat() ? box().slot(n)->itemTag : "");
    return tags;
  }
  // Gives up after 60 frames without failing, so a box that never stops shows in the checks that
  // follow.
  void untilBoxRests() {
    for (int n = 0; n < 60 && box().clip()->isPlaying(); ++n) frames(1);
  }
  // Silent grants, one after the other, as a stage makes them.
  void give(std::initializer_list<int> items) {
    // Waits for each grant to leave the queue and then for the box to stop, because a moving box
    // holds back the next grant. On return the slots are where a drag can find them.
    for (int item : items) {
      probe().grant(item, true);
      for (int n = 0; n < 60 && probe().getItemNo.next() != 0; ++n) frames(1);
      untilBoxRests();
    }
  }
  // Follows the box as it slides, so a point is good only while the box stands still.
  platform::Point slotPoint(int n) { return box().slot(n)->localToGlobal({0, 0}); }
  // The finger goes down on the slot, moves to (x, y + 100) so that the item hangs
  // over (x, y), and lifts there.
  void dragTo(int slot, double x, double y) {
    platform::Point from = slotPoint(slot);
    press(from.x, from.y);
    frames(2);
    // Four equal steps, the last landing exactly on the release point: from y 900 to a drop at 400
    // the finger passes 800, 700, 600 and 500.
    for (int i = 1; i <= 4; ++i) {
      move(from.x + (x - from.x) * i / 4, from.y + (y + 100 - from.y) * i / 4);
      frames(1);
    }
    release(x, y + 100);
    // Leaves time for the drop to reach the stage and for the slots to close up, so callers can
    // check at once.
    frames(3);
  }
};

}  // namespace

// Enters without the retry flag, since the cut-in is needed to show that the item waits for it.
TEST_F(ItemBoxTest, AStartItemGoesInSilentlyAndTheBoxSlidesUp) {
  finishTutorial();
  openStage(OUDAN);
  playAs(OUDAN, [] {
    auto p = std::make_shared<ProbeStage>();
    p->startItem = 2;
    return p;
  });
  enter(OUDAN);
  frames(30);
  EXPECT_EQ(box().itemNum, 0) << "nothing is granted while the cut-in runs";
  untilPlay();
  frames(1);
  EXPECT_EQ(slotTags()[0], tag(2));
  // The flag turns to 1 as the rise begins, while the clip is still playing; only frame 18,
  // checked at the end, shows the box fully up.
  EXPECT_EQ(box().isItemBoxUp, 1);
  EXPECT_TRUE(box().clip()->isPlaying());
  EXPECT_EQ(scene().firstChildOf<ItemGetPop>(), nullptr) << "no popup for a start item";
  EXPECT_EQ(probe().getItemNo.next(), 0);
  untilBoxRests();
  EXPECT_EQ(box().clip()->currentFrame(), 18);
}

TEST_F(ItemBoxTest, AGrantDuringPlayIsAnnouncedAndTheBoxRisesAtTheCloseTap) {
  play();
  ProbeStage& stage = probe();
  // Throws away the sounds of the start, so that the next call lists only those since the grant.
  soundsSince();
  stage.grant(3);
  frames(1);
  ItemGetPop* popup = scene().firstChildOf<ItemGetPop>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->itemNo, 3);
  EXPECT_EQ(popup->itemIcon()->itemTag, tag(3));
  // The item is in its slot as soon as the popup opens; only the rise of the box waits for the
  // close.
  EXPECT_EQ(slotTags()[0], tag(3));
  EXPECT_TRUE(stage.isPaused());
  EXPECT_EQ(box().isItemBoxUp, 0) << "the box waits for the close";
  auto played = soundsSince();
  EXPECT_NE(std::find(played.begin(), played.end(), "SE_ITEM_GET"), played.end());

  // Lets the popup finish opening: stat 1 is the state in which its close button is tapped.
  frames(12);
  EXPECT_EQ(popup->stat, 1);
  tapObject(*popup->findDescendant("_closeBtn"));
  // tapObject has already run three frames, enough for the box to start up but not for the popup
  // to finish, so the stage is still paused.
  EXPECT_EQ(box().isItemBoxUp, 1) << "the box rises while the popup closes";
  EXPECT_EQ(GameScene::tutorialObiDisplayFlg, 1);
  EXPECT_EQ(popup->closeFlg, 0);
  EXPECT_TRUE(stage.isPaused());
  frames(12);
  // The stage hears of the item once, and not before the popup has closed.
  EXPECT_EQ(stage.itemGetCallbacks, std::vector<int>{3});
  EXPECT_FALSE(stage.isPaused());
  EXPECT_EQ(popup->itemNo, 0);
  EXPECT_EQ(stage._step, STAGE_BASE::STEP_GAME);
}

TEST_F(ItemBoxTest, AGrantWaitsWhileTheBoxMovesOrIsFull) {
  play();
  give({1, 2, 3, 4});
  probe().grant(5, true);
  // One frame is enough here, because give left the box up and at rest with a free slot.
  frames(1);
  EXPECT_EQ(box().itemNum, 5);
  probe().grant(6, true);
  frames(5);
  EXPECT_EQ(probe().getItemNo.next(), 6) << "a full box leaves the grant waiting, unannounced";
  EXPECT_EQ(scene().firstChildOf<ItemGetPop>(), nullptr);

  dragTo(1, 320, 400);  // the probe uses anything dropped on its area
  // The frames at the end of dragTo cover both steps: items 2 to 5 move down one slot, and the
  // waiting 6 takes slot 5.
  EXPECT_EQ(probe().getItemNo.next(), 0) << "the freed slot takes the waiting item";
  EXPECT_EQ(slotTags(), (std::vector<std::string>{tag(2), tag(3), tag(4), tag(5), tag(6)}));
}

TEST_F(ItemBoxTest, AGrantWaitsForTheMovingBox) {
  play();
  probe().grant(1, true);
  // The first item goes in and sets the box rising, which is the movement the second grant has to
  // wait for.
  frames(1);
  ASSERT_TRUE(box().clip()->isPlaying());
  probe().grant(2, true);
  frames(3);
  EXPECT_EQ(probe().getItemNo.next(), 2);
  untilBoxRests();
  // The waiting grant is handed out in the first frame after the box has stopped.
  frames(1);
  EXPECT_EQ(probe().getItemNo.next(), 0);
  EXPECT_EQ(box().itemNum, 2);
}

TEST_F(ItemBoxTest, AUsedItemLeavesNoGap) {
  play();
  give({1, 2, 3});
  ProbeStage& stage = probe();
  dragTo(2, 320, 400);
  ASSERT_EQ(stage.drops.size(), 1u);
  EXPECT_EQ(stage.drops[0].tag, tag(2));
  EXPECT_DOUBLE_EQ(stage.drops[0].x, 320);
  EXPECT_DOUBLE_EQ(stage.drops[0].y, 400) << "the drop point is 100 px above the finger";
  // Item 3 has moved into slot 2, so the second drag from slot 2 below takes item 3, and the one
  // from slot 1 then empties the box.
  EXPECT_EQ(slotTags(), (std::vector<std::string>{tag(1), tag(3), "", "", ""}));
  EXPECT_EQ(box().itemNum, 2);
  EXPECT_EQ(GameScene::tutorialObiUpFlg, 1);
  // The dragged copy is a single object used for each drag; after a drop it goes back to stat 0
  // and its parking place.
  EXPECT_EQ(scene().itemBox().catchItem().getStat(), 0);
  EXPECT_EQ(scene().itemBox().catchItem().x, ItemBox::PARK);

  dragTo(2, 320, 400);
  dragTo(1, 320, 400);
  EXPECT_EQ(box().itemNum, 0);
  EXPECT_EQ(box().isItemBoxUp, 0) << "the last use lowers the box";
}

// The finger lifted in the gap of the menu press: the drop reaches nothing of the
// paused stage, even one that would take it in any step.
TEST_F(ItemBoxTest, ADropInTheGapOfTheMenuPressGoesBackToItsSlot) {
  play([] {
    auto p = std::make_shared<ProbeStage>();
    p->onDrop = [](ProbeStage&, ItemMC&) { return true; };
    return p;
  });
  give({1});
  frames(14);  // past the buttons' 100 ms guard
  std::string out;
  // On failure out holds the parse error or the runner's output, which the message then shows.
  ASSERT_EQ(runScript("drag-item 1 320 400\nsame-gap tap headerPop.header._menuBtn\nframes 3\n", &out), 0) << out;
  ASSERT_TRUE(probe().isPaused()) << "the menu opened";
  EXPECT_TRUE(probe().drops.empty());
  EXPECT_EQ(slotTags()[0], tag(1));
  EXPECT_EQ(box().itemNum, 1);
}

TEST_F(ItemBoxTest, ARefusedItemGoesBackToItsSlot) {
  play();
  give({1, 2});
  // A refused item has to return to slot 1 itself: going in behind item 2 would give the tags in
  // the wrong order.
  dragTo(1, 600, 700);  // off the drop area
  EXPECT_EQ(slotTags(), (std::vector<std::string>{tag(1), tag(2), "", "", ""}));
  EXPECT_EQ(box().itemNum, 2);
  EXPECT_EQ(box().isItemBoxUp, 1);
}

// Using the only item would normally lower the box, and a moving box takes no grant. The flag set
// in the drop keeps it still, so item 7 can go in at once.
TEST_F(ItemBoxTest, AStageThatGrantsAtTheLastUseKeepsTheBoxUp) {
  play([] {
    auto p = std::make_shared<ProbeStage>();
    p->onDrop = [](ProbeStage& s, ItemMC&) {
      s.grant(7, true);
      s.itemBoxNoDownFlg = 1;
      return true;
    };
    return p;
  });
  give({1});
  dragTo(1, 320, 400);
  EXPECT_EQ(box().isItemBoxUp, 1);
  EXPECT_EQ(slotTags()[0], tag(7)) << "granted in the frame of the drop";
  // The flag holds for one use only and is taken back by the box's handling of the drop.
  EXPECT_EQ(probe().itemBoxNoDownFlg, 0);
}

TEST_F(ItemBoxTest, CombinationsTakeTheIngredientsAndGrantTheResultNextFrame) {
  play();
  give({1, 2, 3});
  // The first number is the result and the rest are the ingredients: 1, 2 and 3 are taken and 4 is
  // granted.
  probe().GOSEI_ARR = std::vector<int>{4, 1, 2, 3};
  frames(1);
  EXPECT_FALSE(probe().GOSEI_ARR.has_value());
  EXPECT_EQ(box().itemNum, 0);
  EXPECT_EQ(box().isItemBoxUp, 1) << "a combination does not lower the box";
  // The result goes through the stage's grant queue like any other item, which is why it reaches
  // its slot one frame later.
  EXPECT_EQ(probe().getItemNo.next(), 4);
  frames(1);
  EXPECT_EQ(slotTags()[0], tag(4));
  ASSERT_NE(scene().firstChildOf<ItemGetPop>(), nullptr) << "the result is announced";
}

// A combination written while an ingredient is still on its way to the box (granted in
// the same frame as another) waits for it, so that none is left over.
TEST_F(ItemBoxTest, ACombinationWaitsForTheIngredientsStillOnTheirWay) {
  play();
  give({1});
  // Both grants are silent, so no popup pauses the stage between them and the recipe.
  probe().grant(2, true);
  probe().grant(3, true);
  probe().GOSEI_ARR = std::vector<int>{4, 1, 2, 3};
  // Waits for both conditions, since the recipe is cleared a frame before its result has left the
  // queue.
  for (int n = 0; n < 80 && (probe().GOSEI_ARR || probe().getItemNo.next() != 0); ++n) frames(1);
  ASSERT_FALSE(probe().GOSEI_ARR.has_value());
  untilBoxRests();
  frames(1);
  EXPECT_EQ(slotTags(), (std::vector<std::string>{tag(4), "", "", "", ""})) << "the result alone";
}

TEST_F(ItemBoxTest, ASparseRecipeMatchesOnlyItsNumbers) {
  play();
  give({1, 2, 3});
  // Zeros are empty places and match nothing: only item 2 is taken, 1 and 3 close up, and the
  // result 5 goes in behind them.
  probe().GOSEI_ARR = std::vector<int>{5, 0, 2, 0};
  frames(2);
  EXPECT_EQ(slotTags(), (std::vector<std::string>{tag(1), tag(3), tag(5), "", ""}));
}

TEST_F(ItemBoxTest, AnEndingLowersTheBoxAndTheDraggedItemComesBack) {
  play();
  give({1});
  platform::Point from = slotPoint(1);
  press(from.x, from.y);
  frames(2);
  move(from.x, from.y - 200);
  frames(2);
  // Makes sure the item is really being dragged before the ending comes, or the checks below would
  // prove nothing.
  ASSERT_EQ(box().catchItem().getStat(), 1);
  probe()._step = STAGE_BASE::STEP_CLEAR;
  frames(1);
  EXPECT_EQ(box().isItemBoxUp, 0);
  EXPECT_FALSE(box().catchItem().visible) << "the drag goes on unseen";
  release(320, 500);
  frames(3);
  // The stage is still asked about the drop and the probe records it even though it refuses, so
  // one entry does not mean a used item.
  ASSERT_EQ(probe().drops.size(), 1u);
  EXPECT_EQ(probe().drops[0].step, STAGE_BASE::STEP_CLEAR);
  EXPECT_EQ(slotTags()[0], tag(1)) << "refused outside play, back in its slot";
}

// Runs the stage's own class, as there is no playAs. Slot order is grant order, so 3 stands before
// 2.
TEST_F(ItemBoxTest, InsectStartsWithItemsThreeAndTwo) {
  finishTutorial();
  openStage(INSECT);
  pro().setRetryFlg(1);
  enter(INSECT);
  frames(2);
  EXPECT_EQ(slotTags(), (std::vector<std::string>{tag(3), tag(2), "", "", ""}));
  EXPECT_TRUE(scene().stage()->getItemNo.empty());
  EXPECT_EQ(scene().firstChildOf<ItemGetPop>(), nullptr);
}

TEST_F(ItemBoxTest, ATouchDownAndUpBetweenFramesLeavesTheItemHanging) {
  play();
  give({1});
  platform::Point from = slotPoint(1);
  press(from.x, from.y);
  // No frame runs between the two calls, so the pick-up is seen but the lift does not drop the
  // item.
  release(from.x, from.y);
  frames(3);
  ItemMC& copy = box().catchItem();
  EXPECT_EQ(copy.getStat(), 1);
  EXPECT_DOUBLE_EQ(copy.y, from.y - 100);
  EXPECT_TRUE(probe().drops.empty());
  // A second touch on another slot while the item hangs takes nothing from the box.
  give({2});
  platform::Point second = slotPoint(2);
  press(second.x, second.y);
  frames(2);
  EXPECT_EQ(box().slot(2)->itemTag, tag(2));
  // This release ends the first drag: the recorded drop is item 1, and the count of 2 shows that
  // it was refused and went back.
  release(second.x, second.y);
  frames(3);
  ASSERT_EQ(probe().drops.size(), 1u);
  EXPECT_EQ(probe().drops[0].tag, tag(1));
  EXPECT_EQ(box().itemNum, 2);
}
