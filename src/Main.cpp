#include "Main.h"

#include <algorithm>

#include "ButtonManager.h"
#include "GameScene.h"
#include "SelectScene.h"
#include "SoundDG.h"
#include "StickerScene.h"
#include "Tables.h"
#include "TitleScene.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Loading.h"
#include "lib/MyMove.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "lib/TapEffect/TapEffectManager.h"
#include "lib/TextManager.h"
#include "platform/library.h"
#include "platform/mouse_event.h"
#include "platform/runtime.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/MyClickManager.h"
#include "system/MyDB.h"
#include "system/MySqlLite.h"
#include "system/SceneController.h"
#include "tessel/core/Log.h"
#include "tessel/core/DisplayInfo.h"
#include "tessel/utility/Device.h"

Main* Main::_instance = nullptr;

namespace {

const char* const kMainClass = "Main";

// The data files, in the order start-up adds them.
const char* const kDataFiles[] = {"stageData.txt",        "hintData.txt",         "stickerData.txt",
                                  "BonusStageData.txt",   "Bonas1_FoodData.txt",  "Bonas2_StageData.txt",
                                  "Bonas3_StageData.txt"};

// A picture of the art, or none while the art does not declare it.
platform::BitmapDataPtr embeddedBitmap(const std::string& className) {
  auto& library = platform::Library::global();
  if (!library.find(className)) return nullptr;
  return library.createBitmapData(className);
}

}  // namespace

Main::Main()
    : titleSceneClass(&TitleScene::sceneClass()), mainShori(std::make_unique<MainShori>()), myDB(std::make_unique<MyDB>()) {
  // A start-up that fails part-way (the art not loaded, say) must not leave a
  // half-built object behind as the singleton.
  try {
    startUp();
  } catch (...) {
    if (_instance == this) _instance = nullptr;
    throw;
  }
}

// Parts that hold references to others go first: the progress reads the tables.
Main::~Main() {
  if (app_) app_->removeEventListener(platform::KeyboardEvent::KEY_DOWN, keyDownId_);
  sceneController.reset();
  stickerScene.reset();
  selectScene.reset();
  gameScene.reset();
  bitmapDataMaster.reset();
  pro.reset();
  tables.reset();
  textManager.reset();
  mainShori.reset();
  if (_instance == this) _instance = nullptr;
}

Main* Main::getInstance() { return _instance; }

void Main::startUp() {
  platform::Runtime& runtime = platform::Runtime::current();

  // step 1
  if (_instance) return;
  // step 2
  _instance = this;

  // step 3
  so = MySqlLite::getLocal(appPrefix);

  // step 4
  mainShori->init();

  // step 5
  tessel::Device::display().setup(runtime.stage());

  // step 6
  app_ = &runtime.app();
  keyDownId_ = app_->addEventListener(platform::KeyboardEvent::KEY_DOWN, [this](platform::Event& e) {
    if (auto* key = e.as<platform::KeyboardEvent>()) keyDown(*key);
  });

  // step 7
  adManager->useJishaZengamen();
  adManager->useJishaWall(embeddedBitmap("JishaHaikei"), embeddedBitmap("JishaCloseBtn"), embeddedBitmap("JishaTitle"));
  adManager->useInterAdMC([this](bool video, const std::string& kind) { interAdStartCallback(video, kind); },
                          [this](bool video, const std::string& kind) { interAdEndCallback(video, kind); });
  adManager->setHouchiOn(true);
  adManager->setChudanFukkiOn(true);
  adManager->setNetworkWatcher(true, titleSceneClass);

  // step 8
  sceneController = std::make_shared<SceneController>(
      this, adManager.get(), [this](const SceneClass* before, const SceneClass* next) {
        return interAdCheckCallback(before, next);
      });
  sceneController->set_fps_ok_per(80);
  sceneController->set_fps_ok_sec(1);
  sceneController->registScence(TitleScene::sceneClass());
  sceneController->registScence(GameScene::sceneClass());
  sceneController->registScence(SelectScene::sceneClass());
  sceneController->registScence(StickerScene::sceneClass());

  // step 9
  myClickManager = std::make_unique<MyClickManager>();
  tapEffectManager = std::make_unique<TapEffectManager>(*this, true);
  // No tap effect is drawn behind the loading curtain or an ad layer.
  tapEffectManager->setCurtainShownQuery(
      [this] { return sceneController && sceneController->loading && sceneController->loading->isShown(); });
  tapEffectManager->setAdLayerShownQuery([this] {
    return adManager && (adManager->isShownInterAdMC() || adManager->isShownJishaZengamen() ||
                         adManager->isShownJishaWall() || adManager->isPlayingVideoAd());
  });

  // The progress reads the stage table through `tables`, which must exist when the
  // progress is made. The tables and the text manager only hold on to their files
  // here; nothing is read before step 13 and nothing parsed before the first use.
  // step 10
  textManager = std::make_unique<TextManager>();
  tables = std::make_unique<Tables>(*textManager);
  pro = std::make_unique<Pro>(*so, *tables);

  // step 11
  soundMaster = std::make_unique<SoundMaster>(this);
  SoundDG::regist(this);
  MyMove::setDefaultSoundPlayer([](const std::string& name) { SoundDG::playSE(name); });
  soundMaster->muteSet();
  soundMaster->initMasterVolume();

  // step 12
  bitmapDataMaster = std::make_unique<BitmapDataMaster>(*tables, *pro);

  // step 13
  for (const char* file : kDataFiles) textManager->addFile(file);

  // step 14
  pro->createPlayData();

  // step 15
  myDB->_install(so);

  // step 16
  sceneController->onetime_set_fps_ok_per(60);
  sceneController->onetime_set_fps_ok_sec(0.1);

  // step 17
  gameScene = std::make_shared<GameScene>();
  buttonManager = std::make_unique<ButtonManager>();
  selectScene = std::make_shared<SelectScene>();
  stickerScene = std::make_shared<StickerScene>();

  // step 18
  sceneController->toScene(TitleScene::sceneClass());

  // step 19
  addEventListener(platform::Event::ADDED_TO_STAGE, [this](platform::Event&) {
    perspectiveFieldOfView = 55;
    perspectiveProjectionCenter = {320, 480};
  });
}

