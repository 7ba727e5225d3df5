// The application object: its start-up order, the first change to the title behind
// the curtain, the back key in every scene, the sound-off setting and the
// interstitial check on the real progress.
#include "Main.h"

#include <gtest/gtest.h>

#include "GameScene.h"
#include "SelectScene.h"
#include "SoundDG.h"
#include "StickerScene.h"
#include "Tables.h"
#include "TitleScene.h"
#include "lib/Loading.h"
#include "lib/Pro.h"
#include "lib/TextManager.h"
#include "main_fixture.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/PlaceholderScene.h"

using namespace maintest;

namespace {

// Drives a running application object frame by frame and checks what its scene controller,
// managers, store and log lines show afterwards. The first change to the title is still under way
// when a test body begins, so tests that need a settled scene wait with framesUntilStarted() and
// then move on with goTo() and backKey(). Scene classes are compared by address, which is why
// these accessors return references to the sceneClass() objects. The interstitial tests skip the
// scene changes: they prepare the progress and the wall clock and call the check directly.
const SceneClass& title() { return TitleScene::sceneClass(); }
const SceneClass& game() { return GameScene::sceneClass(); }
const SceneClass& select() { return SelectScene::sceneClass(); }
const SceneClass& sticker() { return StickerScene::sceneClass(); }

}  // namespace

// ---- start-up ----

TEST_F(MainTest, StartUpLeavesWhatEveryStepMakes) {
  EXPECT_EQ(Main::getInstance(), main.get());
  EXPECT_EQ(main->so, MySqlLite::getInstance());
  EXPECT_EQ(main->fps, 24) << "copied from the stage by the life cycle";
  EXPECT_EQ(MainShori::instance(), main->mainShori.get());
  ASSERT_TRUE(main->adManager);
  EXPECT_TRUE(main->adManager->getChudanFukkiOn());
  EXPECT_TRUE(main->adManager->isRegularNetworkCheck());
  EXPECT_EQ(main->adManager->failedSceneClass(), &title());
  // Vector equality pins the order of registration as well as the set, so adding or moving a scene
  // class means changing this list too.
  EXPECT_EQ(controller().registeredClasses(),
            (std::vector<const SceneClass*>{&title(), &game(), &select(), &sticker()}));
  for (const char* file : {"stageData.txt", "hintData.txt", "stickerData.txt", "BonusStageData.txt",
                           "Bonas1_FoodData.txt", "Bonas2_StageData.txt", "Bonas3_StageData.txt"})
    EXPECT_TRUE(main->textManager->isRegistered(file)) << file;
  EXPECT_TRUE(main->pro && main->tables && main->soundMaster && main->bitmapDataMaster && main->buttonManager);
  EXPECT_TRUE(main->myClickManager && main->tapEffectManager);
  EXPECT_EQ(SoundDG::registered(), main.get());
  // An ASSERT, because gameScene is dereferenced in the next check.
  ASSERT_TRUE(main->gameScene && main->selectScene && main->stickerScene);
  EXPECT_EQ(main->gameScene->parent(), nullptr) << "the held scenes are not the ones shown";
  EXPECT_EQ(main->scheme, "qz-pipo");
  // Step 16's one-time gate belongs to step 18's change.
  EXPECT_DOUBLE_EQ(controller().fpsPercentInUse(), 0.6);
  EXPECT_DOUBLE_EQ(controller().fpsSecondsInUse(), 0.1);
  // No frame has been stepped in this test, so the curtain is up from the outset and covers the
  // whole first change.
  EXPECT_TRUE(controller().loading->isShown());
  EXPECT_EQ(main->perspectiveFieldOfView, 55) << "set once the object is on the stage";
  EXPECT_EQ(main->perspectiveProjectionCenter.x, 320);
  EXPECT_EQ(main->perspectiveProjectionCenter.y, 480);
}

// While one application object lives, a further one must stay an empty shell: no store, no
// managers, no scenes. The singletons keep pointing at the first.
TEST_F(MainTest, ASecondApplicationObjectDoesNothing) {
  auto second = std::make_shared<Main>();
  EXPECT_EQ(Main::getInstance(), main.get());
  EXPECT_EQ(second->so, nullptr);
  EXPECT_FALSE(second->adManager);
  EXPECT_FALSE(second->sceneController);
  EXPECT_FALSE(second->myClickManager || second->textManager || second->tables || second->pro);
  EXPECT_FALSE(second->soundMaster || second->bitmapDataMaster || second->buttonManager);
  EXPECT_FALSE(second->gameScene || second->selectScene || second->stickerScene);
  EXPECT_EQ(MainShori::instance(), main->mainShori.get());
  // Destroying the rejected object must not clear the instance pointer, which still belongs to the
  // first one.
  second.reset();
  EXPECT_EQ(Main::getInstance(), main.get());
}

