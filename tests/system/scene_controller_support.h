// A scene controller on an application object built by hand, with scenes that record
// every scene operation, an ad service whose answers the test sets, and the log lines.
#pragma once

#include <gtest/gtest.h>
#include "asset_dir.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Main.h"
#include "lib/Loading.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "pop/DataIkouPop.h"
#include "system/AdManager.h"
#include "system/BaseSharedObject.h"
#include "system/IFScene.h"
#include "system/MainShori.h"
#include "system/MyClickManager.h"
#include "system/SceneClass.h"
#include "system/SceneController.h"
#include "support/unstarted_main.h"

namespace sctest {

// The log is a function-local static, so scenes and the fake ad service write to one list in the
// order things happen. It outlives a test: openRuntime empties it before a test and startWith
// empties it again after the first scene is up.
inline std::vector<std::string>& calls() {
  static std::vector<std::string> log;
  return log;
}

// Called from every recording scene's constructor (a slow creation, say).
inline std::function<void(const std::string&)>& onCreate() {
  // An empty hook means nothing extra happens on creation. Tests store lambdas that capture their
  // own locals by reference, so SetUp must clear the hook before another test builds a scene.
  static std::function<void(const std::string&)> hook;
  return hook;
}

// A scene that writes "<name>.<operation>" for each scene operation and keeps
// play_loop on the per-frame event exactly while it should.
template <int N>
class RecScene : public platform::MovieClip, public IFScene {
 public:
  // N indexes this table, so an instantiation beyond 4 would need another entry. The same text
  // serves as display name, class name and log prefix.
  static inline const char* const kNames[] = {"SceneA", "SceneB", "SceneC", "SceneD", "Failed"};
  static const char* sceneName() { return kNames[N]; }
  static const SceneClass& sceneClass() {
    // Being static, the object keeps one address per instantiation. The tests rely on that when
    // they compare getStartClass() with &SceneA::sceneClass().
    static const SceneClass cls = SceneClass::of<RecScene<N>>(sceneName());
    return cls;
  }
  // There is one flag per instantiation, so setting it on SceneA leaves SceneB alone. It survives
  // the test, which is why SetUp resets it.
  static inline bool throwOnSuspend = false;

  RecScene() {
    // The name has to be set before the first note, because note() puts it in front of the
    // operation. "new" is then logged before the hook runs.
    name = sceneName();
    note("new");
    if (onCreate()) onCreate()(name);
  }
  // Shows when the last owner lets go, which lets a test tell a deleted scene from one that is
  // merely off the screen.
  ~RecScene() override { note("gone"); }

  void _start() override {
    note("_start");
    addLoop();
  }
  void play_loop(platform::Event&) override { ++loops; }
  void _remove() override {
    note("_remove");
    removeLoop();
  }
  void _delete() override { note("_delete"); }
  void _taiki() override {
    note("_taiki");
    removeLoop();
  }
  void _fukki() override {
    note("_fukki");
    addLoop();
  }
  void _chudan() override {
    note("_chudan");
    // The listener goes before the throw, so a scene that fails to suspend still stops its loop.
    removeLoop();
    if (throwOnSuspend) throw std::runtime_error("scene failed to suspend");
  }
  void _active() override {
    note("_active");
    // Removing first leaves exactly one listener whether or not the scene was really suspended.
    removeLoop();
    addLoop();
  }

  int loops = 0;

 private:
  void note(const std::string& op) { calls().push_back(name + "." + op); }
  void addLoop() {
    // An id of 0 means not listening. The guard keeps a second call from registering play_loop
    // twice, which would count two loops per frame.
    if (!loopId_) loopId_ = addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event& e) { play_loop(e); });
  }
  void removeLoop() {
    if (loopId_) removeEventListener(platform::Event::ENTER_FRAME, loopId_);
    // Back to 0, so a repeated removal does nothing and a later addLoop can register again.
    loopId_ = 0;
  }
  platform::ListenerId loopId_ = 0;
};

using SceneA = RecScene<0>;
using SceneB = RecScene<1>;
using SceneC = RecScene<2>;
using SceneD = RecScene<3>;
using FailedScene = RecScene<4>;