void Main::setSoundNg(int value) {
  soundFlg = std::clamp(value, 0, 1);
  if (!so) return;
  so->data["soundFlg"] = soundFlg;
  so->flush();
}

bool Main::interAdCheckCallback(const SceneClass* before, const SceneClass* next) {
  const int changeCount = adManager ? adManager->getLastInterChangeCnt() : 0;
  const int interSec = adManager ? adManager->getLastInterSec() : 0;
  const int rewardSec = adManager ? adManager->getLastRewardVideoSec() : 0;
  logInfo("************** interAdCheckCallback ***************");
  logInfo("前のシーン: " + sceneClassName(before));
  logInfo("次のシーン: " + sceneClassName(next));
  logInfo("前回インステ表示してからのシーンチェンジ数: " + std::to_string(changeCount));
  logInfo("前回インステ表示してから経過した秒数: " + std::to_string(interSec));
  logInfo("前回リワード表示してから経過した秒数: " + std::to_string(rewardSec));

  if (!before || !pro) return false;
  if (!pro->checkInterConditions(3)) return false;
  const SceneClass* title = titleSceneClass;
  const SceneClass* game = &GameScene::sceneClass();
  const SceneClass* select = &SelectScene::sceneClass();
  const SceneClass* sticker = &StickerScene::sceneClass();
  if (before == title || next == title) return false;
  if (before == sticker || next == sticker) return false;
  if (before == select && next == game) return false;
  // Stage 31 just cleared for the first time: its clear mark plays on the select screen first.
  if (before == game && next == select && pro->getStageSelectNo() == 31 &&
      pro->getStageState(31) == Tables::STEP_CLEAR_TAIKI)
    return false;
  int waitSec = 120;
  if (pro->getInterClearFlg() > 0) {
    pro->resetInterClearFlg();
    waitSec = 60;
    pro->resetFirstClearFlg();
  }
  return interSec >= waitSec;
}

void Main::interAdStartCallback(bool isVideoAd, const std::string& kind) {
  logInfo(std::string("interAdStartCallback() @ ") + (isVideoAd ? "動画" : "静止") + "インステ開始。 区分: " + kind);
}

void Main::interAdEndCallback(bool isVideoAd, const std::string& kind) {
  logInfo(std::string("interAdEndCallback() @ ") + (isVideoAd ? "動画" : "静止") + "インステ終了。 区分: " + kind);
}

void Main::appStartCallback() { logInfo("appStartCallback() @ アプリ起動。"); }

void Main::activateCallback() { logInfo("activateCallback() @ アプリ復帰。"); }

void Main::deactivateCallback() { logInfo("deactivateCallback() @ アプリ中断。"); }

void Main::exitCallback() { logInfo("exitCallback() @ アプリ終了。"); }

void Main::rebootCallback() { logInfo("rebootCallback() @ ゲーム再起動。"); }

void Main::serverTimeUpdatedCallback(const platform::Value& eventData) {
  logInfo("serverTimeUpdatedCallback() @ サーバー時刻更新: " + eventData.toString());
}

// The back key never leaves the app; ads in front close first, and a popup open in
// the scene makes no difference.
void Main::keyDown(platform::KeyboardEvent& event) {
  event.preventDefault();
  if (event.keyCode() != platform::KeyboardEvent::BACK) return;
  // A playing video ad holds the screen: on a phone the key goes to the video, and the
  // scene under it must not change before its result arrives.
  if (adManager && adManager->isPlayingVideoAd()) return;
  if (adManager && adManager->isShownJishaZengamen()) {
    adManager->closeJishaZengamen();
    return;
  }
  if (adManager && adManager->isShownJishaWall()) {
    adManager->closeJishaWall();
    return;
  }
  if (adManager && adManager->isShownInterAdMC()) {
    adManager->closeInterAdMC();
    return;
  }
  if (!sceneController) return;
  const SceneClass* running = sceneController->getStartClass();
  if (running == &SelectScene::sceneClass()) sceneController->toScene(*titleSceneClass);
  else if (running == &GameScene::sceneClass() || running == &StickerScene::sceneClass())
    sceneController->toScene(SelectScene::sceneClass());
}

void Main::playSE(const std::string& name) {
  if (_instance && _instance->soundMaster) _instance->soundMaster->playSE(name);
}

void Main::playBGM(const std::string& name) {
  if (_instance && _instance->soundMaster) _instance->soundMaster->playBGM(name);
}

void Main::logInfo(const std::string& text) const { tessel::Log::logInfo(kMainClass, text); }
