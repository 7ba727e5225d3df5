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
#include "script/runtime_names.h"

namespace script {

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

  // ---- for pause sweeps: a popup that pauses the stage ("menu", "camera") ----
  // The point of the button that opens it, when a player could press it now: shown and
  // within reach of the finger. Null otherwise.
  virtual std::optional<Point> pauseOpener(const std::string& /*kind*/) { return std::nullopt; }
  // The game takes that press now. At a moment it does not (the stage's opening, the
  // header on its way in), the press must be dropped, and the player presses again.
  virtual bool pauseTakenNow(const std::string& /*kind*/) { return true; }
  // The popup's close button, once the popup stands open and takes the press.
  virtual std::optional<Point> pauseCloser(const std::string& /*kind*/) { return std::nullopt; }
  // The name of a popup on screen other than this one (an item announced, the result),
  // or "" when there is none.
  virtual std::string otherPopupShown(const std::string& /*kind*/) { return ""; }
  // The game scene still runs its stage (a visit can end while a press waits).
  virtual bool inPlay() { return true; }
  // The popup is on screen (from its opening to the end of its closing).
  virtual bool pauseShown(const std::string& /*kind*/) { return false; }
  // The popup has closed and the stage plays again (or the result has taken over).
  virtual bool pauseEnded(const std::string& /*kind*/) { return true; }
  virtual bool stagePaused() { return false; }
  // The object is one of these popups (paths of the play-through look past them).
  virtual bool isPausePopup(const DisplayObject& /*object*/) { return false; }
  // The class name a popup goes by in paths ("ItemGetPop._dialogMC._closeBtn"); "" for
  // anything that is not a popup.
  virtual std::string popupClass(DisplayObject& /*object*/) { return ""; }
  // The sound effects the popup itself plays, once each, on its opening and its close.
  virtual std::vector<std::string> pauseSounds(const std::string& /*kind*/) { return {}; }
  // An effect that another popup plays each time it opens (an item announced while the
  // stage stands paused): not the stage's, and not a repeat however often it comes.
  virtual bool isAnnouncement(const std::string& /*sound*/) { return false; }
  // What a play-through leaves behind, in one line: the end tag, the stickers owned,
  // every stage's state.
  virtual std::string outcome() { return ""; }
};

}  // namespace script
