// The game scene as a placeholder that shows its name until its own screen is built.
#pragma once

#include "system/PlaceholderScene.h"
#include "system/SceneClass.h"

class GameScene : public PlaceholderScene {
 public:
  GameScene() : PlaceholderScene("GameScene", 0xa9cbe8) {}
  static const SceneClass& sceneClass();
};