// Ad answers set by the test; every call that matters is written to calls().
class FakeAds : public AdManager {
 public:
  // By default no ad is ready or showing and the network is reachable, so a plain change passes
  // the ad and network steps without waiting.
  bool readyVideo = false, readyRect = false, shownClip = false, playingVideo = false;
  bool reachable = true, regularCheck = false, popOpen = false, sinsa = false, noAds = false;
  const SceneClass* failedClass = nullptr;
  VideoCallback pendingVideo;
  // What the video reports at once when it is played (empty: it plays until ended).
  std::string videoResultAtOnce;
  int changeCount = 0;
  int endCallbacks = 0;
  int resets = 0;

  bool isReadyInterstitial() override { return readyVideo; }
  bool isReadyInterAdRectan() override { return readyRect; }
  bool isShownInterAdMC() override { return shownClip; }
  bool isPlayingInterstitial() override { return playingVideo; }
  bool isSinsaMode() override { return sinsa; }
  bool isNoAdMode() override { return noAds; }
  bool isNetworkReachable() override { return reachable; }
  bool isRegularNetworkCheck() const override { return regularCheck; }
  const SceneClass* failedSceneClass() const override { return failedClass; }
  bool isOpenNetworkErrorPop() override { return popOpen; }
  void openNetworkErrorPop(platform::DisplayObjectContainer&, double x, double y) override {
    calls().push_back("ads.openNetworkErrorPop " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    // Stays true until the test clears it, which stands for the player closing the popup.
    popOpen = true;
  }
  void addSceneChangeCnt() override { ++changeCount; }
  bool showInterAdMC(const std::string& kind) override {
    calls().push_back("ads.showInterAdMC " + kind);
    // The clip counts as showing until the test sets this back to false; no number of frames ends
    // it.
    shownClip = true;
    return true;
  }
  void playInterstitial(const std::string& eventName, VideoCallback callback, const std::string& kind) override {
    calls().push_back("ads.playInterstitial " + eventName + " " + kind);
    if (!videoResultAtOnce.empty()) {
      // The callback runs inside this call, before the controller gets control back, and
      // playingVideo is never raised. This covers a video that fails the moment it is asked for.
      callback(videoResultAtOnce);
      return;
    }
    playingVideo = true;
    pendingVideo = std::move(callback);
  }
  void endVideo(const std::string& result) {
    playingVideo = false;
    // The callback is moved out and the member emptied before the call, so a callback that starts
    // another video does not have its new pending callback wiped. With nothing pending, just the
    // flag changes.
    auto cb = std::move(pendingVideo);
    pendingVideo = nullptr;
    if (cb) cb(result);
  }
  void callInterAdEndCallback() override { ++endCallbacks; }
  void resetInterAdCondition() override { ++resets; }
  void closeAllAdsAndJisha() override { calls().push_back("ads.closeAllAdsAndJisha"); }
  void unHideAllAds() override { calls().push_back("ads.unHideAllAds"); }
};

struct MemoryStore : BaseSharedObject {
  // Reports success without writing, so nothing stored by a test reaches the disk.
  bool flush() override { return true; }
};

// The application object without its start-up: only what the controller uses.
struct BareMain : testsupport::UnstartedMain {
  BareMain() : UnstartedMain() {
    // Code that goes through the static instance reaches this object. A later BareMain takes the
    // place over.
    _instance = this;
    myClickManager = std::make_unique<MyClickManager>();
  }
};

inline std::string readArt(const std::string& file) {
  // A missing file raises no error here: the stream copies nothing and an empty string comes back.
  std::ifstream in(std::string(PIPO_ASSET_DIR "/art/") + file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh headless runtime with the loading art, every log line kept, and the call log.
class HandBuiltMainTest : public ::testing::Test {
 public:
  int count(const std::string& call) const {
    int n = 0;
    // Compares whole entries, adding 1 for a match, so "SceneA._remove" does not count
    // "SceneA._removeX". logged() below searches for a part of a line instead.
    for (auto& c : calls()) n += c == call;
    return n;
  }
  bool logged(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::vector<std::string> lines;

 protected:
  void openRuntime() {
    platform::setTraceEcho(false);
    // The sink is installed first so that lines from loading the art are kept too. It captures
    // this fixture, so closeRuntime must remove it before the fixture is destroyed.
    sink = platform::addTraceSink([this](const std::string& line) { onLine(line); });
    platform::Library::global().clearSymbols();
    platform::Library::global().loadText(readArt("loading.json"), "loading.json");
    runtime = std::make_unique<platform::Runtime>();
    calls().clear();
  }
  void closeRuntime() {
    // The runtime goes while the sink is still in place, so lines logged during its destruction
    // are still collected.
    runtime.reset();
    platform::Library::global().clearSymbols();
    platform::removeTraceSink(sink);
  }
  virtual void onLine(const std::string& line) { lines.push_back(line); }

 private:
  int sink = 0;
};

class ControllerTest : public HandBuiltMainTest {
 protected:
  // Statics that outlive a test are reset before any object is built. The application object is on
  // the stage before the controller is made around it.
  void SetUp() override {
    openRuntime();
    onCreate() = nullptr;
    SceneA::throwOnSuspend = false;
    DataIkouPop::close();
    main = std::make_shared<BareMain>();
    main->so = &store;
    ads = std::make_shared<FakeAds>();
    main->adManager = ads;
    runtime->stage().addChild(main);
    // The controller receives raw pointers, while the fixture holds the owners. The lambda stands
    // for the interstitial check: it records "old>new", with "null" for no old scene, and answers
    // with interstitialDue.
    controller = std::make_shared<SceneController>(main.get(), ads.get(), [this](const SceneClass* b, const SceneClass* n) {
      checks.push_back(sceneClassName(b) + ">" + sceneClassName(n));
      return interstitialDue;
    });
    main->sceneController = controller;
    // At 24 frames a second, 80 percent over 1 second is 19.2, so a window needs 20 frames.
    controller->set_fps_ok_per(80);
    controller->set_fps_ok_sec(1);
    for (const SceneClass* c : {&SceneA::sceneClass(), &SceneB::sceneClass(), &SceneC::sceneClass(),
                                &SceneD::sceneClass(), &FailedScene::sceneClass()})
      controller->registScence(*c);
  }

  void TearDown() override {
    if (main) runtime->stage().removeChild(main.get());
    // The controller is released before the objects whose raw pointers it was given.
    controller.reset();
    main.reset();
    ads.reset();
    closeRuntime();
    MainShori::kuroobiFlg = false;
  }

  void frames(int n) { runtime->runFrames(n); }

  // Frames run until the controller reports a started scene; -1 after limit frames.
  int framesUntilStarted(int limit = 400) {
    // The count includes the frame on which the scene starts. It means something just after a
    // change was asked for, when getStartClass() is null; with a scene already running the answer
    // is 1.
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (controller->getStartClass()) return n;
    }
    return -1;
  }

  // Starts a first scene the way the application does (a quick one-time gate).
  void startWith(const SceneClass& cls) {
    // 60 percent of 24 frames over 0.1 seconds is 1.44, so 2 frames are enough. These values are
    // used up by this change, and the next one is measured with 80 percent over 1 second.
    controller->onetime_set_fps_ok_per(60);
    controller->onetime_set_fps_ok_sec(0.1);
    controller->toScene(cls);
    // A failed assertion leaves this helper but not the test that called it.
    ASSERT_GT(framesUntilStarted(), 0);
    frames(8);  // the curtain finishes opening
    calls().clear();
    checks.clear();
  }

  // The scene of that name on the application object, if any.
  platform::DisplayObjectPtr onMain(const std::string& name) const { return main->getChildByName(name); }

  std::shared_ptr<BareMain> main;
  std::shared_ptr<FakeAds> ads;
  std::shared_ptr<SceneController> controller;
  MemoryStore store;
  // The answer the interstitial check gives. While false, no ad is chosen for a change, even if
  // one is ready.
  bool interstitialDue = false;
  std::vector<std::string> checks;
};

}  // namespace sctest
