/*
 * Takes the application through start-up, suspend, resume, restart and exit, mostly by writing to
 * the application object and calling its managers. init() migrates the save, works out the display
 * size, creates the services and only then listens to the window. deactivate() and activate() are
 * a pair held together by main->chudanFlg, with chudanSystemFlg marking suspensions that only a
 * system call may end. The time saved on suspend lets the resume choose between a restart and a
 * possible interstitial.
 */
#include "system/MainShori.h"

#include <algorithm>
#include <cmath>

#include "Main.h"
#include "lib/Loading.h"
#include "lib/SoundMaster.h"
#include "platform/device_facts.h"
#include "platform/runtime.h"
#include "platform/stage.h"
#include "system/AdManager.h"
#include "system/BaseSharedObject.h"
#include "system/MyAnalytics.h"
#include "system/MyClickManager.h"
#include "system/MyFirebase.h"
#include "system/MyIDFA.h"
#include "system/MyNotifications.h"
#include "system/MyOptIn.h"
#include "system/MyPushNotifications.h"
#include "system/MyShare.h"
#include "system/MyTenjin.h"
#include "system/MyUMP.h"
#include "system/SaveData/Migration.h"
#include "system/SceneController.h"
#include "tessel/utility/Device.h"

namespace {

// The first object made; another made while it lives does not replace it. The static _active and
// _chudan act on it.
MainShori* gInstance = nullptr;

const char* const kBar = "_________________________";

// A phone's app fills its screen; the desktop window shows the stage as it is.
bool isDesktop() { return tessel::Device::isWindows(); }

}  // namespace

MainShori::MainShori() : SystemBaseClass("MainShori"), activationMs_(nowMs()) {
  if (!gInstance) {
    gInstance = this;
    chudanSystemFlg = false;
  }
}

MainShori::~MainShori() {
  // The window and frame handlers hold a bare this, so both sets must come off before the object
  // goes.
  stopListening();
  removeSoundCheck();
  if (gInstance == this) gInstance = nullptr;
}

MainShori* MainShori::instance() { return gInstance; }

// This platform keeps the two version texts of the application descriptor on the
// application object itself.
std::string MainShori::getAirVerFromManifest() {
  const std::string& version = platform::Runtime::current().app().runtimeVersion;
  return version.empty() ? "0" : version;
}

std::string MainShori::getAppVerFromManifest() { return platform::Runtime::current().app().applicationVersion; }

double MainShori::nowMs() { return platform::Runtime::current().clock().epochMs(); }

long long MainShori::nowSec() { return static_cast<long long>(std::floor(nowMs() / 1000)); }

// ---- start-up ----

void MainShori::init(const std::string& lang, bool enableDebugLog) {
  main = Main::getInstance();
  isEnabledDebugLog = enableDebugLog;
  if (!main) {
    logError("init() @ no application object; nothing is set up.");
    return;
  }
  platform::Runtime& runtime = platform::Runtime::current();
  platform::Stage& stage = runtime.stage();

  // The save is migrated and written before the settings further down are read from it.
  migration = std::make_unique<Migration>();
  if (main->so) {
    migration->migrate(main->so->data);  // changes the store's map in place
    main->so->flush();
  }
  stage.color = 0x000000;
  if (getFromDB("install", 0).toInt() == 0) setForDB("System.EventUserKubun", 1, true);
  airVer = getAirVerFromManifest();
  vNo = getAppVerFromManifest();

  // Touch already arrives as raw pointer events here; there are no gestures to turn off.
  if (tessel::Device::isIos()) {
    runtime.app().systemIdleMode = "keepAwake";
    // The ambient playback mode (other apps' sound goes on) has no desktop counterpart.
  }

  // The stage is measured while unscaled; showAll is set again once the size has been read.
  stage.scaleMode = "noScale";
  const platform::DeviceFacts& facts = platform::deviceFacts();
  STAGE_WIDTH = isDesktop() ? stage.stageWidth() : facts.screenResolutionX;
  STAGE_HEIGHT = isDesktop() ? stage.stageHeight() : facts.screenResolutionY;
  main->fps = static_cast<int>(stage.frameRate);
  stage.quality = "low";
  stage.scaleMode = "showAll";

  fitDisplay();

  // Made before the services, because the consent step created last may lead to initAfterOptIn(),
  // which passes its answers to the ad manager.
  main->adManager = std::make_shared<AdManager>(lang);
  createServices();
  listenToWindow();
}

