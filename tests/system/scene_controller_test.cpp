// Scene changes behind the curtain: the timeline of a change, the frame-rate gate, a
// change asked for again while it runs, suspension, the interstitial gate, the network
// fall-back, waiting scenes and the errors that leave the running scene alone.
#include "system/SceneController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "scene_controller_support.h"

using namespace sctest;

namespace {

// Looks for a whole entry anywhere in the list and ignores order; tests that care about order
// compare the full vector instead.
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

}  // namespace

// ---- the timeline of a change ----

TEST_F(ControllerTest, FirstChangeClosesSwapsOnFrameTenPassesTheQuickGateAndStarts) {
  int curtainAtCreation = 0;
  // Reads the curtain from inside the scene's constructor, the one moment at which the swap itself
  // can be observed.
  onCreate() = [&](const std::string&) { curtainAtCreation = controller->loading->currentFrame(); };
  controller->onetime_set_fps_ok_per(60);
  controller->onetime_set_fps_ok_sec(0.1);
  controller->toScene(SceneA::sceneClass());
  EXPECT_EQ(controller->loading->currentFrame(), 2);
  EXPECT_TRUE(controller->loading->isShown());
  EXPECT_EQ(main->getChildIndex(controller->loading.get()), main->numChildren() - 1);

  // The curtain stands on 2 after toScene, so seven frames bring it to 9, one short of the swap.
  for (int f = 1; f <= 7; ++f) {
    frames(1);
    EXPECT_EQ(controller->loading->currentFrame(), 2 + f);
    EXPECT_FALSE(onMain("SceneA")) << "nothing is created while the curtain closes";
  }
  // Within this eighth frame the curtain reaches 10, the new scene is created, and the curtain
  // stops on 11.
  frames(1);
  EXPECT_EQ(curtainAtCreation, 10) << "the swap happens on the curtain's frame 10";
  EXPECT_EQ(controller->loading->currentFrame(), 11);
  EXPECT_FALSE(controller->loading->isPlaying()) << "held closed while the gate measures";
  ASSERT_TRUE(onMain("SceneA"));
  EXPECT_EQ(main->getChildIndex(controller->loading.get()), main->numChildren() - 1) << "the curtain covers the new scene";
  EXPECT_EQ(controller->getStartClass(), nullptr);

  // The first window held the closing (333 ms for 8 frames): a fresh one of 2 frames.
  frames(2);
  EXPECT_TRUE(controller->isFpsGatePassed());
  EXPECT_EQ(controller->getStartClass(), nullptr);
  // Passing the gate and starting the scene are separate frames, so the first start takes 8
  // closing frames, 2 gate frames and 1 more: 11 in all.
  frames(1);
  EXPECT_EQ(controller->getStartClass(), &SceneA::sceneClass());
  EXPECT_EQ(calls(), (std::vector<std::string>{"ads.closeAllAdsAndJisha", "SceneA.new", "SceneA._start"}));
  EXPECT_EQ(count("ads.unHideAllAds"), 0);
  // The curtain goes on from 11 as soon as the scene starts: six frames give 17 and the seventh
  // gives 18, where it hides itself.
  frames(6);
  EXPECT_EQ(controller->loading->currentFrame(), 17);
  frames(1);
  EXPECT_EQ(controller->loading->currentFrame(), 18);
  EXPECT_FALSE(controller->loading->isShown());
  EXPECT_EQ(count("ads.unHideAllAds"), 1) << "the ads come back when the curtain is fully open";
}

// With no scene to leave, the check receives a null old class and the ad service is not told to
// count a change. The second change is run to show that the application start callback is not
// repeated.
TEST_F(ControllerTest, TheFirstChangeHasNoOldSceneAndNoChangeCount) {
  controller->toScene(SceneA::sceneClass());
  EXPECT_EQ(checks, (std::vector<std::string>{"null>SceneA"}));
  EXPECT_EQ(ads->changeCount, 0);
  ASSERT_GT(framesUntilStarted(), 0);
  controller->toScene(SceneB::sceneClass());
  ASSERT_GT(framesUntilStarted(), 0);
  int appStarts = std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("appStartCallback()") != std::string::npos; });
  EXPECT_EQ(appStarts, 1);
}

