/*
 * Carries a bonus game from its description popup through a countdown into play, and reports its
 * result at the end. onOwnStep() advances the first two phases through _step, calling hooks such
 * as descriptionClosed() and playBegins() at the transitions. Input handlers registered through
 * pressArea() and pressButton() are remembered so that _remove() can unregister them.
 * reportResult() passes the score and any prize to main->pro, then leaves the stage in STEP_END.
 */
#include "stage/BonasStage.h"

#include <cmath>

#include "ButtonManager.h"
#include "Main.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "platform/bitmap.h"
#include "platform/sprite.h"
#include "system/MyClickManager.h"
#include "tessel/core/Log.h"

BonasStage::BonasStage(const std::string& tag, int stageNo, Style style) : PuzzleStage(tag, style), stageNo_(stageNo) {}

void BonasStage::_start() {
  PuzzleStage::_start();
  count_.reset();
  playFrom_ = PlayFrom::CountStartLabel;
  pressAreas_.clear();
  pressButtons_.clear();
}

void BonasStage::play_loop() {
  PuzzleStage::play_loop();
  if (cuesOpen()) ownCues();
}

void BonasStage::_remove() {
  // The buttons' hit areas lie below the stage and go with it; their own records too.
  if (main && main->buttonManager) {
    for (auto& b : pressButtons_)
      if (b) main->buttonManager->removeEventListenerSingle(b.get());
  }
  PuzzleStage::_remove();
  if (main && main->myClickManager) {
    for (auto& area : pressAreas_)
      if (area) main->myClickManager->removeEventListener(area.get());
  }
  // The lists are emptied only after both loops, which need the clips to find their listeners;
  // those handlers capture this.
  pressAreas_.clear();
  pressButtons_.clear();
  description_.release();
  count_.reset();
}

// ---- the description and the countdown ----

void BonasStage::setUpDescription(Clip popup, Clip startArea) {
  description_.setUp(main, std::move(popup), std::move(startArea));
  Pro* pro = main ? main->pro.get() : nullptr;
  description_.showOwned(pro ? pro->GetItem(pro->getLastStageNo()) : Owned{});
}

void BonasStage::setCountdown(Clip count, PlayFrom from) {
  count_ = std::move(count);
  playFrom_ = from;
}

void BonasStage::onOwnStep(int step) {
  if (step == STEP_DESCRIPTION) {
    if (!description_.step()) return;
    // This hook runs before _step changes, so a step set inside it would be overwritten by the
    // next line.
    descriptionClosed();
    _step = STEP_COUNTDOWN;
  } else if (step == STEP_COUNTDOWN) {
    stepCountdown();
  }
}

// The count is begun once: a menu opened on any frame of it must not start it over.
void BonasStage::stepCountdown() {
  // Without a clip, play begins at once instead of waiting for a label that could never come.
  if (!count_) {
    tessel::Log::logError(name, "has no countdown clip");
    beginPlay();
    return;
  }
  // Visibility marks the count as begun, so the clip has to arrive hidden or countdownBegins() is
  // skipped.
  if (!count_->visible) {
    count_->visible = true;
    countdownBegins();
  }
  // With CountBegins, play starts on the same frame the clip appears; otherwise it waits for the
  // "start" label. countdownFrame() still runs on that frame, after beginPlay().
  if (playFrom_ == PlayFrom::CountBegins || count_->currentLabel() == "start") {
    playBegins();
    beginPlay();
  }
  countdownFrame();
}

// ---- taps ----

void BonasStage::pressArea(const Clip& area, std::function<void()> press, std::function<void()> release) {
  if (!area || !main || !main->myClickManager) return;
  auto& clicks = *main->myClickManager;
  auto onPress = [this, press = std::move(press)](platform::MouseEvent&) {
    if (press && takesPress()) press();
  };
  if (release) {
    auto onRelease = [release = std::move(release)](platform::MouseEvent&) { release(); };
    clicks.addEventListenerDownUp(area.get(), onPress, onRelease);
    clicks.addEventListenerOut(area.get(), onRelease);
  } else {
    clicks.addEventListenerDown(area.get(), onPress);
  }
  pressAreas_.push_back(area);
}