TEST_F(MainTest, AHeadlessRunReachesTheTitleBehindTheCurtain) {
  auto& curtain = *controller().loading;
  EXPECT_EQ(curtain.currentFrame(), 2);
  // The curtain's position after each frame, traced from 2: seven frames bring it to 9, the eighth
  // shows 11, and it is held there until the title has started in the eleventh. Frame 10 is never
  // seen from outside.
  std::vector<int> curtainFrames;
  int started = 0;
  // Stops at the first frame that reports a start class. The limit of 40 turns a change that never
  // finishes into a failed check instead of an endless loop.
  for (int f = 1; f <= 40 && !started; ++f) {
    frames(1);
    curtainFrames.push_back(curtain.currentFrame());
    if (controller().getStartClass()) started = f;
  }
  EXPECT_EQ(curtainFrames, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 11, 11, 11, 11}));
  EXPECT_EQ(started, 11);
  EXPECT_EQ(controller().getStartClass(), &title());
  auto scene = std::dynamic_pointer_cast<TitleScene>(controller().getStartScene());
  ASSERT_TRUE(scene);
  EXPECT_TRUE(scene->isLooping()) << "the title's play_loop runs once it has started";
  EXPECT_EQ(scene->parent(), main.get());
  // Once the title has started the curtain plays on by one per frame: 11 + 7 = 18, where it is
  // hidden.
  frames(7);
  EXPECT_EQ(curtain.currentFrame(), 18);
  EXPECT_FALSE(curtain.isShown());
  EXPECT_EQ(linesWith("[Main] appStartCallback() @ アプリ起動。"), 1);
  EXPECT_EQ(linesWith("[Main] 前のシーン: null"), 1) << "the first change asks the check with no old scene";
  EXPECT_TRUE(MySqlLite::getInstance()) << "the store was backed up in the swap";
}

// Three frames take the curtain from 2 to 5. The 50 frames after the suspension must leave it at 5
// with a stage frame rate of 0, and the resume must let the same change run on to the title.
TEST_F(MainTest, SuspendingDuringTheFirstChangeFreezesItUntilTheResume) {
  frames(3);
  runtime->postInput(platform::Runtime::InputKind::Deactivate);
  frames(50);
  EXPECT_EQ(main->chudanFlg, 1);
  EXPECT_EQ(runtime->stage().frameRate, 0);
  EXPECT_EQ(controller().loading->currentFrame(), 5);
  EXPECT_EQ(linesWith("[Main] deactivateCallback() @ アプリ中断。"), 1);
  runtime->postInput(platform::Runtime::InputKind::Activate);
  EXPECT_GT(framesUntilStarted(), 0);
  EXPECT_EQ(controller().getStartClass(), &title());
  EXPECT_EQ(main->chudanFlg, 0);
  EXPECT_EQ(linesWith("[Main] activateCallback() @ アプリ復帰。"), 1);
}

// ---- the back key ----

TEST_F(MainTest, TheBackKeyInEveryScene) {
  struct Case {
    const SceneClass* from;
    const SceneClass* to;  // none: nothing happens
  };
  // The title has nowhere to go back to, the select scene leads to the title, and both the game
  // and the sticker scene lead to the select scene.
  const std::vector<Case> table = {
      {&title(), nullptr}, {&select(), &title()}, {&game(), &select()}, {&sticker(), &select()}};
  ASSERT_GT(framesUntilStarted(), 0);
  for (const auto& c : table) {
    // Each row travels to its own starting scene, so it doesn't depend on where the row before
    // ended.
    goTo(*c.from);
    backKey();
    EXPECT_FALSE(runtime->app().exitRequested) << "the back key never leaves the app";
    if (!c.to) {
      EXPECT_FALSE(controller().isChanging()) << c.from->name;
      EXPECT_EQ(controller().getStartClass(), c.from);
      continue;
    }
    EXPECT_TRUE(controller().isChanging()) << c.from->name;
    ASSERT_GT(framesUntilStarted(), 0);
    EXPECT_EQ(controller().getStartClass(), c.to) << c.from->name;
  }
}

