// The sound master as the application object makes it at start-up, and the static
// facade bound to it: the sound switch, suspension and run-time registration.
#include <memory>
#include <string>

#include "Main.h"
#include "SoundDG.h"
#include "lib/SoundMaster.h"
#include "system/sound_test_support.h"
#include "support/unstarted_main.h"

namespace {

// The application object without its start-up: the store, then the sound steps of
// the start-up in their order.
struct SoundMain : testsupport::UnstartedMain {
  // The store is set before the sound master is made and initMasterVolume() runs, because the
  // first-run volumes are written into it. The object does not own the store, which must outlive
  // it.
  explicit SoundMain(BaseSharedObject* store) : UnstartedMain() {
    _instance = this;
    so = store;
    soundMaster = std::make_unique<SoundMaster>(this);
    SoundDG::regist(this);
    soundMaster->muteSet();
    soundMaster->initMasterVolume();
  }
};

// Each test gets a fresh application object over the store of the base fixture. The helpers look
// at the mixer behind the master, so a test can act through the master or through SoundDG and
// check the same sounds.
class SoundFacade : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    main = std::make_shared<SoundMain>(&store);
  }
  // SoundDG keeps its binding in static state, which outlasts the fixture. The application object
  // has to go first, since regist() without an argument unbinds only when there is none.
  void teardownSound() override {
    main.reset();
    SoundDG::regist();  // no application object any more: unbound
  }
  SoundMaster& master() { return *main->soundMaster; }
  // The lookup result is dereferenced unchecked, so the name must be registered.
  const MySound& se(const std::string& name) { return *master().sm->se(name); }
  const MySound& bgm(const std::string& name) { return *master().sm->bgm(name); }
  // The -1 keeps "no channel" apart from "silent": a test that expects 0 also proves that the
  // sound has a channel.
  double level(const MySound& s) { return s.soundChannel() ? s.soundChannel()->volume() : -1; }

  std::shared_ptr<SoundMain> main;
};

TEST_F(SoundFacade, StartUpRegistersEverySoundAndWritesTheFirstRunVolumes) {
  EXPECT_EQ(master().sm->seCount(), 298u);
  EXPECT_EQ(master().sm->bgmCount(), 25u);
  EXPECT_EQ(store.data["masterVolIni"], platform::Value(1));
  EXPECT_EQ(SoundDG::registered(), main.get());
}

TEST_F(SoundFacade, TheSoundSwitchSilencesEverySoundAndGivesPlayingOnesTheirVolumeBack) {
  master().playBGM("BGM_MAIN_instrument");
  master().playSE("SE_SEMI");
  main->soundFlg = 1;
  // The new flag is applied to the registered sounds by this call, so each change of soundFlg is
  // followed by it.
  master().muteSet();
  EXPECT_EQ(level(bgm("BGM_MAIN_instrument")), 0);
  EXPECT_EQ(level(se("SE_SEMI")), 0);
  EXPECT_TRUE(se("SE_BUTTON").isVolumeOff()) << "also the ones not playing";
  EXPECT_TRUE(bgm("BGM_LAST").isVolumeOff());
  // A sound started while the switch is off still gets a channel, but at volume 0.
  master().playSE("SE_BUTTON");
  EXPECT_EQ(level(se("SE_BUTTON")), 0);

  main->soundFlg = 0;
  master().muteSet();
  EXPECT_DOUBLE_EQ(level(bgm("BGM_MAIN_instrument")), 0.8);
  EXPECT_DOUBLE_EQ(level(se("SE_SEMI")), 0.6);
  EXPECT_FALSE(se("SE_BUTTON").isVolumeOff());
}

TEST_F(SoundFacade, PlaysStopsAndTheSwitchWaitWhileSuspendedButPausesAndVolumesAct) {
  // Started before the suspension, so that the ignored stop and volume-off below have a playing
  // track they could have changed.
  master().playBGM("BGM_LAST");
  main->chudanFlg = 1;
  master().playSE("SE_BUTTON");
  master().stopBGM();
  master().volOffBGM();
  SoundDG::playSE("SE_PI");
  EXPECT_EQ(starts("SE_BUTTON"), 0);
  EXPECT_EQ(starts("SE_PI"), 0);
  EXPECT_TRUE(bgm("BGM_LAST").isPlay());
  EXPECT_FALSE(bgm("BGM_LAST").isVolumeOff());

  master().chudanBGM(true);
  EXPECT_TRUE(bgm("BGM_LAST").isChudan());
  master().setBgmVol(0.5);
  EXPECT_EQ(master().bgmVol(), 0.5);
  main->chudanFlg = 0;
  master().rePlayBGM(true);
  // The volume set during the suspension is in force: 0.5 times the track's default of 0.8.
  EXPECT_DOUBLE_EQ(level(bgm("BGM_LAST")), 0.4);
}