// The one-time values replace the standing 80 percent over 1 second for one toScene, then expire.
// The two start counts, 11 and 21, show the effect: the short gate needs a fresh 2-frame window
// after the closing, while the long one counts the 8 closing frames among its 20.
TEST_F(ControllerTest, TheOneTimeGateAppliesToOneChangeOnly) {
  controller->onetime_set_fps_ok_per(60);
  controller->onetime_set_fps_ok_sec(0.1);
  controller->toScene(SceneA::sceneClass());
  EXPECT_DOUBLE_EQ(controller->fpsPercentInUse(), 0.6);
  EXPECT_DOUBLE_EQ(controller->fpsSecondsInUse(), 0.1);
  EXPECT_EQ(framesUntilStarted(), 11);
  controller->toScene(SceneB::sceneClass());
  EXPECT_DOUBLE_EQ(controller->fpsPercentInUse(), 0.8);
  EXPECT_DOUBLE_EQ(controller->fpsSecondsInUse(), 1);
  EXPECT_EQ(framesUntilStarted(), 21) << "20 frames within 1000 ms pass the gate; the scene starts the frame after";
}

// The old scene hears _remove as soon as the change is asked for, while the curtain is still open.
// _delete waits for the swap, and the old scene is destroyed before the new one is constructed, so
// the two never exist side by side.
TEST_F(ControllerTest, AChangeBetweenScenesRemovesDeletesAndDropsTheOldOne) {
  startWith(SceneA::sceneClass());
  // A weak pointer, because a shared one would keep the scene alive and hide a failure to drop it.
  std::weak_ptr<platform::DisplayObject> a = onMain("SceneA");
  controller->toScene(SceneB::sceneClass());
  EXPECT_EQ(calls(), (std::vector<std::string>{"SceneA._remove", "ads.closeAllAdsAndJisha"}));
  EXPECT_EQ(checks, (std::vector<std::string>{"SceneA>SceneB"}));
  EXPECT_EQ(ads->changeCount, 1);
  EXPECT_EQ(controller->getStartClass(), nullptr);
  ASSERT_EQ(framesUntilStarted(), 21);
  EXPECT_EQ(calls(), (std::vector<std::string>{"SceneA._remove", "ads.closeAllAdsAndJisha", "SceneA._delete",
                                               "SceneA.gone", "SceneB.new", "SceneB._start"}));
  EXPECT_TRUE(a.expired());
  EXPECT_EQ(controller->getBeforeClass(), &SceneA::sceneClass());
}

// The creation on the eighth frame adds 500 ms to the clock. The first 20 frames then take about
// 833 + 500 = 1333 ms, more than the 1000 allowed, so the window is thrown away. Another 20 frames
// pass, and the scene starts on frame 41.
TEST_F(ControllerTest, ASlowCreationMakesTheGateWaitForAFreshWindow) {
  startWith(SceneA::sceneClass());
  onCreate() = [&](const std::string&) { runtime->virtualClock()->advance(500); };
  controller->toScene(SceneB::sceneClass());
  EXPECT_EQ(framesUntilStarted(), 41);
}

// Every window is too slow here, and 400 frames hold about twenty of them. On the virtual clock
// the gate still waits, unlike with the hand-moved clock in the test after this one.
TEST_F(ControllerTest, TheGateOnTheVirtualClockNeverGivesUp) {
  startWith(SceneA::sceneClass());
  runtime->stage().frameRate = 12;  // half the rate: 20 frames take 1667 ms
  controller->toScene(SceneB::sceneClass());
  EXPECT_EQ(framesUntilStarted(400), -1);
}

namespace {
// A clock the test moves by hand, standing for the window's real clock.
struct HandClock : platform::Clock {
  double t = 0;
  double now() const override { return t; }
};
}  // namespace

TEST_F(ControllerTest, InTheWindowASlowMachinePassesAfterThreeSlowWindows) {
  startWith(SceneA::sceneClass());
  auto clock = std::make_unique<HandClock>();
  // The runtime takes ownership of the clock below, so this raw pointer is kept to move the time
  // afterwards. It stays valid while the runtime keeps that clock.
  HandClock* hand = clock.get();
  // The new clock starts at the old one's time, so the exchange itself does not look like a jump
  // to the gate.
  hand->t = runtime->clock().now();
  runtime->setClock(std::move(clock));
  controller->toScene(SceneB::sceneClass());
  int n = 0;
  // A window of 20 frames takes 2000 ms, twice the limit. After the third one, at frame 60, the
  // gate lets the change through with a warning, and frame 61 starts the scene. The limit of 200
  // ends the loop if that never happens.
  while (!controller->getStartClass() && n < 200) {
    hand->t += 100;  // 10 frames a second
    runtime->runFrames(1);
    ++n;
  }
  EXPECT_EQ(n, 61) << "three windows of 20 slow frames, then the start";
  EXPECT_TRUE(logged("[SceneController] <WARNING> fpsGate()"));
}

