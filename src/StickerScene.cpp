#include "StickerScene.h"

const SceneClass& StickerScene::sceneClass() {
  static const SceneClass cls = SceneClass::of<StickerScene>("StickerScene");
  return cls;
}