TEST_F(MainTest, TheBackKeyDuringAChangeDoesNothing) {
  backKey();  // during the first change
  ASSERT_GT(framesUntilStarted(), 0);
  goTo(game());
  // The select scene is a telling destination: its back key leads to the title, so a press kept
  // for later would carry the game on to there.
  controller().toScene(select());
  for (int f = 0; f < 12; ++f) {
    backKey();  // closing, swap and gate
    EXPECT_FALSE(runtime->app().exitRequested);
  }
  ASSERT_GT(framesUntilStarted(), 0);
  EXPECT_EQ(controller().getStartClass(), &select());
  // Gives a change wrongly queued by the presses time to run before the scene is looked at again.
  frames(30);
  EXPECT_EQ(controller().getStartClass(), &select()) << "no change was queued by the presses";
}

TEST_F(MainTest, OtherKeysAreIgnored) {
  ASSERT_GT(framesUntilStarted(), 0);
  // The game scene has a back target, so a key mistaken for the back key would show up as a
  // change.
  goTo(game());
  runtime->postInput(platform::Runtime::InputKind::Key, 0, 0, 'A');  // Escape and Backspace stand for the back key
  frames(1);
  EXPECT_FALSE(controller().isChanging());
}

namespace {
// An ad service whose house full-screen ad is open until it is closed.
struct ZengamenOpen : AdManager {
  // Open from the start; only closeJishaZengamen() lowers it, so the second press finds no ad in
  // its way.
  bool shown = true;
  bool isShownJishaZengamen() override { return shown; }
  void closeJishaZengamen() override { shown = false; }
};
}  // namespace

// One press does one thing. The first is used up by closing the ad and starts no change; the
// second finds the ad closed and leaves the game scene.
TEST_F(MainTest, TheBackKeyFirstClosesTheHouseAdThenActsOnTheScene) {
  ASSERT_GT(framesUntilStarted(), 0);
  goTo(game());
  auto ads = std::make_shared<ZengamenOpen>();
  // The application's own ad manager is held here while the fake stands in, and put back at the
  // end so that the teardown meets the object the start-up made.
  auto kept = main->adManager;
  main->adManager = ads;
  backKey();
  EXPECT_FALSE(ads->shown);
  EXPECT_FALSE(controller().isChanging());
  backKey();
  EXPECT_TRUE(controller().isChanging());
  main->adManager = kept;
}

// ---- the sound-off setting ----

TEST_F(MainTest, SoundNgIsClampedStoredAndFlushedAtOnce) {
  auto* store = MySqlLite::getInstance();
  // Values are clamped to 0 or 1: 5 becomes 1 and -3 becomes 0. The kept values alternate 1, 0, 1,
  // 0, so a write that failed to reach the store would leave the previous row's value and be
  // noticed.
  for (auto [written, kept] : std::vector<std::pair<int, int>>{{5, 1}, {-3, 0}, {1, 1}, {0, 0}}) {
    main->setSoundNg(written);
    EXPECT_EQ(main->soundNg(), kept) << written;
    EXPECT_EQ(main->soundFlg, kept);
    ASSERT_TRUE(store->dataLast().count("soundFlg"));
    EXPECT_EQ(store->dataLast().at("soundFlg").toInt(), kept) << "flushed to the database at once";
  }
}

// ---- the interstitial check ----

namespace {

// Clears stages 1 to n in play order (each first clear opens the next stage).
void clearStages(Pro& pro, int n) {
  for (int stage = 1; stage <= n; ++stage) {
    // setEndFlg() takes no stage number, so the stage has to be selected first. After the loop
    // stage n is still the selected one, which the stage 31 test relies on.
    pro.setStageSelectNo(stage);
    pro.setEndFlg("CLEAR1");
  }
}

}  // namespace