// The second request comes before the swap on curtain frame 10, so SceneA is still the scene being
// left and SceneB is never built. Both requests are checked and counted, yet SceneA hears _remove
// once. The 21 frames run from the second request, which shows that the window starts afresh as
// well.
TEST_F(ControllerTest, ToSceneTwiceDuringTheClosingTheSecondWins) {
  startWith(SceneA::sceneClass());
  controller->toScene(SceneB::sceneClass());
  frames(4);
  ASSERT_EQ(controller->loading->currentFrame(), 6);
  controller->toScene(SceneC::sceneClass());
  EXPECT_EQ(controller->loading->currentFrame(), 2) << "the curtain starts its closing again";
  EXPECT_EQ(checks, (std::vector<std::string>{"SceneA>SceneB", "SceneA>SceneC"}));
  EXPECT_EQ(ads->changeCount, 2);
  EXPECT_EQ(framesUntilStarted(), 21);
  EXPECT_EQ(count("SceneA._remove"), 1);
  EXPECT_EQ(count("SceneA._delete"), 1);
  EXPECT_EQ(count("SceneB.new"), 0);
  EXPECT_EQ(controller->getStartClass(), &SceneC::sceneClass());
}

// A change asked for between the swap and the start (a reboot, say) must not run
// _remove or _delete on the scene that never started, and must not keep it.
TEST_F(ControllerTest, ToSceneAfterTheSwapDisposesTheUnstartedScene) {
  startWith(SceneA::sceneClass());
  controller->toScene(SceneB::sceneClass());
  // Eight frames carry the change just past the swap: SceneB is on the application object, but the
  // gate still needs 12 more frames before it may start.
  frames(8);
  // Held weakly so that the test can see the controller release the scene inside the next toScene.
  std::weak_ptr<platform::DisplayObject> b = onMain("SceneB");
  ASSERT_FALSE(b.expired());
  ASSERT_EQ(controller->getStartClass(), nullptr);
  controller->toScene(SceneC::sceneClass());
  EXPECT_TRUE(b.expired()) << "dropped at once, not kept for the next swap";
  EXPECT_FALSE(onMain("SceneB"));
  EXPECT_EQ(count("SceneB._remove"), 0);
  EXPECT_EQ(count("SceneB._delete"), 0);
  EXPECT_EQ(checks.back(), "SceneA>SceneC") << "the scene the player left is still the one left";
  ASSERT_GT(framesUntilStarted(), 0);
  EXPECT_EQ(controller->getStartClass(), &SceneC::sceneClass());
  EXPECT_EQ(count("SceneC._start"), 1);
}

// Three frames of the closing have passed, so the curtain stands on 5 and the gate has counted 3
// of its 20 frames. The clock keeps moving during the suspension while no frame arrives, which
// makes that window far too long.
TEST_F(ControllerTest, ASuspensionDuringTheClosingFreezesTheChangeAndMeasuresAFreshWindow) {
  startWith(SceneA::sceneClass());
  controller->toScene(SceneB::sceneClass());
  frames(3);
  main->chudanFlg = 1;
  runtime->stage().frameRate = 0;
  controller->_chudan();
  frames(100);  // the clock runs on, the frames stand still
  EXPECT_EQ(controller->loading->currentFrame(), 5);
  EXPECT_FALSE(onMain("SceneB"));
  EXPECT_EQ(count("SceneA._chudan"), 0) << "during a change no scene hears of the suspension";
  main->chudanFlg = 0;
  runtime->stage().frameRate = 24;
  controller->_active();
  // The total is 17 + 20 + 1: the rest of the spoiled window, a fresh window, and the frame that
  // starts the scene. The swap happens along the way, five frames after the resume.
  EXPECT_EQ(framesUntilStarted(), 38) << "17 more frames fill the window that the absence spoiled, then 20 fresh ones";
}