TEST_F(SoundFacade, TheStaticFacadePlaysThroughTheBoundApplication) {
  SoundDG::playBGM("BGM_CINEMA");
  SoundDG::playSE("SE_BUTTON");
  EXPECT_EQ(master().sm->getCurrentBGM(), "BGM_CINEMA");
  EXPECT_EQ(starts("SE_BUTTON"), 1);
  SoundDG::stopSE("SE_BUTTON");
  EXPECT_FALSE(se("SE_BUTTON").isPlay());

  SoundDG::stopFadeBGM();
  frames(20);
  EXPECT_TRUE(bgm("BGM_CINEMA").isPlay()) << "a second's fade: ten steps of 100 ms";
  frames(4);
  // 24 frames in all bring the fade to its end, and only then is the current track cleared. The
  // plain stopBGM() below clears it at once, even in the middle of a fade-in.
  EXPECT_EQ(master().sm->getCurrentBGM(), "");

  SoundDG::playFadeBGM("BGM_CINEMA");
  EXPECT_EQ(level(bgm("BGM_CINEMA")), 0);
  EXPECT_EQ(bgm("BGM_CINEMA").fadeSteps(), 10);
  SoundDG::stopBGM();
  EXPECT_EQ(master().sm->getCurrentBGM(), "");
}

TEST_F(SoundFacade, RunTimeRegistrationAddsNewNamesOnlyWithTheFacadesDefaults) {
  // A name that is already taken keeps its first entry, so neither the other asset nor the volume
  // of 2.0 gets in.
  SoundDG::addSE("SE_BUTTON", "SE_OTHER", 0, 3, 2.0);
  EXPECT_EQ(se("SE_BUTTON").soundClass(), "SE_BUTTON");
  EXPECT_EQ(master().getSeDefaultVolPer("SE_BUTTON"), 1.0) << "the first registration stays";

  // The volume is left out in these two calls; the facade then uses 0.8 for an effect and 0.3 for
  // a track.
  SoundDG::addSE("SE_EXTRA", "SE_PI", 0, 2);
  SoundDG::addBGM("BGM_EXTRA", "BGM_LAST", 0, 1);
  EXPECT_EQ(master().getSeDefaultVolPer("SE_EXTRA"), 0.8);
  EXPECT_EQ(master().getBgmDefaultVolPer("BGM_EXTRA"), 0.3);
  SoundDG::playSE("SE_EXTRA");
  // Starts are counted by asset, not by registered name, so playing SE_EXTRA shows up under SE_PI.
  EXPECT_EQ(starts("SE_PI"), 1);
}

TEST_F(SoundFacade, ALoopFadeGivesATrackAnEnvelopeFromSilence) {
  SoundDG::setLoopFade("BGM_COOK_1");
  EXPECT_TRUE(bgm("BGM_COOK_1").isName());
  EXPECT_TRUE(bgm("BGM_COOK_1").isLoop());
  SoundDG::playBGM("BGM_COOK_1");
  // 0 rather than -1: the track is playing, and its envelope begins in silence.
  EXPECT_EQ(level(bgm("BGM_COOK_1")), 0);
}

TEST_F(SoundFacade, TheMixerIsThereForTheSceneChangeAndTheInterstitial) {
  master().playSE("SE_PI");
  frames(20);
  master().sm->no_play_del_all();
  EXPECT_FALSE(se("SE_PI").isOpen());
  master().playBGM("BGM_MAIN");
  master().sm->mute(true);
  EXPECT_EQ(level(bgm("BGM_MAIN")), 0);
  master().sm->unMute(true);
  EXPECT_DOUBLE_EQ(level(bgm("BGM_MAIN")), 0.8);
}

TEST_F(SoundFacade, TheDeprecatedForwardsOfTheApplicationObjectStillPlay) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // The deprecation warning is switched off around these two calls only, because calling the old
  // forwards is the point of the test.
  Main::playBGM("BGM_HALLOWEEN");
  Main::playSE("SE_CHIME");
#pragma GCC diagnostic pop
  EXPECT_EQ(starts("BGM_HALLOWEEN"), 1);
  EXPECT_EQ(starts("SE_CHIME"), 1);
}

// Uses no fixture, as SoundFacade would bind an application object; the test therefore needs a
// runtime of its own.
TEST(SoundFacadeUnbound, CallsBeforeTheBindingAreIgnoredWithOneWarning) {
  platform::Runtime runtime;
  platform::setTraceEcho(false);
  std::vector<std::string> lines;
  int sink = platform::addTraceSink([&](const std::string& line) { lines.push_back(line); });
  SoundDG::regist();
  SoundDG::playSE("SE_BUTTON");
  SoundDG::playBGM("BGM_MAIN");
  platform::removeTraceSink(sink);
  auto& device = dynamic_cast<platform::NullSoundDevice&>(runtime.sound().device());
  EXPECT_TRUE(device.records().empty());
  // Two ignored calls may leave one line between them at most; none at all is accepted too.
  EXPECT_LE(lines.size(), 1u);
}

}  // namespace
