// The world of the in-game popup tests: an application object with the managers the
// popups reach (touches, buttons, tables, progress on an in-memory store, pictures,
// the scene controller), the art of the popups, a few test pictures, services that
// record what the popups ask for, and the log lines written meanwhile. A popup is
// put on the application object and polled once a frame as its owner would.
#pragma once

#include <gtest/gtest.h>
#include "asset_dir.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ButtonManager.h"
#include "GameScene.h"
#include "Main.h"
#include "SelectScene.h"
#include "Tables.h"
#include "lib/BitmapDataMaster.h"
#include "lib/Pro.h"
#include "lib/TextManager.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/system_services.h"
#include "platform/trace.h"
#include "pop/PopServices.h"
#include "system/AdManager.h"
#include "system/BaseSharedObject.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"
#include "system/Utils/SysUtil.h"
#include "support/unstarted_main.h"

namespace poptest {

struct MemoryStore : BaseSharedObject {
  bool flush() override {
    ++flushes;
    return true;
  }
  int flushes = 0;
};

// What the popups asked of the outside world, in order ("playSE SE_PON", "showRectan", ...).
struct RecordingServices : PopServices {
  std::vector<std::string> calls;
  struct Share {
    std::string message;
    platform::BitmapDataPtr image;
  };
  std::vector<Share> shares;
  // The rewarded video's answer; empty: the answer waits in pendingVideo.
  std::string videoResult = "failed";
  VideoCallback pendingVideo;
  bool sinsa = true;

  void playSE(const std::string& name) override { calls.push_back("playSE " + name); }
  void stopSEAll() override { calls.push_back("stopSEAll"); }
  void playBGM(const std::string& name) override { calls.push_back("playBGM " + name); }
  void stopBGM() override { calls.push_back("stopBGM"); }
  void closeFooter() override { calls.push_back("closeFooter"); }
  void showRectan(platform::DisplayObject* target) override {
    calls.push_back(std::string("showRectan") + (target ? " " + target->name : " none"));
  }
  void closeRectan() override { calls.push_back("closeRectan"); }
  void playRewardedAd(const std::string& eventName, VideoCallback callback) override {
    calls.push_back("playRewardedAd " + eventName);
    if (videoResult.empty()) pendingVideo = std::move(callback);
    else callback(videoResult);
  }
  bool sinsaCheck() override { return sinsa; }
  void openShare(const std::string& message, platform::BitmapDataPtr image, const std::string&) override {
    calls.push_back("openShare");
    shares.push_back({message, std::move(image)});
  }
  void openUrl(const std::string& url) override { calls.push_back("openUrl " + url); }