// Here the frame rate is left alone, so frames do arrive and chudanFlg by itself has to hold the
// change. Sixty frames would be plenty otherwise, since 13 are left after the swap.
TEST_F(ControllerTest, FramesThatComeWhileSuspendedDoNotAdvanceTheChange) {
  startWith(SceneA::sceneClass());
  controller->toScene(SceneB::sceneClass());
  frames(8);
  ASSERT_TRUE(onMain("SceneB"));
  main->chudanFlg = 1;
  frames(60);
  EXPECT_EQ(controller->getStartClass(), nullptr);
  main->chudanFlg = 0;
  EXPECT_GT(framesUntilStarted(), 0);
}

// ---- suspend and resume of a running scene ----

TEST_F(ControllerTest, SuspendAndResumeReachTheRunningSceneAndItsErrorsAreDropped) {
  startWith(SceneA::sceneClass());
  controller->_chudan();
  controller->_active();
  EXPECT_EQ(calls(), (std::vector<std::string>{"SceneA._chudan", "SceneA._active"}));
  SceneA::throwOnSuspend = true;
  EXPECT_NO_THROW(controller->_chudan());
  SceneA::throwOnSuspend = false;
  // SceneB starts without having been suspended, so the later _active() has nobody to resume and
  // logs nothing.
  controller->toScene(SceneB::sceneClass());
  framesUntilStarted();
  calls().clear();
  controller->_active();
  EXPECT_TRUE(calls().empty()) << "a scene that was not told of the suspension is not told of the resume";
}

// ---- the interstitial gate ----

TEST_F(ControllerTest, AChosenInterstitialClipHoldsTheCurtainUntilClosed) {
  // The check says yes and just the clip is ready, so the choice is made inside toScene and shows
  // at once in the look of the curtain.
  startWith(SceneA::sceneClass());
  interstitialDue = true;
  ads->readyRect = true;
  controller->toScene(SceneB::sceneClass());
  EXPECT_TRUE(controller->isInterstitialChosen());
  EXPECT_EQ(controller->loading->_in->currentFrame(), 2) << "the look that announces an ad";
  // The gate passes on frame 20 and the ad is asked for 12 frames later, on frame 32. Frame 31 is
  // therefore the last one without it.
  frames(31);
  EXPECT_EQ(count("ads.showInterAdMC SceneChange"), 0);
  frames(1);
  EXPECT_EQ(count("ads.showInterAdMC SceneChange"), 1) << "asked in the 12th frame after the gate passed";
  frames(100);
  EXPECT_EQ(controller->getStartClass(), nullptr);
  EXPECT_EQ(controller->loading->currentFrame(), 11);
  // Nothing but the end of the clip releases the curtain. The scene starts on the next frame, with
  // no new gate and no second ad.
  ads->shownClip = false;
  frames(1);
  EXPECT_EQ(controller->getStartClass(), &SceneB::sceneClass());
  EXPECT_EQ(count("ads.showInterAdMC SceneChange"), 1);
}

// The logged call carries the event name and the kind, which are both "SceneChange" here. The
// request comes on frame 32, as with the clip.
TEST_F(ControllerTest, AVideoInterstitialPlaysUnderTheEventTagThenTheSceneStarts) {
  startWith(SceneA::sceneClass());
  interstitialDue = true;
  ads->readyVideo = true;
  controller->toScene(SceneB::sceneClass());
  frames(32);
  EXPECT_EQ(count("ads.playInterstitial SceneChange SceneChange"), 1);
  frames(50);
  EXPECT_EQ(controller->getStartClass(), nullptr);
  // The end callback and the reset of the ad conditions happen inside the video's own callback,
  // before another frame runs. The scene start waits for the next frame.
  ads->endVideo(VideoAdResult::FINISHED);
  EXPECT_EQ(ads->endCallbacks, 1);
  EXPECT_EQ(ads->resets, 1);
  frames(1);
  EXPECT_EQ(controller->getStartClass(), &SceneB::sceneClass());
}

