// The life cycle on an application object built by hand: a save store in memory, the
// real sound master and scene controller with recording scenes, and an ad manager and
// services that write every call they get into one log, together with the sounds the
// device starts and stops and the application object's callbacks, in the order they
// happen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lib/SoundMaster.h"
#include "platform/device_facts.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "platform/trace.h"
#include "scene_controller_support.h"
#include "system/MainShori.h"
#include "system/MyAnalytics.h"
#include "system/MyFirebase.h"
#include "system/MyIDFA.h"
#include "system/MyNotifications.h"
#include "system/MyOptIn.h"
#include "system/MyPushNotifications.h"
#include "system/MyShare.h"
#include "system/MyTenjin.h"
#include "system/MyUMP.h"
#include "tessel/utility/Device.h"

namespace mstest {

using sctest::calls;

// Sounds the device started or stopped since the last look, then the entry itself.
inline size_t& soundCursor() {
  static size_t cursor = 0;
  return cursor;
}
inline void drainSound() {
  auto* device = dynamic_cast<platform::NullSoundDevice*>(&platform::Runtime::current().sound().device());
  if (!device) return;
  const auto& records = device->records();
  EXPECT_GE(soundCursor(), records.firstIndex()) << "sound records were dropped before they were looked at";
  soundCursor() = std::max(soundCursor(), records.firstIndex());
  for (; soundCursor() < records.endIndex(); ++soundCursor()) {
    const auto& r = records.at(soundCursor());
    if (r.kind == platform::NullSoundDevice::Record::Kind::Start) calls().push_back("sound.start " + r.name);
    if (r.kind == platform::NullSoundDevice::Record::Kind::Stop) calls().push_back("sound.stop " + r.name);
  }
}
inline void note(const std::string& entry) {
  drainSound();
  calls().push_back(entry);
}

struct RecAnalytics : MyAnalytics {
  void onActivate() override {
    note("analytics.onActivate");
    MyAnalytics::onActivate();
  }
  void onDeactivate() override {
    note("analytics.onDeactivate");
    MyAnalytics::onDeactivate();
  }
};
struct RecTenjin : MyTenjin {
  void onActivate() override {
    note("tenjin.onActivate");
    MyTenjin::onActivate();
  }
  void onDeactivate() override {
    note("tenjin.onDeactivate");
    MyTenjin::onDeactivate();
  }
  void setOptInOut(bool optIn) override {
    note(std::string("tenjin.setOptInOut ") + (optIn ? "true" : "false"));
    MyTenjin::setOptInOut(optIn);
  }
};
struct RecOptIn : MyOptIn {
  explicit RecOptIn(std::function<void()> completion) : MyOptIn(std::move(completion)) {}
  void onActivate() override {
    note("optIn.onActivate");
    MyOptIn::onActivate();
  }
  void onDeactivate() override {
    note("optIn.onDeactivate");
    MyOptIn::onDeactivate();
  }
};
struct RecPush : MyPushNotifications {
  void checkAuthStatusUpdate() override { note("push.checkAuthStatusUpdate"); }
};
struct RecNotifications : MyNotifications {
  void cancelReservedNotifications() override { note("notification.cancelReservedNotifications"); }
  void dispose() override {
    note("notification.dispose");
    MyNotifications::dispose();
  }
};
struct RecFirebase : MyFirebase {
  void initialize() override { note("firebase.initialize"); }
};
struct FixedIdfa : MyIDFA {
  std::string id;
  std::string idfa() const override { return id; }
};
struct FixedUmp : MyUMP {
  bool consent = true, ads = true;
  bool isConsentObtained() const override { return consent; }
  bool canRequestAds() const override { return ads; }
};

// The scene controller's fake ads, also telling the life cycle's calls.
class LifeAds : public sctest::FakeAds {
 public:
  bool zengamenShown = false;
  std::vector<std::string> setups;

