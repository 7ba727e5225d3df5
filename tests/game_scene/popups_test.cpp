// The popups of a visit: the menu and the snapshot over the paused stage, the order
// in which the popups are polled, and the requests of the menu and of the result.
#include "game_scene_fixture.h"

#include "pop/BaseMenuPop.h"
#include "pop/BonasMenuPop.h"
#include "pop/CameraPop.h"
#include "pop/HintPop.h"
#include "pop/InGameMenuPop.h"
#include "pop/ItemGetPop.h"
#include "pop/MenuPop.h"
#include "pop/PopServices.h"
#include "pop/ResultPop.h"
#include "pop/SharePop.h"
#include "pop/StageLvSelPop.h"
#include "pop/StageSharePop.h"

using namespace gstest;

namespace {

constexpr int CINEMA = 12;

class PopupsTest : public GameSceneTest {
 protected:
  void play(int stageNo, std::function<void(ProbeStage&)> onStart = nullptr) {
    playProbe(stageNo, onStart, 14);  // past the buttons' 100 ms guard
  }
  GamePopupHost& host() { return scene().popups(); }
  bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  bool onTop(const platform::DisplayObject* popup) {
    return scene().getChildAt(scene().numChildren() - 1).get() == popup;
  }
  bool popupShown(const std::string& name) { return hooks.check("popup", {name})->holds; }
};

}  // namespace

TEST_F(PopupsTest, TheMenuOpensOverThePausedStageAndItsCloseResumesIt) {
  play(OUDAN);
  ProbeStage& stage = probe();
  soundsSince();
  tapObject(*scene().header().menuButton());
  BaseMenuPop* menu = scene().firstChildOf<BaseMenuPop>();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(dynamic_cast<MenuPop*>(menu), nullptr);
  EXPECT_TRUE(stage.isPaused());
  EXPECT_EQ(stage._step, STAGE_BASE::STEP_STOP);
  EXPECT_FALSE(stage.spinner->isPlaying());
  auto played = soundsSince();
  EXPECT_EQ(std::count(played.begin(), played.end(), "SE_BUTTON"), 1) << "the menu button has no press sound of its own";
  EXPECT_TRUE(popupShown("MenuPop"));

  frames(12);
  menu->btnFlg = InGameMenuPop::BTN_CLOSE;
  frames(1);
  EXPECT_TRUE(stage.isPaused()) << "paused until the closing has ended";
  frames(12);
  EXPECT_FALSE(popupShown("MenuPop"));
  EXPECT_EQ(stage.closePopCallbacks.size(), 1u);
  EXPECT_FALSE(stage.isPaused());
  EXPECT_EQ(stage._step, STAGE_BASE::STEP_GAME);
  EXPECT_TRUE(stage.spinner->isPlaying());
}

TEST_F(PopupsTest, TheBonusGamesGetTheirOwnMenu) {
  play(BONAS1);
  scene().btnFlg = GameScene::BTN_MENU;
  frames(1);
  EXPECT_NE(dynamic_cast<BonasMenuPop*>(scene().firstChildOf<BaseMenuPop>()), nullptr);
}

// The hint popup opened from the menu holds the frame: the menu waits below it. A grant
// the stage makes meanwhile waits too, and is announced once the menu has closed.
TEST_F(PopupsTest, APopupThatHoldsTheFrameKeepsTheMenuWaiting) {
  play(OUDAN);
  scene().btnFlg = GameScene::BTN_MENU;
  frames(12);
  BaseMenuPop* menu = scene().firstChildOf<BaseMenuPop>();
  ASSERT_EQ(menu->getIsStat(), 1);
  probe().grant(4);
  menu->openFlg = 1;
  frames(12);
  ASSERT_NE(scene().firstChildOf<HintPop>(), nullptr);
  EXPECT_EQ(scene().firstChildOf<ItemGetPop>(), nullptr) << "no item popup over the paused stage";
  menu->btnFlg = InGameMenuPop::BTN_CLOSE;
  frames(3);
  EXPECT_FALSE(menu->isPlaying()) << "not polled while the hint popup is open";
  EXPECT_EQ(menu->btnFlg, InGameMenuPop::BTN_CLOSE);
  scene().firstChildOf<HintPop>()->dogaCloseCommon();
  frames(12);
  EXPECT_EQ(menu->btnFlg, 0) << "polled again once the hint popup has started closing";
  for (int n = 0; n < 30 && !scene().firstChildOf<ItemGetPop>(); ++n) frames(1);
  ASSERT_NE(scene().firstChildOf<ItemGetPop>(), nullptr);
  EXPECT_EQ(probe().closePopCallbacks.size(), 1u) << "announced after the menu's close resumed the stage";
  EXPECT_EQ(scene().firstChildOf<ItemGetPop>()->itemNo, 4);
  EXPECT_EQ(probe().getItemNo.next(), 0);
  EXPECT_TRUE(probe().isPaused());
}