TEST_F(ControllerTest, AFailedVideoIsReplacedByTheClipWhenItIsReady) {
  startWith(SceneA::sceneClass());
  interstitialDue = true;
  ads->readyVideo = true;
  ads->readyRect = true;
  // The failure is reported from within playInterstitial, so the clip is requested in the same
  // frame as the video and both appear by frame 32.
  ads->videoResultAtOnce = VideoAdResult::FAILED;
  controller->toScene(SceneB::sceneClass());
  frames(32);
  EXPECT_EQ(count("ads.playInterstitial SceneChange SceneChange"), 1);
  EXPECT_EQ(count("ads.showInterAdMC SceneChange"), 1);
  frames(20);
  EXPECT_EQ(controller->getStartClass(), nullptr);
  // From here the replacement clip behaves like one chosen from the beginning: closing it lets the
  // scene start on the next frame.
  ads->shownClip = false;
  frames(1);
  EXPECT_EQ(controller->getStartClass(), &SceneB::sceneClass());
}

// Readiness is tested twice, once when the ad is chosen and once when it is due. After 25 frames
// the gate has passed and the wait is running. Seven more reach frame 32, where the second test
// fails and the scene starts in that same frame.
TEST_F(ControllerTest, AnAdNoLongerReadyAfterTheWaitIsSkipped) {
  startWith(SceneA::sceneClass());
  interstitialDue = true;
  ads->readyRect = true;
  controller->toScene(SceneB::sceneClass());
  frames(25);
  ads->readyRect = false;
  EXPECT_EQ(framesUntilStarted(), 7);
  EXPECT_EQ(count("ads.showInterAdMC SceneChange"), 0);
}

TEST_F(ControllerTest, TheReadinessTestIsMadeOnlyAfterTheCheckSaysYes) {
  startWith(SceneA::sceneClass());
  struct Case {
    bool due, sinsa, noAds, clipShown, video, rect, chosen;
  };
  // The rows are, in order: check says no, nothing ready, sinsa mode, no-ad mode, a clip already
  // showing, video alone ready, clip alone ready. The last two choose an ad, so one ready kind is
  // enough, while a single blocking condition outweighs both kinds being ready.
  const std::vector<Case> table = {
      {false, false, false, false, true, true, false}, {true, false, false, false, false, false, false},
      {true, true, false, false, true, true, false},   {true, false, true, false, true, true, false},
      {true, false, false, true, true, true, false},   {true, false, false, false, true, false, true},
      {true, false, false, false, false, true, true},
  };
  // No frame runs between the rows. Each toScene asks again and replaces the earlier choice, so a
  // yes from one row does not leak into the next.
  for (const auto& c : table) {
    interstitialDue = c.due;
    ads->sinsa = c.sinsa;
    ads->noAds = c.noAds;
    ads->shownClip = c.clipShown;
    ads->readyVideo = c.video;
    ads->readyRect = c.rect;
    controller->toScene(SceneB::sceneClass());
    EXPECT_EQ(controller->isInterstitialChosen(), c.chosen)
        << c.due << c.sinsa << c.noAds << c.clipShown << c.video << c.rect;
  }
}

// ---- the network fall-back ----

TEST_F(ControllerTest, AnUnreachableNetworkFallsBackToTheFailedScene) {
  // SceneB is swapped in and passes the gate as usual. On frame 21, where it would have started,
  // the network test fails and the popup opens instead.
  startWith(SceneA::sceneClass());
  ads->reachable = false;
  ads->failedClass = &FailedScene::sceneClass();
  controller->toScene(SceneB::sceneClass());
  frames(21);
  EXPECT_EQ(count("ads.openNetworkErrorPop 320 480"), 1);
  EXPECT_TRUE(controller->isOnFailedPath());
  std::weak_ptr<platform::DisplayObject> b = onMain("SceneB");
  ASSERT_FALSE(b.expired());
  // With the popup open the change stands still: the curtain stays closed on 11 and SceneB is
  // neither started nor dropped.
  frames(30);
  EXPECT_EQ(controller->getStartClass(), nullptr);
  EXPECT_EQ(controller->loading->currentFrame(), 11);

  // Closing the popup makes the ad manager move to its failed scene.
  ads->popOpen = false;
  // The curtain is already closed, so this change skips the closing and the gate. The failed scene
  // is built inside the call and starts one frame later.
  controller->toScene(FailedScene::sceneClass());
  EXPECT_EQ(count("Failed.new"), 1) << "the failed scene is created at once";
  EXPECT_TRUE(b.expired()) << "the abandoned scene is not left behind";
  // SceneB was built but never started, so it is dropped without hearing any scene operation.
  EXPECT_EQ(count("SceneB._remove") + count("SceneB._delete") + count("SceneB._start"), 0);
  EXPECT_EQ(main->getChildIndex(controller->loading.get()), main->numChildren() - 1);
  frames(1);
  EXPECT_EQ(controller->getStartClass(), &FailedScene::sceneClass());
  EXPECT_FALSE(controller->isOnFailedPath());
  // The network is still unreachable, yet the failed scene starts without a second popup.
  // Otherwise the fall-back would never come to an end.
  EXPECT_EQ(count("ads.openNetworkErrorPop 320 480"), 1);
}

