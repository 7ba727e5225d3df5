// The title scene: its two faces, the first-run route to stage 1 and the later route
// to the stage select, the music of each, the trophies and the crown, the
// protagonist's play, and the bottom buttons with the way to the save-data transfer.
#include "TitleScene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GameScene.h"
#include "SelectScene.h"
#include "Tables.h"
#include "game_fixture.h"
#include "lib/SoundMaster.h"
#include "platform/system_services.h"
#include "system/AdManager.h"
#include "platform/device_facts.h"
#include "platform/text/text_field.h"
#include "platform/text/text_focus.h"
#include "pop/DataIkouPop.h"
#include "pop/LineAtPop.h"
#include "tessel/utility/Device.h"

using gametest::GameTest;

namespace {

// Runs the whole game up to its title scene and checks what is shown, heard and touchable, often
// to the exact frame. Progress and settings go in before startTitle, so that the scene starts with
// them. Taps are posted as input and take effect a frame or two later. Sounds and device records
// pile up during a test, so a check that concerns one action takes a mark before it and looks only
// past that mark. Clips are fetched by name, and a missing one is reported while the test goes on
// with an empty clip.
platform::MovieClip& part(TitleScene& title, const std::string& name) {
  auto clip = title.getChild<platform::MovieClip>(name);
  EXPECT_TRUE(clip) << name;
  static platform::MovieClip none;
  return clip ? *clip : none;
}

// rfind from position 0 can match only at the very start, so BGM_MAIN counts as music and
// SE_BUTTON does not.
bool anyMusic(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.rfind("BGM_", 0) == 0; });
}

}  // namespace

// Adds short ways to question the running title. The scene is asked for anew at each call, and the
// cast gives null when another scene has taken over, so tests that look at the title after leaving
// it keep their own pointer.
class TitleSceneTest : public GameTest {
 protected:
  std::shared_ptr<TitleScene> title() { return scene<TitleScene>(); }
  bool shown(const std::string& name) { return part(*title(), name).visible; }
  // Asks for both flags, since a hidden clip can still have mouseEnabled set.
  bool takesTouches(const std::string& name) {
    auto& clip = part(*title(), name);
    return clip.mouseEnabled && clip.visible;
  }
};

// ---- the first run ----

TEST_F(TitleSceneTest, TheFirstRunIsQuietAndShowsTheFirstRunFace) {
  startTitle();
  ASSERT_TRUE(title());
  EXPECT_TRUE(title()->isFirstRun());
  EXPECT_FALSE(anyMusic(soundsStarted())) << "no music before the tutorial";
  for (const char* name :
       {"pipoTutoMae", "startBtnNormal", "startObiTutoMae", "titleTutoMaeAto", "lineBtn", "privacyBtn", "dataIkouBtn"})
    EXPECT_TRUE(shown(name)) << name;
  for (const char* name : {"pipoNo", "pipoShadowNo", "kingpipo", "kingshadow", "startObiNormal", "titleNormal",
                           "clearTrophy", "sealTrophy"})
    EXPECT_FALSE(shown(name)) << name;
  // At rest the alpha of haikei is 0.75 and not 1; the fade test below takes it down to 0.
  EXPECT_DOUBLE_EQ(part(*title(), "haikei").alpha, 0.75);
  EXPECT_FALSE(part(*title(), "tapArea").mouseEnabled);
  EXPECT_FALSE(part(*title(), "pipoAtari").mouseEnabled) << "the protagonist is not played with on the first run";
}

