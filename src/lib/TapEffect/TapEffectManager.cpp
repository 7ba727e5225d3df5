/*
 * Splits each tap between two listeners on the main container: the click listener only notes the
 * position and raises a flag, and the frame listener takes the flag and starts a clip. The two
 * share nothing but _tapFlg and tapPos. Clips go back to the pool when a frame step finds them
 * finished, or all together when effects are disabled.
 */
#include "lib/TapEffect/TapEffectManager.h"

#include <exception>

#include "platform/event.h"
#include "platform/mouse_event.h"
#include "tessel/core/Log.h"

TapEffectManager::TapEffectManager(platform::DisplayObjectContainer& main, bool enable) : main(main) {
  try {
    for (int i = 1; i <= TAP_EFFECT_MAX; ++i) {
      auto e = std::make_shared<EffectMC>();
      // Parks the clip hidden before it joins the display list. If making one throws, the
      // remaining entries stay null, which is why the loops over the pool test each entry.
      e->stopAnim();
      main.addChild(e);
      effects[i] = e;
    }
  } catch (const std::exception& e) {
    // Without the effect's art the game goes on without tap effects.
    tessel::Log::logError("TapEffectManager", std::string("no tap effect art: ") + e.what());
  }
  if (enable) effectEnable();
}

TapEffectManager::~TapEffectManager() {
  // The listeners hold this object's pointer, so they must be gone before it is destroyed.
  if (frameListener) main.removeEventListener(platform::Event::ENTER_FRAME, frameListener);
  if (tapListener) main.removeEventListener(platform::MouseEvent::CLICK, tapListener);
}

void TapEffectManager::effectEnable() {
  _isEffectEnabled = true;
  // An id of 0 means not registered, so enabling twice does not add a second listener.
  if (!frameListener)
    frameListener = main.addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { frameStep(); });
  if (!tapListener)
    tapListener = main.addEventListener(platform::MouseEvent::CLICK, [this](platform::Event& e) { onTap(e); });
}

void TapEffectManager::effectDisable() {
  _isEffectEnabled = false;
  if (frameListener) main.removeEventListener(platform::Event::ENTER_FRAME, frameListener);
  if (tapListener) main.removeEventListener(platform::MouseEvent::CLICK, tapListener);
  frameListener = tapListener = 0;
  // Drops a tap still waiting for its frame, so it cannot appear after effects are enabled again.
  _tapFlg = 0;
  effectAllStop();
}

void TapEffectManager::effectAllStop() {
  for (auto& e : effects)
    if (e) e->stopAnim();
}

std::shared_ptr<EffectMC> TapEffectManager::effect(int entry) const {
  return entry >= 1 && entry <= TAP_EFFECT_MAX ? effects[entry] : nullptr;
}

bool TapEffectManager::checkEffectDispCondition() const {
  if (curtainShown && curtainShown()) return false;
  if (adLayerShown && adLayerShown()) return false;
  return true;
}

void TapEffectManager::onTap(platform::Event& event) {
  auto* mouse = event.as<platform::MouseEvent>();
  if (!mouse) return;
  _tapFlg = TAP_CLICK;
  tapPos = {mouse->stageX(), mouse->stageY()};
}

void TapEffectManager::frameStep() {
  int tap = _tapFlg;
  // Cleared before the layer check, so a tap made under a curtain or an ad is dropped, not shown
  // later.
  _tapFlg = 0;
  // Finished effects are put away first, so they can serve this frame's tap.
  for (int i = 1; i <= TAP_EFFECT_MAX; ++i)
    if (effects[i]) effects[i]->playLoop();
  if (tap != TAP_CLICK || !checkEffectDispCondition()) return;
  // The tap was noted in stage coordinates, but the clips are placed in main's own. When all clips
  // are busy, the loop below ends and the tap gets no effect.
  platform::Point at = main.globalToLocal(tapPos);
  for (int i = 1; i <= TAP_EFFECT_MAX; ++i) {
    if (effects[i] && !effects[i]->isDisp()) {
      effects[i]->startAnim(at.x, at.y);
      return;
    }
  }
}
