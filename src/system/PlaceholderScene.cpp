/*
 * Draws a one-colour screen with a centred caption and keeps at most one per-frame listener, whose
 * handler does nothing. The scene operations differ in how much they undo: _chudan only drops the
 * listener, _taiki also closes ads, _remove goes on to detach click listeners and stop clips, and
 * _delete empties the display list. They share loopId_, where 0 means not registered, so addLoop
 * and removeLoop may be repeated without doubling a listener or removing one twice.
 */
#include "system/PlaceholderScene.h"

#include <utility>

#include "Main.h"
#include "Tables.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "tessel/utility/McUtil.h"

PlaceholderScene::PlaceholderScene(std::string sceneName, std::uint32_t colour) : sceneName_(std::move(sceneName)) {
  name = sceneName_;
  graphics.beginFill(colour);
  graphics.drawRect(0, 0, Main::stageWidth, Main::stageHeight);
  graphics.endFill();
  graphics.drawCaption(sceneName_, {40, 500, Main::stageWidth - 80.0, 120}, 40, 0xff202020, 0.5, 0.5);
}

PlaceholderScene::~PlaceholderScene() = default;

void PlaceholderScene::_start() {
  // The real scenes read the stage table as they start, which sets up the progress
  // records of a new save; the stand-in does the same.
  if (Main* main = Main::getInstance(); main && main->tables) main->tables->getStageNum();
  addLoop();
}

void PlaceholderScene::play_loop(platform::Event&) {}

void PlaceholderScene::_remove() {
  removeLoop();
  if (Main* main = Main::getInstance(); main && main->myClickManager) main->myClickManager->removeEventListenerAll(*this);
  closeAds();
  tessel::McUtil::stopAllMovieClips(this);
}

void PlaceholderScene::_delete() {
  tessel::McUtil::stopAllMovieClips(this);
  removeChildren();
}

void PlaceholderScene::_taiki() {
  removeLoop();
  closeAds();
}

void PlaceholderScene::_fukki() { addLoop(); }

void PlaceholderScene::_chudan() { removeLoop(); }

void PlaceholderScene::_active() {
  // Without this call a running loop would keep its old listener, as addLoop does nothing while
  // loopId_ is set.
  removeLoop();
  addLoop();
}

void PlaceholderScene::addLoop() {
  if (loopId_ == 0) loopId_ = addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event& e) { play_loop(e); });
}

void PlaceholderScene::removeLoop() {
  if (loopId_ == 0) return;
  removeEventListener(platform::Event::ENTER_FRAME, loopId_);
  loopId_ = 0;
}

void PlaceholderScene::closeAds() {
  if (Main* main = Main::getInstance(); main && main->adManager) main->adManager->closeAllAdsAndJisha();
}
