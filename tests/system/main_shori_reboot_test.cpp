// After a resume: the restart at the title after a long absence, the resume
// interstitial and its conditions; and the consent chain's completion and the end.
#include <gtest/gtest.h>

#include <algorithm>

#include "main_shori_support.h"

using namespace mstest;

namespace {

using Calls = std::vector<std::string>;

// Resumes a complete game after a suspension and checks what follows: a restart at the title, an
// interstitial, or neither. SetUp() brings SceneA up behind the real controller, with recording
// ads and services, and then makes every condition of the resume interstitial hold, so a test only
// has to break the one it is about. The usual course is windowDeactivate(), away() to move the
// wall clock, calls().clear() to drop the entries of the suspension, and windowActivate(). The
// results are read from the shared call log, where the order of entries counts, and from the
// controller, whose title scene is SceneB.
class ShoriRebootTest : public ShoriTest {
 protected:
  void SetUp() override {
    ShoriTest::SetUp();
    buildWholeGame();
    ads->readyRect = true;
    ads->setChudanFukkiOn(true);
    // Has to come after buildWholeGame(), which replaces the optIn object.
    shori().optIn->optInCompleted = true;
  }

  // The index of an entry in the call log, -1 when absent.
  int at(const std::string& entry) const {
    auto it = std::find(calls().begin(), calls().end(), entry);
    return it == calls().end() ? -1 : static_cast<int>(it - calls().begin());
  }

  // Runs at least one frame before it looks, so a found scene gives a count from 1 up; -1 means
  // the scene did not start within the limit. Scenes are told apart by the address of their class
  // object.
  int framesUntil(const SceneClass& cls, int limit = 400) {
    for (int n = 1; n <= limit; ++n) {
      runtime->runFrames(1);
      if (controller->getStartClass() == &cls) return n;
    }
    return -1;
  }
};

}  // namespace

TEST_F(ShoriRebootTest, TheGameRestartsAtTheTitleAfterFifteenMinutesAway) {
  struct Case {
    double secondsAway;
    bool reboot;
  };
  // The limit itself counts as long enough: 899 seconds resume the game, 900 restart it.
  const Case cases[] = {{14 * 60, false}, {899, false}, {900, true}, {15 * 60 + 30, true}, {16 * 60, true}};
  for (const Case& c : cases) {
    // A case that rebooted ends in SceneB, so the next one first has to go back to SceneA and wait
    // until it runs.
    if (controller->getStartClass() != &sctest::SceneA::sceneClass()) {
      controller->toScene(sctest::SceneA::sceneClass());
      ASSERT_GT(framesUntil(sctest::SceneA::sceneClass()), 0);
    }
    ads->shownClip = false;
    windowDeactivate();
    // Only the wall clock moves. The absence is measured from the saved System.LastLaunch, so no
    // frames need to pass.
    away(c.secondsAway);
    calls().clear();
    windowActivate();
    EXPECT_EQ(count("main.rebootCallback fps=24"), c.reboot ? 1 : 0) << c.secondsAway;
    EXPECT_EQ(count("ads.showInterAdMC Chudan"), c.reboot ? 0 : 1) << c.secondsAway << ": the interstitial or the reboot";
    EXPECT_EQ(controller->isChanging(), c.reboot) << c.secondsAway;
    if (c.reboot) {
      EXPECT_GT(framesUntil(sctest::SceneB::sceneClass()), 0) << "the title scene";
    }
  }
}

