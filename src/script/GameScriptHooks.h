// What scripted runs ask of the game: the running scene (where paths start; the
// transfer popup's layout instead while it covers the scene), the
// scene, save, stage, sticker, end-tag and popup conditions, the item-box slots for
// `drag-item`, and the `stage TAG` command, answered through the application object.
#pragma once

#include <string>

#include "script/script_hooks.h"

namespace platform {
class DisplayObject;
}

class GameScriptHooks : public script::ScriptHooks {
 public:
  std::shared_ptr<platform::DisplayObjectContainer> sceneRoot() override;
  std::optional<Answer> check(const std::string& kind, const std::vector<std::string>& args) override;
  std::optional<std::string> command(const std::string& verb, const std::vector<std::string>& args) override;
  // The names of the sound registry and of the assets its rows play.
  bool knowsSound(const std::string& name) override;
  // The centre of the item in slot n of the game scene's item box, when it holds one.
  std::optional<platform::Point> itemSlotPoint(int slot) override;
  // The game scene hands hitCheck the point 100 px above the finger.
  platform::Point dragHitOffset() override;
  // Popups on either popup base go by their class name.
  std::string popupClass(platform::DisplayObject& object) override;

  // Pause sweeps: the in-game menu ("menu", from the header's menu button) and the
  // snapshot popup ("camera", from the camera button).
  std::optional<platform::Point> pauseOpener(const std::string& kind) override;
  bool pauseTakenNow(const std::string& kind) override;
  std::optional<platform::Point> pauseCloser(const std::string& kind) override;
  std::string otherPopupShown(const std::string& kind) override;
  bool inPlay() override;
  bool pauseShown(const std::string& kind) override;
  bool pauseEnded(const std::string& kind) override;
  bool stagePaused() override;
  bool isPausePopup(const platform::DisplayObject& object) override;
  std::vector<std::string> pauseSounds(const std::string& kind) override;
  bool isAnnouncement(const std::string& sound) override;
  std::string outcome() override;

  // The class name of a popup that is on screen now (from the start of its opening to
  // the end of its closing); "" for anything else.
  static std::string shownPopupName(platform::DisplayObject& object);
};
