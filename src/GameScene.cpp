#include "GameScene.h"

const SceneClass& GameScene::sceneClass() {
  static const SceneClass cls = SceneClass::of<GameScene>("GameScene");
  return cls;
}
