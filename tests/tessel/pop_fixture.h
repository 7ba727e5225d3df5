// A placeholder popup of the art (assets/art/popup_base.json) on an application object
// that holds only the click and button managers. The popup latches 1 for its OK
// button and 2 for its close button; its _loop, called by the owner once a frame,
// counts OK presses and closes on 2, as the game's popups do.
#pragma once

#include <gtest/gtest.h>
#include "asset_dir.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ButtonManager.h"
#include "Main.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "system/MyClickManager.h"
#include "tessel/pop/BasePop.h"
#include "support/unstarted_main.h"

struct PopMain : testsupport::UnstartedMain {
  PopMain() : UnstartedMain() {
    _instance = this;
    myClickManager = std::make_unique<MyClickManager>();
    buttonManager = std::make_unique<ButtonManager>();
  }
};

class PlaceholderPop : public tessel::BasePop {
 public:
  explicit PlaceholderPop(bool withCloseButton = true) : BasePop("PlaceholderPop") {
    dialog = getChild<platform::MovieClip>("_dialogMC");
    okBtn = dialog->getChild<platform::MovieClip>("_okBtn");
    closeBtnMC = dialog->getChild<platform::MovieClip>("_closeBtn");
    main->buttonManager->addEventListenerDownUp(okBtn.get(), [this](platform::MouseEvent&) { btnFlg = 1; }, 0.9);
    if (withCloseButton) addCloseButton(closeBtnMC.get(), [this](platform::MouseEvent&) { btnFlg = 2; }, 0.9);
  }
  void _open() { openCommon(); }
  bool _loop() {
    if (stat == 0) return false;  // a latched press waits for the opening to end
    if (btnFlg == 1) ++okPresses;
    if (btnFlg == 2) closeCommon();
    btnFlg = 0;
    return true;
  }
  void _remove() override {
    if (main) main->buttonManager->removeEventListenerSingle(okBtn.get());
    BasePop::_remove();
  }
  using BasePop::closeButton;

  std::shared_ptr<platform::MovieClip> dialog, okBtn, closeBtnMC;
  int okPresses = 0;
};

class PopTest : public ::testing::Test {
 public:
  void SetUp() override {
    platform::setTraceEcho(false);
    platform::Library::global().clearSymbols();
    std::ifstream in(std::string(PIPO_ASSET_DIR "/art/popup_base.json"));
    std::stringstream art;
    art << in.rdbuf();
    platform::Library::global().loadText(art.str(), "popup_base.json");
    runtime = std::make_unique<platform::Runtime>();
    main = std::make_shared<PopMain>();
    runtime->stage().addChild(main);
    ButtonManager::setSoundPlayer([this](const std::string& name) { sounds.push_back(name); });
  }
  void TearDown() override {
    ButtonManager::setSoundPlayer(nullptr);
    if (popup) popup->_remove();
    popup.reset();
    runtime->stage().removeChild(main.get());
    main.reset();
    runtime.reset();
    platform::Library::global().clearSymbols();
  }

  // Builds the popup on the application object, its _loop on the per-frame event.
  void makePopup(bool withCloseButton = true) {
    popup = std::make_shared<PlaceholderPop>(withCloseButton);
    main->addChild(popup);
    popup->addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { loopAnswers.push_back(popup->_loop()); });
    runtime->runFrames(1);  // the frame-1 script sets it at rest
  }
  void frames(int n) { runtime->runFrames(n); }
  // Where `tap PATH` of a script touches: the centre of the object's bounds on screen.
  platform::Point centreOf(const platform::DisplayObject& obj) const {
    platform::Rect r = obj.getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void postTap(const platform::DisplayObject& obj) {
    platform::Point p = centreOf(obj);
    runtime->postInput(platform::Runtime::InputKind::Press, p.x, p.y);
    runtime->postInput(platform::Runtime::InputKind::Release, p.x, p.y);
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<PopMain> main;
  std::shared_ptr<PlaceholderPop> popup;
  std::vector<std::string> sounds;
  std::vector<bool> loopAnswers;
};