// Posts the press and release itself instead of calling tap, which would run two frames unobserved
// after the release. The fade can then be counted from its very first frame.
TEST_F(TitleSceneTest, TheFirstRunStartRingsTheChimeAndStartsStageOneInThe96thFrame) {
  startTitle();
  size_t mark = soundMark();
  auto t = title();
  auto& start = part(*t, "startBtnNormal");
  platform::Point p = centreOf(start);
  runtime->postInput(platform::Runtime::InputKind::Press, p.x, p.y);
  frames(1);
  runtime->postInput(platform::Runtime::InputKind::Release, p.x, p.y);

  // Frame 1 of the fade is the frame in which the tap is acted on.
  int fadeFrame = 0, changeFrame = 0;
  // No expected alpha is near -1, so a sample that was never taken fails its check.
  double haikeiAt30 = -1, startAt20 = -1, lineAt19 = -1, transferAt19 = -1;
  // The limit of 200 frames ends the wait if the change never comes; changeFrame then stays 0 and
  // fails the comparison with 96.
  for (int f = 1; f <= 200 && !changeFrame; ++f) {
    frames(1);
    if (!fadeFrame && t->_step == 1) fadeFrame = f;
    if (!fadeFrame) continue;
    // The frame in which _step turns 1 counts as 1 and not 0.
    int n = f - fadeFrame + 1;
    // A loss of 0.05 a frame leaves 1 - 19 * 0.05 = 0.05 here and nothing one frame later. The
    // sample just before the end shows that a button fades and is not simply switched off.
    if (n == 19) {
      lineAt19 = part(*t, "lineBtn").alpha;
      transferAt19 = part(*t, "dataIkouBtn").alpha;
    }
    if (n == 20) startAt20 = part(*t, "startBtnNormal").alpha;
    if (n == 30) haikeiAt30 = part(*t, "haikei").alpha;
    if (n == 2) {
      for (const char* name : {"startBtnNormal", "lineBtn", "privacyBtn", "dataIkouBtn"})
        EXPECT_FALSE(part(*t, name).mouseEnabled) << name << " takes no touches during the fade";
    }
    if (controller().isChanging()) changeFrame = n;
  }
  ASSERT_GT(fadeFrame, 0);
  // Four seconds of frames: at 24 a second these are the 96 of the test's name.
  EXPECT_EQ(changeFrame, 4 * main->fps);
  EXPECT_NEAR(lineAt19, 0.05, 1e-9);
  EXPECT_NEAR(transferAt19, 0.05, 1e-9) << "the transfer button fades with its neighbours";
  EXPECT_NEAR(startAt20, 0, 1e-9);
  EXPECT_DOUBLE_EQ(haikeiAt30, 0);
  EXPECT_TRUE(started("SE_CHIME", mark));
  EXPECT_FALSE(started("SE_BUTTON", mark)) << "the start button of the click manager has no sound";
  EXPECT_EQ(pro().getStageSelectNo(), 1);
  EXPECT_EQ(pro().getStageState(1), Tables::STEP_TAIKI);
  ASSERT_GT(framesUntilStarted(), 0);
  EXPECT_EQ(controller().getStartClass(), &GameScene::sceneClass());
  EXPECT_FALSE(anyMusic(soundsSince(mark))) << "the tutorial starts without music";
}

TEST_F(TitleSceneTest, TheFirstRunFadeCannotBeInterruptedByTheBottomButtons) {
  startTitle();
  auto t = title();
  // The transfer button tapped right after the start, in the same gap: its handler
  // comes only after the start has been acted on.
  using IK = platform::Runtime::InputKind;
  platform::Point start = centreOf(part(*t, "startBtnNormal")), transfer = centreOf(part(*t, "dataIkouBtn"));
  runtime->postInput(IK::Press, start.x, start.y);
  frames(1);
  runtime->postInput(IK::Release, start.x, start.y);
  frames(1);
  runtime->postInput(IK::Press, transfer.x, transfer.y);
  runtime->postInput(IK::Release, transfer.x, transfer.y);
  frames(3);
  // Checked first, because a popup that stayed closed proves something only if the fade has really
  // begun.
  ASSERT_EQ(t->_step, 1);
  EXPECT_FALSE(DataIkouPop::isShown()) << "a transfer tap that comes late opens nothing";
  // These taps come when the fade is already running, unlike the transfer tap above, which was
  // posted before its effect could be seen.
  tap(part(*t, "lineBtn"));
  tap(part(*t, "privacyBtn"));
  tap(part(*t, "dataIkouBtn"));
  EXPECT_FALSE(t->lineAtPop) << "the messenger button is deaf during the fade";
  EXPECT_TRUE(platform::headlessServices().openedUrls().empty());
  EXPECT_FALSE(DataIkouPop::isShown()) << "the transfer button is deaf during the fade";
}

// ---- later starts ----