// The logical display: the stage widened or heightened to the screen's shape, kept
// at 640 x 1120 on the desktop, its height capped, and the vertical shift of the
// layout that goes with it.
void MainShori::fitDisplay() {
  main->displayWidth = Main::stageWidth;
  main->displayHeight = Main::stageHeight;
  kuroobiFlg = false;

  const platform::DeviceFacts& facts = platform::deviceFacts();
  const double resX = isDesktop() ? Main::stageWidth : facts.screenResolutionX;
  const double resY = isDesktop() ? Main::stageHeight : facts.screenResolutionY;
  screenResolutionX = resX;
  screenResolutionY = resY;

  // Compared cross-multiplied, so a screen of exactly the stage's shape is never off
  // by a rounding error.
  const double screenShape = resY * Main::stageWidth;
  const double stageShape = resX * Main::stageHeight;
  if (resX > 0 && resY > 0 && screenShape != stageShape) {
    // With a 640 x 1120 stage, a 1536 x 2048 screen is wider in shape and gives a width of 1120 *
    // 1536 / 2048 = 840. A 1080 x 2160 screen is taller and gives a height of 640 * 2160 / 1080 =
    // 1280.
    if (screenShape < stageShape) main->displayWidth = static_cast<int>(Main::stageHeight * resX / resY);
    else main->displayHeight = static_cast<int>(Main::stageWidth * resY / resX);
  }
  // Taken before the height is capped, so these two keep the full shape of the screen.
  originalDisplayWidth = main->displayWidth;
  originalDisplayHeight = main->displayHeight;

  if (isDesktop()) {
    main->displayHeight = Main::stageHeight;
    main->displayWidth = Main::stageWidth;
  }
  if (main->displayHeight > main->displayHeightMax) {
    main->displayHeight = main->displayHeightMax;
    if (Main::stageHeight == 960 || USE_FILL_BLACK) {
      logInfo("init() @ 黒帯を使用します。");
      kuroobiFlg = true;
    }
  }

  // Screen pixels for one display unit, along the shorter side: a 1080 pixel wide screen on a 640
  // wide display gives 1.6875.
  screenScale = main->displayWidth > main->displayHeight ? resY / main->displayHeight : resX / main->displayWidth;

  // Half of the extra height, at most 80: on a 1120 high stage a display of 1180 shifts by 30, and
  // one of 1300 by 80 instead of 90. A display that was only widened shifts by 0.
  int adjY = (main->displayHeight - Main::stageHeight) / 2;
  adjY = std::min(adjY, 80);
  if (tessel::Device::isIos() && tessel::Device::hasDynamicIsland()) adjY = std::min(adjY, 50);
  main->adjY = adjY;
}

// The consent chain goes last: on creation it asks the consent service at once and
// reads the push, tracking and consent services.
void MainShori::createServices() {
  share = std::make_unique<MyShare>();
  pushNotification = std::make_unique<MyPushNotifications>();
  pushNotification->initialize();
  notification = std::make_unique<MyNotifications>();
  analytics = std::make_unique<MyAnalytics>();
  firebase = std::make_unique<MyFirebase>();
  tenjin = std::make_unique<MyTenjin>();
  tenjin->updatePostbackConversionValue(true);
  idfa = std::make_unique<MyIDFA>();
  ump = std::make_unique<MyUMP>();
  optIn = std::make_unique<MyOptIn>([this] { initAfterOptIn(); });
}

// No guard of its own: each call repeats the three set-ups with the answers of the moment.
void MainShori::initAfterOptIn() {
  logInfo("initAfterOptIn() @ オプトイン完了後の初期化処理");
  // The callback may come while MyOptIn is still being constructed and optIn is not yet assigned,
  // so nothing here uses optIn.
  if (firebase) firebase->initialize();
  if (tenjin && ump) tenjin->setOptInOut(ump->isConsentObtained());
  if (main && main->adManager) {
    // A missing consent service counts as no permission to request ads.
    main->adManager->setup(idfa ? idfa->idfa() : std::string(), ump ? ump->canRequestAds() : false);
  }
}

// ---- suspend and resume ----

