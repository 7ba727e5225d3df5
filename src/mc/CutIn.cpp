/*
 * Runs the cut-in as a state machine on cutInFlg, moved on by one step call per frame. setup finds
 * the parts in the art, setTexts and setPicture fill them, and step then counts frames in
 * delayCnt, waits for the board and fades the clip. cutInFlg starts at 1, so the cut-in runs
 * unless switchOff or a missing clip sets it to 0.
 */
#include "mc/CutIn.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "platform/bitmap.h"
#include "platform/text/text_field.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"

namespace {

const std::string kCutInClass = "CutIn";

SoundMaster* sound() {
  Main* main = Main::getInstance();
  return main ? main->soundMaster.get() : nullptr;
}

// The bonus games and the last stage bring their own music with the cut-in.
std::string musicOf(const std::string& stageTag) {
  if (stageTag == "BONAS1") return "BGM_BONAS1";
  if (stageTag == "BONAS2") return "BGM_BONAS2";
  if (stageTag == "SANPAI") return "BGM_SANPAI";
  // An empty name means that the stage has no music of its own; step then neither fades nor starts
  // any.
  return "";
}

}  // namespace

std::shared_ptr<platform::MovieClip> CutIn::part(const std::string& name) const {
  auto found = cutInMC ? std::dynamic_pointer_cast<platform::MovieClip>(cutInMC->findDescendant(name)) : nullptr;
  if (!found) tessel::Log::logError(kCutInClass, "the cut-in has no " + name);
  return found;
}

void CutIn::setup(platform::MovieClip* clip) {
  cutInMC = clip;
  if (!cutInMC) {
    tessel::Log::logError(kCutInClass, "the art has no cut-in cutInMC");
    cutInFlg = 0;
    return;
  }
  // Everything is stopped first and the background started last; the other way round it would be
  // stopped too.
  tessel::McUtil::stopAllMovieClips(cutInMC);
  shade = part("_cutInShMC");
  board = part("_cutInKanbanMC");
  holder = part("_cutInStageMC");
  for (auto& c : {shade, board}) {
    if (!c) continue;
    c->gotoAndStop(1);
    tessel::McUtil::disableTap(c.get());
  }
  tessel::McUtil::playAllMovieClips(part("_cutInHaikeiMC").get());
}

void CutIn::setTexts(bool bonus, int displayNo, int bonusDigit) {
  if (!cutInMC) return;
  auto number = std::dynamic_pointer_cast<platform::TextField>(cutInMC->findDescendant("_cutInStageNoText"));
  auto bonusNumber = std::dynamic_pointer_cast<platform::TextField>(cutInMC->findDescendant("_cutInStageNoTextBonas"));
  if (number) {
    number->visible = !bonus;
    if (!bonus) number->setText("ステージ" + std::to_string(displayNo));
  }
  if (bonusNumber) {
    bonusNumber->visible = bonus;
    if (bonus) bonusNumber->setText("ボーナス★ステージ" + std::to_string(bonusDigit));
  }
}

void CutIn::setPicture(const platform::BitmapDataPtr& picture) {
  if (!holder) return;
  // Emptied first, so a second call replaces the picture instead of adding another on top.
  holder->removeChildren();
  holder->gotoAndStop(1);
  tessel::McUtil::disableTap(holder.get());
  if (!picture) return;
  auto bitmap = std::make_shared<platform::Bitmap>(picture, true);
  // Moved back by half its size to put its centre on the holder's origin: a 400 by 300 picture
  // goes to -200, -150.
  bitmap->x = -picture->width() / 2.0;
  bitmap->y = -picture->height() / 2.0;
  holder->addChild(bitmap);
}

void CutIn::switchOff() {
  cutInFlg = 0;
  if (cutInMC) cutInMC->visible = false;
}

// Uses cutInMC unchecked; step calls it only after its own null check.
void CutIn::park() {
  cutInMC->alpha = 1;
  cutInMC->visible = false;
  cutInMC->x = 2000;
}

CutIn::Step CutIn::step(const std::string& stageTag, int fps) {
  if (!cutInMC) {
    cutInFlg = 0;
    return Step::Ended;
  }
  switch (cutInFlg) {
    case 1:
      // Whole-number half: at 30 fps the 15th step goes on.
      if (++delayCnt >= fps / 2) {
        delayCnt = 0;
        // Back to frame 1 before everything plays, so that case 2 sees the board run its full
        // length.
        if (shade) shade->gotoAndStop(1);
        if (board) board->gotoAndStop(1);
        tessel::McUtil::playAllMovieClips(cutInMC);
        if (!musicOf(stageTag).empty() && sound()) sound()->stopFadeBGM(1000);
        cutInFlg = 2;
      }
      break;
    case 2:
      // Without a board there is nothing to wait for, and the run goes straight on instead of
      // hanging here.
      if (!board || board->currentFrame() == board->totalFrames()) {
        delayCnt = 0;
        if (std::string music = musicOf(stageTag); !music.empty() && sound()) sound()->playBGM(music);
        cutInFlg = 3;
      }
      break;
    case 3:
      if (++delayCnt >= fps) {
        delayCnt = 0;
        cutInFlg = 4;
      }
      break;
    case 4: {
      // At 30 fps each step takes off 1/15, so from 1 the eighth step falls below 0.5 (about 0.47)
      // and reports ResumeStage. resumed is not set back, so that happens once per object.
      cutInMC->alpha -= 1.0 / (fps / 2.0);
      Step result = Step::Running;
      if (!resumed && cutInMC->alpha < 0.5) {
        resumed = true;
        result = Step::ResumeStage;
      }
      if (cutInMC->alpha < 0) {
        park();
        cutInFlg = 0;
        // At 1 fps a single step takes off 2 and passes both limits; ResumeStage then wins, and a
        // further step answers Ended.
        return result == Step::ResumeStage ? Step::ResumeStage : Step::Ended;
      }
      return result;
    }
    default:
      return Step::Ended;
  }
  return Step::Running;
}
