// The mixer: the current music, the effect cache, pause and mute from two sources,
// the sound switch, registration and the saved volumes.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound_test_support.h"
#include "system/MySoundManager.h"

namespace {

using platform::Value;

// Plays music and effects through a MySoundManager and checks what sounds, how loud, and what
// stays open or cached. SetUp fills the two sound tables; a test then issues calls and steps
// frames, in which fades advance and sounds come to their end. The outcome also depends on shared
// state: the suspended flag of the host, the pause, mute and switch states of the manager, and the
// store with the saved volumes. Parameterised suites replay lists of steps and compare after each
// step, while the saving and first-run tests construct a manager of their own.
class Mixer : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    sm = std::make_unique<MySoundManager>(host);
    // Six one-pass effects are one more than the cache size of five used below, so playing them
    // all forces an eviction.
    for (const char* name : {"SE_A", "SE_B", "SE_C", "SE_D", "SE_E", "SE_F"}) sm->addSE(name, name, 0, 1, 1.0);
    sm->addSE("SE_LOOP", "SE_LOOP", 0, 30000, 0.7);
    sm->addSE("BGM_VOCAL", "BGM_VOCAL", 0, 30000, 0.8);  // a music name in the effect table
    sm->addBGM("BGM_ONE", "BGM_ONE", 0, 30000, 0.8);
    sm->addBGM("BGM_TWO", "BGM_TWO", 0, 30000, 1.0);
    sm->addBGM("BGM_ONCE", "BGM_ONCE", 0, 1, 1.0);
    // Comes after the registrations, so that the call finds the sounds in both tables.
    sm->changeMasterVol();
  }
  void teardownSound() override { sm.reset(); }

  // Frames until the condition holds; false when it does not within the limit.
  bool framesUntil(const std::function<bool()>& done, int limit = 2000) {
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last frame.
    for (int i = 0; i < limit && !done(); ++i) frames(1);
    return done();
  }
  bool playing(const std::string& name) {
    // The effect table is asked first, so BGM_VOCAL is found as an effect. A name in neither table
    // counts as not playing.
    const MySound* s = sm->se(name) ? sm->se(name) : sm->bgm(name);
    return s && s->isPlay();
  }
  // Dereferences the lookup, so the name must be registered in the music table; se() needs the
  // same of the effect table.
  const MySound& bgm(const std::string& name) { return *sm->bgm(name); }
  const MySound& se(const std::string& name) { return *sm->se(name); }
  // -1 stands for no open channel and so cannot be mistaken for a channel that is open at volume
  // 0.
  double level(const MySound& s) { return s.soundChannel() ? s.soundChannel()->volume() : -1; }

  std::unique_ptr<MySoundManager> sm;
};

// --- music ---

TEST_F(Mixer, AskingForTheCurrentMusicLeavesItPlaying) {
  sm->playBGM("BGM_ONE");
  frames(30);
  // Taken after 30 frames, when the position has moved on; an equal position after the second call
  // rules out a restart.
  double position = bgm("BGM_ONE").soundChannel()->position();
  sm->playBGM("BGM_ONE");
  EXPECT_EQ(starts("BGM_ONE"), 1);
  EXPECT_EQ(bgm("BGM_ONE").soundChannel()->position(), position);
}

TEST_F(Mixer, AnotherTrackReplacesTheCurrentOne) {
  sm->playBGM("BGM_ONE");
  sm->playBGM("BGM_TWO");
  EXPECT_EQ(sm->getCurrentBGM(), "BGM_TWO");
  EXPECT_FALSE(playing("BGM_ONE"));
  EXPECT_FALSE(bgm("BGM_ONE").isOpen());
  EXPECT_TRUE(playing("BGM_TWO"));
}

TEST_F(Mixer, NamesOutsideTheMusicTableLeaveTheCurrentMusicPlaying) {
  sm->playBGM("BGM_ONE");
  // An unregistered name, the empty name, a name with the music prefix that is registered as an
  // effect, and a plain effect: the music lookup accepts none of them.
  for (const char* name : {"BGM_NONE", "", "BGM_VOCAL", "SE_A"}) {
    sm->playBGM(name);
    EXPECT_EQ(sm->getCurrentBGM(), "BGM_ONE") << name;
    EXPECT_TRUE(playing("BGM_ONE")) << name;
  }
  EXPECT_FALSE(playing("BGM_VOCAL"));
  EXPECT_FALSE(playing("SE_A"));
  EXPECT_TRUE(logged("[MySoundManager] <WARNING> playBGM() @ 登録されていないサウンドです: BGM_NONE"));
  EXPECT_FALSE(logged("サウンドです: \n")) << "the empty name is the deliberate silence";
}

TEST_F(Mixer, AnUnknownNameIsWarnedAboutOnce) {
  for (int i = 0; i < 3; ++i) sm->playSE("SE_NONE");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.find("SE_NONE") != std::string::npos; }), 1);
  EXPECT_TRUE(sm->cachedSENames().empty());
}

TEST_F(Mixer, MusicAskedForWhileSuspendedIsDroppedNotQueued) {
  host.isSuspended = true;
  sm->playBGM("BGM_ONE");
  host.isSuspended = false;
  // Gives a queued request the chance to start after the suspension has ended, so the zero starts
  // mean it was dropped.
  frames(5);
  EXPECT_EQ(sm->getCurrentBGM(), "");
  EXPECT_EQ(starts("BGM_ONE"), 0);
}

