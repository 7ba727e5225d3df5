// The sticker album as a placeholder that shows its name until its own screen is built.
#pragma once

#include "system/PlaceholderScene.h"
#include "system/SceneClass.h"

class StickerScene : public PlaceholderScene {
 public:
  StickerScene() : PlaceholderScene("StickerScene", 0xf0c0d8) {}
  static const SceneClass& sceneClass();
};