// The standing check works on a running scene, with no change under way. The class set as failed
// scene decides: while it matches the running scene the check stays quiet, since the player is
// already where the popup would lead.
TEST_F(ControllerTest, TheStandingCheckOpensThePopupOnlyOutsideTheCurtainAndTheFailedScene) {
  startWith(SceneA::sceneClass());
  ads->regularCheck = true;
  ads->reachable = false;
  ads->failedClass = &SceneA::sceneClass();
  frames(2);
  EXPECT_EQ(count("ads.openNetworkErrorPop 320 480"), 0) << "the failed scene itself is running";
  // Now the running scene is an ordinary one again, and a single frame is enough for the popup to
  // open.
  ads->failedClass = &FailedScene::sceneClass();
  frames(1);
  EXPECT_EQ(count("ads.openNetworkErrorPop 320 480"), 1);
  controller->_chudan();
  frames(3);
  EXPECT_EQ(count("ads.openNetworkErrorPop 320 480"), 1) << "the check is off while suspended";
}

// ---- waiting scenes ----

TEST_F(ControllerTest, WaitingScenesArePutAsideAndResumedInsteadOfRestarted) {
  startWith(SceneA::sceneClass());
  controller->addScene(SceneB::sceneClass());
  EXPECT_EQ(calls().front(), "SceneA._taiki");
  framesUntilStarted();
  EXPECT_FALSE(onMain("SceneA")) << "the waiting scene is taken off the screen";
  EXPECT_EQ(count("SceneA._delete"), 0);
  EXPECT_EQ(controller->getTaikiClass(), &SceneA::sceneClass());
  EXPECT_EQ(controller->getBeforeClass(), &SceneA::sceneClass());

  controller->addScene(SceneC::sceneClass());
  framesUntilStarted();
  EXPECT_EQ(controller->getTaikiClass(), &SceneB::sceneClass());
  EXPECT_EQ(controller->getTaikiAndTaikiClass(), &SceneA::sceneClass());

  calls().clear();
  // Returns to the nearer waiting scene. SceneB continues with _fukki and is not started again,
  // and both places are empty afterwards because SceneA is deleted as well.
  controller->toTaikiFukki();
  framesUntilStarted();
  EXPECT_EQ(controller->getStartClass(), &SceneB::sceneClass());
  EXPECT_TRUE(has(calls(), "SceneC._delete"));
  EXPECT_TRUE(has(calls(), "SceneB._fukki"));
  EXPECT_FALSE(has(calls(), "SceneB._start"));
  EXPECT_TRUE(has(calls(), "SceneA._delete")) << "a return deletes every other waiting scene";
  EXPECT_EQ(controller->getTaikiClass(), nullptr);
  EXPECT_EQ(controller->getTaikiAndTaikiClass(), nullptr);
}

// Skips the nearer waiting scene. SceneC and SceneB both hear _remove during the call and _delete
// at the swap, while SceneA, the scene returned to, hears _fukki.
TEST_F(ControllerTest, ReturningToTheSecondWaitingSceneDeletesTheFirst) {
  startWith(SceneA::sceneClass());
  controller->addScene(SceneB::sceneClass());
  framesUntilStarted();
  controller->addScene(SceneC::sceneClass());
  framesUntilStarted();
  calls().clear();
  controller->toTaikiAndTaikiFukki();
  EXPECT_EQ(count("SceneC._remove"), 1);
  EXPECT_EQ(count("SceneB._remove"), 1);
  framesUntilStarted();
  EXPECT_EQ(controller->getStartClass(), &SceneA::sceneClass());
  EXPECT_TRUE(has(calls(), "SceneC._delete"));
  EXPECT_TRUE(has(calls(), "SceneB._delete"));
  EXPECT_TRUE(has(calls(), "SceneA._fukki"));
  EXPECT_EQ(controller->getTaikiClass(), nullptr);
}