TEST_F(MainTest, TheInterstitialCheckTable) {
  struct Case {
    const char* what;
    int cleared;
    // False wipes the flag that the clears of the set-up leave behind.
    bool clearFlag;
    const SceneClass* before;
    const SceneClass* next;
    int secondsSince;
    bool due;
  };
  // The rows bracket two waits for a change from game to game: with the clear flag up, 59 s is too
  // early and 61 s is due; without it, 119 s is too early and 121 s is due. The first row shows
  // that two cleared stages are too few however long the wait. The last six use 500 s, beyond both
  // waits, so the pair of scenes alone decides them.
  const std::vector<Case> table = {
      {"2 stages cleared, long ago", 2, true, &game(), &game(), 1000, false},
      {"after a clear, 59 s", 3, true, &game(), &game(), 59, false},
      {"after a clear, 61 s", 3, true, &game(), &game(), 61, true},
      {"after a clear, to the select", 3, true, &game(), &select(), 61, true},
      {"no clear, 119 s", 3, false, &game(), &game(), 119, false},
      {"no clear, 121 s", 3, false, &game(), &game(), 121, true},
      {"from the title", 3, false, &title(), &game(), 500, false},
      {"to the title", 3, false, &game(), &title(), 500, false},
      {"to the album", 3, false, &game(), &sticker(), 500, false},
      {"from the album", 3, false, &sticker(), &select(), 500, false},
      {"select to game", 3, false, &select(), &game(), 500, false},
      {"no old scene", 3, false, nullptr, &title(), 500, false},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    // A fresh progress with exactly c.cleared stages cleared.
    main->pro.reset();
    // The new Pro is built on the same store object, so what the previous row wrote has to go
    // first, or its cleared stages could carry over.
    main->so->data.clear();
    main->pro = std::make_unique<Pro>(*main->so, *main->tables);
    main->pro->createPlayData();
    main->pro->addToPlayData();
    clearStages(*main->pro, c.cleared);
    if (!c.clearFlag) main->pro->resetInterClearFlg();
    // The order matters: the reset starts the count of seconds and the clock then moves on by the
    // row's wait. The other way round the elapsed time would be about 0. moveWallClock() takes
    // milliseconds, hence the factor.
    main->adManager->resetInterAdCondition();
    runtime->clock().moveWallClock(c.secondsSince * 1000.0);
    EXPECT_EQ(main->interAdCheckCallback(c.before, c.next), c.due);
    // Includes the 59 s row, where the check answers false and the flag still drops to 0. The row
    // with two cleared stages is left out, so nothing is claimed about its flag.
    if (c.before && c.cleared >= 3 && c.before == &game() && c.next == &game()) {
      EXPECT_EQ(main->pro->getInterClearFlg(), 0) << "the clear flag is consumed whether or not the ad falls";
    }
  }
}

// With the flag up, a change from game to select is due after 61 s in the table above, so at 500 s
// it is stage 31's waiting state that holds the ad back. Neither the timer nor the flag is touched
// between the two calls, and the next change, from game to game, is due at once and uses up the
// flag.
TEST_F(MainTest, Stage31sFirstClearHoldsTheInterstitialBackAndKeepsTheFlag) {
  clearStages(*main->pro, 31);
  ASSERT_EQ(main->pro->getStageSelectNo(), 31);
  ASSERT_EQ(main->pro->getStageState(31), Tables::STEP_CLEAR_TAIKI);
  main->adManager->resetInterAdCondition();
  runtime->clock().moveWallClock(500 * 1000.0);
  EXPECT_FALSE(main->interAdCheckCallback(&game(), &select()));
  EXPECT_EQ(main->pro->getInterClearFlg(), 1) << "left for the next change";
  EXPECT_TRUE(main->interAdCheckCallback(&game(), &game()));
  EXPECT_EQ(main->pro->getInterClearFlg(), 0);
}

TEST_F(MainTest, TheCheckWritesItsSixLines) {
  main->adManager->resetInterAdCondition();
  runtime->clock().moveWallClock(42 * 1000.0);
  // Drops the start-up's lines so that index 0 is the first line of the check.
  lines.clear();
  main->interAdCheckCallback(&game(), &select());
  const std::vector<std::string> want = {
      "[Main] ************** interAdCheckCallback ***************",
      "[Main] 前のシーン: GameScene",
      "[Main] 次のシーン: SelectScene",
      "[Main] 前回インステ表示してからのシーンチェンジ数: 0",
      "[Main] 前回インステ表示してから経過した秒数: 42",
  };
  ASSERT_GE(lines.size(), 6u);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]);
  // Only the beginning of the sixth line is compared; its number of seconds since the last reward
  // ad is not pinned here.
  EXPECT_EQ(lines[5].rfind("[Main] 前回リワード表示してから経過した秒数: ", 0), 0u);
}

TEST_F(MainTest, TheHooksWriteTheirLines) {
  lines.clear();
  // The first argument picks the wording: true is logged as a video interstitial (動画), false as a
  // still one (静止). The second gives the kind named at the end of the line.
  main->interAdStartCallback(true, InterAdType::SCENE_CHANGE);
  main->interAdEndCallback(false, InterAdType::HOUCHI);
  main->rebootCallback();
  main->exitCallback();
  main->serverTimeUpdatedCallback(platform::Value(1700000000));
  // The whole list is compared, so a hook that wrote an additional line would fail too.
  // exitCallback() comes before the last hook, which must still write its line.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[Main] interAdStartCallback() @ 動画インステ開始。 区分: SceneChange",
                       "[Main] interAdEndCallback() @ 静止インステ終了。 区分: Houchi",
                       "[Main] rebootCallback() @ ゲーム再起動。",
                       "[Main] exitCallback() @ アプリ終了。",
                       "[Main] serverTimeUpdatedCallback() @ サーバー時刻更新: 1700000000",
                   }));
}