TEST_F(Mixer, AFadingTrackAskedForAgainFadesToItsEndAndTheSceneIsLeftWithoutMusic) {
  sm->playBGM("BGM_ONE");
  sm->stopFadeBGM(1000);
  frames(5);
  // The name is still current, so the request counts as already met and does not cancel the fade.
  // Only when the fade has ended and cleared the name can the next call start the track again.
  sm->playBGM("BGM_ONE");
  EXPECT_EQ(sm->getCurrentBGM(), "BGM_ONE") << "the name stays current while it fades";
  ASSERT_TRUE(framesUntil([&] { return !playing("BGM_ONE"); }, 40));
  EXPECT_EQ(sm->getCurrentBGM(), "");
  EXPECT_EQ(starts("BGM_ONE"), 1);
  sm->playBGM("BGM_ONE");
  EXPECT_EQ(starts("BGM_ONE"), 2);
}

TEST_F(Mixer, AnotherTrackDuringAFadeOutStopsTheFadingOneAtOnce) {
  sm->playBGM("BGM_ONE");
  sm->stopFadeBGM(2000);
  frames(5);
  sm->playBGM("BGM_TWO");
  EXPECT_FALSE(playing("BGM_ONE"));
  EXPECT_EQ(sm->getCurrentBGM(), "BGM_TWO");
  // At 24 frames a second this is 2.5 seconds, longer than the fade of 2000 ms. A completion
  // arriving that late would wipe out the name of the new track.
  frames(60);
  EXPECT_EQ(sm->getCurrentBGM(), "BGM_TWO") << "the fade's completion has run already";
}

TEST_F(Mixer, ASecondFadeOutStartsAgainFromTheLevelReached) {
  sm->playBGM("BGM_TWO");
  sm->stopFadeBGM(1000);
  // Five of ten steps bring the volume from 1.0 to 0.5. The second fade starts there, counts its
  // steps from zero and has 20 of them, so ten steps give 0.5 * 10 / 20 = 0.25. Starting from full
  // volume would give 0.5.
  ASSERT_TRUE(framesUntil([&] { return bgm("BGM_TWO").fadeStepsTaken() == 5; }));
  sm->stopFadeBGM(2000);
  ASSERT_TRUE(framesUntil([&] { return bgm("BGM_TWO").fadeStepsTaken() == 10; }));
  EXPECT_NEAR(level(bgm("BGM_TWO")), 0.25, 1e-9);
  ASSERT_TRUE(framesUntil([&] { return sm->getCurrentBGM().empty(); }, 60));
}

TEST_F(Mixer, AFadeOutWithoutMusicDoesNothing) {
  sm->stopFadeBGM(1000);
  sm->stopBGM();
  EXPECT_EQ(sm->getCurrentBGM(), "");
  EXPECT_TRUE(device().records().empty());
}

TEST_F(Mixer, AOnePassTrackThatEndedStaysCurrentAndSilentUntilForgotten) {
  sm->playBGM("BGM_ONCE");
  ASSERT_TRUE(framesUntil([&] { return !playing("BGM_ONCE"); }, 400));
  EXPECT_EQ(sm->getCurrentBGM(), "BGM_ONCE");
  // The name stays current although the channel has ended, so this call is taken as a request for
  // the running track. stopFadeBGM() clears the name, which is what makes the second start
  // possible.
  sm->playBGM("BGM_ONCE");
  EXPECT_EQ(starts("BGM_ONCE"), 1) << "asked for again, it does not sound again";
  sm->stopFadeBGM(1000);
  EXPECT_EQ(sm->getCurrentBGM(), "") << "no channel to fade: forgotten at once";
  sm->playBGM("BGM_ONCE");
  EXPECT_EQ(starts("BGM_ONCE"), 2);
}

TEST_F(Mixer, AFadeInRisesFromSilenceToTheTracksVolume) {
  sm->playFadeBGM("BGM_ONE", 1000);
  EXPECT_EQ(level(bgm("BGM_ONE")), 0);
  ASSERT_TRUE(framesUntil([&] { return !bgm("BGM_ONE").isFade(); }, 30));
  EXPECT_DOUBLE_EQ(level(bgm("BGM_ONE")), 0.8);
  // The silent start and ten steps of 100 ms, each adding 0.08 until 0.8 is reached.
  EXPECT_EQ(levels("BGM_ONE").size(), 11u);
}

TEST_F(Mixer, FadesStandStillWhileSuspended) {
  sm->playBGM("BGM_TWO");
  sm->stopFadeBGM(1000);
  frames(5);
  int taken = bgm("BGM_TWO").fadeStepsTaken();
  host.isSuspended = true;
  // Two seconds at 24 frames a second, twice the length of the fade, so an unsuspended fade would
  // have finished.
  frames(48);
  EXPECT_EQ(bgm("BGM_TWO").fadeStepsTaken(), taken);
}

// A device that opens no channel, as while the screen-time limit blocks the app.
struct RefusingDevice : platform::NullSoundDevice {
  // -1 is how the device reports that no channel was opened.
  int start(const std::string&, bool, double, int, double) override { return -1; }
};

