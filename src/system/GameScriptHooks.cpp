/*
 * Answers the questions and the one command of a scripted run by reading the live application
 * object, which is looked up anew on each call. An empty optional means the question or verb is
 * not answered here, while a known kind that cannot be judged gives a failed answer with a reason.
 * Arguments are indexed without a count check, so callers must pass one, or two for save and
 * stage-state.
 */
#include "system/GameScriptHooks.h"

#include <cstdlib>

#include "GameScene.h"
#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "system/BaseSharedObject.h"
#include "system/SceneClass.h"
#include "system/SceneController.h"

namespace {

bool readInt(const std::string& text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // end stands on the first character not read, so "12" passes while "12a" and an empty text fail.
  if (text.empty() || *end) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::shared_ptr<platform::DisplayObjectContainer> GameScriptHooks::sceneRoot() {
  Main* main = Main::getInstance();
  if (!main || !main->sceneController) return nullptr;
  auto scene = sceneDisplay(main->sceneController->getStartScene());
  // Null as well when the running scene is not a container.
  return std::dynamic_pointer_cast<platform::DisplayObjectContainer>(scene);
}

std::optional<platform::ScriptHooks::Answer> GameScriptHooks::check(const std::string& kind,
                                                                    const std::vector<std::string>& args) {
  Main* main = Main::getInstance();
  if (!main) return std::nullopt;
  if (kind == "scene") {
    const SceneClass* running = main->sceneController ? main->sceneController->getStartClass() : nullptr;
    std::string name = running ? running->name : "none (a scene change is under way)";
    return Answer{running && running->name == args[0], name};
  }
  if (kind == "save") {
    if (!main->so) return Answer{false, "no save store"};
    auto it = main->so->data.find(args[0]);
    // A key that is present but undefined counts as missing.
    if (it == main->so->data.end() || it->second.isUndefined()) return Answer{false, "no key " + args[0]};
    std::string value = it->second.toString();
    // The comparison is between texts, so the script must write the value just as toString() gives
    // it.
    return Answer{value == args[1], value};
  }
  if (kind == "stage-state") {
    int stage = 0, state = 0;
    if (!main->pro || !readInt(args[0], stage) || !readInt(args[1], state)) return Answer{false, "not a stage and a state"};
    int now = main->pro->getStageState(stage);
    return Answer{now == state, "state " + std::to_string(now)};
  }
  if (kind == "sticker") {
    int serial = 0;
    if (!main->pro || !readInt(args[0], serial)) return Answer{false, "not a sticker number"};
    int stat = main->pro->getStickerStat(serial);
    return Answer{stat == Tables::STICKER_STEP_KAIHO, "sticker state " + std::to_string(stat)};
  }
  return std::nullopt;
}

// An empty string means success, any other text is the error, and no value means the verb is not
// known here.
std::optional<std::string> GameScriptHooks::command(const std::string& verb, const std::vector<std::string>& args) {
  if (verb != "stage") return std::nullopt;
  Main* main = Main::getInstance();
  if (!main || !main->tables || !main->pro || !main->sceneController) return std::string("the game is not running");
  int count = main->tables->getStageNum();
  // Stage numbers start at 1, and the first stage with the tag wins.
  for (int n = 1; n <= count; ++n) {
    if (main->tables->getStageTag(n) == args[0]) {
      main->pro->setStageSelectNo(n);
      main->sceneController->toScene(GameScene::sceneClass());
      return std::string();
    }
  }
  return "no stage with the tag " + args[0];
}
