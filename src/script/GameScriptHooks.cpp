#include "script/GameScriptHooks.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <set>
#include <typeinfo>

#include "GameScene.h"
#include "Main.h"
#include "Tables.h"
#include "lib/Pro.h"
#include "lib/SoundRegistry.h"
#include "max/Max.h"
#include "max/stub/MaxStub.h"
#include "max/stub/MaxStubVideoAdView.h"
#include "script/script_numbers.h"
#include "mc/GamePopupHost.h"
#include "mc/ItemMC.h"
#include "platform/runtime.h"
#include "platform/stage.h"
#include "pop/AdPop.h"
#include "pop/AllClear.h"
#include "pop/BaseMenuPop.h"
#include "pop/BonasMenuPop.h"
#include "pop/CameraPop.h"
#include "pop/DataIkouPop.h"
#include "pop/HintPop.h"
#include "pop/ItemGetPop.h"
#include "pop/KaihoPop.h"
#include "pop/LineAtPop.h"
#include "pop/MenuPop.h"
#include "pop/NoAdPop.h"
#include "pop/ResultPop.h"
#include "pop/ReviewPop.h"
#include "pop/SharePop.h"
#include "pop/StageLvSelPop.h"
#include "pop/StageSharePop.h"
#include "pop/StickerHintPop.h"
#include "pop/StickerPop.h"
#include "pop/TrophyPop.h"
#include "pop/bonasPop.h"
#include "script/InGamePopups.h"
#include "stage/STAGE_BASE.h"
#include "system/BaseSharedObject.h"
#include "system/SceneClass.h"
#include "system/SceneController.h"
#include "tessel/pop/BasePop.h"