void BonasStage::pressButton(const Clip& button, std::function<void()> press) {
  if (!button || !main || !main->buttonManager) return;
  auto& buttons = *main->buttonManager;
  buttons.addEventListenerDown(
      button.get(),
      [this, press = std::move(press)](platform::MouseEvent&) {
        if (press && takesPress()) press();
      },
      ButtonManager::PRESSED_SCALE);
  buttons.changeSoundEfect(button.get(), "");
  pressButtons_.push_back(button);
}

// Falls back to level 2 when there is no main or pro to ask.
int BonasStage::level() const {
  if (!main || !main->pro) return 2;
  return main->pro->GetBonasLevel(main->pro->getLastStageNo());
}

// Looks prizes up by stageNo_, whereas the description popup and level() go by getLastStageNo().
BonasStage::Owned BonasStage::ownedNow() const {
  if (!main || !main->pro) return {};
  return main->pro->GetItem(stageNo_);
}

// Needs an ending to be set; without one it logs the error and goes to STEP_END with no score
// stored. The score is stored for clears and failures alike, while prize records change only on a
// clear. For example, clearing with prize 2 sets GetBonasItem to 2 if itemFlag_[2] is 0, otherwise
// to 4.
void BonasStage::reportResult() {
  Pro* pro = main ? main->pro.get() : nullptr;
  const StageEnding* e = ending() ? &*ending() : nullptr;
  if (!pro || !e) {
    tessel::Log::logError(name, "reached its result step with no ending");
    _step = STEP_END;
    return;
  }
  const int points = score();
  pro->BonasScore = points;
  pro->SetScore(stageNo_, points);
  if (e->isClear()) {
    const int prize = e->number();
    // The event goes out before the prize is recorded, so only for a prize not owned.
    pro->addEventClear(stageNo_, prize);
    pro->SetPlusStage(stageNo_, prize);
    gotoResult(e->endTag);
    // A prize owned before shows none; the food catcher's bowl (4) leaves the field alone.
    if (prize >= 1 && prize <= 3) pro->GetBonasItem = itemFlag_[prize] == 0 ? prize : 4;
    pro->setBonasState();
  } else {
    gotoResult(e->endTag);
  }
  _step = STEP_END;
}

// Empties the holder before looking the picture up, so an unknown name leaves it blank rather than
// showing the previous picture. The new bitmap is centred on the holder's origin: a width of 101
// gives x = -50.
void BonasStage::putPicture(platform::DisplayObjectContainer* holder, const std::string& bitmapName, bool smooth) const {
  if (!holder) return;
  holder->removeChildren();
  if (auto* sprite = dynamic_cast<platform::Sprite*>(holder)) sprite->graphics.clear();
  auto data = main && main->bitmapDataMaster ? main->bitmapDataMaster->getItemBmp(bitmapName) : nullptr;
  if (!data) {
    tessel::Log::logError(name, "the art has no picture " + bitmapName);
    return;
  }
  auto picture = std::make_shared<platform::Bitmap>(data, smooth);
  // Whole pixels, so that a smoothed picture stays sharp.
  picture->x = -std::floor(data->width() / 2.0);
  picture->y = -std::floor(data->height() / 2.0);
  holder->addChild(picture);
}

void BonasStage::playBGM(const std::string& track) const {
  if (main && main->soundMaster) main->soundMaster->playBGM(track);
}

void BonasStage::stopBGM() const {
  if (main && main->soundMaster) main->soundMaster->stopBGM();
}

void BonasStage::stopFadeBGM() const {
  if (main && main->soundMaster) main->soundMaster->stopFadeBGM();
}