TEST_F(TitleSceneTest, LaterStartsPlayTheTitleMusicAndLeadToTheStageSelect) {
  finishTutorial();
  startTitle();
  ASSERT_TRUE(title());
  EXPECT_FALSE(title()->isFirstRun());
  EXPECT_TRUE(started("BGM_MAIN_VOCAL"));
  EXPECT_TRUE(started("BGM_MAIN_instrument"));
  EXPECT_FALSE(started("BGM_MAIN")) << "the plain track is the Android one";
  for (const char* name : {"pipoNo", "pipoShadowNo", "startBtnNormal", "startObiNormal", "titleNormal", "lineBtn",
                           "privacyBtn", "dataIkouBtn"})
    EXPECT_TRUE(shown(name)) << name;
  for (const char* name : {"pipoTutoMae", "startObiTutoMae", "titleTutoMaeAto", "kingpipo", "kingshadow"})
    EXPECT_FALSE(shown(name)) << name;
  EXPECT_TRUE(takesTouches("pipoAtari"));

  size_t mark = soundMark();
  tap(part(*title(), "startBtnNormal"));
  EXPECT_TRUE(controller().isChanging());
  EXPECT_TRUE(started("SE_BUTTON", mark)) << "the button sound comes after the change has begun";
  ASSERT_GT(framesUntilStarted(), 0);
  EXPECT_EQ(controller().getStartClass(), &SelectScene::sceneClass());
}

TEST_F(TitleSceneTest, AReturnToTheTitleStartsTheInstrumentalTrackAgainWithTheVocalLine) {
  finishTutorial();
  startTitle();
  goTo(SelectScene::sceneClass());
  // Taken while the select scene is up, so the starts of the first title visit do not count and
  // both searches must find new ones.
  size_t mark = soundMark();
  goTo(TitleScene::sceneClass());
  auto since = soundsSince(mark);
  auto vocal = std::find(since.begin(), since.end(), "BGM_MAIN_VOCAL");
  auto track = std::find(since.begin(), since.end(), "BGM_MAIN_instrument");
  ASSERT_NE(vocal, since.end());
  ASSERT_NE(track, since.end()) << "the track was stopped first, so it starts again";
  // Both iterators point into the same list, which is in starting order, so the smaller one
  // started first.
  EXPECT_LT(vocal, track);
}

TEST_F(TitleSceneTest, OnAndroidThePlainTrackPlays) {
  // The device facts are shared by the whole process. They are set before the title picks its
  // track and put back at the end, each time with a reset, so that later tests run as a desktop
  // again.
  platform::deviceFacts() = platform::DeviceFacts::android();
  tessel::Device::reset();
  finishTutorial();
  startTitle();
  EXPECT_TRUE(started("BGM_MAIN"));
  EXPECT_FALSE(started("BGM_MAIN_VOCAL"));
  // Leaving, the music fades out over 1.5 seconds.
  size_t records = deviceRecords().size();
  tap(part(*title(), "startBtnNormal"));
  ASSERT_TRUE(controller().isChanging());
  EXPECT_FALSE(stoppedSince(records, "BGM_MAIN")) << "not cut off";
  // The loop keeps the last volume noted before the tap, which is the level the fade has to come
  // down from.
  double playing = -1;
  for (size_t i = 0; i < records; ++i)
    if (deviceRecords()[i].name == "BGM_MAIN") playing = deviceRecords()[i].volume;
  ASSERT_GT(playing, 0);
  // Six frames at 24 a second are a quarter second, one sixth of the fade, so the volume must have
  // dropped without reaching 0.
  frames(6);
  double lowest = playing;
  // Each call of deviceRecords refills the fixture's copy, so r is good for one pass only and the
  // place is kept as an index.
  for (size_t i = records; i < deviceRecords().size(); ++i) {
    const auto& r = deviceRecords()[i];
    if (r.name == "BGM_MAIN" && r.kind == platform::NullSoundDevice::Record::Kind::Volume) lowest = std::min(lowest, r.volume);
  }
  EXPECT_LT(lowest, playing) << "turned down step by step";
  EXPECT_GT(lowest, 0) << "not silent yet";
  EXPECT_FALSE(stoppedSince(records, "BGM_MAIN")) << "still fading a quarter second later";
  platform::deviceFacts() = platform::DeviceFacts::desktop();
  tessel::Device::reset();
}

// The switch does not keep the tracks from starting. Each must have a record, and its latest one
// must carry volume 0.
TEST_F(TitleSceneTest, TheSoundSwitchOffSilencesTheTitle) {
  finishTutorial();
  main->setSoundNg(1);
  startTitle();
  for (const char* name : {"BGM_MAIN_instrument", "BGM_MAIN_VOCAL"}) {
    const platform::NullSoundDevice::Record* last = nullptr;
    // The loop calls deviceRecords once and last points into that copy, so no further call may
    // come before the volume has been read.
    for (auto& r : deviceRecords())
      if (r.name == name) last = &r;
    ASSERT_TRUE(last) << name;
    EXPECT_DOUBLE_EQ(last->volume, 0) << name << " sounds at volume 0";
  }
}

