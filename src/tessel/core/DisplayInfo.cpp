/*
 * Turns the device's screen size and insets into a safe area in stage units, from which the top
 * and bottom adjustments are derived on request. setup() must run first: until then the getters
 * warn and return zeros. The results are a snapshot, so a changed screen needs another setup().
 */
#include "tessel/core/DisplayInfo.h"

#include "platform/device_facts.h"
#include "platform/shape.h"
#include "platform/stage.h"
#include "tessel/core/Log.h"
#include "tessel/utility/Color.h"
#include "tessel/utility/Device.h"

namespace tessel {

void DisplayInfo::setup(platform::Stage& stage, double adjustTopLimit, double adjustBottomLimit) {
  // Kept weakly, so this object doesn't prolong the stage's life; later users must lock it and
  // handle null.
  _stage = std::static_pointer_cast<platform::Stage>(stage.shared_from_this());
  const platform::DeviceFacts& facts = platform::deviceFacts();
  const double W = stage.stageWidth(), H = stage.stageHeight();
  const double FW = facts.screenResolutionX, FH = facts.screenResolutionY;

  // Fit the stage whole into the screen: the scale of the tighter side.
  if (Device::isWindows()) _screenScale = W > H ? FH / H : FW / W;
  else _screenScale = FH / FW < H / W ? FH / H : FW / W;
  const double s = _screenScale;

  _limitTop = adjustTopLimit;
  _limitBottom = adjustBottomLimit;

  const double SW = FW - facts.safeLeft - facts.safeRight;
  const double SH = FH - facts.safeTop - facts.safeBottom;
  const double ST = facts.safeTop;
  if (Device::isAndroid()) {
    // Android reports no usable top: the safe area is taken as centred on the stage.
    _safeArea = {0, (H - SH / s) / 2, SW / s, SH / s};
  } else if (Device::isIos()) {
    // The stage sits centred on the screen; the safe top is measured from the screen's top.
    _safeArea = {0, ST / s - (FH / s - H) / 2, SW / s, SH / s};
  } else {
    _safeArea = {0, 0, W, H};
  }
  _isInitialized = true;
}

bool DisplayInfo::warnIfNotInitialized() const {
  if (_isInitialized) return false;
  Log::logWarning(NAME, "safeArea() @ Not initialize. Please setup() first.");
  return true;
}

platform::Rect DisplayInfo::safeArea() const {
  if (warnIfNotInitialized()) return {};
  return _safeArea;
}

double DisplayInfo::adjustTop() const {
  if (warnIfNotInitialized()) return 0;
  // The sign flips because a negative y means room above the stage. A y of -90 gives 90, while
  // -200 is cut to the default limit of 150; negative results are not limited.
  double v = -_safeArea.y;
  return v < _limitTop ? v : _limitTop;
}

double DisplayInfo::adjustBottom() const {
  if (warnIfNotInitialized()) return 0;
  auto stage = _stage.lock();
  double H = stage ? stage->stageHeight() : platform::Stage::HEIGHT;
  // With y -90, height 1110 and a stage height of 900 this gives 120 units below the stage.
  double v = _safeArea.y + _safeArea.height - H;
  return v < _limitBottom ? v : _limitBottom;
}

void DisplayInfo::DEBUG_drawSafeArea() {
  if (warnIfNotInitialized()) return;
  auto stage = _stage.lock();
  if (!stage) return;
  if (!_debugCanvas) _debugCanvas = std::make_shared<platform::Shape>();
  auto& g = _debugCanvas->graphics;
  g.clear();
  platform::Rect shown = stage->getBounds(stage.get());
  g.lineStyle(10, Color::YELLOW, 0.5);
  g.drawRect(5, 5, shown.width - 10, shown.height - 10);
  g.lineStyle(10, Color::FUCHSIA, 0.5);
  g.drawRect(5, 5, _safeArea.width - 10, _safeArea.height - 10);
  stage->addChild(_debugCanvas);
}

void DisplayInfo::DEBUG_reset() {
  if (!_debugCanvas) return;
  // The canvas is still held here, so it outlives its removal from the parent and can be cleared
  // before the reference is dropped.
  if (auto* parent = _debugCanvas->parent()) parent->removeChild(_debugCanvas.get());
  _debugCanvas->graphics.clear();
  _debugCanvas.reset();
}

}  // namespace tessel
