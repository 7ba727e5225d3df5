// What the game lends the script runner: the running scene (the root of paths), the
// conditions and commands that need game knowledge (scenes, stages, the save store,
// the item box), and the drawing of a screenshot.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_container.h"
#include "platform/geom.h"

namespace platform {

class ScriptHooks {
 public:
  virtual ~ScriptHooks() = default;

  // Paths start at the running scene; null: the stage.
  virtual std::shared_ptr<DisplayObjectContainer> sceneRoot() { return nullptr; }

  struct Answer {
    bool holds = false;
    std::string seen;  // what was there instead, for the failure message
    // False when the condition could not be looked at (arguments that name nothing the
    // game has); such a condition fails, negated or not.
    bool checked = true;
  };
  // Game conditions: scene, end, save, stage-state, sticker, popup. Null when the
  // game cannot answer that kind yet.
  virtual std::optional<Answer> check(const std::string& /*kind*/, const std::vector<std::string>& /*args*/) {
    return std::nullopt;
  }
  // Game commands (stage TAG). Returns an error text, or "" when done; null when the
  // game has no such command yet.
  virtual std::optional<std::string> command(const std::string& /*verb*/, const std::vector<std::string>& /*args*/) {
    return std::nullopt;
  }
  // Whether the game has a sound of this name (the sound condition of a name it does
  // not have cannot be looked at).
  virtual bool knowsSound(const std::string& /*name*/) { return true; }
  // The screen point of the item in item-box slot n (from 1), when there is one.
  virtual std::optional<Point> itemSlotPoint(int /*slot*/) { return std::nullopt; }
  // Where the dragged item's hit point lies relative to the finger.
  virtual Point dragHitOffset() { return {0, 0}; }
};

}  // namespace platform
