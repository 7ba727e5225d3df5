/*
 * Fills and drives the header strip found in the game's art. setup has to come first: it looks up
 * the parts, and the other methods pass over a part that is null, so missing art costs only that
 * part. Presses leave as a number through the function given to registerButtons, and removeButtons
 * takes the listeners off and drops all pointers.
 */
#include "mc/GameHeader.h"

#include "ButtonManager.h"
#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "platform/text/text_field.h"
#include "tessel/core/Log.h"

namespace {

const std::string kGameHeaderClass = "GameHeader";
// setTexts walks through all of these, so showing one title field hides the others.
const char* const kTitleFields[] = {"stgTitleText", "stgTitleText_small", "stgTitleText_bonas2", "stgTitleText_bonas"};

}  // namespace

void GameHeader::setup(platform::MovieClip* pop) {
  // Kept even if the header inside is missing, so slideIn and slideOut still work.
  headerPop = pop;
  header = pop ? pop->getChild<platform::MovieClip>("header") : nullptr;
  if (!header) {
    tessel::Log::logError(kGameHeaderClass, "the art has no header in headerPop");
    return;
  }
  menuBtn = part("_menuBtn");
  soundBtn = part("_soundBtn");
  stickerBox_ = part("stickerBox");
}

std::shared_ptr<platform::MovieClip> GameHeader::part(const std::string& name) const {
  auto found = header ? header->getChild<platform::MovieClip>(name) : nullptr;
  if (!found) tessel::Log::logError(kGameHeaderClass, "the header has no " + name);
  return found;
}

int GameHeader::bonusDigit(const std::string& stageTag) {
  // "BONAS" has five letters, so the digit stands at the found place + 5: "BONAS2" is found at 0
  // and character 5 gives 2. A bare "BONAS" is too short and gives 0, and only one digit is read.
  auto at = stageTag.find("BONAS");
  if (at == std::string::npos || at + 5 >= stageTag.size()) return 0;
  char digit = stageTag[at + 5];
  return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

void GameHeader::setTexts(int stageNo, const std::string& stageTag, const std::string& title) {
  if (!header) return;
  // Which field holds the title: ONI's is long, each bonus game has its own size.
  std::string shown = "stgTitleText";
  std::string number = "第" + std::to_string(Pro::StegeNumSet(stageNo)) + "話";
  if (stageTag == "ONI") shown = "stgTitleText_small";
  // A bonus tag replaces both the number text and the choice of field; bonus tags other than
  // BONAS1 and BONAS2 share stgTitleText_bonas.
  if (stageTag.find("BONAS") != std::string::npos) {
    number = "ボーナス★ステージ" + std::to_string(bonusDigit(stageTag));
    if (stageTag == "BONAS1") shown = "stgTitleText_small";
    else if (stageTag == "BONAS2") shown = "stgTitleText_bonas2";
    else shown = "stgTitleText_bonas";
  }
  if (auto field = header->getChild<platform::TextField>("stgNoText")) field->setText(number);
  for (const char* name : kTitleFields) {
    auto field = header->getChild<platform::TextField>(name);
    if (!field) continue;
    // shown is a std::string, so this compares the letters and not the pointers.
    field->visible = shown == name;
    if (field->visible) field->setText(title);
  }
}

void GameHeader::fillStickerBox(int stageNo) {
  if (!stickerBox_) return;
  Main* main = Main::getInstance();
  // Without Main or its tables the count is 0 and all the marks are hidden.
  int count = main && main->tables ? main->tables->getStickerNum(stageNo) : 0;
  for (int i = 1; i <= STICKER_MARKS; ++i) {
    auto mark = stickerBox_->getChild<platform::MovieClip>("_sealCheck" + std::to_string(i) + "MC");
    if (!mark) continue;
    mark->visible = i <= count;
    // The test of i comes first for a reason: count is above 0 only if main was found, so main is
    // not used when null.
    bool owned = i <= count && main->pro->getStickerStatLocal(stageNo, i) == Tables::STICKER_STEP_KAIHO;
    mark->gotoAndStop(owned ? 2 : 1);
  }
}

void GameHeader::hideStickerBox() {
  if (stickerBox_) stickerBox_->visible = false;
}

void GameHeader::registerButtons(std::function<void(int)> press) {
  Main* main = Main::getInstance();
  ButtonManager* bm = main ? main->buttonManager.get() : nullptr;
  if (!bm) return;
  if (menuBtn) {
    // Each handler keeps its own copy of press, so whatever press refers to must last until
    // removeButtons.
    bm->addEventListenerDownUp(menuBtn.get(), [press](platform::MouseEvent&) { press(PRESS_MENU); }, 0.9);
    // The menu plays its own "SE_BUTTON" as it opens.
    bm->changeSoundEfect(menuBtn.get(), "");
  }
  if (soundBtn) bm->addEventListenerDownUp(soundBtn.get(), [press](platform::MouseEvent&) { press(PRESS_SOUND); }, 0.9);
}

void GameHeader::slideIn() {
  if (headerPop) headerPop->gotoAndPlay(1);
}

void GameHeader::slideOut() {
  if (headerPop) headerPop->gotoAndPlay(SLIDE_OUT_FRAME);
}

void GameHeader::showSoundState(int soundNg) {
  // Only the value 1 shows the muted frame; any other number shows sound on.
  if (soundBtn) soundBtn->gotoAndStop(soundNg == 1 ? 2 : 1);
}

void GameHeader::removeButtons() {
  Main* main = Main::getInstance();
  ButtonManager* bm = main ? main->buttonManager.get() : nullptr;
  if (bm) {
    // The manager finds a button by its pointer, so the listeners must go before the pointers are
    // reset below.
    if (menuBtn) bm->removeEventListenerAll(menuBtn.get());
    if (soundBtn) bm->removeEventListenerAll(soundBtn.get());
  }
  header.reset();
  menuBtn.reset();
  soundBtn.reset();
  stickerBox_.reset();
  headerPop = nullptr;
}
