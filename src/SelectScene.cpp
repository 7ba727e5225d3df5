#include "SelectScene.h"

const SceneClass& SelectScene::sceneClass() {
  static const SceneClass cls = SceneClass::of<SelectScene>("SelectScene");
  return cls;
}
