// The title scene as a placeholder that shows its name until its own screen is built.
#pragma once

#include "system/PlaceholderScene.h"
#include "system/SceneClass.h"

class TitleScene : public PlaceholderScene {
 public:
  TitleScene() : PlaceholderScene("TitleScene", 0xf6d7a7) {}
  static const SceneClass& sceneClass();
};