  void onActivate() override {
    note("ads.onActivate");
    FakeAds::onActivate();
  }
  void onDeactivate() override {
    note("ads.onDeactivate");
    FakeAds::onDeactivate();
  }
  void hideAllAds() override { note("ads.hideAllAds"); }
  void unHideAllAds() override { note("ads.unHideAllAds"); }
  void closeAllAdsAndJisha() override { note("ads.closeAllAdsAndJisha"); }
  void reset() override { note("ads.reset"); }
  bool isShownJishaZengamen() override { return zengamenShown; }
  bool showInterAdMC(const std::string& kind) override {
    note("ads.showInterAdMC " + kind);
    return true;
  }
  void setup(const std::string& idfa, bool canRequestAds) override {
    setups.push_back(idfa + "," + (canRequestAds ? "true" : "false"));
  }
};

struct CountingStore : BaseSharedObject {
  int flushes = 0;
  bool flush() override {
    ++flushes;
    note("so.flush");
    return true;
  }
};

using ShoriMain = sctest::BareMain;

// A fresh headless runtime on the desktop facts and an application object whose life
// cycle has run its init; the services are the recording ones above.
class ShoriTest : public sctest::HandBuiltMainTest {
 public:  // the case tables reach in
  void SetUp() override {
    openRuntime();
    soundCursor() = 0;
    setDevice(platform::DeviceFacts::desktop());
    main = std::make_shared<ShoriMain>();
    main->so = &store;
    runtime->stage().addChild(main);
    shori().init();
    store.flushes = 0;
  }

  void TearDown() override {
    if (main) runtime->stage().removeChild(main.get());
    controller.reset();
    if (main) main->sceneController.reset();
    main.reset();
    ads.reset();
    closeRuntime();
    setDevice(platform::DeviceFacts::desktop());
    MainShori::kuroobiFlg = false;
    MainShori::USE_FILL_BLACK = false;
    MainShori::chudanSystemFlg = false;
  }

  static void setDevice(const platform::DeviceFacts& facts) {
    platform::deviceFacts() = facts;
    tessel::Device::reset();
  }

  MainShori& shori() { return *main->mainShori; }

  // Everything the suspend and the resume touch: sound, the recording ads, a running
  // scene (SceneA) behind the real controller, and the recording services.
  void buildWholeGame() {
    ads = std::make_shared<LifeAds>();
    main->adManager = ads;
    main->soundMaster = std::make_unique<SoundMaster>(main.get());
    controller = std::make_shared<SceneController>(main.get(), ads.get(),
                                                   [](const SceneClass*, const SceneClass*) { return false; });
    main->sceneController = controller;
    for (const SceneClass* c : {&sctest::SceneA::sceneClass(), &sctest::SceneB::sceneClass()})
      controller->registScence(*c);
    main->titleSceneClass = &sctest::SceneB::sceneClass();
    controller->onetime_set_fps_ok_per(60);
    controller->onetime_set_fps_ok_sec(0.1);
    controller->toScene(sctest::SceneA::sceneClass());
    for (int n = 0; n < 400 && !controller->getStartClass(); ++n) runtime->runFrames(1);
    ASSERT_EQ(controller->getStartClass(), &sctest::SceneA::sceneClass());
    runtime->runFrames(8);  // the curtain finishes opening
    ASSERT_FALSE(controller->loading->isShown());

    shori().analytics = std::make_unique<RecAnalytics>();
    shori().tenjin = std::make_unique<RecTenjin>();
    shori().optIn = std::make_unique<RecOptIn>([this] { shori().initAfterOptIn(); });
    shori().pushNotification = std::make_unique<RecPush>();
    shori().notification = std::make_unique<RecNotifications>();
    shori().firebase = std::make_unique<RecFirebase>();
    drainSound();
    calls().clear();
    ads->setups.clear();  // the chain made above completes at once on the desktop
    store.flushes = 0;
  }

  // The window's own events, as the runtime hands them over between frames.
  void windowDeactivate() { post(platform::Runtime::InputKind::Deactivate); }
  void windowActivate() { post(platform::Runtime::InputKind::Activate); }
  void post(platform::Runtime::InputKind kind) {
    runtime->postInput(kind);
    runtime->pump();
  }

  // Moves the wall clock as a long absence does; the frame clock stays.
  void away(double seconds) { runtime->clock().moveWallClock(seconds * 1000); }
  long long nowSec() const { return static_cast<long long>(std::floor(runtime->clock().epochMs() / 1000)); }

  long long saved(const std::string& key) const {
    auto it = store.data.find(key);
    return it == store.data.end() ? -1 : it->second.toInt();
  }

  std::shared_ptr<ShoriMain> main;
  std::shared_ptr<LifeAds> ads;
  std::shared_ptr<SceneController> controller;
  CountingStore store;

 private:
  // The application object's callbacks go into the call log with the stage's frame
  // rate at that moment.
  void onLine(const std::string& line) override {
    lines.push_back(line);
    for (const char* cb : {"activateCallback", "deactivateCallback", "rebootCallback", "exitCallback"}) {
      if (line.rfind(std::string("[Main] ") + cb + "()", 0) == 0) {
        note(std::string("main.") + cb + " fps=" +
             std::to_string(static_cast<int>(platform::Runtime::current().stage().frameRate)));
      }
    }
  }
};

}  // namespace mstest