// A waiting scene is off the screen but still has to be taken down properly. The running scene
// hears _remove first and the waiting one after it, both inside toScene; the deletions follow at
// the swap.
TEST_F(ControllerTest, APlainChangeDeletesTheWaitingScenesToo) {
  startWith(SceneA::sceneClass());
  controller->addScene(SceneB::sceneClass());
  framesUntilStarted();
  calls().clear();
  controller->toScene(SceneC::sceneClass());
  EXPECT_EQ(calls()[0], "SceneB._remove");
  EXPECT_EQ(calls()[1], "SceneA._remove");
  framesUntilStarted();
  EXPECT_TRUE(has(calls(), "SceneA._delete"));
  EXPECT_TRUE(has(calls(), "SceneB._delete"));
  EXPECT_EQ(controller->getTaikiClass(), nullptr);
}

// ---- errors that change nothing ----

TEST_F(ControllerTest, AddSceneAThirdTimeIsRefused) {
  startWith(SceneA::sceneClass());
  controller->addScene(SceneB::sceneClass());
  framesUntilStarted();
  controller->addScene(SceneC::sceneClass());
  framesUntilStarted();
  // The curtain must be fully open first. Its opening ends with a call to the ad service, which
  // would otherwise land in the log after it was cleared, and isShown() would still be true.
  frames(8);
  calls().clear();
  controller->addScene(SceneD::sceneClass());
  EXPECT_TRUE(logged("[SceneController] <ERROR> ★ERROR:addSceneは二回まで！！！"));
  EXPECT_TRUE(calls().empty());
  EXPECT_FALSE(controller->loading->isShown());
  EXPECT_EQ(controller->getStartClass(), &SceneC::sceneClass());
}

TEST_F(ControllerTest, AnUnregisteredClassIsRefusedAndTheRunningSceneGoesOn) {
  startWith(SceneA::sceneClass());
  // SceneD itself is registered, but this is a different SceneClass object with another name, so
  // sharing the C++ type does not make it known to the controller.
  static const SceneClass stray = SceneClass::of<SceneD>("Stray");
  controller->toScene(stray);
  EXPECT_TRUE(logged("[SceneController] <ERROR> ★ERROR:Strayはシーンコントローラーに登録されていません！！"));
  EXPECT_TRUE(calls().empty());
  EXPECT_FALSE(controller->loading->isShown());
  EXPECT_EQ(controller->getStartClass(), &SceneA::sceneClass());
  // An ordinary change would be over after 21 frames, so 30 would bring to light one that had been
  // started in spite of the error.
  frames(30);
  EXPECT_EQ(controller->getStartClass(), &SceneA::sceneClass());
}

// ---- what every change does around the scenes ----

TEST_F(ControllerTest, EveryChangeEndsWithTheTransferPopupWhileATransferIsPending) {
  startWith(SceneA::sceneClass());
  EXPECT_FALSE(DataIkouPop::isShown());
  store.data["dataikou"] = "1";
  controller->toScene(SceneB::sceneClass());
  framesUntilStarted();
  EXPECT_TRUE(DataIkouPop::isShown());
  store.data.erase("dataikou");
  store.torikomiSaikidou = true;
  controller->toScene(SceneC::sceneClass());
  framesUntilStarted();
  EXPECT_TRUE(DataIkouPop::isShown());
  store.torikomiSaikidou = false;
  controller->toScene(SceneA::sceneClass());
  framesUntilStarted();
  EXPECT_FALSE(DataIkouPop::isShown());
  // The lookup must not insert the key. An entry created by reading could be taken for a pending
  // transfer later.
  EXPECT_EQ(store.data.count("dataikou"), 0u) << "reading the key does not add it";
}