TEST_F(PopupsTest, TheMenusRequestsOpenTheirPopupsOnTop) {
  play(OUDAN);
  scene().btnFlg = GameScene::BTN_MENU;
  frames(2);
  BaseMenuPop* menu = scene().firstChildOf<BaseMenuPop>();
  menu->openFlg = 1;
  frames(1);
  ASSERT_NE(scene().firstChildOf<HintPop>(), nullptr);
  EXPECT_EQ(menu->openFlg, 0);
  EXPECT_TRUE(onTop(scene().firstChildOf<HintPop>()));
  EXPECT_FALSE(scene().firstChildOf<HintPop>()->callBackFunction) << "from the menu, without a close callback";
  EXPECT_TRUE(probe().isPaused());
  frames(9);
  EXPECT_TRUE(popupShown("HintPop"));
  EXPECT_TRUE(popupShown("MenuPop")) << "the menu stays open below";
}

TEST_F(PopupsTest, TheMenuIsRefusedOnceTheResultPopupExists) {
  play(OUDAN);
  probe().gotoResult("BAD1");
  frames(26);
  ASSERT_NE(host().resultPop(), nullptr);
  scene().btnFlg = GameScene::BTN_MENU;
  frames(1);
  EXPECT_EQ(scene().firstChildOf<BaseMenuPop>(), nullptr);
  scene().btnFlg = GameScene::BTN_CAMERA;
  frames(1);
  EXPECT_EQ(scene().firstChildOf<CameraPop>(), nullptr) << "nor a snapshot once the result has started";
}

TEST_F(PopupsTest, ASnapshotFramesTheTileShownAndResumesWithItsTile) {
  play(TRASH, [](ProbeStage& p) { p.leftBtnOffFlg = 1; });
  ProbeStage& stage = probe();
  stage.rightMoveFlg = 1;
  frames(3);  // the scroll is under way: the photo frames the tile it leads to
  soundsSince();
  tapObject(*scene().cameraButton());
  CameraPop* camera = scene().firstChildOf<CameraPop>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->tileNo, 2);
  EXPECT_TRUE(stage.isPaused());
  auto played = soundsSince();
  EXPECT_EQ(std::count(played.begin(), played.end(), "SE_CAMERA"), 1);
  EXPECT_EQ(std::count(played.begin(), played.end(), "SE_BUTTON"), 0);
  ASSERT_TRUE(camera->photo()->bitmapData);
  auto& photo = *camera->photo()->bitmapData;
  EXPECT_EQ(photo.width(), 640);
  EXPECT_EQ(photo.height(), 1120);
  EXPECT_EQ(photo.getPixel32(10, 10) & 0xffffff, ProbeStage::TILE2_RGB);
  EXPECT_EQ(photo.getPixel32(630, 1110) & 0xffffff, ProbeStage::TILE2_RGB) << "the stage alone, without the item box";
  EXPECT_NE(camera->shareStr.find("第9話 - " + main->tables->getStageName(TRASH)), std::string::npos);

  frames(12);
  camera->btnFlg = CameraPop::BTN_CLOSE;
  frames(13);
  EXPECT_EQ(stage.closePopCallbacks, std::vector<int>{2});
  EXPECT_FALSE(stage.isPaused());
}

