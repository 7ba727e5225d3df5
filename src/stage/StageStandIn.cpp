/*
 * Builds a simple stage of one to three coloured panels, laid out in a row or a column, with one
 * button that leads back to the stage list. A press on the button only raises a flag; the play
 * loop reads it on its next turn and changes the scene there. The loop also moves the button to
 * the current tile. The button's listener lives from start to removal.
 */
#include "stage/StageStandIn.h"

#include <algorithm>

#include "ButtonManager.h"
#include "Main.h"
#include "SelectScene.h"
#include "platform/text/text_field.h"
#include "system/SceneController.h"

namespace {

constexpr double kTileWidth = 640;
constexpr double kTileHeight = 1120;
// Vertical tiles stand 1420 px apart.
constexpr double kVerticalStep = 1420;

std::shared_ptr<platform::TextField> label(const std::string& text, double y, double size) {
  auto field = std::make_shared<platform::TextField>();
  field->setWidth(560);
  field->setHeight(size * 1.6);
  platform::TextFormat format = field->getTextFormat();
  format.size = size;
  format.align = "center";
  format.color = 0x3a2408;
  field->setTextFormat(format);
  field->wordWrap = true;
  field->setText(text);
  field->x = 40;
  field->y = y;
  field->mouseEnabled = false;
  return field;
}

}  // namespace

StageStandIn::StageStandIn(std::string title, int tiles, bool vertical, int home)
    : homeTile(home), vertical(vertical) {
  name = "StageStandIn";
  // At least one panel and at most three: a count of 0 builds one, a count of 5 builds three.
  tiles = std::clamp(tiles, 1, 3);
  for (int t = 0; t < tiles; ++t) {
    auto panel = std::make_shared<platform::Sprite>();
    panel->name = "tile" + std::to_string(t + 1);
    panel->x = vertical ? 0 : kTileWidth * t;
    panel->y = vertical ? kVerticalStep * t : 0;
    panel->graphics.beginFill(t % 2 == 0 ? 0xe8f0f8 : 0xf8f0e8);
    panel->graphics.drawRect(0, 0, kTileWidth, kTileHeight);
    panel->graphics.endFill();
    panel->addChild(label(title, 420, 40));
    panel->addChild(label("このステージはじゅんびちゅうです", 500, 26));
    if (tiles > 1) panel->addChild(label(std::to_string(t + 1) + " / " + std::to_string(tiles), 560, 24));
    addChild(panel);
  }
  backBtn = std::make_shared<platform::MovieClip>();
  backBtn->name = "standInBackBtn";
  backBtn->graphics.beginFill(0xff9040);
  backBtn->graphics.drawRect(-130, -45, 260, 90);
  backBtn->graphics.endFill();
  backBtn->graphics.drawCaption("もどる", {-126, -41, 252, 82}, 30, 0xff202020, 0.5, 0.5);
  addChild(backBtn);
  placeBackButton();
}

// The way back stands on whichever tile is shown.
void StageStandIn::placeBackButton() {
  // Tile numbers count from 1. On tile 2 a horizontal stage puts the button at x 320 + 640 = 960,
  // y 680, and a vertical one at x 320, y 680 + 1420 = 2100.
  int tile = std::clamp(tileNowNo, 1, 3) - 1;
  backBtn->x = 320 + (vertical ? 0 : kTileWidth * tile);
  backBtn->y = 680 + (vertical ? kVerticalStep * tile : 0);
}

void StageStandIn::_start() {
  STAGE_BASE::_start();
  if (main && main->buttonManager)
    main->buttonManager->addEventListenerDownUp(backBtn.get(), [this](platform::MouseEvent&) { btnFlg = BTN_BACK; }, 0.9);
  // The scene shows every arrow after set-up; on the first tile there is no way back.
  if (homeTile <= 1) leftBtnOffFlg = upBtnOffFlg = 1;
  _step = STEP_OP;
}

void StageStandIn::play_loop() {
  // The press is taken and cleared before the step is checked, so one made in another step is
  // dropped instead of firing later.
  int pressed = btnFlg;
  btnFlg = 0;
  if (_step == STEP_OP) _step = STEP_GAME;
  placeBackButton();
  if (pressed == BTN_BACK && _step == STEP_GAME && main && main->sceneController)
    main->sceneController->toScene(SelectScene::sceneClass());
}

void StageStandIn::_remove() {
  // The listener is removed while the button still exists, since the manager knows it by its raw
  // pointer.
  if (main && main->buttonManager && backBtn) main->buttonManager->removeEventListenerAll(backBtn.get());
  STAGE_BASE::_remove();
  backBtn.reset();
}
