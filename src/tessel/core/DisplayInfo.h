// The screen's safe area (clear of notches, rounded corners and the home bar) in
// stage units, and how far it reaches past the stage's top and bottom edges, so
// that edge-hugging parts of the layout can move in or out by that much.
#pragma once

#include <memory>
#include <string>

#include "platform/geom.h"

namespace platform {
class Shape;
class Stage;
}  // namespace platform

namespace tessel {

class DisplayInfo {
 public:
  static inline const std::string NAME = "DisplayInfo";

  // Keeps the stage, works out the scale and the safe area from the device's facts and
  // keeps the caps of the two adjustments. A later call works everything out again.
  void setup(platform::Stage& stage, double adjustTopLimit = 150, double adjustBottomLimit = 150);

  bool isInitialized() const { return _isInitialized; }
  // Screen pixels per stage unit (0 until set up).
  double screenScale() const { return _screenScale; }

  // Zero (with a warning) until set up.
  platform::Rect safeArea() const;
  // Room above the stage's top edge that is still safe (negative: how deep the unsafe
  // band reaches into the stage), capped at the top limit.
  double adjustTop() const;
  // The same below the stage's bottom edge, capped at the bottom limit.
  double adjustBottom() const;

  // Outlines of the stage's content and of the safe area, on top of everything.
  void DEBUG_drawSafeArea();
  void DEBUG_reset();

 private:
  bool warnIfNotInitialized() const;

  bool _isInitialized = false;
  std::weak_ptr<platform::Stage> _stage;
  platform::Rect _safeArea;
  std::shared_ptr<platform::Shape> _debugCanvas;
  double _screenScale = 0;
  double _limitTop = 150;
  double _limitBottom = 150;
};

}  // namespace tessel
