/*
 * Turns taps on the in-game menu into a closing, a scene change or a request left in openFlg for
 * the owner. The constructor ties each button to a number; its handler only stores that number in
 * btnFlg, and _loop carries it out and clears it. A subclass chooses the request button and the
 * openFlg value it gives. Retry and stage list set the progress flags, ask for the scene and
 * finish in leaveScene.
 */
#include "pop/InGameMenuPop.h"

#include "ButtonManager.h"
#include "GameScene.h"
#include "Main.h"
#include "SelectScene.h"
#include "lib/Pro.h"
#include "pop/PopServices.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"
#include "tessel/core/Log.h"

InGameMenuPop::InGameMenuPop(const std::string& className, const std::string& requestButton, int requestOpenFlg)
    : BaseMenuPop(className), requestOpenFlg(requestOpenFlg) {
  dialogMC = getChild<platform::MovieClip>("_dialogMC");
  if (!dialogMC) {
    tessel::Log::logError(className, "the art has no _dialogMC; the menu has no buttons");
    return;
  }
  // A missing button is logged and stays null while the others keep working, so each use below
  // checks its pointer.
  auto part = [&](const std::string& name) {
    auto clip = dialogMC->getChild<platform::MovieClip>(name);
    if (!clip) tessel::Log::logError(className, "the art has no " + name);
    return clip;
  };
  requestBtn = part(requestButton);
  retryBtn = part("_retryBtn");
  stageBtn = part("_stageBtn");
  shareBtn = part("_shareBtn");
  closeBtnMC = part("_closeBtn");
  if (!main || !main->buttonManager) return;
  auto latch = [this](int number) { return [this, number](platform::MouseEvent&) { btnFlg = number; }; };
  if (closeBtnMC) addCloseButton(closeBtnMC.get(), latch(BTN_CLOSE), ButtonManager::PRESSED_SCALE);
  ButtonManager& buttons = *main->buttonManager;
  if (requestBtn) buttons.addEventListenerDownUp(requestBtn.get(), latch(BTN_REQUEST), ButtonManager::PRESSED_SCALE);
  // Retry and stage list play the button sound themselves, after stopping every effect.
  if (retryBtn) {
    buttons.addEventListenerDownUp(retryBtn.get(), latch(BTN_RETRY), ButtonManager::PRESSED_SCALE);
    buttons.changeSoundEfect(retryBtn.get(), "");
  }
  if (stageBtn) {
    buttons.addEventListenerDownUp(stageBtn.get(), latch(BTN_STAGE), ButtonManager::PRESSED_SCALE);
    buttons.changeSoundEfect(stageBtn.get(), "");
  }
  if (shareBtn && main->myClickManager) main->myClickManager->addEventListener(shareBtn.get(), latch(BTN_SHARE));
}

void InGameMenuPop::_open() { openCommon(); }

bool InGameMenuPop::_loop() {
  // This return leaves btnFlg as it is, so a press latched while stat is 0 is not used up here.
  if (stat == 0) return false;
  switch (btnFlg) {
    case BTN_CLOSE: closeCommon(); break;
    case BTN_REQUEST: openFlg = requestOpenFlg; break;
    case BTN_RETRY: retry(); break;
    case BTN_STAGE: toStageList(); break;
    case BTN_SHARE: openFlg = 2; break;
    default: break;
  }
  btnFlg = 0;
  return true;
}

void InGameMenuPop::retry() {
  if (!main) return;
  if (main->pro) {
    // The flags are set before toScene is called, so the change can't begin with the old values.
    main->pro->setRetryFlg(1);
    main->pro->setNextFlg(0);
  }
  if (main->sceneController) main->sceneController->toScene(GameScene::sceneClass());
  leaveScene();
}

void InGameMenuPop::toStageList() {
  if (!main) return;
  if (main->pro) {
    main->pro->setChangeBGMFlg(0);
    main->pro->setRetryFlg(0);
    main->pro->setNextFlg(0);
  }
  if (main->sceneController) main->sceneController->toScene(SelectScene::sceneClass());
  leaveScene();
}

void InGameMenuPop::leaveScene() {
  // Stopping comes first; the other way round it would cut off the button sound as well.
  PopServices::current().stopSEAll();
  PopServices::current().playSE("SE_BUTTON");
  if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
}

void InGameMenuPop::_remove() {
  // The button manager is given raw pointers, so the listeners go before the clips are released.
  if (main && main->buttonManager) {
    for (auto* button : {requestBtn.get(), retryBtn.get(), stageBtn.get()})
      if (button) main->buttonManager->removeEventListenerSingle(button);
  }
  requestBtn.reset();
  retryBtn.reset();
  stageBtn.reset();
  shareBtn.reset();
  closeBtnMC.reset();
  dialogMC.reset();
  BaseMenuPop::_remove();
}