TEST_F(Mixer, APlayThatOpensNoChannelLeavesNoMusicButStillCachesTheEffect) {
  sm->playBGM("BGM_ONE");
  // Exchanged after BGM_ONE has started, so only the later plays are refused. The failed change
  // has already given up BGM_ONE, which is why the current name ends up empty instead of returning
  // to it.
  runtime->sound().setDevice(std::make_unique<RefusingDevice>());
  sm->playBGM("BGM_TWO");
  EXPECT_EQ(sm->getCurrentBGM(), "");
  sm->playSE("SE_A");
  EXPECT_FALSE(playing("SE_A"));
  EXPECT_EQ(sm->cachedSENames(), std::vector<std::string>{"SE_A"});
}

// --- the effect cache ---

struct CacheCase {
  const char* name;
  int cacheMax;
  // Effect to play and frames to wait afterwards.
  std::vector<std::pair<std::string, int>> plays;
  // Must be listed in alphabetical order, because the test sorts the names it gets before
  // comparing.
  std::vector<std::string> cached;
  std::vector<std::string> silenced;  // evicted while they still sounded
};

class EffectCache : public Mixer, public ::testing::WithParamInterface<CacheCase> {};

// The effect with the oldest start is evicted. After A, B, C, D, E and A again, the oldest start
// is B's, so F pushes out B. In the looping case a new pass of SE_LOOP begins during the 20 frames
// after B, which again leaves B the oldest; B has ended by then, so that case lists nothing as
// silenced.
TEST_P(EffectCache, KeepsTheEffectsStartedLast) {
  const CacheCase& c = GetParam();
  sm->setCacheSEMax(c.cacheMax);
  for (const auto& [name, wait] : c.plays) {
    sm->playSE(name);
    // The wait sets the starts apart in time. A wait of 0 after the last effect looks at the
    // eviction at once, before the evicted sound could have ended on its own.
    frames(wait);
  }
  auto cached = sm->cachedSENames();
  std::sort(cached.begin(), cached.end());
  EXPECT_EQ(cached, c.cached);
  for (const auto& name : c.silenced) {
    EXPECT_FALSE(playing(name)) << name;
    EXPECT_FALSE(se(name).isOpen()) << name << " gave up its opened sound";
  }
  // A cached effect may have played to its end, so an opened sound is enough.
  for (const auto& name : c.cached) EXPECT_TRUE(playing(name) || se(name).isOpen()) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, EffectCache,
    ::testing::Values(
        CacheCase{"FiveDistinctEffectsAreKept", 5, {{"SE_A", 1}, {"SE_B", 1}, {"SE_C", 1}, {"SE_D", 1}, {"SE_E", 1}},
                  {"SE_A", "SE_B", "SE_C", "SE_D", "SE_E"}, {}},
        CacheCase{"ASixthEvictsTheOneStartedFirstEvenWhileItSounds",
                  5,
                  {{"SE_A", 1}, {"SE_B", 1}, {"SE_C", 1}, {"SE_D", 1}, {"SE_E", 1}, {"SE_F", 0}},
                  {"SE_B", "SE_C", "SE_D", "SE_E", "SE_F"},
                  {"SE_A"}},
        CacheCase{"ReplayingACachedEffectEvictsNothingAndCountsAsANewStart",
                  5,
                  {{"SE_A", 1}, {"SE_B", 1}, {"SE_C", 1}, {"SE_D", 1}, {"SE_E", 1}, {"SE_A", 1}, {"SE_F", 0}},
                  {"SE_A", "SE_C", "SE_D", "SE_E", "SE_F"},
                  {"SE_B"}},
        CacheCase{"ALoopingEffectCountsAsStartedAnewAtEachPass",
                  5,
                  {{"SE_LOOP", 1}, {"SE_B", 20}, {"SE_C", 1}, {"SE_D", 1}, {"SE_E", 1}, {"SE_F", 0}},
                  {"SE_C", "SE_D", "SE_E", "SE_F", "SE_LOOP"},
                  {}},
        CacheCase{"ASmallerCacheKeepsFewer", 2, {{"SE_A", 1}, {"SE_B", 1}, {"SE_C", 0}}, {"SE_B", "SE_C"}, {"SE_A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mixer, StoppingAnEffectTakesItOutOfTheCache) {
  sm->playSE("SE_A");
  sm->playSE("SE_LOOP");
  sm->stopSE("SE_A");
  EXPECT_EQ(sm->cachedSENames(), std::vector<std::string>{"SE_LOOP"});
  sm->stopSEAll();
  EXPECT_TRUE(sm->cachedSENames().empty());
  EXPECT_FALSE(playing("SE_LOOP"));
}

TEST_F(Mixer, AnEffectNeverOverlapsItself) {
  sm->playSE("SE_A");
  // Three frames move the effect on from its start without ending it. The second play must
  // therefore stop a live channel, which accounts for one stop against two starts, and begin again
  // at 0.
  frames(3);
  sm->playSE("SE_A");
  EXPECT_EQ(starts("SE_A"), 2);
  EXPECT_EQ(stops("SE_A"), 1);
  EXPECT_EQ(se("SE_A").soundChannel()->position(), 0);
}

TEST_F(Mixer, ASceneChangeReleasesEverySoundThatIsNotPlaying) {
  sm->playBGM("BGM_ONE");
  sm->playSE("SE_A");
  frames(20);  // SE_A has ended
  sm->playSE("SE_C");
  // Reaches SE_C alone, since SE_A has ended. Together with SE_B below, the scene change then
  // meets an ended, a paused and a playing effect, and keeps just the playing one.
  sm->chudanSEAll();  // SE_C paused
  sm->playSE("SE_B");  // a play is not held back by the pause
  sm->no_play_del_all();

  EXPECT_TRUE(playing("BGM_ONE"));
  EXPECT_EQ(sm->getCurrentBGM(), "BGM_ONE");
  EXPECT_TRUE(playing("SE_B"));
  EXPECT_FALSE(se("SE_A").isOpen());
  EXPECT_FALSE(se("SE_C").isChudan()) << "its paused position is forgotten";
  EXPECT_EQ(sm->cachedSENames(), std::vector<std::string>{"SE_B"});
  // SE_C was paused and would come back here if the release had not dropped its pause.
  sm->rePlaySEAll();
  EXPECT_EQ(starts("SE_C"), 1) << "a released effect does not come back";
}

TEST_F(Mixer, ASceneChangeWhileSuspendedReleasesNothing) {
  sm->playSE("SE_A");
  frames(20);
  // The same ended effect is released by a scene change when the host is not suspended; under
  // suspension it stays open and cached.
  host.isSuspended = true;
  sm->no_play_del_all();
  EXPECT_TRUE(se("SE_A").isOpen());
  EXPECT_EQ(sm->cachedSENames(), std::vector<std::string>{"SE_A"});
}

// --- pause and resume from two sources ---

enum class Op { GamePauseEffects, GameResumeEffects, GamePauseMusic, GameResumeMusic, SystemPause, SystemResume, SuspendOnly };

// The two flags are the state expected right after the operation, for SE_LOOP and for BGM_ONE.
struct PauseStep {
  Op op;
  bool effectPlays;
  bool musicPlays;
};

struct PauseCase {
  const char* name;
  std::vector<PauseStep> steps;
};

class TwoSourcePause : public Mixer, public ::testing::WithParamInterface<PauseCase> {
 protected:
  // The argument `true` marks the system as the source; without it the call counts as the game's.
  // A system resume clears the suspended flag first, because a resume asked for while suspended
  // does not start the sound.
  void apply(Op op) {
    switch (op) {
      case Op::GamePauseEffects: sm->chudanSEAll(); break;
      case Op::GameResumeEffects: sm->rePlaySEAll(); break;
      case Op::GamePauseMusic: sm->chudanBGM(); break;
      case Op::GameResumeMusic: sm->rePlayBGM(); break;
      case Op::SystemPause:  // as the life cycle deactivates
        host.isSuspended = true;
        sm->chudanBGM(true);
        sm->chudanSEAll(true);
        break;
      case Op::SuspendOnly: host.isSuspended = true; break;
      case Op::SystemResume:  // as the life cycle activates
        host.isSuspended = false;
        sm->rePlayBGM(true);
        sm->rePlaySEAll(true);
        break;
    }
  }
};

// In GameThenSystemThenActivation both sources hold the effect. The system resume releases one
// hold and the effect stays silent until the game resumes too, while the music, held by the system
// alone, is back one step earlier.
TEST_P(TwoSourcePause, ResumesOnlyWhenNeitherSourceHolds) {
  sm->playBGM("BGM_ONE");
  sm->playSE("SE_A");
  frames(20);  // SE_A ended before any pause
  sm->playSE("SE_LOOP");
  frames(5);
  int step = 0;
  for (const auto& s : GetParam().steps) {
    ++step;
    // -1 records that the effect was silent before the step, which singles out the steps that
    // bring it back.
    double effectAt = se("SE_LOOP").isPlay() ? se("SE_LOOP").soundChannel()->position() : -1;
    apply(s.op);
    EXPECT_EQ(playing("SE_LOOP"), s.effectPlays) << "step " << step;
    EXPECT_EQ(playing("BGM_ONE"), s.musicPlays) << "step " << step;
    if (s.effectPlays && effectAt < 0) {
      EXPECT_EQ(se("SE_LOOP").soundChannel()->position(), se("SE_LOOP").keptPosition()) << "resumed where it stopped";
      // Without this, an effect restarted from the beginning, with 0 as its kept position, would
      // pass the comparison above.
      EXPECT_GT(se("SE_LOOP").keptPosition(), 0);
    }
    // Lets playback move on between steps, so that successive pauses keep different positions.
    frames(3);
  }
  EXPECT_EQ(starts("SE_A"), 1) << "an effect that was not playing at the pause does not come back";
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, TwoSourcePause,
    ::testing::Values(
        PauseCase{"SystemPauseAlone", {{Op::SystemPause, false, false}, {Op::SystemResume, true, true}}},
        PauseCase{"GameThenSystemThenActivation",
                  {{Op::GamePauseEffects, false, true},
                   {Op::SystemPause, false, false},
                   {Op::SystemResume, false, true},
                   {Op::GameResumeEffects, true, true}}},
        PauseCase{"GameResumeWhileSuspendedWaitsForTheSystemResume",
                  {{Op::GamePauseEffects, false, true},
                   {Op::SystemPause, false, false},
                   {Op::GameResumeEffects, false, false},
                   {Op::SystemResume, true, true}}},
        PauseCase{"NoGameResumeWhileSuspendedEvenWithoutASystemPause",
                  {{Op::GamePauseEffects, false, true},
                   {Op::SuspendOnly, false, true},
                   {Op::GameResumeEffects, false, true},
                   {Op::SystemResume, true, true}}},
        PauseCase{"MusicPausedByTheGameStaysPausedThroughASystemRound",
                  {{Op::GamePauseMusic, true, false},
                   {Op::SystemPause, false, false},
                   {Op::SystemResume, true, false},
                   {Op::GameResumeMusic, true, true}}},
        PauseCase{"TheGamesEffectPauseLeavesTheMusicPlaying",
                  {{Op::GamePauseEffects, false, true}, {Op::GameResumeEffects, true, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mixer, PausingAFadingTrackForgetsItSoItIsNotResumed) {
  sm->playBGM("BGM_ONE");
  sm->stopFadeBGM(1000);
  frames(5);
  // Pausing a track that is fading out ends it and clears its name, so the resume below has no
  // current track to work on.
  sm->chudanBGM(true);
  EXPECT_EQ(sm->getCurrentBGM(), "");
  sm->rePlayBGM(true);
  EXPECT_FALSE(playing("BGM_ONE"));
}

TEST_F(Mixer, OnlyTheCurrentTrackIsResumed) {
  sm->playBGM("BGM_ONE");
  frames(5);
  sm->chudanBGM();
  // BGM_ONE is paused when it is replaced, and BGM_TWO is paused next. The resume goes by the
  // current name and must not wake the earlier track as well.
  sm->playBGM("BGM_TWO");  // plays are not held back by a pause flag
  sm->chudanBGM();
  sm->rePlayBGM();
  EXPECT_TRUE(playing("BGM_TWO"));
  EXPECT_FALSE(playing("BGM_ONE"));
}

// --- mute from two sources ---

enum class MuteOp { MuteGame, MuteSystem, UnmuteGame, UnmuteSystem };

// `muted` is the combined result, `mutedFromSystem` the system's share alone; after a system
// unmute the first can still hold while the second is gone.
struct MuteStep {
  MuteOp op;
  bool muted;
  bool mutedFromSystem;
};

struct MuteCase {
  const char* name;
  std::vector<MuteStep> steps;
};

class TwoSourceMute : public Mixer, public ::testing::WithParamInterface<MuteCase> {};

// In BothThenTheSystemFirst the system's unmute clears just its own flag and the levels stay at 0.
// The game's unmute then restores 0.8 and 0.7, the registered volumes.
TEST_P(TwoSourceMute, UnmutesOnlyWhenNeitherSourceHolds) {
  sm->playBGM("BGM_ONE");
  sm->playSE("SE_LOOP");
  int step = 0;
  for (const auto& s : GetParam().steps) {
    ++step;
    switch (s.op) {
      case MuteOp::MuteGame: sm->mute(); break;
      case MuteOp::MuteSystem: sm->mute(true); break;
      case MuteOp::UnmuteGame: sm->unMute(); break;
      case MuteOp::UnmuteSystem: sm->unMute(true); break;
    }
    EXPECT_EQ(sm->isMuted(), s.muted) << "step " << step;
    EXPECT_EQ(sm->isMutedFromSystem(), s.mutedFromSystem) << "step " << step;
    EXPECT_DOUBLE_EQ(level(bgm("BGM_ONE")), s.muted ? 0 : 0.8) << "step " << step;
    EXPECT_DOUBLE_EQ(level(se("SE_LOOP")), s.muted ? 0 : 0.7) << "step " << step;
    // A sound started now follows the mute as well.
    sm->playSE("SE_A");
    EXPECT_DOUBLE_EQ(level(se("SE_A")), s.muted ? 0 : 1.0) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, TwoSourceMute,
    ::testing::Values(
        MuteCase{"GameAlone", {{MuteOp::MuteGame, true, false}, {MuteOp::UnmuteGame, false, false}}},
        MuteCase{"SystemThenAGameUnmute",
                 {{MuteOp::MuteSystem, true, true}, {MuteOp::UnmuteGame, true, true}, {MuteOp::UnmuteSystem, false, false}}},
        MuteCase{"BothThenTheSystemFirst",
                 {{MuteOp::MuteGame, true, false},
                  {MuteOp::MuteSystem, true, true},
                  {MuteOp::UnmuteSystem, true, false},
                  {MuteOp::UnmuteGame, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mixer, AFadeGoesOnWhileMutedAndTheUnmuteTakesTheStepReached) {
  sm->playFadeBGM("BGM_TWO", 1000);
  sm->mute(true);
  // The steps are counted although nothing is heard, so the unmute lands at 6 of 10 steps, 0.6 of
  // the full volume, and not at the start of the fade.
  ASSERT_TRUE(framesUntil([&] { return bgm("BGM_TWO").fadeStepsTaken() == 6; }));
  EXPECT_EQ(level(bgm("BGM_TWO")), 0);
  sm->unMute(true);
  EXPECT_NEAR(level(bgm("BGM_TWO")), 0.6, 1e-9);
}

// --- the sound switch ---

TEST_F(Mixer, TheSwitchSilencesAndRestoresEachGroupOnItsOwn) {
  sm->playBGM("BGM_ONE");
  sm->playSE("SE_LOOP");
  sm->volOffBGM();
  EXPECT_EQ(level(bgm("BGM_ONE")), 0);
  EXPECT_DOUBLE_EQ(level(se("SE_LOOP")), 0.7);
  sm->volOffSE();
  EXPECT_EQ(level(se("SE_LOOP")), 0);
  sm->playSE("SE_A");
  EXPECT_EQ(level(se("SE_A")), 0) << "an effect started while switched off";
  // Long enough for SE_LOOP to begin another pass, which opens with a volume of its own and has to
  // respect the switch too.
  frames(30);
  EXPECT_EQ(level(se("SE_LOOP")), 0) << "the next pass stays silent";
  sm->volOnBGM();
  EXPECT_DOUBLE_EQ(level(bgm("BGM_ONE")), 0.8);
  EXPECT_EQ(level(se("SE_LOOP")), 0);
  sm->volOnSE();
  EXPECT_DOUBLE_EQ(level(se("SE_LOOP")), 0.7);
}

TEST_F(Mixer, SwitchingOnWhileMutedKeepsTheSoundsSilent) {
  sm->playBGM("BGM_ONE");
  sm->volOffBGM();
  sm->mute(true);
  // Switch and mute are separate holds. Switching on lifts the first, and the level stays 0 until
  // the mute is lifted as well.
  sm->volOnBGM();
  EXPECT_EQ(level(bgm("BGM_ONE")), 0);
  sm->unMute(true);
  EXPECT_DOUBLE_EQ(level(bgm("BGM_ONE")), 0.8);
}

TEST_F(Mixer, TheSwitchIsNotWorkedWhileSuspended) {
  sm->playBGM("BGM_ONE");
  host.isSuspended = true;
  sm->volOffBGM();
  // The call is ignored, not postponed: neither the flag nor the level changes.
  EXPECT_FALSE(bgm("BGM_ONE").isVolumeOff());
  EXPECT_DOUBLE_EQ(level(bgm("BGM_ONE")), 0.8);
}

TEST_F(Mixer, ATrackFadingOutWhileSwitchedOffStaysCurrentUntilTheSwitchIsOnAgain) {
  sm->playBGM("BGM_ONE");
  sm->stopFadeBGM(1000);
  frames(3);
  sm->volOffBGM();
  // About four seconds at 24 frames a second for a fade of one second. The fade stands still while
  // the switch is off, so the track neither ends nor gives up its name.
  frames(100);
  EXPECT_TRUE(playing("BGM_ONE"));
  EXPECT_EQ(level(bgm("BGM_ONE")), 0);
  EXPECT_EQ(sm->getCurrentBGM(), "BGM_ONE");
  sm->volOnBGM();
  // Switching on sets the registered volume without regard to the fade; the next step takes the
  // level down again and the fade runs to its end.
  EXPECT_DOUBLE_EQ(level(bgm("BGM_ONE")), 0.8) << "its full volume until the next fade step";
  ASSERT_TRUE(framesUntil([&] { return sm->getCurrentBGM().empty(); }, 30));
}

TEST_F(Mixer, AFadeInAskedForWhileSwitchedOffIsNotSetUp) {
  sm->volOffBGM();
  sm->playFadeBGM("BGM_ONE", 1000);
  // The track does start, but without a fade, so switching on brings it straight to 0.8 instead of
  // into a rise.
  EXPECT_FALSE(bgm("BGM_ONE").isFade());
  sm->volOnBGM();
  EXPECT_DOUBLE_EQ(level(bgm("BGM_ONE")), 0.8);
}

// --- registration and one sound's volumes ---

TEST_F(Mixer, RegistrationKeepsTheFirstEntryCapsTheVolumeAndSkipsEmptyNames) {
  size_t before = sm->seCount();
  // The name is taken, so the whole entry is discarded: sound class, loop count and volume stay as
  // first registered.
  sm->addSE("SE_A", "SE_OTHER", 0, 4, 0.3);
  sm->addSE("", "SE_EMPTY", 0, 1, 1);
  sm->addSE("SE_LOUD", "SE_LOUD", 0, 1, 6);
  sm->addSE("SE_QUIET", "SE_QUIET", 0, 1, -0.5);
  // SE_LOUD and SE_QUIET are added; the repeated and the empty name are not. The 6 of SE_LOUD is
  // cut to 2.5.
  EXPECT_EQ(sm->seCount(), before + 2);
  EXPECT_EQ(se("SE_A").soundClass(), "SE_A");
  EXPECT_EQ(se("SE_A").loopCount(), 1);
  EXPECT_EQ(sm->getSeDefaultVolPer("SE_A"), 1.0);
  EXPECT_EQ(sm->getSeDefaultVolPer("SE_LOUD"), 2.5);
  EXPECT_EQ(sm->getSeDefaultVolPer("SE_QUIET"), -0.5) << "no lower bound";
  EXPECT_EQ(sm->getSeDefaultVolPer("BGM_ONE"), 0) << "the tables are separate";
  EXPECT_EQ(sm->getBgmCurrentVolPer("BGM_NONE"), 0);
}

TEST_F(Mixer, ANewDefaultVolumeIsTakenAtOnce) {
  sm->setSeVol(0.5);
  sm->playSE("SE_LOOP");
  sm->changeDefaultSeVol("SE_LOOP", 1.8);
  // The default volume times the volume of the group: 1.8 * 0.5 = 0.9. The channel already playing
  // takes it without a new start.
  EXPECT_DOUBLE_EQ(sm->getSeCurrentVolPer("SE_LOOP"), 0.9);
  EXPECT_DOUBLE_EQ(level(se("SE_LOOP")), 0.9);
}

TEST_F(Mixer, ALoopFadeFadesEveryPassInAndOut) {
  // Set before the track is played, so the first pass already rises from silence.
  sm->setLoopFedeBGM("BGM_TWO", 1000);
  sm->playBGM("BGM_TWO");
  EXPECT_EQ(level(bgm("BGM_TWO")), 0);
  ASSERT_TRUE(framesUntil([&] { return bgm("BGM_TWO").soundChannel()->position() > 500; }));
  // A slot is 100 ms, and the fade of 1000 ms spans ten. Just past 500 ms the sixth slot has
  // begun, giving 6 / 10; just past 7700 ms, in slot 78, two tenths of the fall are left.
  EXPECT_NEAR(level(bgm("BGM_TWO")), 0.6, 1e-9) << "slot 6 of a rise over 10";
  ASSERT_TRUE(framesUntil([&] { return bgm("BGM_TWO").soundChannel()->position() > 4000; }));
  EXPECT_DOUBLE_EQ(level(bgm("BGM_TWO")), 1.0);
  ASSERT_TRUE(framesUntil([&] { return bgm("BGM_TWO").soundChannel()->position() > 7700; }));
  EXPECT_NEAR(level(bgm("BGM_TWO")), 0.2, 1e-9) << "slot 78, on the way down";
  // The device sees a start for each pass, so a second start marks the beginning of the next one.
  ASSERT_TRUE(framesUntil([&] { return starts("BGM_TWO") == 2; }));
  frames(5);
  EXPECT_LT(level(bgm("BGM_TWO")), 0.5) << "the next pass rises again";
}

TEST_F(Mixer, ClearingReleasesASoundThatStaysRegistered) {
  sm->playBGM("BGM_ONE");
  sm->playSE("SE_A");
  sm->clearBGM("BGM_ONE");
  sm->clearSE("SE_A");
  EXPECT_EQ(sm->getCurrentBGM(), "");
  EXPECT_FALSE(bgm("BGM_ONE").isOpen());
  EXPECT_TRUE(sm->cachedSENames().empty());
  // Works without a new addSE(): clearing gave up the opened sound and the cache place, and the
  // entry in the table remained.
  sm->playSE("SE_A");
  EXPECT_TRUE(playing("SE_A"));
  sm->clearSEAll();
  sm->clearBGMAll();
  EXPECT_FALSE(playing("SE_A"));
}

TEST_F(Mixer, TheTraceSwitchReachesEverySound) {
  sm->traceEnable();
  EXPECT_TRUE(sm->isTraceEnabled());
  // Neither sound has been played, so the setting has to reach the registered entries and not just
  // open channels.
  EXPECT_TRUE(se("SE_A").isTraceEnabled());
  EXPECT_TRUE(bgm("BGM_ONE").isTraceEnabled());
  sm->traceDisable();
  EXPECT_FALSE(se("SE_A").isTraceEnabled());
}

// --- saved volumes ---

struct SavedVolumeCase {
  double given;
  double stored;
};

class SavedVolumes : public Mixer, public ::testing::WithParamInterface<SavedVolumeCase> {};

// Volumes are cut, not rounded: 0.299 becomes 0.29. Yet 0.29 * 100 comes out just below 29 in
// floating point, as 0.57 and 0.58 do below 57 and 58, so a bare cut would turn 0.29 into 0.28.
TEST_P(SavedVolumes, AreCutToHundredthsAndKeptBetweenZeroAndOne) {
  sm->setBgmVol(GetParam().given);
  sm->setSeVol(GetParam().given);
  EXPECT_EQ(sm->bgmVol(), GetParam().stored);
  EXPECT_EQ(store.data["bgmVol"], Value(GetParam().stored));
  EXPECT_EQ(store.data["seVol"], Value(GetParam().stored));
  // BGM_TWO and SE_A are registered at 1.0, so their current volume equals the stored group
  // volume.
  EXPECT_DOUBLE_EQ(sm->getBgmCurrentVolPer("BGM_TWO"), GetParam().stored) << "applied to the music";
  EXPECT_DOUBLE_EQ(sm->getSeCurrentVolPer("SE_A"), GetParam().stored) << "applied to the effects";
}

INSTANTIATE_TEST_SUITE_P(Mixer, SavedVolumes,
                         ::testing::Values(SavedVolumeCase{1.005, 1}, SavedVolumeCase{0.299, 0.29},
                                           SavedVolumeCase{0.29, 0.29}, SavedVolumeCase{0.57, 0.57},
                                           SavedVolumeCase{0.58, 0.58}, SavedVolumeCase{-0.5, 0},
                                           SavedVolumeCase{-0.001, 0}, SavedVolumeCase{3, 1},
                                           SavedVolumeCase{0.5, 0.5}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so -0.5
                           // becomes Givenm0_5.
                           std::string name = "Given" + Value::numberToString(info.param.given);
                           std::replace(name.begin(), name.end(), '.', '_');
                           std::replace(name.begin(), name.end(), '-', 'm');
                           return name;
                         });

TEST_F(Mixer, EveryHundredthIsSavedAsItself) {
  // Compares exactly, both the number and its saved text, so that a volume does not drift down by
  // a hundredth when it is saved again.
  for (int i = 0; i <= 100; ++i) {
    double v = i / 100.0;
    sm->setSeVol(v);
    EXPECT_EQ(sm->seVol(), v) << i;
    EXPECT_EQ(store.data["seVol"].toString(), Value::numberToString(v)) << i;
  }
}

TEST_F(Mixer, ReadingTheMasterVolumeEvensTheTwoOut) {
  sm->setBgmVol(0.4);
  sm->setSeVol(0.7);
  // Lets the save caused by the two setters go out first, so the pending save seen below comes
  // from the reading alone.
  frames(30);
  ASSERT_FALSE(sm->isSavePending());
  // The getter writes: it averages (0.4 + 0.7) / 2 = 0.55, sets both groups to it and schedules a
  // save.
  EXPECT_DOUBLE_EQ(sm->masterVol(), 0.55);
  EXPECT_DOUBLE_EQ(sm->seVol(), 0.55);
  EXPECT_TRUE(sm->isSavePending());
  sm->setMasterVol(0.3);
  EXPECT_DOUBLE_EQ(sm->bgmVol(), 0.3);
  EXPECT_DOUBLE_EQ(sm->seVol(), 0.3);
  EXPECT_DOUBLE_EQ(sm->getSeCurrentVolPer("SE_LOOP"), 0.21);
}

struct SaveDelayCase {
  const char* name;
  int fps;
  std::vector<int> changesAtFrames;
  int flushAtFrame;
};

class VolumeSaveDelay : public soundtest::SoundTest, public ::testing::WithParamInterface<SaveDelayCase> {};

// The save follows the last change by as many frames as the frame rate, one second. With changes
// at frames 0 and 10 at 24 frames a second it falls on 10 + 24 = 34, as the second change restarts
// the wait.
TEST_P(VolumeSaveDelay, FlushesOnceARunOfChangesHasSettled) {
  const SaveDelayCase& c = GetParam();
  // Set before the manager is constructed, so the rate is in place whenever it is read.
  host.frameRate = c.fps;
  MySoundManager sm(host);
  int base = store.flushes;  // the first run writes its keys at once
  // Runs 60 frames past the expected save to catch a second flush.
  for (int frame = 0; frame <= c.flushAtFrame + 60; ++frame) {
    // A change is made before the check of the same frame, so the count at frame n reflects n
    // elapsed frames.
    if (std::find(c.changesAtFrames.begin(), c.changesAtFrames.end(), frame) != c.changesAtFrames.end())
      sm.setBgmVol(0.1 * (frame % 9));
    EXPECT_EQ(store.flushes - base, frame < c.flushAtFrame ? 0 : 1) << "after frame " << frame;
    frames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Mixer, VolumeSaveDelay,
                         ::testing::Values(SaveDelayCase{"OneChange", 24, {0}, 24},
                                           SaveDelayCase{"ASecondChangeMovesTheSave", 24, {0, 10}, 34},
                                           SaveDelayCase{"ADragOfManyChanges", 24, {0, 1, 2, 3, 4, 5}, 29},
                                           SaveDelayCase{"AtTheFoodGamesRate", 32, {0}, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

class FirstRun : public soundtest::SoundTest {};

TEST_F(FirstRun, WritesFullVolumesOnceAndLaterRunsReadThem) {
  {
    // The block ends this manager before the second one is constructed on the same store, as over
    // a restart.
    MySoundManager sm(host);
    EXPECT_EQ(store.flushes, 1);
    EXPECT_EQ(store.data["masterVolIni"], Value(1));
    EXPECT_EQ(sm.bgmVol(), 1);
    EXPECT_EQ(sm.seVol(), 1);
  }
  // Volumes saved as text must be read as numbers. The masterVolIni entry left by the first run
  // keeps the second one from writing full volumes over them.
  store.data["bgmVol"] = "0.35";  // as a restart gives numbers back
  store.data["seVol"] = "0.6";
  MySoundManager again(host);
  EXPECT_EQ(store.flushes, 1);
  EXPECT_EQ(again.bgmVol(), 0.35);
  EXPECT_EQ(again.seVol(), 0.6);
}

TEST_F(FirstRun, ADamagedSavedVolumeIsReportedAndPlayedSafely) {
  // Marks the first run as done, so the constructor reads the stored volumes instead of replacing
  // them.
  store.data["masterVolIni"] = "1";
  store.data["bgmVol"] = "loud";
  // A proper number but outside 0 to 1. It is reported like the unreadable text, and both groups
  // fall back to 1.
  store.data["seVol"] = 7;
  MySoundManager sm(host);
  EXPECT_EQ(sm.bgmVol(), 1);
  EXPECT_EQ(sm.seVol(), 1);
  EXPECT_TRUE(logged("[MySoundManager] <WARNING> MySoundManager() @ 保存された音量が読めません: bgmVol = loud"));
  EXPECT_TRUE(logged("seVol = 7"));
}

TEST_F(FirstRun, WithoutAStoreTheVolumesAreFull) {
  // Removed before the manager is constructed, so neither the first-run write nor the later save
  // has a store to go to.
  host.so = nullptr;
  MySoundManager sm(host);
  sm.setSeVol(0.4);
  // Passes the one-second save delay, so the pending save comes due without a store and the volume
  // still holds.
  frames(30);
  EXPECT_EQ(sm.seVol(), 0.4);
  EXPECT_EQ(sm.bgmVol(), 1);
}

}  // namespace