TEST_F(TitleSceneTest, TheHouseFullScreenAdShowsOnTheFirstTitleVisitOfARunOnly) {
  finishTutorial();
  startTitle();
  EXPECT_EQ(main->adManager->zengamenCnt, 1);
  main->adManager->closeJishaZengamen();
  goTo(SelectScene::sceneClass());
  goTo(TitleScene::sceneClass());
  EXPECT_EQ(main->adManager->zengamenCnt, 1) << "not again on a return in the same run";
}

// ---- trophies ----

struct TrophyCase {
  const char* what;
  bool allStoryStages;
  bool allStickers;
  // The first two are expected of the trophies. crowned speaks for four clips: the king pair shows
  // when it is true and the plain pair when it is false.
  bool clearTrophy, sealTrophy, crowned;
};

// Joins the title helpers with a TrophyCase as parameter; the four cases cover every mix of the
// two progress switches.
class TitleTrophyTest : public TitleSceneTest, public ::testing::WithParamInterface<TrophyCase> {};

TEST_P(TitleTrophyTest, TrophiesAndCrownFollowTheProgress) {
  const TrophyCase& c = GetParam();
  finishTutorial();
  // Without the full story, stage 1 stops at 3 while the others go up to 5.
  for (int stage = 1; stage <= 31; ++stage) raiseStage(stage, c.allStoryStages || stage > 1 ? 5 : 3);
  // Set directly, because raiseStage only moves upward and stage 31 already stands at 5.
  if (!c.allStoryStages) pro().changeStageStat(31, 4);  // one story stage stamped, not at 5
  int total = pro().getStickerMAX();
  // In the cases without all stickers just the last serial is left out, so a single gap must be
  // enough to withhold the trophy.
  for (int serial = 1; serial <= total; ++serial)
    if (c.allStickers || serial < total) pro().setStickerStat(serial);
  startTitle();
  EXPECT_EQ(shown("clearTrophy"), c.clearTrophy) << c.what;
  EXPECT_EQ(shown("sealTrophy"), c.sealTrophy) << c.what;
  EXPECT_EQ(shown("kingpipo"), c.crowned) << c.what;
  EXPECT_EQ(shown("kingshadow"), c.crowned) << c.what;
  EXPECT_EQ(shown("pipoNo"), !c.crowned) << c.what;
  EXPECT_EQ(shown("pipoShadowNo"), !c.crowned) << c.what;
}

// The crown goes with the stickers and not with the stages: the second row has it without the
// clear trophy, and the first row has the trophy without it.
INSTANTIATE_TEST_SUITE_P(
    Progress, TitleTrophyTest,
    ::testing::Values(TrophyCase{"every story stage, one sticker missing", true, false, true, false, false},
                      TrophyCase{"every sticker, one story stage not at 5", false, true, false, true, true},
                      TrophyCase{"both", true, true, true, true, true},
                      TrophyCase{"neither", false, false, false, false, false}));

TEST_F(TitleSceneTest, StagesAfterTheStoryPlayNoPartInTheClearTrophy) {
  finishTutorial();
  for (int stage = 1; stage <= 31; ++stage) raiseStage(stage, 5);
  // Secures the premise: if stage 43 were cleared too, the trophy would say nothing about the
  // stages after 31.
  ASSERT_NE(pro().getStageState(43), Tables::STEP_CLEAR);
  startTitle();
  EXPECT_TRUE(shown("clearTrophy"));
}

TEST_F(TitleSceneTest, ATrophyBalloonPlaysOnceAndATapWhileItPlaysDoesNotRestartIt) {
  finishTutorial();
  for (int stage = 1; stage <= 31; ++stage) raiseStage(stage, 5);
  startTitle();
  auto& trophy = part(*title(), "clearTrophy");
  auto huki = trophy.getChild<platform::MovieClip>("huki");
  ASSERT_TRUE(huki);
  EXPECT_FALSE(huki->visible);
  tap(trophy);
  EXPECT_TRUE(huki->isPlaying());
  // The balloon is hidden on its first frame, so it has to move on by one before it can be seen.
  frames(1);
  EXPECT_TRUE(huki->visible);
  int frameBefore = huki->currentFrame();
  tap(trophy);
  // A tap takes three frames, one held and two to settle, so a clip left alone is exactly 3
  // further on; a restart would put it back near frame 1.
  EXPECT_EQ(huki->currentFrame(), frameBefore + 3) << "the second tap did not send it back";
  // A whole clip length from a point part-way through is enough to reach the end, where the
  // balloon goes back to frame 1, stops and hides.
  frames(huki->totalFrames());
  EXPECT_FALSE(huki->isPlaying());
  EXPECT_EQ(huki->currentFrame(), 1);
  EXPECT_FALSE(huki->visible);
  tap(trophy);
  EXPECT_TRUE(huki->isPlaying()) << "after it has run out it plays again";
}