TEST_F(ControllerTest, LeavingTheTitleAsksTheOptInChainEveryTimeItRunsOnce) {
  int completions = 0;
  // The callback counts how often the chain finishes, separately from how often it is asked.
  MainShori::instance()->optIn = std::make_unique<MyOptIn>([&] { ++completions; });
  // SceneA plays the title, so leaving SceneA is what triggers the ask.
  main->titleSceneClass = &SceneA::sceneClass();
  // An empty part matches any call line, while a longer one picks out a certain outcome. The log
  // lines are not cleared by startWith, so the count covers the test from its beginning.
  auto asks = [this](const std::string& part) {  // the asks the log shows
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find("[MyOptIn] call() @ " + part) != std::string::npos; });
  };
  startWith(SceneA::sceneClass());
  EXPECT_EQ(asks(""), 0) << "the first change leaves no scene";
  // A round leaves the title once and comes back to it once. Two rounds give two asks, which shows
  // that leaving SceneB adds none.
  for (int round = 0; round < 2; ++round) {
    controller->toScene(SceneB::sceneClass());
    framesUntilStarted();
    controller->toScene(SceneA::sceneClass());
    framesUntilStarted();
  }
  // The chain has run by then, so each ask is one line turning it away.
  EXPECT_EQ(asks("スキップ"), 2);
  EXPECT_EQ(asks(""), 2);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(MainShori::instance()->optIn->optInCompleted);
}

TEST_F(ControllerTest, BlackBandsSitAboveAndBelowTheStageAndOverTheCurtain) {
  MainShori::kuroobiFlg = true;
  // Must be set before the first change, since the bands are expected in place right after it. The
  // display is 1400 - 1120 = 280 taller than the stage, which gives 140 above and 140 below.
  main->displayHeight = 1400;
  startWith(SceneA::sceneClass());
  ASSERT_TRUE(controller->blackTopMC);
  // The 150 high band starts at -289 and ends at -139, so it covers the edge at -140 with one unit
  // of overlap. The lower band begins at 1259, one unit before the edge at 1260.
  EXPECT_EQ(controller->blackTopMC->y, -140 - 150 + 1);
  EXPECT_EQ(controller->blackBottomMC->y, 1120 + 140 - 1);
  EXPECT_DOUBLE_EQ(controller->blackTopMC->width(), 640);
  EXPECT_DOUBLE_EQ(controller->blackTopMC->height(), 150);
  controller->toScene(SceneB::sceneClass());
  // The order is checked during a change, when the curtain has just been raised to the front: the
  // bands must end up above it, the lower band last.
  EXPECT_EQ(main->getChildIndex(controller->blackBottomMC.get()), main->numChildren() - 1);
  EXPECT_EQ(main->getChildIndex(controller->blackTopMC.get()), main->numChildren() - 2);
}

// The leaf sits two levels below the scene, so looking at the direct parent would not be enough.
// An object placed straight on the application object belongs to no scene, and the answer is null.
TEST_F(ControllerTest, TheParentSceneOfAnObjectInsideTheRunningScene) {
  startWith(SceneA::sceneClass());
  auto scene = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(onMain("SceneA"));
  auto box = std::make_shared<platform::Sprite>();
  auto leaf = std::make_shared<platform::Sprite>();
  box->addChild(leaf);
  scene->addChild(box);
  EXPECT_EQ(controller->getParentScene(*leaf), scene);
  auto outside = std::make_shared<platform::Sprite>();
  main->addChild(outside);
  EXPECT_EQ(controller->getParentScene(*outside), nullptr);
}

// This path leaves the start class alone and sends the running scene no _remove. It needs no yes
// from the interstitial check either: interstitialDue is false throughout, and a ready ad is
// enough.
TEST_F(ControllerTest, AnInterstitialOutsideAChangeLeavesTheScenesAlone) {
  startWith(SceneA::sceneClass());
  controller->showInterNow("Test");
  EXPECT_FALSE(controller->loading->isShown()) << "no ad ready: nothing happens";
  ads->readyRect = true;
  controller->showInterNow("Test");
  EXPECT_EQ(controller->loading->_in->currentFrame(), 2);
  frames(8);  // closed
  // The clip is asked for on the 20th frame after the curtain has closed, so 19 frames must still
  // show nothing. The kind that reaches the ad service is "SceneChange", not the "Test" passed in.
  frames(19);
  EXPECT_EQ(count("ads.showInterAdMC SceneChange"), 0);
  frames(1);
  EXPECT_EQ(count("ads.showInterAdMC SceneChange"), 1);
  ads->shownClip = false;
  // Closing the clip lets the curtain go on from 11 to 18, where it hides itself. Eight frames
  // cover that.
  frames(8);
  EXPECT_FALSE(controller->loading->isShown());
  EXPECT_EQ(controller->getStartClass(), &SceneA::sceneClass());
  EXPECT_EQ(count("SceneA._remove"), 0);
}
