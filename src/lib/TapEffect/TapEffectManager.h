// Shows a short effect at every completed tap, above everything else. A fixed pool of
// 30 effect clips is built once; each frame at most one free effect starts, at the
// latest tap since the frame before, unless a full-screen layer (the loading curtain
// or an ad) is in front of the game.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "lib/TapEffect/EffectMC.h"
#include "platform/display_container.h"
#include "platform/event_dispatcher.h"
#include "platform/geom.h"

class TapEffectManager {
 public:
  static constexpr int TAP_CLICK = 1;
  static constexpr int TAP_EFFECT_MAX = 30;

  using LayerQuery = std::function<bool()>;

  // The effects become children of main (the application object), which receives the
  // taps on everything inside it; main must outlive the manager.
  explicit TapEffectManager(platform::DisplayObjectContainer& main, bool enable = true);
  ~TapEffectManager();
  TapEffectManager(const TapEffectManager&) = delete;
  TapEffectManager& operator=(const TapEffectManager&) = delete;

  // Whether the scene controller's loading curtain is shown; until the application
  // object sets it the curtain counts as not shown.
  void setCurtainShownQuery(LayerQuery query) { curtainShown = std::move(query); }
  // Whether an ad layer is up: the interstitial clip, a house full-screen ad or app
  // wall, or a playing video ad. Until set, none is.
  void setAdLayerShownQuery(LayerQuery query) { adLayerShown = std::move(query); }

  void effectEnable();
  void effectDisable();
  bool isEffectEnabled() const { return _isEffectEnabled; }
  void effectAllStop();

  // The effect of pool entry 1 to 30 (null outside the pool).
  std::shared_ptr<EffectMC> effect(int entry) const;

 protected:
  // Whether an effect may start now.
  virtual bool checkEffectDispCondition() const;

 private:
  void onTap(platform::Event& event);
  void frameStep();

  platform::DisplayObjectContainer& main;
  // Entries 1 to 30 hold the effects; entry 0 stays empty.
  std::array<std::shared_ptr<EffectMC>, TAP_EFFECT_MAX + 1> effects;
  int _tapFlg = 0;
  bool _isEffectEnabled = false;
  platform::Point tapPos;
  LayerQuery curtainShown;
  LayerQuery adLayerShown;
  platform::ListenerId frameListener = 0;
  platform::ListenerId tapListener = 0;
};
