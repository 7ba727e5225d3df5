#include "system/MainShori.h"

#include "Main.h"
#include "platform/runtime.h"
#include "platform/stage.h"
#include "system/AdManager.h"
#include "system/BaseSharedObject.h"
#include "system/SaveData/Migration.h"
#include "system/SceneController.h"

namespace {
MainShori* gInstance = nullptr;
}

MainShori::MainShori() : SystemBaseClass("MainShori") {
  if (!gInstance) {
    gInstance = this;
    chudanSystemFlg = false;
  }
}

MainShori::~MainShori() {
  stopListening();
  if (gInstance == this) gInstance = nullptr;
}

MainShori* MainShori::instance() { return gInstance; }

void MainShori::init(const std::string& lang, bool enableDebugLog) {
  main = Main::getInstance();
  isEnabledDebugLog = enableDebugLog;
  if (!main) return;
  platform::Runtime& runtime = platform::Runtime::current();
  platform::Stage& stage = runtime.stage();

  if (main->so) {
    Migration migration;
    migration.migrate(main->so->data);
    main->so->flush();
  }
  stage.color = 0x000000;
  if (getFromDB("install", 0).toInt() == 0) setForDB("System.EventUserKubun", 1, true);
  airVer = runtime.app().runtimeVersion;
  vNo = runtime.app().applicationVersion;

  stage.scaleMode = "noScale";
  STAGE_WIDTH = stage.stageWidth();
  STAGE_HEIGHT = stage.stageHeight();
  main->fps = static_cast<int>(stage.frameRate);
  stage.quality = "low";
  stage.scaleMode = "showAll";

  // The desktop shows the whole stage and nothing around it.
  screenResolutionX = Main::stageWidth;
  screenResolutionY = Main::stageHeight;
  originalDisplayWidth = main->displayWidth = Main::stageWidth;
  originalDisplayHeight = main->displayHeight = Main::stageHeight;
  screenScale = screenResolutionX / main->displayWidth;
  main->adjY = 0;

  main->adManager = std::make_shared<AdManager>(lang);
  optIn = std::make_unique<MyOptIn>([this] { initAfterOptIn(); });
  listenToWindow();
}

void MainShori::initAfterOptIn() {
  logInfo("initAfterOptIn() @ オプトイン完了後の初期化処理");
  if (main && main->adManager) main->adManager->setup("", true);
}

void MainShori::deactivate(bool fromSystem) {
  onDeactivate();
  if (fromSystem) chudanSystemFlg = true;
  if (!main || main->chudanFlg == 1) return;
  main->chudanFlg = 1;
  if (main->sceneController) main->sceneController->_chudan();
  if (main->adManager) {
    main->adManager->onDeactivate();
    main->adManager->hideAllAds();
  }
  if (optIn) optIn->onDeactivate();
  main->deactivateCallback();
  platform::Stage& stage = platform::Runtime::current().stage();
  main->fps = static_cast<int>(stage.frameRate);
  stage.frameRate = 0;
}

void MainShori::activate(bool fromSystem) {
  onActivate();
  if (chudanSystemFlg && !fromSystem) return;
  if (!main || main->chudanFlg == 0) return;
  main->chudanFlg = 0;
  platform::Runtime::current().stage().frameRate = main->fps;
  main->activateCallback();
  if (optIn) optIn->onActivate();
  if (main->adManager) {
    main->adManager->onActivate();
    main->adManager->unHideAllAds();
  }
  if (main->sceneController) main->sceneController->_active();
  if (fromSystem) chudanSystemFlg = false;
}

void MainShori::exit() {
  Main* app = Main::getInstance();
  SystemBaseClass::exit();
  if (app) app->exitCallback();
  platform::Runtime::current().app().exit();
}

void MainShori::listenToWindow() {
  stopListening();
  auto& app = platform::Runtime::current().app();
  app_ = &app;
  activateId_ = app.addEventListener(platform::Event::ACTIVATE, [this](platform::Event&) { activate(false); });
  deactivateId_ = app.addEventListener(platform::Event::DEACTIVATE, [this](platform::Event&) { deactivate(false); });
  exitingId_ = app.addEventListener(platform::Event::EXITING, [this](platform::Event&) { exit(); });
}

void MainShori::stopListening() {
  if (!app_) return;
  app_->removeEventListener(platform::Event::ACTIVATE, activateId_);
  app_->removeEventListener(platform::Event::DEACTIVATE, deactivateId_);
  app_->removeEventListener(platform::Event::EXITING, exitingId_);
  app_ = nullptr;
}