TEST_F(ShoriRebootTest, TheRebootClosesTheAdsAndStopsTheSoundBeforeTheChange) {
  // The music has to be playing before the suspension, so that the resume starts it again and the
  // reboot has something to stop.
  main->soundMaster->playBGM("BGM_MAIN");
  windowDeactivate();
  away(16 * 60);
  calls().clear();
  windowActivate();
  // Sounds enter the log only when something drains the device, so the last ones have to be
  // fetched before at() searches for them.
  drainSound();
  const int active = at("SceneA._active");
  const int reboot = at("main.rebootCallback fps=24");
  // Without this check a missing entry, -1, would put the range below in the wrong place.
  ASSERT_GE(active, 0);
  // Compares the three entries directly after the scene's resume, so nothing may come between the
  // callback and the closing of the ads.
  EXPECT_EQ(Calls(calls().begin() + active + 1, calls().begin() + active + 4),
            (Calls{"main.rebootCallback fps=24", "ads.closeAllAdsAndJisha", "ads.reset"}));
  // The scenes write their calls without looking at the sound device first, so the
  // stop of the music shows up in the log only after the change has begun.
  EXPECT_GT(at("sound.stop BGM_MAIN"), reboot);
  EXPECT_GT(at("SceneA._remove"), reboot);
  EXPECT_FALSE(main->soundMaster->sm->bgm("BGM_MAIN")->isPlay());
  EXPECT_GT(reboot, at("sound.start BGM_MAIN")) << "the resume came first";
  EXPECT_FALSE(MainShori::chudanSystemFlg);
  EXPECT_EQ(main->chudanFlg, 0);
}

TEST_F(ShoriRebootTest, NoRebootNorInterstitialAfterTheProgramsOwnSuspension) {
  shori().deactivate();  // a video ad starts
  // An hour is four times the limit, so only the program's own suspension can be what prevents the
  // reboot.
  away(60 * 60);
  windowActivate();  // the window comes back while the video plays
  // The window's return does not end a suspension the program began; only activate() does.
  EXPECT_EQ(main->chudanFlg, 1);
  calls().clear();
  shori().activate();  // the video ended
  EXPECT_EQ(count("main.activateCallback fps=24"), 1);
  EXPECT_EQ(count("main.rebootCallback fps=24"), 0);
  EXPECT_EQ(count("ads.showInterAdMC Chudan"), 0);
  EXPECT_FALSE(controller->isChanging());
  EXPECT_FALSE(MainShori::chudanSystemFlg);
}

TEST_F(ShoriRebootTest, NoRebootWithoutALastSuspensionTime) {
  windowDeactivate();
  // Has to follow the suspension, which stores the time itself. Taken as a real time, 0 would make
  // the absence far longer than 900 seconds, so it must count as no time at all.
  store.data["System.LastLaunch"] = 0;
  away(60 * 60);
  windowActivate();
  EXPECT_FALSE(controller->isChanging());
  EXPECT_EQ(count("main.rebootCallback fps=24"), 0);
}

TEST_F(ShoriRebootTest, TheRebootCheckWritesWhatItCompared) {
  shori().setDebugLogEnabled();
  windowDeactivate();
  // Read while the game is suspended, so it is the value the resume will compare with.
  const long long lastLaunch = saved("System.LastLaunch");
  away(1000);
  windowActivate();
  EXPECT_TRUE(logged("[MainShori] checkReboot() @ Now: " + std::to_string(nowSec())));
  EXPECT_TRUE(logged("[MainShori] checkReboot() @ LastLaunch: " + std::to_string(lastLaunch)));
  EXPECT_TRUE(logged("[MainShori] checkReboot() @ 前回中断時からの経過秒数: " + std::to_string(nowSec() - lastLaunch)));
  EXPECT_TRUE(logged("[MainShori] _________________________ ゲーム再起動 _________________________"));
}

TEST_F(ShoriRebootTest, ARebootAskedDirectlyClearsTheProgramsSuspension) {
  MainShori::chudanSystemFlg = true;
  // Called without any absence: the time limit belongs to checkReboot(), not to reboot() itself.
  shori().reboot(main.get());
  EXPECT_FALSE(MainShori::chudanSystemFlg);
  EXPECT_GT(framesUntil(sctest::SceneB::sceneClass()), 0);
  EXPECT_EQ(store.data.count("System.PlayTimeSec"), 0u) << "the save is not touched";
}

