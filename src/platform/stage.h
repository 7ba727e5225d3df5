// The root of the display list: the logical 640 x 1120 screen, its frame rate and
// the pointer position.
#pragma once

#include <string>

#include "platform/display_container.h"

namespace platform {

class Stage : public DisplayObjectContainer {
 public:
  static constexpr int WIDTH = 640;
  static constexpr int HEIGHT = 1120;

  Stage() { name = "stage"; }

  double frameRate = 24;  // frames a second; 0 stops the frames (timers and input go on)
  uint32_t color = 0x000000;
  std::string scaleMode = "showAll";
  std::string quality = "high";
  double stageWidth() const { return WIDTH; }
  double stageHeight() const { return HEIGHT; }

  // Last pointer position in stage coordinates.
  double mouseX = 0;
  double mouseY = 0;
};

// Application-wide events: activate, deactivate, exiting and key-down (the back key).
class NativeApplication : public EventDispatcher {
 public:
  // Asks the program to end after this turn.
  void exit() { exitRequested = true; }
  bool exitRequested = false;
  std::string applicationVersion = "1.0.0";
  std::string runtimeVersion = "1.0";
  // Keep the screen awake ("keepAwake") or let it sleep ("normal").
  std::string systemIdleMode = "normal";
};

}  // namespace platform
