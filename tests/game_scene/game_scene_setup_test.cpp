// Setting up a visit: the cut-in and when play begins, the first run, a retry, the
// header texts, the stand-in for a stage without a class, the start events, and the
// scene's life cycle.
#include "game_scene_fixture.h"

#include "SelectScene.h"
#include "platform/system_services.h"
#include "platform/text/text_field.h"
#include "pop/BaseMenuPop.h"
#include "stage/StageStandIn.h"
#include "system/MainShori.h"
#include "system/MyAnalytics.h"

using namespace gstest;

namespace {

class SetupTest : public GameSceneTest {};

// Gives "(none)" when the name is not found or is not a text field, so a wrong name shows up as a
// failed comparison and not as a null access.
std::string textOf(GameScene& scene, const std::string& name) {
  auto field = std::dynamic_pointer_cast<platform::TextField>(scene.header().clip()->findDescendant(name));
  return field ? field->text() : "(none)";
}

// An object that is not found counts as hidden, the same as one whose visible is false.
bool shown(GameScene& scene, const std::string& name) {
  auto obj = scene.header().clip()->findDescendant(name);
  return obj && obj->visible;
}

}  // namespace

// Steps one frame at a time, because the stage is let go before the cut-in ends and the two
// moments have to be told apart.
TEST_F(SetupTest, TheCutInHoldsTheStageUntilHalfwayThroughItsFade) {
  finishTutorial();
  openStage(OUDAN);
  playAs(OUDAN);
  enter(OUDAN);
  ProbeStage& stage = probe();
  EXPECT_EQ(stage.starts, 1);
  EXPECT_TRUE(scene().cutIn().running());
  EXPECT_TRUE(stage.isPaused()) << "paused from its _start until the cut-in lets it go";
  EXPECT_FALSE(stage.spinner->isPlaying());

  int frame = 0, resumedAt = 0, endedAt = 0;
  while (scene().cutIn().running() && frame < 200) {
    frames(1);
    ++frame;
    // The zero in resumedAt marks "not yet", so the checks below run once, in the first frame that
    // finds the stage unpaused.
    if (!resumedAt && !stage.isPaused()) {
      resumedAt = frame;
      EXPECT_EQ(scene().cutIn().cutInFlg, 4) << "resumed during the fade";
      EXPECT_LT(scene().cutIn().clip()->alpha, 0.5);
      EXPECT_TRUE(stage.spinner->isPlaying());
      EXPECT_EQ(stage._step, STAGE_BASE::STEP_OP) << "the resume gives back the step of before the pause";
      // The stage is already unpaused here, but the scene has not yet moved on to STEP_GAME.
      EXPECT_EQ(scene()._step, GameScene::STEP_IN);
    }
  }
  endedAt = frame;
  // Stops the test if the loop ran to its cap of 200 without a resume, since the frame arithmetic
  // below would mean nothing with 0.
  ASSERT_GT(resumedAt, 0);
  // Half a second, the board's 20 frames, a second, then the fade to below 0.5 and to below 0.
  EXPECT_GT(resumedAt, 12 + 20 + 24);
  // The resume comes in frame 57 at the earliest (12 + 20 + 24 = 56), and the rest of the fade may
  // take 7 frames more.
  EXPECT_LE(endedAt - resumedAt, 7);
  EXPECT_FALSE(scene().cutIn().clip()->visible);
  EXPECT_EQ(stage.loops, 0) << "the stage's frame logic waits for the frame after the cut-in";
  frames(1);
  EXPECT_EQ(stage.loops, 1);
  EXPECT_EQ(stage.stepsSeen.front(), STAGE_BASE::STEP_OP);
  EXPECT_EQ(scene()._step, GameScene::STEP_GAME);
  EXPECT_TRUE(scene().header().clip()->isPlaying()) << "the header slides in";
}

// The tap is over 17 frames after the scene starts (14, then 1 and 2 in tap), far short of the 56
// frames for which the cut-in holds the stage.
TEST_F(SetupTest, ATapDuringTheCutInIsLost) {
  finishTutorial();
  openStage(OUDAN);
  playAs(OUDAN);
  enter(OUDAN);
  frames(14);
  tapObject(*scene().header().menuButton());
  GameScene& s = scene();
  while (s.cutIn().running()) frames(1);
  // Gives a tap that was only put off, not dropped, time to open the menu before the check.
  frames(3);
  EXPECT_EQ(s.firstChildOf<BaseMenuPop>(), nullptr);
}

// Leaves out finishTutorial, so the fresh storage folder still counts as a first run; the other
// tests call it to get past this state.
TEST_F(SetupTest, TheFirstRunHasNoCutInHeaderOrCamera) {
  playAs(1);
  enter(1);
  EXPECT_TRUE(scene().firstRun);
  EXPECT_FALSE(scene().cutIn().running());
  EXPECT_FALSE(scene().cameraButton()->visible);
  frames(1);
  EXPECT_EQ(probe().loops, 1) << "play begins at once";
  // Waits well beyond the start of play so that a late slide would be seen too: frame 1 says the
  // header has not moved, and the stopped clip that it is not moving now.
  frames(30);
  EXPECT_EQ(scene().header().clip()->currentFrame(), 1) << "the header never slides in";
  EXPECT_FALSE(scene().header().clip()->isPlaying());
}