void MainShori::deactivate(bool fromSystem) {
  onDeactivate();
  logDebug(std::string(kBar) + " アプリ中断" + (fromSystem ? "(システム呼び出し)" : "") + " " + kBar);
  if (fromSystem) {
    // Set before the check for a running suspension, so a system call that arrives during an
    // ordinary one is still recorded.
    chudanSystemFlg = true;
    logDebug("activate() @ システム中断 ON");
  }
  if (!main) return;
  if (main->chudanFlg == 1) {
    logDebug("deactivate() @ すでに中断しているのでスキップ。");
    return;
  }
  main->chudanFlg = 1;
  platform::Runtime& runtime = platform::Runtime::current();
  if (tessel::Device::isIos()) runtime.app().systemIdleMode = "normal";

  if (main->so) {
    // Adds the time since the last resume. It needs main->so, which is checked here and not inside
    // addPlayTime().
    addPlayTime();
    // checkReboot() measures the absence from this value.
    main->so->data["System.LastLaunch"] = nowSec();
    main->so->flush();
    logDebug("deactivate() @ LastLaunch: " + main->so->data["System.LastLaunch"].toString());
    logDebug("deactivate() @ PlayTimeSec: " + main->so->data["System.PlayTimeSec"].toString());
  }
  if (main->myClickManager) main->myClickManager->moveTimerStopAll();
  if (main->sceneController) main->sceneController->_chudan();
  if (main->soundMaster) {
    main->soundMaster->chudanBGM(true);
    main->soundMaster->chudanSEAll(true);
  }
  if (main->adManager) {
    main->adManager->onDeactivate();
    main->adManager->hideAllAds();
  }
  if (analytics) analytics->onDeactivate();
  if (optIn) optIn->onDeactivate();
  if (tenjin) tenjin->onDeactivate();
  main->deactivateCallback();

  runtime.sound().stopAll();
  addSoundCheck();
  platform::Stage& stage = runtime.stage();
  // The rate is kept before it drops to 0, and activate() puts it back. A second pass would keep
  // 0, which the chudanFlg check above prevents.
  main->fps = static_cast<int>(stage.frameRate);
  stage.frameRate = 0;
}

void MainShori::activate(bool fromSystem) {
  onActivate();
  logDebug(std::string(kBar) + " アプリ復帰" + (fromSystem ? "(システム呼び出し)" : "") + " " + kBar);
  // During a system suspension the window's own activate event is ignored; only a call with
  // fromSystem goes on.
  if (chudanSystemFlg && !fromSystem) {
    logDebug("activate() @ システム中断中なのでスキップ。");
    return;
  }
  if (!main || main->chudanFlg == 0) {
    logDebug("activate() @ 中断していないためスキップ。");
    return;
  }
  main->chudanFlg = 0;
  platform::Runtime& runtime = platform::Runtime::current();
  if (tessel::Device::isIos()) runtime.app().systemIdleMode = "keepAwake";

  // The check must be gone before the music resumes, or its next frame would stop every sound
  // again.
  removeSoundCheck();
  runtime.stage().frameRate = main->fps;
  // Play time counts from here, so the time spent suspended is left out.
  activationMs_ = nowMs();
  main->activateCallback();

  if (optIn) optIn->onActivate();
  if (analytics) analytics->onActivate();
  if (tenjin) tenjin->onActivate();
  if (pushNotification) pushNotification->checkAuthStatusUpdate();
  if (notification) notification->cancelReservedNotifications();

  if (main->soundMaster) {
    main->soundMaster->rePlayBGM(true);
    main->soundMaster->rePlaySEAll(true);
  }
  if (main->adManager) {
    main->adManager->onActivate();
    main->adManager->unHideAllAds();
  }
  if (main->sceneController) main->sceneController->_active();

  if (checkReboot()) {
    reboot(main);
    return;
  }
  showInterAd();
  // Cleared last, because checkReboot() and showInterAd() both read it: a return from a system
  // suspension neither restarts the game nor shows an interstitial.
  if (fromSystem) chudanSystemFlg = false;
}

// A clock set back since the last resume adds nothing.
void MainShori::addPlayTime() {
  const double now = nowMs();
  if (activationMs_ > now) return;
  const long long stored = getFromDB("System.PlayTimeSec", 0).toInt();
  // With 100 seconds stored and 2500 ms since the resume, floor(102.5) stores 102. activationMs_
  // does not move here, so a second call without a resume would count the same span again.
  main->so->data["System.PlayTimeSec"] = static_cast<long long>(std::floor(stored + (now - activationMs_) / 1000));
}

// An absence under the program's own native view never reboots.
bool MainShori::checkReboot() {
  if (chudanSystemFlg || !main) return false;
  const long long now = nowSec();
  const long long lastLaunch = getFromDB("System.LastLaunch", 0).toInt();
  const long long away = now - lastLaunch;
  logDebug("checkReboot() @ Now: " + std::to_string(now));
  logDebug("checkReboot() @ LastLaunch: " + std::to_string(lastLaunch));
  logDebug("checkReboot() @ 前回中断時からの経過秒数: " + std::to_string(away));
  // No suspend time has been saved yet, so there is no absence to measure.
  if (lastLaunch == 0) return false;
  // A setting of 30 minutes restarts from 1800 seconds on, not at 1799. A clock set back gives a
  // negative absence and no restart.
  return away >= static_cast<long long>(main->rebootMinutes) * 60;
}