// ---- the protagonist's play ----

TEST_F(TitleSceneTest, TheProtagonistPlaysWithHisShadowAndComesBack) {
  finishTutorial();
  startTitle();
  auto t = title();
  auto& pipo = part(*t, "pipoNo");
  auto& shadow = part(*t, "pipoShadowNo");
  double pipoX = pipo.x, shadowX = shadow.x;
  auto& atari = part(*t, "pipoAtari");
  platform::Point p = centreOf(atari);
  runtime->postInput(platform::Runtime::InputKind::Press, p.x, p.y);
  frames(1);
  runtime->postInput(platform::Runtime::InputKind::Release, p.x, p.y);
  int first = 0;
  // Stops in the very frame in which asobiFlg turns 1, so that the counter can be caught at 1 and
  // the later waits can be counted from there.
  for (int f = 1; f <= 4 && !first; ++f) {
    frames(1);
    if (t->asobiFlg == 1) first = f;
  }
  ASSERT_GT(first, 0);
  EXPECT_EQ(t->asobiCnt, 1) << "the play moves in the frame in which the tap is acted on";
  EXPECT_FALSE(atari.mouseEnabled);
  // 1 + 47 = 48; the next two waits lead to 95 and 143, and one more frame ends the play at 144.
  frames(47);  // frame 48 of the play
  EXPECT_DOUBLE_EQ(pipo.x, pipoX + 144);
  // The shadow goes the same distance the opposite way.
  EXPECT_DOUBLE_EQ(shadow.x, shadowX - 144);
  frames(47);  // frame 95: still apart
  EXPECT_DOUBLE_EQ(pipo.x, pipoX + 144);
  frames(48);  // frame 143
  EXPECT_EQ(t->asobiFlg, 1);
  frames(1);  // frame 144
  EXPECT_DOUBLE_EQ(pipo.x, pipoX);
  EXPECT_DOUBLE_EQ(shadow.x, shadowX);
  EXPECT_EQ(t->asobiFlg, 0);
  EXPECT_TRUE(atari.mouseEnabled) << "a new play can start";
}

// ---- bottom buttons ----

TEST_F(TitleSceneTest, TheBottomButtonsKeepToTheBottomEdgeOfATallDisplay) {
  main->displayHeight = 1270;
  startTitle();
  // This scene is never started, so its buttons still stand where the art puts them and give the
  // height to compare with.
  auto fresh = std::make_shared<TitleScene>();
  // The value is negative for a taller display, and the buttons move down by its size: y - (-75) =
  // y + 75.
  EXPECT_EQ(title()->saHeight, -75);
  for (const char* name : {"lineBtn", "privacyBtn", "dataIkouBtn"})
    EXPECT_DOUBLE_EQ(part(*title(), name).y, part(*fresh, name).y + 75) << name;
}

TEST_F(TitleSceneTest, ThePrivacyButtonOpensTheJapanesePrivacyPage) {
  startTitle();
  tap(part(*title(), "privacyBtn"));
  const auto& urls = platform::headlessServices().openedUrls();
  // Two outcomes pass: the page was opened, or a log line names openPrivacyPolicy. Only silence
  // fails.
  bool opened = !urls.empty() && urls.back().find("app_p/privacy.html") != std::string::npos;
  bool noted = linesWith("openPrivacyPolicy") > 0;
  EXPECT_TRUE(opened || noted) << "the press reaches the privacy page (or says why it cannot)";
}

TEST_F(TitleSceneTest, TheMessengerButtonOpensTheMessagingAccountPopupOnTopOfTheTitle) {
  startTitle();
  size_t mark = soundMark();
  tap(part(*title(), "lineBtn"));
  ASSERT_TRUE(title()->lineAtPop);
  EXPECT_TRUE(started("SE_BUTTON", mark));
  // The last child is drawn on top, so the popup must hold the highest index, one less than the
  // number of children.
  EXPECT_EQ(title()->getChildIndex(title()->lineAtPop.get()), title()->numChildren() - 1);
  EXPECT_TRUE(title()->lineAtPop->visible);
  frames(12);
  EXPECT_TRUE(title()->lineAtPop->isOpen());
}