TEST_F(ShoriRebootTest, TheResumeInterstitialNeedsEveryCondition) {
  struct Case {
    const char* what;
    std::function<void(ShoriRebootTest&)> spoil;
  };
  // The first row proves that the interstitial does appear when nothing is spoiled; without it the
  // zeros of the other rows would say little.
  const Case cases[] = {
      {"all hold", [](ShoriRebootTest&) {}},
      {"consent chain not done", [](ShoriRebootTest& t) { t.shori().optIn->optInCompleted = false; }},
      {"resume interstitial off", [](ShoriRebootTest& t) { t.ads->setChudanFukkiOn(false); }},
      {"rectangle not ready", [](ShoriRebootTest& t) { t.ads->readyRect = false; }},
      {"house full-screen ad up", [](ShoriRebootTest& t) { t.ads->zengamenShown = true; }},
      {"curtain shown", [](ShoriRebootTest& t) { t.main->addChild(t.controller->loading); }},
      {"no ad manager", [](ShoriRebootTest& t) { t.main->adManager.reset(); }},
  };
  for (const Case& c : cases) {
    // No time passes between suspension and resume, so the reboot, which would also suppress the
    // interstitial, stays out of play.
    windowDeactivate();
    c.spoil(*this);
    calls().clear();
    windowActivate();
    EXPECT_EQ(count("ads.showInterAdMC Chudan"), std::string(c.what) == "all hold" ? 1 : 0) << c.what;
    // Undo the spoiling for the next case.
    shori().optIn->optInCompleted = true;
    ads->setChudanFukkiOn(true);
    ads->readyRect = true;
    ads->zengamenShown = false;
    if (controller->loading->parent()) main->removeChild(controller->loading.get());
    // The fixture's own shared pointer kept the ad manager alive while the application object had
    // none.
    main->adManager = ads;
  }
}

TEST_F(ShoriRebootTest, TheConsentChainsCompletionSetsUpAnalyticsAttributionAndAds) {
  auto ump = std::make_unique<FixedUmp>();
  // Consent and ad permission differ on purpose: Tenjin must get the first and the ad manager the
  // second, and a mix-up would show.
  ump->consent = false;
  ump->ads = true;
  shori().ump = std::move(ump);
  auto idfa = std::make_unique<FixedIdfa>();
  idfa->id = "0000-ABCD";
  shori().idfa = std::move(idfa);
  shori().initAfterOptIn();
  shori().initAfterOptIn();  // no guard: every call repeats the three
  EXPECT_EQ(calls(), (Calls{"firebase.initialize", "tenjin.setOptInOut false", "firebase.initialize",
                            "tenjin.setOptInOut false"}));
  // The fake ad manager keeps its setups in a list of its own, which is why they are absent from
  // the call log above.
  EXPECT_EQ(ads->setups, (std::vector<std::string>{"0000-ABCD,true", "0000-ABCD,true"}));
  EXPECT_TRUE(logged("[MainShori] initAfterOptIn() @ オプトイン完了後の初期化処理"));
}

TEST_F(ShoriRebootTest, TheStandInConsentAnswersLetAdsBeRequested) {
  shori().ump = std::make_unique<MyUMP>();
  shori().idfa = std::make_unique<MyIDFA>();
  shori().initAfterOptIn();
  EXPECT_EQ(ads->setups, (std::vector<std::string>{",true"}));
  // The consent answer of the plain MyUMP reaches Tenjin as true, in the same order after Firebase
  // as with the fixed answers.
  EXPECT_EQ(calls(), (Calls{"firebase.initialize", "tenjin.setOptInOut true"}));
}

TEST_F(ShoriRebootTest, TheWindowClosingEndsTheProgram) {
  shori().setDebugLogEnabled();
  post(platform::Runtime::InputKind::Exiting);
  // The whole log is compared, so closing the window must not run the suspend calls first, and the
  // notifications are disposed of before the callback.
  EXPECT_EQ(calls(), (Calls{"notification.dispose", "main.exitCallback fps=24"}));
  EXPECT_TRUE(runtime->app().exitRequested);
  EXPECT_TRUE(logged("[MainShori] _________________________ アプリ終了 _________________________ "));
  windowDeactivate();  // a late event after the end changes nothing
  EXPECT_EQ(main->chudanFlg, 0);
}