// Visits the same stage twice, first without the retry flag and then with it, so the differences
// come from the flag alone. One playAs covers both visits, because the substitute stays registered
// until TearDown.
TEST_F(SetupTest, ARetryStartsOnTheRetryTileWithoutCutIn) {
  finishTutorial();
  openStage(CUT);
  playAs(CUT);
  enter(CUT);
  EXPECT_EQ(scene().tiles().tileNo(), 2) << "the home tile";
  // Tiles are 640 wide and the stage is shifted left to show one: tile 2 gives -(2 - 1) * 640 =
  // -640, and tile 1 gives 0.
  EXPECT_EQ(probe().x, -640);
  EXPECT_EQ(probe().tileNo(), 2);
  EXPECT_TRUE(scene().cutIn().running());

  // Has to be set before enter, because the scene picks its tile and decides on the cut-in while
  // it starts.
  pro().setRetryFlg(1);
  enter(CUT);
  EXPECT_EQ(scene().tiles().tileNo(), 1) << "the retry tile";
  EXPECT_EQ(probe().x, 0);
  EXPECT_FALSE(scene().cutIn().running());
  frames(1);
  EXPECT_TRUE(scene().header().clip()->isPlaying()) << "the header slides in at once";
  EXPECT_EQ(probe().loops, 1);
}

// The tutorial is done and no retry flag is set, so neither of the other grounds for leaving out
// the cut-in applies. Without playAs the stage's own class runs.
TEST_F(SetupTest, StageThirtyOneNeverShowsTheCutIn) {
  finishTutorial();
  enter(PIPO);
  EXPECT_FALSE(scene().cutIn().running());
}

TEST_F(SetupTest, HeaderTextsNameTheStage) {
  finishTutorial();
  struct Case {
    int stage;
    const char* number;
    const char* titleField;
    bool camera;
  };
  // The story number leaves out the bonus stages that come before: stage 33 has one of them (32)
  // before it and reads 32, while stage 43 has three (32, 36 and 40) and reads 40.
  const Case cases[] = {
      {OUDAN, "第2話", "stgTitleText", true},
      {ONI, "第27話", "stgTitleText_small", true},
      {33, "第32話", "stgTitleText", true},
      {43, "第40話", "stgTitleText", true},
      {BONAS1, "ボーナス★ステージ1", "stgTitleText_small", false},
      {36, "ボーナス★ステージ2", "stgTitleText_bonas2", false},
      {40, "ボーナス★ステージ3", "stgTitleText_bonas", false},
  };
  for (const auto& c : cases) {
    playAs(c.stage);
    enter(c.stage);
    GameScene& s = scene();
    EXPECT_EQ(textOf(s, "stgNoText"), c.number) << c.stage;
    // Checks all four title fields in each case, so that the fitting one is shown and the other
    // three are hidden.
    for (const char* field : {"stgTitleText", "stgTitleText_small", "stgTitleText_bonas", "stgTitleText_bonas2"})
      EXPECT_EQ(shown(s, field), std::string(field) == c.titleField) << c.stage << " " << field;
    EXPECT_EQ(textOf(s, c.titleField), main->tables->getStageName(c.stage)) << c.stage;
    EXPECT_EQ(s.cameraButton()->visible, c.camera) << c.stage;
    EXPECT_EQ(s.header().stickerBox()->visible, c.camera) << "the bonus games have no stickers: " << c.stage;
  }
}

TEST_F(SetupTest, TheStickerMarksShowWhatIsOwnedAtTheStart) {
  finishTutorial();
  openStage(TRASH);
  playAs(TRASH);
  // The sticker call below takes no stage number, so the stage is selected first. All of it is
  // done before enter, since the marks are set from what is owned when the scene starts.
  pro().setStageSelectNo(TRASH);
  pro().setStickerStatGameScene(2);
  pro().setEndFlg("BAD1");
  enter(TRASH);
  auto* box = scene().header().stickerBox();
  const int stickers = main->tables->getStickerNum(TRASH);
  // With 4 stickers for 6 marks, the loop meets both kinds: marks 1 to 4 are visible, 5 and 6
  // hidden.
  ASSERT_EQ(stickers, 4);
  for (int i = 1; i <= 6; ++i) {
    auto mark = std::dynamic_pointer_cast<platform::MovieClip>(box->getChildByName("_sealCheck" + std::to_string(i) + "MC"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->visible, i <= stickers) << i;
    // Frame 2 is the owned look; only sticker 2 was given, so the other marks stay on frame 1.
    EXPECT_EQ(mark->currentFrame(), i == 2 ? 2 : 1) << i;
  }
}

// Registers the null factory directly and not through playAs, which would put the probe in its
// place. The substitute is a local and lasts until the test ends.
TEST_F(SetupTest, AStageWithoutAClassRunsAStandInWithAWayBack) {
  finishTutorial();
  // Every stage of the table has its class: this one is withheld for the visit.
  StageRegistry::Substitute withheld("STAGE_SANPAI", nullptr);
  enter(SANPAI);
  GameScene& s = scene();
  EXPECT_NE(dynamic_cast<StageStandIn*>(s.stage()), nullptr);
  EXPECT_EQ(linesWith("[GameScene] <ERROR> no stage class STAGE_SANPAI"), 1);
  EXPECT_EQ(s.tiles().tileNo(), 2);
  while (s.cutIn().running()) frames(1);
  frames(14);  // past the buttons' 100 ms guard
  auto arrow = [&s](const char* name) { return s.getChildByName(name); };
  EXPECT_TRUE(arrow("leftBtn")->visible);
  EXPECT_TRUE(arrow("rightBtn")->visible);
  tapObject(*arrow("leftBtn"));
  frames(16);  // one tile scrolls in 13 frames
  EXPECT_EQ(s.tiles().tileNo(), 1);
  // The stage has three tiles, so after the scroll from 2 to 1 only the way to the right is left.
  EXPECT_FALSE(arrow("leftBtn")->visible) << "tile 1 has no way further left";
  EXPECT_TRUE(arrow("rightBtn")->visible);
  auto back = s.stage()->findDescendant("standInBackBtn");
  ASSERT_TRUE(back);
  tapObject(*back);
  frames(2);
  // The change of scene takes a number of frames the test does not fix, so it waits up to 400 and
  // leaves the verdict to the check below.
  for (int n = 0; n < 400 && controller().getStartClass() != &SelectScene::sceneClass(); ++n) frames(1);
  EXPECT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
}

// The begin events are stage events: the first visit is remembered in its short form
// among the stage events ("F002B"), not among the plain unique events.
TEST_F(SetupTest, TheStartEventsCountFirstVisitsAndUnclearedOnes) {
  finishTutorial();
  playAs(OUDAN);
  // Drops whatever was sent before, so the list read after enter holds this visit's events.
  platform::headlessServices().clearAnalyticsEvents();
  enter(OUDAN);
  using E = platform::AnalyticsEvent;
  using K = platform::AnalyticsEvent::Kind;
  // A copy, which the later clearing of the service's list does not touch.
  auto sent = platform::headlessServices().analyticsEvents();
  EXPECT_NE(std::find(sent.begin(), sent.end(), E{K::StageFirst, "Stage-First-002-Begin"}), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), E{K::Ordinary, "Stage-Total-002-Begin"}), sent.end());
  // In the queue (no server: they wait there) they stand in the stage form, "#F002B".
  MyAnalytics& queue = *MainShori::instance()->analytics;
  std::vector<std::string> queued;
  // The event being sent is kept apart from the waiting ones, so both places are joined; an
  // expected event may stand in either.
  if (!queue.DEBUG_getSendingEventName().empty()) queued.push_back(queue.DEBUG_getSendingEventName());
  for (const MyAnalyticsEvent& e : queue.DEBUG_getWaitingQueue()) queued.push_back(e.toString());
  EXPECT_NE(std::find(queued.begin(), queued.end(), "#F002B"), queued.end()) << ::testing::PrintToString(queued);
  EXPECT_NE(std::find(queued.begin(), queued.end(), "#T002B"), queued.end()) << ::testing::PrintToString(queued);

  platform::headlessServices().clearAnalyticsEvents();
  enter(1);  // cleared by the tutorial
  sent = platform::headlessServices().analyticsEvents();
  EXPECT_NE(std::find(sent.begin(), sent.end(), E{K::StageFirst, "Stage-First-001-Begin"}), sent.end());
  // A find result of 0 means the name begins with "Stage-Total". A cleared stage sends its
  // first-visit event but none of these.
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const E& e) { return e.name.find("Stage-Total") == 0; }), 0);
}

TEST_F(SetupTest, LeavingTheSceneTearsTheStageDownOnce) {
  finishTutorial();
  playAs(OUDAN);
  // A retry has no cut-in, so the stage's frame logic runs from the start and its loops can be
  // counted.
  pro().setRetryFlg(1);
  enter(OUDAN);
  // A weak pointer, because a shared one would itself keep the stage alive and the last check
  // could not succeed.
  std::weak_ptr<platform::DisplayObject> stage = probe().self();
  GameScene& s = scene();
  s._chudan();
  EXPECT_FALSE(s.isLooping());
  s._active();
  // The second call is deliberate: a handler registered twice would raise loops by 2 in the single
  // frame below.
  s._active();
  EXPECT_TRUE(s.isLooping());
  int loops = probe().loops;
  frames(1);
  EXPECT_EQ(probe().loops, loops + 1) << "registered exactly once";

  controller().toScene(SelectScene::sceneClass());
  // Read before any further frame runs, while the old scene still exists; the reference is not
  // used after the wait.
  EXPECT_FALSE(s.isLooping()) << "the change removes the frame handler at once";
  for (int n = 0; n < 400 && controller().getStartClass() != &SelectScene::sceneClass(); ++n) frames(1);
  EXPECT_TRUE(stage.expired()) << "the stage is dropped with the scene";
}