TEST_F(TitleSceneTest, LeavingTheTitleDropsItsTouchesAndStopsTheVocalLine) {
  finishTutorial();
  startTitle();
  // Kept before the tap, so that the old scene can still be questioned once the change is under
  // way.
  auto t = title();
  size_t records = deviceRecords().size();
  tap(part(*t, "startBtnNormal"));
  ASSERT_TRUE(controller().isChanging());
  EXPECT_FALSE(t->isLooping());
  EXPECT_TRUE(stoppedSince(records, "BGM_MAIN_VOCAL"));
  EXPECT_FALSE(stoppedSince(records, "BGM_MAIN_instrument")) << "the track goes on into the select scene";
  // One settling frame instead of two keeps the check inside the change; the second check follows
  // when the next scene has started.
  tap(part(*t, "dataIkouBtn"), 1);  // under the closing curtain
  EXPECT_FALSE(DataIkouPop::isShown());
  ASSERT_GT(framesUntilStarted(), 0);
  EXPECT_FALSE(DataIkouPop::isShown()) << "nor at the end of the change";
}

// ---- the save-data transfer ----

class TitleTransferTest : public TitleSceneTest, public ::testing::WithParamInterface<bool> {};

// A player on a new device starts on the first-run face; one who moves a save away
// may be on either.
TEST_P(TitleTransferTest, TheTransferButtonOpensThePopupOverTheTitleAndLeadsOnToTheReceivePanel) {
  // The parameter picks the face: true leaves the new save as it is, false finishes the tutorial
  // first.
  const bool firstRun = GetParam();
  if (!firstRun) finishTutorial();
  startTitle();
  auto t = title();
  ASSERT_EQ(t->isFirstRun(), firstRun);
  EXPECT_TRUE(takesTouches("dataIkouBtn"));
  size_t mark = soundMark();
  tap(part(*t, "dataIkouBtn"));
  ASSERT_TRUE(DataIkouPop::isShown());
  EXPECT_TRUE(started("SE_BUTTON", mark));
  DataIkouPop& pop = *DataIkouPop::getInstance();
  EXPECT_TRUE(pop.part("top_in")->visible);

  // Nothing of the title acts through the popup.
  const int privacyLines = linesWith("openPrivacyPolicy");
  // (The protagonist stands under the panel, whose own buttons take touches there.)
  for (const char* name : {"startBtnNormal", "lineBtn", "privacyBtn", "dataIkouBtn"}) tap(part(*t, name));
  // Each of the four taps would leave its own trace: a messenger popup, an opened page or a new
  // log line, a scene change, or a changed _step or btnFlg.
  EXPECT_FALSE(t->lineAtPop);
  EXPECT_TRUE(platform::headlessServices().openedUrls().empty());
  EXPECT_EQ(linesWith("openPrivacyPolicy"), privacyLines);
  EXPECT_FALSE(controller().isChanging());
  EXPECT_EQ(t->_step, 0);
  EXPECT_EQ(t->btnFlg, 0);
  EXPECT_TRUE(pop.part("top_in")->visible);

  // Names with dots lead through nested clips. This button swaps the panels, so one must appear
  // and the other go.
  tap(*pop.part("top_in.torikomuBtn"));
  EXPECT_TRUE(pop.part("jusin_in")->visible);
  EXPECT_FALSE(pop.part("top_in")->visible);
  tap(*pop.part("jusin_in.input_mc.savekey_txt"));
  EXPECT_EQ(runtime->textFocus().focused(), pop.part("jusin_in.input_mc.savekey_txt")) << "the key field takes typing";

  // Closed, it gives the title its touches back.
  tap(*pop.part("jusin_in.closeBtn"));
  EXPECT_FALSE(DataIkouPop::isShown());
  // The same button did nothing while the popup was open, so its effect now shows that the touches
  // are back.
  tap(part(*t, "lineBtn"));
  EXPECT_TRUE(t->lineAtPop);
}

// The last argument names the two runs FirstRun and LaterStart, so a failure report tells which
// face it was.
INSTANTIATE_TEST_SUITE_P(Faces, TitleTransferTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "FirstRun" : "LaterStart"; });
