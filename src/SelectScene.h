// The stage-select scene as a placeholder that shows its name until its own screen is built.
#pragma once

#include "system/PlaceholderScene.h"
#include "system/SceneClass.h"

class SelectScene : public PlaceholderScene {
 public:
  SelectScene() : PlaceholderScene("SelectScene", 0xbfe3c0) {}
  static const SceneClass& sceneClass();
};
