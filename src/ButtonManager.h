// Turns clips into buttons (hit area, press scale, guard against a double press,
// button sound). For now a stand-in without buttons.
#pragma once

class ButtonManager {
 public:
  ButtonManager() = default;
};