  int count(const std::string& call) const {
    int n = 0;
    for (auto& c : calls) n += c == call;
    return n;
  }
};

struct PopupMain : testsupport::UnstartedMain {
  PopupMain() : UnstartedMain() {
    _instance = this;
    domain = "maker.example";
    myClickManager = std::make_unique<MyClickManager>();
    buttonManager = std::make_unique<ButtonManager>();
    textManager = std::make_unique<TextManager>(std::string(PIPO_ASSET_DIR "/textfile/"));
    for (const auto& file : TextManager::dataFileNames()) textManager->addFile(file);
    tables = std::make_unique<Tables>(*textManager);
    so = &store;
    pro = std::make_unique<Pro>(store, *tables);
    pro->createPlayData();
    tables->getStageNum();
    bitmapDataMaster = std::make_unique<BitmapDataMaster>(*tables, *pro);
  }
  ~PopupMain() override {
    if (_instance == this) _instance = nullptr;
  }
  MemoryStore store;
};

inline std::string readArt(const std::string& file) {
  std::ifstream in(std::string(PIPO_ASSET_DIR "/art/") + file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Pictures the tests draw through the bitmap cache, where the shipped art lacks them.
struct TestPicture {
  const char* name;
  int width, height;
};
inline const TestPicture kTestPictures[] = {
    {"STICKER_BMP_TENKOUSEI_1", 200, 180}, {"STAGE_BMP_CINEMA_1", 400, 300}, {"STAGE_BMP_BUS_1", 300, 300},
    {"STAGE_BMP_BONAS1_1", 500, 400},      {"BONAS_WAKU32_OFF", 560, 460},   {"BONAS1_SCORE_RESULT", 80, 60},
    {"BONAS1_ITEM2_RESULT", 100, 100},     {"BONAS_RESULT_MEDARU", 90, 90},
};

inline void loadMissingTestPictures() {
  auto& library = platform::Library::global();
  for (const auto& p : kTestPictures) {
    if (library.hasClass(p.name)) continue;
    library.loadText(std::string(R"({"symbols": [{"class": ")") + p.name + R"(", "kind": "bitmap", "width": )" +
                         std::to_string(p.width) + R"(, "height": )" + std::to_string(p.height) +
                         R"(, "color": "#ff8080"}]})",
                     p.name);
  }
}

class PopupTest : public ::testing::Test {
 public:
  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    auto& library = platform::Library::global();
    library.clearSymbols();
    for (const char* file : {"loading.json", "interface_clips.json", "result_pictures.json", "ingame_popups.json",
                             "ingame_result.json"})
      library.loadText(readArt(file), file);
    loadMissingTestPictures();
    runtime = std::make_unique<platform::Runtime>();
    platform::headlessServices().clearAnalyticsEvents();
    main = std::make_shared<PopupMain>();
    runtime->stage().addChild(main);
    ButtonManager::setSoundPlayer([this](const std::string& name) { services.calls.push_back("button " + name); });
    PopServices::install(&services);
  }
  void TearDown() override {
    PopServices::install(nullptr);
    ButtonManager::setSoundPlayer(nullptr);
    for (auto& remove : removers) remove();
    removers.clear();
    loops.clear();
    if (main->sceneController) main->removeChild(main->sceneController.get());
    main->sceneController.reset();
    runtime->stage().removeChild(main.get());
    main.reset();
    runtime.reset();
    platform::Library::global().clearSymbols();
    platform::headlessServices().clearAnalyticsEvents();
    platform::removeTraceSink(sink);
  }

  // A scene controller that knows the two scenes the popups change to; it writes a
  // line for every change asked of it.
  void makeSceneController() {
    main->adManager = std::make_shared<AdManager>();
    main->sceneController = std::make_shared<SceneController>(main.get(), main->adManager.get(),
                                                              [](const SceneClass*, const SceneClass*) { return false; });
    main->sceneController->USE_TRACE_FLG = true;
    main->sceneController->registScence(GameScene::sceneClass());
    main->sceneController->registScence(SelectScene::sceneClass());
    main->addChild(main->sceneController);
  }
  // The scene changes asked for so far, by target name.
  std::vector<std::string> sceneChanges() const {
    std::vector<std::string> out;
    const std::string mark = "toScene() @ ";
    for (auto& line : lines)
      if (auto at = line.find(mark); at != std::string::npos) out.push_back(line.substr(at + mark.size()));
    return out;
  }

  // Puts the popup on the application object, polls it once a frame and releases it
  // at the end of the test.
  template <class Pop>
  std::shared_ptr<Pop> place(std::shared_ptr<Pop> pop, std::function<void()> poll) {
    main->addChild(pop);
    loops.push_back(pop->addEventListener(platform::Event::ENTER_FRAME, [poll](platform::Event&) { poll(); }));
    removers.push_back([pop] { pop->_remove(); });
    return pop;
  }

  void frames(int n) { runtime->runFrames(n); }
  void tap(const platform::DisplayObject& obj) {
    platform::Rect r = obj.getBounds(nullptr);
    runtime->postInput(platform::Runtime::InputKind::Press, r.x + r.width / 2, r.y + r.height / 2);
    runtime->postInput(platform::Runtime::InputKind::Release, r.x + r.width / 2, r.y + r.height / 2);
  }
  // A tap whose handler has run and whose effect the popup's poll has acted on.
  void tapAndSettle(const platform::DisplayObject& obj) {
    tap(obj);
    frames(2);
  }

  bool logged(const std::string& part) const {
    for (auto& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Every record of the click manager belongs to the object itself or lies outside it.
  bool noTouchInside(platform::DisplayObjectContainer& pop) const {
    for (auto& record : main->myClickManager->myClickArr) {
      auto obj = record->obj();
      if (!obj || obj.get() == &pop) continue;
      for (auto* p = obj->parent(); p; p = p->parent())
        if (p == &pop) return false;
    }
    return true;
  }
  int stageOf(const std::string& tag) {
    for (int n = 1; n <= main->tables->getStageNum(); ++n)
      if (main->tables->getStageTag(n) == tag) return n;
    return 0;
  }
  // The serial of a stage's k-th sticker.
  int serialOf(int stage, int local) {
    for (int s = 1; s <= main->pro->getStickerMAX(); ++s)
      if (main->tables->getStickerStageNo(s) == stage && main->pro->getStickerLocalNo(s) == local) return s;
    return 0;
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<PopupMain> main;
  RecordingServices services;
  std::vector<std::string> lines;

 private:
  int sink = 0;
  std::vector<platform::ListenerId> loops;
  std::vector<std::function<void()>> removers;
};

}  // namespace poptest
