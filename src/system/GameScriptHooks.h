// What scripted runs ask of the game: the running scene (where paths start), the
// scene, save, stage and sticker conditions, and the `stage TAG` command, answered
// through the application object.
#pragma once

#include "platform/script/script_hooks.h"

class GameScriptHooks : public platform::ScriptHooks {
 public:
  std::shared_ptr<platform::DisplayObjectContainer> sceneRoot() override;
  std::optional<Answer> check(const std::string& kind, const std::vector<std::string>& args) override;
  std::optional<std::string> command(const std::string& verb, const std::vector<std::string>& args) override;
};