// The process keeps running: ads are closed and reset, sounds stopped, and the title scene takes
// over. The save and the services stay as they are.
void MainShori::reboot(Main* app) {
  logDebug(std::string(kBar) + " ゲーム再起動 " + kBar);
  if (!app) return;
  app->rebootCallback();
  chudanSystemFlg = false;
  if (app->adManager) {
    app->adManager->closeAllAdsAndJisha();
    app->adManager->reset();
  }
  if (app->soundMaster) {
    app->soundMaster->stopBGM();
    app->soundMaster->stopSEAll();
  }
  if (app->sceneController && app->titleSceneClass) app->sceneController->toScene(*app->titleSceneClass);
}

// No minimum time since the last interstitial applies on a resume.
void MainShori::showInterAd() {
  if (chudanSystemFlg) return;
  if (!optIn || !optIn->optInCompleted) return;
  // main is used unchecked, as activate() has already made sure of it.
  AdManager* ads = main->adManager.get();
  if (!ads) return;
  if (!ads->getChudanFukkiOn()) return;
  if (!ads->isReadyInterAdRectan()) return;
  if (ads->isShownJishaZengamen()) return;
  SceneController* controller = main->sceneController.get();
  // No interstitial goes up while the loading curtain is on the display list.
  if (controller && controller->loading && controller->loading->isShown()) return;
  logDebug("showInterAd() @ 中断復帰で静止インステ表示します。");
  ads->showInterAdMC(InterAdType::CHUDAN);
  if (controller) controller->blackObiDisplay();
}

// Whatever frames still come while suspended keep every sound stopped.
void MainShori::addSoundCheck() {
  // An earlier check is dropped first, since its id would be overwritten and it could no longer be
  // removed.
  removeSoundCheck();
  soundCheckOwner_ = main;
  soundCheckId_ = main->addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) {
    logDebug("エンターフレーム15分で回る");
    platform::Runtime::current().sound().stopAll();
  });
}

void MainShori::removeSoundCheck() {
  // The stored pointer is compared with the current instance before it is used, because the
  // application object may have gone since. In that case only the id and pointer are cleared.
  if (soundCheckId_ && soundCheckOwner_ && soundCheckOwner_ == Main::getInstance()) {
    soundCheckOwner_->removeEventListener(platform::Event::ENTER_FRAME, soundCheckId_);
  }
  soundCheckId_ = 0;
  soundCheckOwner_ = nullptr;
}

// ---- the end ----

void MainShori::exit() {
  logDebug(std::string(kBar) + " アプリ終了 " + kBar + " ");
  SystemBaseClass::exit();
  if (notification) notification->dispose();
  // Looked up again rather than taken from main, so leaving also works when init() found no
  // application object.
  if (Main* app = Main::getInstance()) app->exitCallback();
  platform::Runtime::current().app().exit();
}

// Both static forms ignore their arguments and do nothing while there is no instance.
void MainShori::_active(Main* /*main*/, int /*seconds*/) {
  if (gInstance) gInstance->activate();
}

void MainShori::_chudan(Main* /*main*/, bool /*playVideo*/) {
  if (gInstance) gInstance->deactivate();
}

// ---- the window's events ----

void MainShori::listenToWindow() {
  // Dropping the old set first means a repeated call leaves one handler for each event.
  stopListening();
  auto& app = platform::Runtime::current().app();
  app_ = &app;
  activateId_ = app.addEventListener(platform::Event::ACTIVATE, [this](platform::Event&) { activate(false); });
  deactivateId_ = app.addEventListener(platform::Event::DEACTIVATE, [this](platform::Event&) { deactivate(false); });
  exitingId_ = app.addEventListener(platform::Event::EXITING, [this](platform::Event&) { exit(); });
}

void MainShori::stopListening() {
  // app_ doubles as the mark that the three handlers are registered, which makes a second call
  // harmless.
  if (!app_) return;
  app_->removeEventListener(platform::Event::ACTIVATE, activateId_);
  app_->removeEventListener(platform::Event::DEACTIVATE, deactivateId_);
  app_->removeEventListener(platform::Event::EXITING, exitingId_);
  app_ = nullptr;
}
