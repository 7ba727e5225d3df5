#include "TitleScene.h"

const SceneClass& TitleScene::sceneClass() {
  static const SceneClass cls = SceneClass::of<TitleScene>("TitleScene");
  return cls;
}