TEST_F(PopupsTest, TheStartButtonIsLeftOutOfTheSnapshot) {
  play(CINEMA, [](ProbeStage& p) { p.leftBtnOffFlg = 1; });
  platform::MovieClip* start = scene().startButton();
  ASSERT_TRUE(start->visible);
  platform::Point at = start->localToGlobal({0, 0});
  scene().btnFlg = GameScene::BTN_CAMERA;
  frames(1);
  auto& photo = *scene().firstChildOf<CameraPop>()->photo()->bitmapData;
  EXPECT_EQ(photo.getPixel32(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xffffff, ProbeStage::TILE1_RGB);
  EXPECT_TRUE(start->visible) << "shown again afterwards";

  // A stage that manages the button itself keeps it hidden after a snapshot.
  play(CINEMA, [](ProbeStage& p) {
    p.leftBtnOffFlg = 1;
    p.noStartBtnFlg = 1;
  });
  start = scene().startButton();
  EXPECT_FALSE(start->visible);
  start->visible = true;
  scene().btnFlg = GameScene::BTN_CAMERA;
  frames(1);
  EXPECT_FALSE(start->visible);
}

TEST_F(PopupsTest, TheSnapshotTextCarriesTheEpisodeNumber) {
  play(OUDAN);
  for (auto [stage, number] : {std::pair{33, "第32話 - "}, std::pair{43, "第40話 - "}, std::pair{2, "第2話 - "}}) {
    std::string text = CameraPop::shareTextOf(stage);
    EXPECT_EQ(text.find(std::string(number) + main->tables->getStageName(stage) + "\n"), 0u) << text;
    // The game's default has no server, so no link: the subject, then the hashtag.
    EXPECT_EQ(text, std::string(number) + main->tables->getStageName(stage) + "\n#ピポロン");
  }
}

TEST_F(PopupsTest, TheResultsRequestsOpenPopupsThatEndLikeTheResult) {
  play(OUDAN);
  scene().btnFlg = GameScene::BTN_MENU;
  frames(2);
  scene().firstChildOf<BaseMenuPop>()->openFlg = 2;  // the stage share, first from the menu
  frames(1);
  ASSERT_NE(scene().firstChildOf<StageSharePop>(), nullptr);
  EXPECT_FALSE(scene().firstChildOf<StageSharePop>()->callBackFunction);
  frames(10);
  scene().firstChildOf<StageSharePop>()->dogaCloseCommon();
  frames(12);
  scene().firstChildOf<BaseMenuPop>()->btnFlg = InGameMenuPop::BTN_CLOSE;
  frames(13);
  ASSERT_FALSE(probe().isPaused());

  probe().gotoResult("BAD1");
  frames(26);
  ResultPop* result = host().resultPop();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(onTop(result) || result->parent() == &scene());
  EXPECT_TRUE(scene().firstChildOf<StageSharePop>()->callBackFunction) << "given the result's close callback";

  soundsSince();
  result->openFlg = 1;
  frames(1);
  ASSERT_NE(scene().firstChildOf<HintPop>(), nullptr);
  EXPECT_TRUE(scene().firstChildOf<HintPop>()->callBackFunction);
  EXPECT_EQ(result->openFlg, 0);
  EXPECT_TRUE(onTop(scene().firstChildOf<HintPop>()));
  scene().firstChildOf<HintPop>()->dogaCloseCommon();
  frames(12);

  result->openFlg = 100 + 26;
  frames(1);
  ASSERT_NE(scene().firstChildOf<SharePop>(), nullptr);
  EXPECT_TRUE(onTop(scene().firstChildOf<SharePop>()));
  EXPECT_FALSE(scene().firstChildOf<SharePop>()->callBackFunction);
  EXPECT_EQ(result->openFlg, 0);
}

TEST_F(PopupsTest, TheLevelSelectFromTheResultOfABonusGame) {
  play(BONAS1);
  probe().gotoResult("BAD1");
  frames(26);
  ASSERT_NE(host().resultPop(), nullptr);
  soundsSince();
  host().resultPop()->openFlg = 3;
  frames(1);
  ASSERT_NE(scene().firstChildOf<StageLvSelPop>(), nullptr);
  EXPECT_TRUE(onTop(scene().firstChildOf<StageLvSelPop>()));
  EXPECT_TRUE(probe().isPaused());
  auto played = soundsSince();
  EXPECT_GE(std::count(played.begin(), played.end(), "SE_BUTTON"), 1);
}

namespace {

class RecordingServices : public PopServices {
 public:
  void openShare(const std::string& message, platform::BitmapDataPtr image, const std::string&) override {
    shared.push_back({message, image});
  }
  std::vector<std::pair<std::string, platform::BitmapDataPtr>> shared;
};

}  // namespace

TEST_F(PopupsTest, TheSnapshotSharesTheSameTextAndPhotoAsOftenAsAsked) {
  RecordingServices services;
  PopServices::install(&services);
  play(OUDAN);
  scene().btnFlg = GameScene::BTN_CAMERA;
  frames(12);
  CameraPop* camera = scene().firstChildOf<CameraPop>();
  for (int i = 0; i < 2; ++i) {
    camera->btnFlg = CameraPop::BTN_SHARE;
    frames(1);
  }
  PopServices::install(nullptr);
  ASSERT_EQ(services.shared.size(), 2u);
  EXPECT_EQ(services.shared[0], services.shared[1]);
  EXPECT_EQ(services.shared[0].first, camera->shareStr);
  EXPECT_EQ(services.shared[0].second, camera->photo()->bitmapData);
  EXPECT_EQ(camera->stat, 1) << "the popup stays open";
}

TEST_F(PopupsTest, ACloseTapDuringTheItemPopupsOpeningIsDropped) {
  play(OUDAN);
  probe().grant(1);
  frames(3);
  ItemGetPop* popup = scene().firstChildOf<ItemGetPop>();
  ASSERT_TRUE(popup->isPlaying());
  popup->closeCommon();  // what its close button does
  frames(12);
  EXPECT_EQ(popup->stat, 1) << "open until tapped again";
  EXPECT_EQ(popup->closeFlg, 0);
  EXPECT_TRUE(popupShown("ItemGetPop"));
}

// Two fingers around an announced item: the menu or the camera pressed in a quick tap
// some frames before or after the stage grants an item (in the gap before the grant's
// frame, in it, while the item popup opens, stands or closes), or the camera and then
// the menu a frame later. Only one pausing popup ever stands: a press while another
// stands is dropped, a grant waits while the menu or the snapshot stands. The player
// closes whatever comes up through its close button, and the play goes on.
namespace {

struct TwoPresses {
  const char* name;
  const char* first;   // "menu" or "camera"
  const char* second;  // "" or the other button, a frame after the first
  bool withGrant;
};
void PrintTo(const TwoPresses& c, std::ostream* os) { *os << c.name; }

class TwoPausesTest : public PopupsTest, public ::testing::WithParamInterface<TwoPresses> {
 protected:
  const platform::DisplayObject& button(const std::string& kind) {
    if (kind == "menu") return *scene().header().menuButton();
    return *scene().cameraButton();
  }
  // A quick tap: press and release in one gap.
  void quickTap(const platform::DisplayObject& object) {
    platform::Rect b = object.getBounds(nullptr);
    press(b.x + b.width / 2, b.y + b.height / 2);
    release(b.x + b.width / 2, b.y + b.height / 2);
  }
  std::vector<std::string> pausingPopupsShown() {
    std::vector<std::string> shown;
    for (const char* name : {"MenuPop", "CameraPop", "ItemGetPop"})
      if (popupShown(name)) shown.push_back(name);
    return shown;
  }
  // One frame, and never two pausing popups on screen after it.
  void step(const std::string& when) {
    frames(1);
    auto shown = pausingPopupsShown();
    if (shown.size() > 1) {
      ++overlaps;
      ADD_FAILURE() << when << ": " << shown[0] << " and " << shown[1] << " stand at once";
    }
  }
  // The close of the popup that stands open and settled, if one does.
  const platform::DisplayObject* closeToTap() {
    ItemGetPop* item = scene().firstChildOf<ItemGetPop>();
    if (item && item->stat == 1 && !item->isPlaying()) return item->findDescendant("_closeBtn").get();
    BaseMenuPop* menu = scene().firstChildOf<BaseMenuPop>();
    if (menu && menu->getIsStat() == 1 && !menu->isPlaying() && menu->currentFrame() == BaseMenuPop::OPEN_END_FRAME)
      return menu->findDescendant("_closeBtn").get();
    CameraPop* camera = scene().firstChildOf<CameraPop>();
    if (camera && camera->stat == 1 && !camera->isPlaying()) return camera->findDescendant("_closeBtn").get();
    return nullptr;
  }
  // The player closes each popup that comes up, through its button, until none stands
  // and the stage plays; false when that never comes.
  bool closeEverything(const std::string& when) {
    for (int n = 0; n < 200 && overlaps == 0; ++n) {
      if (pausingPopupsShown().empty() && !probe().isPaused() && probe().getItemNo.empty()) return true;
      if (const platform::DisplayObject* close = closeToTap()) {
        platform::Rect b = close->getBounds(nullptr);
        press(b.x + b.width / 2, b.y + b.height / 2);
        step(when);
        release(b.x + b.width / 2, b.y + b.height / 2);
      }
      step(when);
    }
    return false;
  }
  int overlaps = 0;
};

}  // namespace

TEST_P(TwoPausesTest, OnlyOnePausingPopupStandsAndThePlayerAlwaysGetsOut) {
  const TwoPresses& c = GetParam();
  // The press some frames before the grant (negative) up to well after it, when the
  // item popup closes.
  for (int offset = c.withGrant ? -3 : 0; offset <= (c.withGrant ? 24 : 0); ++offset) {
    const std::string when =
        std::string(c.name) + (c.withGrant ? ", pressed " + std::to_string(offset) + " frames after the grant" : "");
    play(OUDAN);
    overlaps = 0;
    if (c.withGrant && offset < 0) {
      quickTap(button(c.first));
      for (int n = 0; n < -offset; ++n) step(when);
    }
    if (c.withGrant) probe().grant(1);
    // The player closes the item popup as soon as it stands open, so that the later
    // presses fall in its closing and after it.
    bool closedItem = false;
    for (int n = 0; n < offset; ++n) {
      step(when);
      if (ItemGetPop* item = scene().firstChildOf<ItemGetPop>(); !closedItem && item && item->stat == 1 && !item->isPlaying()) {
        quickTap(*item->findDescendant("_closeBtn"));
        closedItem = true;
      }
    }
    if (!c.withGrant || offset >= 0) quickTap(button(c.first));
    if (*c.second) {
      step(when);
      quickTap(button(c.second));
    }
    ASSERT_TRUE(closeEverything(when)) << when << ": the player is stuck (on screen: "
                                       << hooks.check("popup", {"ItemGetPop"})->seen << ")";
    ASSERT_EQ(overlaps, 0) << when;
    if (c.withGrant) {
      EXPECT_EQ(boxItems(), std::vector<int>{1}) << when << ": the item is in the box";
    }
    for (const char* name : {"MenuPop", "CameraPop", "ItemGetPop"}) EXPECT_FALSE(popupShown(name)) << when << ": " << name;
    if (scene().firstChildOf<ItemGetPop>()) {
      EXPECT_EQ(scene().firstChildOf<ItemGetPop>()->stat, 0) << when;
    }
    if (scene().firstChildOf<BaseMenuPop>()) {
      EXPECT_EQ(scene().firstChildOf<BaseMenuPop>()->getIsStat(), 0) << when;
    }
    if (scene().firstChildOf<CameraPop>()) {
      EXPECT_EQ(scene().firstChildOf<CameraPop>()->stat, 0) << when;
    }
    EXPECT_NE(probe()._step, STAGE_BASE::STEP_STOP) << when << ": the stage plays again";

    // Once all has gone, a press opens its popup again, and its close ends the pause.
    frames(3);  // past the button's 100 ms guard
    quickTap(button(c.first));
    frames(3);
    EXPECT_TRUE(probe().isPaused()) << when << ": pressed again, the popup opens";
    ASSERT_TRUE(closeEverything(when)) << when << ": pressed again";
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(AroundAnItem, TwoPausesTest,
                         ::testing::Values(TwoPresses{"menu", "menu", "", true}, TwoPresses{"camera", "camera", "", true},
                                           TwoPresses{"camera then menu", "camera", "menu", false},
                                           TwoPresses{"menu then camera", "menu", "camera", false}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });
