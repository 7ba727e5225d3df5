#include "stage/BonasStage.h"

#include <cmath>

#include "Main.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "lib/SoundMaster.h"
#include "platform/bitmap.h"
#include "platform/sprite.h"
#include "tessel/core/Log.h"

BonasStage::BonasStage(const std::string& tag, int stageNo, Style style) : PuzzleStage(tag, style), stageNo_(stageNo) {}

void BonasStage::play_loop() {
  PuzzleStage::play_loop();
  if (cuesOpen()) ownCues();
}

int BonasStage::level() const {
  if (!main || !main->pro) return 2;
  return main->pro->GetBonasLevel(main->pro->getLastStageNo());
}

BonasStage::Owned BonasStage::ownedNow() const {
  if (!main || !main->pro) return {};
  return main->pro->GetItem(stageNo_);
}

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
