// The real ad manager on an application object built by hand: the life cycle's init
// has made it (with its driver, wait overlay and services), the art of the ads is
// loaded, and the application's own ad set-up can be run. The desktop substitute of
// the mediation SDK can be started without a server by handing the driver an
// ad-unit reply.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "max/Max.h"
#include "max/stub/MaxStub.h"
#include "max/stub/MaxStubAdView.h"
#include "max/stub/MaxStubBannerAdView.h"
#include "max/stub/MaxStubVideoAdView.h"
#include "platform/device_facts.h"
#include "platform/net/server_setting.h"
#include "platform/runtime.h"
#include "platform/system_services.h"
#include "platform/trace.h"
#include "scene_controller_support.h"
#include "system/Ad/AppLovinMax.h"
#include "system/AdManager.h"
#include "system/MainShori.h"
#include "system/Utils/SysUtil.h"
#include "tessel/utility/Device.h"
#include "support/unstarted_main.h"

namespace adtest {

struct AdMain : testsupport::UnstartedMain {
  AdMain() : UnstartedMain() {
    _instance = this;
    myClickManager = std::make_unique<MyClickManager>();
  }
};

struct AdStore : BaseSharedObject {
  int flushes = 0;
  bool flush() override {
    ++flushes;
    return true;
  }
};

inline void setDevice(const platform::DeviceFacts& facts) {
  platform::deviceFacts() = facts;
  tessel::Device::reset();
}

inline const std::string kAllUnits = "max_in_and=IS1&max_re_and=RV1&max_ban_and=BN1&max_rec_and=MR1";

class AdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    sink = platform::addTraceSink([this](const std::string& line) { lines.push_back(line); });
    platform::Library::global().clearSymbols();
    platform::Library::global().loadText(sctest::readArt("loading.json"), "loading.json");
    platform::Library::global().loadText(sctest::readArt("ads.json"), "ads.json");
    runtime = std::make_unique<platform::Runtime>();
    setDevice(platform::DeviceFacts::desktop());
    platform::net::setServerSetting(server);
    platform::headlessServices().clearAnalyticsEvents();
    main = std::make_shared<AdMain>();
    main->so = &store;
    runtime->stage().addChild(main);
    main->mainShori->init();
    ads = main->adManager.get();
  }

  void TearDown() override {
    if (main) runtime->stage().removeChild(main.get());
    if (main) main->sceneController.reset();
    controller.reset();
    main.reset();
    Max::service()->dispose();
    runtime.reset();
    platform::Library::global().clearSymbols();
    platform::removeTraceSink(sink);
    setDevice(platform::DeviceFacts::desktop());
    platform::net::setServerSetting("");
    MainShori::chudanSystemFlg = false;
    MainShori::kuroobiFlg = false;
  }

  // What the application object does at start-up (step 7), with recording callbacks.
  void startUpAds() {
    ads->useJishaZengamen();
    auto& lib = platform::Library::global();
    ads->useJishaWall(lib.createBitmapData("JishaHaikei"), lib.createBitmapData("JishaCloseBtn"),
                      lib.createBitmapData("JishaTitle"));
    ads->useInterAdMC(
        [this](bool video, const std::string& type) { interCalls.push_back(std::string("start ") + (video ? "video " : "still ") + type); },
        [this](bool video, const std::string& type) { interCalls.push_back(std::string("end ") + (video ? "video " : "still ") + type); });
    ads->setHouchiOn(true);
    ads->setChudanFukkiOn(true);
    ads->setNetworkWatcher(true, &sctest::FailedScene::sceneClass());
  }

  // The desktop substitute started: ad unit ids as the server would send them, an
  // advertising id and the permission to request ads.
  void startSdk(const std::string& reply = kAllUnits) {
    ads->maxAd()->apiSuccessHandler(reply);
    ads->setup("dummy-idfa", true);
  }

  MaxStub* stub() { return Max::service()->stub(); }

  // Frames until the placeholder rewarded video has loaded.
  void loadRewarded() {
    for (int n = 0; n < 200 && !ads->isReadyRewardedAd(); ++n) runtime->runFrames(1);
    ASSERT_TRUE(ads->isReadyRewardedAd());
  }

  void pressOn(const platform::DisplayObject& obj) {
    const platform::Rect r = obj.getBounds(nullptr);
    runtime->postInput(platform::Runtime::InputKind::Press, r.x + r.width / 2, r.y + r.height / 2);
    runtime->postInput(platform::Runtime::InputKind::Release, r.x + r.width / 2, r.y + r.height / 2);
    runtime->step();
  }

  // A scene controller with the recording scenes, the failed scene among them, and a
  // first scene running.
  void startScenes() {
    controller = std::make_shared<SceneController>(main.get(), ads,
                                                   [this](const SceneClass*, const SceneClass*) { return interstitialDue; });
    main->sceneController = controller;
    for (const SceneClass* c : {&sctest::SceneA::sceneClass(), &sctest::SceneB::sceneClass(),
                                &sctest::FailedScene::sceneClass()})
      controller->registScence(*c);
    controller->onetime_set_fps_ok_per(60);
    controller->onetime_set_fps_ok_sec(0.1);
    controller->toScene(sctest::SceneA::sceneClass());
    for (int n = 0; n < 400 && !controller->getStartClass(); ++n) runtime->runFrames(1);
    ASSERT_EQ(controller->getStartClass(), &sctest::SceneA::sceneClass());
    runtime->runFrames(8);
  }

  // Runs frames until the controller has started the scene.
  void changeTo(const SceneClass& cls) {
    controller->toScene(cls);
    for (int n = 0; n < 400 && controller->getStartClass() != &cls; ++n) runtime->runFrames(1);
    ASSERT_EQ(controller->getStartClass(), &cls);
    runtime->runFrames(8);
  }

  void advanceMs(double ms) {
    const double until = runtime->clock().now() + ms;
    while (runtime->clock().now() < until) runtime->step();
  }

  int linesWith(const std::string& part) const {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }

  // The maker's server as the game is started with; "" (the game's default) for none.
  std::string server;
  std::unique_ptr<platform::Runtime> runtime;
  std::shared_ptr<AdMain> main;
  AdManager* ads = nullptr;
  std::shared_ptr<SceneController> controller;
  AdStore store;
  bool interstitialDue = false;  // the application's interstitial check, as the test sets it
  std::vector<std::string> interCalls;
  std::vector<std::string> lines;
  int sink = 0;
};

}  // namespace adtest
