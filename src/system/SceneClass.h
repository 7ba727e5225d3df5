// A scene class as the scene controller knows it: a name for the registry and the
// log lines, a way to make a fresh instance and a test for "is an instance of".
// Classes are compared by identity: each scene class has one descriptor, returned by
// its static sceneClass().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display_object.h"
#include "system/IFScene.h"

struct SceneClass {
  std::string name;
  std::function<ScenePtr()> create;
  std::function<bool(const IFScene&)> isInstance;

  // The descriptor of a scene type T (a display object implementing IFScene that
  // is made without arguments).
  template <class T>
  static SceneClass of(std::string name) {
    return SceneClass{std::move(name), [] { return std::static_pointer_cast<IFScene>(std::make_shared<T>()); },
                      [](const IFScene& scene) { return dynamic_cast<const T*>(&scene) != nullptr; }};
  }
};

// The name of a class for log lines; "null" for none.
inline std::string sceneClassName(const SceneClass* cls) { return cls ? cls->name : "null"; }

// The display side of a scene instance (every scene is a display object).
inline platform::DisplayObjectPtr sceneDisplay(const ScenePtr& scene) {
  return std::dynamic_pointer_cast<platform::DisplayObject>(scene);
}
