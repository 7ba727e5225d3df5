/*
 * Runs a popup through opening, waiting for a tap and closing, one frame per step() call. setUp()
 * must come first, as it supplies the clips and the click listener that raises startFlag. step()
 * keeps no state number: it works out its phase from startFlag, the visibility of both clips and
 * the popup's current label.
 */
#include "stage/BonasDescription.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "system/MyClickManager.h"
#include "tessel/utility/McUtil.h"

void BonasDescription::setUp(Main* main, Clip popup, Clip startArea) {
  main_ = main;
  popup_ = std::move(popup);
  startArea_ = std::move(startArea);
  startFlag = false;
  if (!main_ || !main_->myClickManager || !startArea_) return;
  main_->myClickManager->addEventListener(startArea_.get(), [this](platform::MouseEvent&) {
    startFlag = true;
    playSE("SE_BUTTON");
  });
}

// Index 0 is not read: {0, 1, 0, 1} puts boxes 1 and 3 on frame 2 and box 2 on frame 1.
void BonasDescription::showOwned(const std::array<int, 4>& owned) {
  if (!popup_) return;
  for (int n = 1; n <= 3; ++n) {
    auto box = std::dynamic_pointer_cast<platform::MovieClip>(popup_->findByPath("pop.box" + std::to_string(n)));
    if (!box) continue;
    box->gotoAndStop(1);
    if (owned[n] == 1) box->gotoAndStop(2);
  }
}

bool BonasDescription::step() {
  if (!popup_ || !startArea_) return false;
  if (!startFlag) {
    if (!popup_->visible) {
      popup_->gotoAndPlay("openStart");
      popup_->visible = true;
      startArea_->visible = false;
      playSE("SE_BUTTON");
    }
    if (popup_->currentLabel() == "openEnd") {
      // Leaving the "openEnd" label keeps this branch from running again on later frames.
      popup_->gotoAndStop("closeStart");
      startArea_->visible = true;
    }
    return false;
  }
  // A visible start area means closing has not begun; hiding it makes the close animation start
  // once.
  if (startArea_->visible) {
    popup_->gotoAndPlay("closeStart");
    startArea_->visible = false;
  }
  if (popup_->currentLabel() != "closeEnd") return false;
  popup_->gotoAndStop("closeEnd");
  popup_->visible = false;
  startArea_->visible = false;
  tessel::McUtil::disableTap(startArea_.get());
  return true;
}

void BonasDescription::release() {
  // The listener captures this and is looked up by the area, so it goes before the clip is reset.
  if (main_ && main_->myClickManager && startArea_) main_->myClickManager->removeEventListener(startArea_.get());
  popup_.reset();
  startArea_.reset();
}

void BonasDescription::playSE(const char* name) const {
  if (main_ && main_->soundMaster) main_->soundMaster->playSE(name);
}