namespace {

std::shared_ptr<GameScene> runningGameScene() {
  Main* main = Main::getInstance();
  if (!main || !main->sceneController) return nullptr;
  return std::dynamic_pointer_cast<GameScene>(main->sceneController->getStartScene());
}

// The class as the code names it ("ItemGetPop"), without namespaces.
std::string classNameOf(const platform::DisplayObject& object) {
  int status = 0;
  char* text = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && text ? text : typeid(object).name();
  std::free(text);
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The popups the game has, by the names the popup condition gives them.
bool isPopupName(const std::string& name) {
  static const std::set<std::string> names = {
      AdPop::CLASS_NAME,      AllClear::CLASS_NAME,      BonasMenuPop::CLASS_NAME,   CameraPop::CLASS_NAME,
      HintPop::CLASS_NAME,    ItemGetPop::CLASS_NAME,    KaihoPop::CLASS_NAME,       LineAtPop::CLASS_NAME,
      MenuPop::CLASS_NAME,    NoAdPop::CLASS_NAME,       ResultPop::CLASS_NAME,      ReviewPop::CLASS_NAME,
      SharePop::CLASS_NAME,   StageLvSelPop::CLASS_NAME, StageSharePop::CLASS_NAME,  StickerHintPop::CLASS_NAME,
      StickerPop::CLASS_NAME, TrophyPop::CLASS_NAME,     bonasPop::CLASS_NAME,       DataIkouPop::CLASS_NAME};
  return names.count(name) > 0;
}

// "CLEAR" or "BAD" and the ending's number.
bool isEndTag(const std::string& tag) {
  for (const std::string word : {"CLEAR", "BAD"}) {
    if (tag.size() <= word.size() || tag.compare(0, word.size(), word) != 0) continue;
    int number = 0;
    return script::wholeNumber(tag.substr(word.size()), 1, 99, number) && tag[word.size()] != '0';
  }
  return false;
}

script::ScriptHooks::Answer unchecked(const std::string& why) { return {false, why, false}; }

// The transfer popup's layout while it stands on the application object, found as the
// player would see it: a clip of its art class among the top-level children.
bool isTransferLayout(platform::DisplayObject& object) {
  platform::MovieClip* clip = object.asMovieClip();
  return clip && clip->symbol() && clip->symbol()->className == DataIkouPop::LAYOUT_CLASS;
}

platform::DisplayObjectPtr shownTransferLayout() {
  Main* main = Main::getInstance();
  if (!main) return nullptr;
  for (auto& child : main->children())
    if (isTransferLayout(*child)) return child;
  return nullptr;
}

bool shownOnStage(const platform::DisplayObject& object) {
  if (!object.isOnStage()) return false;
  for (const platform::DisplayObject* o = &object; o; o = o->parent())
    if (!o->visible) return false;
  return true;
}

}  // namespace

// The in-game popups answer for themselves; any other popup on one of the two popup
// bases is on screen from leaving its resting frame 1 until its close end parks it.
// The transfer popup has no timeline of its own: its layout is on screen while shown.
std::string GameScriptHooks::shownPopupName(platform::DisplayObject& object) {
  if (isTransferLayout(object) && object.parent() == Main::getInstance()) return DataIkouPop::CLASS_NAME;
  std::string known = InGamePopups::shownPopupName(object);
  if (!known.empty()) return known;
  auto* base = dynamic_cast<tessel::BasePop*>(&object);
  auto* menu = dynamic_cast<BaseMenuPop*>(&object);
  if (!base && !menu) return "";
  auto* clip = object.asMovieClip();
  if (!shownOnStage(object) || clip->currentFrame() <= 1 || object.x == tessel::BasePop::OFF_STAGE_X) return "";
  return classNameOf(object);
}

// While the transfer popup stands it covers the scene and takes every touch, so paths
// start at its layout ("top_in.torikomuBtn") until it closes.
std::shared_ptr<platform::DisplayObjectContainer> GameScriptHooks::sceneRoot() {
  // A placeholder video covers the whole game and takes every touch.
  if (MaxStub* stub = Max::service()->stub(); stub && stub->videoView() && stub->videoView()->parent())
    return std::static_pointer_cast<platform::DisplayObjectContainer>(stub->videoView()->self());
  if (auto layout = shownTransferLayout()) return std::static_pointer_cast<platform::DisplayObjectContainer>(layout);
  Main* main = Main::getInstance();
  if (!main || !main->sceneController) return nullptr;
  auto scene = sceneDisplay(main->sceneController->getStartScene());
  return std::dynamic_pointer_cast<platform::DisplayObjectContainer>(scene);
}

std::optional<script::ScriptHooks::Answer> GameScriptHooks::check(const std::string& kind,
                                                                    const std::vector<std::string>& args) {
  Main* main = Main::getInstance();
  if (!main) return std::nullopt;
  if (kind == "scene") {
    bool known = false;
    if (main->sceneController)
      for (const SceneClass* cls : main->sceneController->registeredClasses()) known = known || cls->name == args[0];
    if (!known) return unchecked("the game has no scene named " + args[0]);
    const SceneClass* running = main->sceneController ? main->sceneController->getStartClass() : nullptr;
    std::string name = running ? running->name : "none (a scene change is under way)";
    return Answer{running && running->name == args[0], name};
  }
  if (kind == "save") {
    if (!main->so) return unchecked("no save store");
    auto it = main->so->data.find(args[0]);
    if (it == main->so->data.end() || it->second.isUndefined()) return Answer{false, "no key " + args[0]};
    std::string value = it->second.toString();
    return Answer{value == args[1], value};
  }
  if (kind == "stage-state") {
    int stage = 0, state = 0;
    if (!main->pro || !main->tables ||
        !script::wholeNumber(args[0], 1, main->tables->getStageNum(), stage) ||
        !script::wholeNumber(args[1], Tables::STEP_MIKAIHO, Tables::STEP_CLEAR, state))
      return unchecked("not a stage from 1 to " + std::to_string(main->tables ? main->tables->getStageNum() : 0) +
                       " and a state from 0 to 5");
    int now = main->pro->getStageState(stage);
    return Answer{now == state, "state " + std::to_string(now)};
  }
  if (kind == "end") {
    if (!isEndTag(args[0])) return unchecked(args[0] + " is not an end tag (CLEAR or BAD and a number)");
    auto scene = runningGameScene();
    if (!scene || !scene->stage()) return Answer{false, "not in the game scene"};
    const std::string& tag = scene->stage()->endTag;
    return Answer{tag == args[0], tag.empty() ? "no end tag yet" : "end tag " + tag};
  }
  if (kind == "popup") {
    if (!isPopupName(args[0])) return unchecked("the game has no popup named " + args[0]);
    std::vector<std::string> shown;
    std::function<void(platform::DisplayObject&)> walk = [&](platform::DisplayObject& object) {
      std::string name = shownPopupName(object);
      if (!name.empty()) shown.push_back(name);
      if (auto* container = object.asContainer())
        for (auto& child : container->children()) walk(*child);
    };
    walk(platform::Runtime::current().stage());
    std::string seen;
    for (auto& name : shown) {
      if (name == args[0]) return Answer{true, name};
      seen += (seen.empty() ? "" : ", ") + name;
    }
    return Answer{false, seen.empty() ? "no popup on screen" : "on screen: " + seen};
  }
  if (kind == "sticker") {
    int serial = 0;
    if (!main->pro || !main->tables || !script::wholeNumber(args[0], 1, main->tables->getStickerMax(), serial))
      return unchecked("not a sticker number from 1 to " +
                       std::to_string(main->tables ? main->tables->getStickerMax() : 0));
    int stat = main->pro->getStickerStat(serial);
    return Answer{stat == Tables::STICKER_STEP_KAIHO, "sticker state " + std::to_string(stat)};
  }
  return std::nullopt;
}

namespace {

int stageNumberOf(Main& main, const std::string& tag) {
  int count = main.tables->getStageNum();
  for (int n = 1; n <= count; ++n)
    if (main.tables->getStageTag(n) == tag) return n;
  return 0;
}

// A returning player's save, written as the game writes it: the tutorial played to
// its end (which counts as the first clear of stage 1), and a stage that a new save
// keeps locked opened as the stage list opens it. Flushed at once, so that a run
// started afterwards on the same data folder finds it.
std::string writeProgress(Main& main, const std::vector<std::string>& args) {
  Pro& pro = *main.pro;
  if (args[0] == "tutorial-done") {
    if (pro.getTutorialFlg()) {
      pro.setStageSelectNo(1);
      pro.tutorialEnd();
    }
  } else if (args[0] == "open") {
    int n = stageNumberOf(main, args[1]);
    if (n == 0) return "no stage with the tag " + args[1];
    if (pro.getStageState(n) == Tables::STEP_MIKAIHO) pro.changeStageStat(n, Tables::STEP_KAIHO_TAIKI);
    if (pro.getStageState(n) == Tables::STEP_KAIHO_TAIKI) pro.changeStageStat(n, Tables::STEP_TAIKI);
  } else {
    return "progress takes tutorial-done or open TAG";
  }
  pro._loop();
  return "";
}

}  // namespace

std::optional<std::string> GameScriptHooks::command(const std::string& verb, const std::vector<std::string>& args) {
  if (verb != "stage" && verb != "progress") return std::nullopt;
  Main* main = Main::getInstance();
  if (!main || !main->tables || !main->pro || !main->sceneController) return std::string("the game is not running");
  if (verb == "progress") return writeProgress(*main, args);
  int n = stageNumberOf(*main, args[0]);
  if (n == 0) return "no stage with the tag " + args[0];
  main->pro->setStageSelectNo(n);
  main->sceneController->toScene(GameScene::sceneClass());
  return std::string();
}

bool GameScriptHooks::knowsSound(const std::string& name) {
  static const std::set<std::string> names = [] {
    std::set<std::string> all;
    for (auto rows : {SoundRegistry::effects(), SoundRegistry::music()}) {
      for (const auto& row : rows) {
        all.insert(row.name);
        all.insert(SoundRegistry::assetOf(row));
      }
    }
    return all;
  }();
  return names.count(name) > 0;
}

std::optional<platform::Point> GameScriptHooks::itemSlotPoint(int slot) {
  auto scene = runningGameScene();
  ItemMC* cell = scene ? scene->itemBox().slot(slot) : nullptr;
  if (!cell || cell->getStat() == 0) return std::nullopt;
  return cell->localToGlobal({0, 0});
}

platform::Point GameScriptHooks::dragHitOffset() { return {0, -GameScene::DRAG_LIFT}; }

std::string GameScriptHooks::popupClass(platform::DisplayObject& object) {
  if (!dynamic_cast<tessel::BasePop*>(&object) && !dynamic_cast<BaseMenuPop*>(&object)) return "";
  return classNameOf(object);
}

// ---- pause sweeps ----

namespace {

platform::DisplayObject* pausePopup(GameScene& scene, const std::string& kind) {
  if (kind == "menu") return scene.firstChildOf<BaseMenuPop>();
  if (kind == "camera") return scene.firstChildOf<CameraPop>();
  return nullptr;
}

// The first popup on screen other than `except` (and what lies inside it), by name.
std::string popupShownBesides(const platform::DisplayObject* except) {
  std::string shown;
  std::function<void(platform::DisplayObject&)> walk = [&](platform::DisplayObject& object) {
    if (!shown.empty() || &object == except) return;
    shown = GameScriptHooks::shownPopupName(object);
    if (auto* container = object.asContainer())
      for (auto& child : container->children()) walk(*child);
  };
  walk(platform::Runtime::current().stage());
  return shown;
}

// The middle of a button, when a touch there reaches it (nothing lies over it).
std::optional<platform::Point> centreOn(const platform::DisplayObject* object) {
  if (!object || !shownOnStage(*object)) return std::nullopt;
  platform::Rect b = object->getBounds(nullptr);
  platform::Point at{b.x + b.width / 2, b.y + b.height / 2};
  auto target = platform::Runtime::current().pointer().targetAt(at.x, at.y);
  for (const platform::DisplayObject* o = target.get(); o; o = o->parent())
    if (o == object) return at;
  return std::nullopt;
}

}  // namespace

// Whatever else stands meanwhile (an item popup opening, a grant on its way): the press
// is the player's all the same, and the game must drop it or carry it out.
std::optional<platform::Point> GameScriptHooks::pauseOpener(const std::string& kind) {
  auto scene = runningGameScene();
  if (!scene || !scene->stage()) return std::nullopt;
  if (kind == "menu") return centreOn(scene->header().menuButton());
  if (kind == "camera") return centreOn(scene->cameraButton());
  return std::nullopt;
}

bool GameScriptHooks::pauseTakenNow(const std::string& kind) {
  auto scene = runningGameScene();
  if (!scene || !scene->stage() || scene->cutIn().running() || scene->_step != GameScene::STEP_GAME) return false;
  if (kind != "menu") return true;
  // The header at rest, slid in.
  platform::MovieClip* strip = scene->header().clip();
  return strip && !strip->isPlaying() && strip->currentFrame() > 1 && strip->currentFrame() < GameHeader::SLIDE_OUT_FRAME;
}

std::optional<platform::Point> GameScriptHooks::pauseCloser(const std::string& kind) {
  auto scene = runningGameScene();
  if (!scene) return std::nullopt;
  // With another popup on screen as well, the close is not the player's next step.
  if (!otherPopupShown(kind).empty()) return std::nullopt;
  if (kind == "menu") {
    BaseMenuPop* menu = scene->firstChildOf<BaseMenuPop>();
    if (!menu || menu->getIsStat() != 1 || menu->isPlaying() || menu->currentFrame() != BaseMenuPop::OPEN_END_FRAME)
      return std::nullopt;
    return centreOn(menu->findDescendant("_closeBtn").get());
  }
  if (kind == "camera") {
    CameraPop* camera = scene->firstChildOf<CameraPop>();
    if (!camera || camera->getIsStat() != 1 || camera->isPlaying()) return std::nullopt;
    return centreOn(camera->findDescendant("_closeBtn").get());
  }
  return std::nullopt;
}

std::string GameScriptHooks::otherPopupShown(const std::string& kind) {
  auto scene = runningGameScene();
  return popupShownBesides(scene ? pausePopup(*scene, kind) : nullptr);
}

bool GameScriptHooks::inPlay() {
  auto scene = runningGameScene();
  return scene && scene->stage();
}

bool GameScriptHooks::pauseShown(const std::string& kind) {
  auto scene = runningGameScene();
  platform::DisplayObject* popup = scene ? pausePopup(*scene, kind) : nullptr;
  return popup && !shownPopupName(*popup).empty();
}

bool GameScriptHooks::pauseEnded(const std::string& kind) {
  auto scene = runningGameScene();
  if (!scene || !scene->stage()) return true;  // the visit is over
  // The result popup, once there, is polled instead of the menu; the play is over.
  if (scene->popups().resultPop()) return true;
  if (pauseShown(kind)) return false;
  // An item held back by the pause is announced once the popup has gone: its popup is
  // the play-through's, which closes it.
  if (!otherPopupShown(kind).empty()) return true;
  return !scene->stage()->isPaused();
}

bool GameScriptHooks::isPausePopup(const platform::DisplayObject& object) {
  return dynamic_cast<const BaseMenuPop*>(&object) || dynamic_cast<const CameraPop*>(&object);
}

bool GameScriptHooks::stagePaused() {
  auto scene = runningGameScene();
  return scene && scene->stage() && scene->stage()->isPaused();
}

std::vector<std::string> GameScriptHooks::pauseSounds(const std::string& kind) {
  // The menu sounds its opening and its close button; the snapshot its shutter and close.
  if (kind == "menu") return {"SE_BUTTON", "SE_BUTTON"};
  if (kind == "camera") return {"SE_CAMERA", "SE_BUTTON"};
  return {};
}

// The item-get popup sounds its opening for every item it announces.
bool GameScriptHooks::isAnnouncement(const std::string& sound) { return sound == "SE_ITEM_GET"; }

std::string GameScriptHooks::outcome() {
  Main* main = Main::getInstance();
  if (!main || !main->pro || !main->tables) return "";
  auto scene = runningGameScene();
  std::string text = "end " + (scene && scene->stage() && !scene->stage()->endTag.empty() ? scene->stage()->endTag : "-");
  text += "; stickers";
  for (int s = 1; s <= main->pro->getStickerMAX(); ++s)
    if (main->pro->getStickerStat(s) == Tables::STICKER_STEP_KAIHO) text += " " + std::to_string(s);
  text += "; states";
  for (int n = 1; n <= main->tables->getStageNum(); ++n) text += " " + std::to_string(main->pro->getStageState(n));
  return text;
}
