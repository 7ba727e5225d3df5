/*
 * Runs a full-screen interstitial clip that reaches sound, ads and frame events through the
 * application object. show() and close() are a pair guarded by one shown flag: the first mutes the
 * game, hides the other ads and raises the clip, the second reverses this and then reports to the
 * ad manager. The idle watch counts frames between clicks and mouse moves and calls show() itself
 * at the limit. setup() comes first, as the limit is zero and the clip has no place under the
 * application object until then.
 */
#include "system/BaseInterAdMC.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "platform/mouse_event.h"
#include "system/AdManager.h"
#include "tessel/core/Log.h"

BaseInterAdMC::BaseInterAdMC(const platform::ClipSymbol* art) : platform::MovieClip(art), main(Main::getInstance()) {
  visible = false;
  stop();
}

BaseInterAdMC::~BaseInterAdMC() {
  listenForHouchi(false);
  // The button is shared and may outlive this clip, while its handler holds a bare this.
  if (closeButton_ && closeId_) closeButton_->removeEventListener(platform::MouseEvent::MOUSE_UP, closeId_);
}

AdManager* BaseInterAdMC::ads() const { return main ? main->adManager.get() : nullptr; }

void BaseInterAdMC::setup(platform::DisplayObjectPtr adDummy, std::shared_ptr<platform::MovieClip> closeButton,
                          int defaultHouchiSec) {
  main = Main::getInstance();
  // The limit is in frames at the rate of this moment: 60 seconds at 24 frames a second is 1440.
  houchiFrameLimit = defaultHouchiSec * (main ? main->fps : 24);
  adDummy_ = std::move(adDummy);
  if (closeButton_ && closeId_) closeButton_->removeEventListener(platform::MouseEvent::MOUSE_UP, closeId_);
  closeButton_ = std::move(closeButton);
  if (closeButton_) {
    closeId_ = closeButton_->addEventListener(platform::MouseEvent::MOUSE_UP, [this](platform::Event&) { close(); });
  }
  if (main) main->addChildAt(self(), 0);
}

void BaseInterAdMC::mute(bool on) {
  if (!main || !main->soundMaster || !main->soundMaster->sm) return;
  if (on) main->soundMaster->sm->mute(true);
  else main->soundMaster->sm->unMute(true);
}

void BaseInterAdMC::show(const std::string& interAdType) {
  // A repeated call only renews the mute, so the start callback runs once for each showing.
  if (_isShown) {
    mute(true);
    return;
  }
  _isShown = true;
  AdManager* manager = ads();
  if (manager) manager->callInterAdStartCallback(false, interAdType);
  changeDispType(interAdType);
  if (manager) {
    manager->closeJishaWall();
    manager->closeJishaZengamen();
  }
  mute(true);
  if (manager) {
    manager->hideAllAds();
    manager->showInterAdRectan(adDummy_.get());
  }
  visible = true;
  keepTop();
}

void BaseInterAdMC::close() {
  if (!_isShown) return;
  // Cleared before the ad manager is called, so a callback that calls close() again returns at
  // once.
  _isShown = false;
  visible = false;
  if (main && parent() == main) main->setChildIndex(this, 0);
  mute(false);
  if (AdManager* manager = ads()) {
    manager->closeInterAdRectan();
    manager->unHideAllAds();
    manager->callInterAdEndCallback();
    manager->interAdClosedCallback();
    manager->resetInterAdCondition();
  }
}

void BaseInterAdMC::keepTop() {
  if (!main) return;
  // The last index is the topmost child; addChild puts a clip that is not yet there on top as
  // well.
  if (parent() != main) main->addChild(self());
  else main->setChildIndex(this, main->numChildren() - 1);
}

bool BaseInterAdMC::isReadyAd() const {
  AdManager* manager = ads();
  return manager && manager->isReadyInterAdRectan();
}

void BaseInterAdMC::setHouchi(bool on, int sec) {
  _isEnabledHouchi = on;
  houchiFrameCount = 0;
  // -1 keeps the present limit, while the count starts again in either case.
  if (sec != -1) {
    tessel::Log::logInfo(CLASS_NAME, "放置判定時間を変更します。新しい秒数は " + std::to_string(sec) + " 秒です。");
    houchiFrameLimit = sec * (main ? main->fps : 24);
  }
  AdManager* manager = ads();
  // The wish stays in _isEnabledHouchi even when one of these modes keeps the listeners off.
  const bool held = manager && (manager->isSinsaMode() || manager->isNoAdMode());
  if (on && !held) {
    tessel::Log::logInfo(CLASS_NAME, "放置時チェックを ON にしました。");
    listenForHouchi(true);
  } else {
    tessel::Log::logInfo(CLASS_NAME, "放置時チェックを OFF にしました。");
    listenForHouchi(false);
  }
}

// Registering twice would count a frame twice.
void BaseInterAdMC::listenForHouchi(bool on) {
  if (!main) return;
  if (!on) {
    // The clip may go with the application object, which then no longer answers as
    // the instance; its listeners go with it.
    if (main == Main::getInstance()) {
      if (clickId_) main->removeEventListener(platform::MouseEvent::CLICK, clickId_);
      if (moveId_) main->removeEventListener(platform::MouseEvent::MOUSE_MOVE, moveId_);
      if (frameId_) main->removeEventListener(platform::Event::ENTER_FRAME, frameId_);
    }
    clickId_ = moveId_ = frameId_ = 0;
    return;
  }
  // frameId_ stands for all three listeners, which are added and dropped together.
  if (frameId_) return;
  clickId_ = main->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { resetHouchiTime(); });
  moveId_ = main->addEventListener(platform::MouseEvent::MOUSE_MOVE, [this](platform::Event&) { resetHouchiTime(); });
  frameId_ = main->addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { houchiStep(); });
}

// Frames while something else holds the screen do not count, and the count goes on after.
void BaseInterAdMC::houchiStep() {
  if (_isShown || !main || main->chudanFlg == 1) return;
  AdManager* manager = ads();
  if (!manager || !manager->isReadyInterAdRectan() || manager->isShownJishaZengamen()) return;
  // With a limit of 1440, the 1440th counted frame shows the ad.
  if (++houchiFrameCount < houchiFrameLimit) return;
  houchiFrameCount = 0;
  show("Houchi");
}
