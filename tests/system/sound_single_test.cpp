// One sound on its own: passes, fades, pause and resume at a position, mute, the
// switch, the master volume and envelopes, frame by frame on the virtual clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound_test_support.h"
#include "system/MySound.h"

namespace {

using soundtest::expectLevels;

// Music assets are 8000 ms long, effects 600 ms.
const std::string kSong = "BGM_SONG";
const std::string kBeep = "SE_BEEP";
// One frame at 24 a second, about 41.67 ms. It is the most by which a fade may overrun the start
// of its last slot.
constexpr double kFrameMs = 1000.0 / 24;

// Holds one sound at a time and drives it by hand, with no mixer. The sound is dropped in
// teardownSound because that runs before the runtime is destroyed.
class SingleSound : public soundtest::SoundTest {
 protected:
  void teardownSound() override { sound.reset(); }

  // Replaces the sound of an earlier call, so a reference from that call must not be used
  // afterwards. The asset name also serves as the sound's own name.
  MySound& make(const std::string& asset, double volume, int loops = 1, double startTime = 0) {
    sound = std::make_unique<MySound>(asset, startTime, loops, volume, asset);
    return *sound;
  }
  // One frame as the mixer runs it: the sound steps while it fades or follows an envelope.
  void step() {
    // The runtime moves first, so the sound steps against the new clock time and channel position.
    // A sound must have been made before this is called.
    runtime->step();
    if (sound->isPlay() && (sound->isFade() || (sound->isLoop() && sound->isName()))) sound->sound_loop();
  }
  void run(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // Steps until the condition holds; false when it does not within the limit.
  bool runUntil(const std::function<bool()>& done, int limit = 2000) {
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last step. The default limit of 2000 frames is about 83 seconds of virtual
    // time.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  // Gives -1 when there is no channel, which keeps that case apart from a silent channel at 0.
  double channelLevel() { return sound->soundChannel() ? sound->soundChannel()->volume() : -1; }

  std::unique_ptr<MySound> sound;
};

// --- fades ---

struct FadeCase {
  const char* name;
  bool fadeIn;
  int msec;
  double volume;
};

class Fades : public SingleSound, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fades, StepOncePerSlotAlongAStraightLineToTheirEnd) {
  const FadeCase& c = GetParam();
  MySound& s = make(kSong, c.volume);
  // Whole 100 ms slots: 1500 ms gives 15, while 50 and 99 ms give 0, so those fades have no levels
  // in between.
  int n = c.msec / 100;
  int completions = 0;
  std::vector<double> expected;
  if (c.fadeIn) {
    ASSERT_TRUE(s._play(c.msec));
    // A fade-in starts silent and ends on the exact volume. For 0.8 over ten slots that is 0, 0.08
    // and so on to 0.72, then 0.8; for the 50 ms case just 0 and 0.6.
    expected.push_back(0);
    for (int i = 1; i < n; ++i) expected.push_back(c.volume / n * i);
    expected.push_back(c.volume);
  } else {
    ASSERT_TRUE(s._play());
    s._stop_fade(c.msec, [&] { ++completions; });
    // The last step of a fade-out is a stop, which levels() leaves out, so the list ends one step
    // above silence. From 0.72 over 15 slots it runs 0.72, 0.672 and on down to 0.048.
    expected.push_back(c.volume);
    for (int i = 1; i < n; ++i) expected.push_back(c.volume - c.volume / n * i);
  }
  double begun = now();
  ASSERT_TRUE(runUntil([&] { return !s.isFade(); }));
  double took = now() - begun;

  expectLevels(levels(kSong), expected);
  // The last step comes with the first frame in the fade's last 100 ms slot.
  double lastSlotStart = 100.0 * (std::max(n, 1) - 1);
  EXPECT_GT(took, lastSlotStart);
  EXPECT_LE(took, lastSlotStart + kFrameMs + 1e-9);
  if (c.fadeIn) {
    EXPECT_TRUE(s.isPlay());
    EXPECT_DOUBLE_EQ(channelLevel(), c.volume);
  } else {
    EXPECT_FALSE(s.isPlay());
    EXPECT_FALSE(s.isOpen()) << "a fade-out ends in a stop, which releases the asset";
    EXPECT_EQ(completions, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SingleSound, Fades,
    ::testing::Values(FadeCase{"InOverOneSecondTo08", true, 1000, 0.8}, FadeCase{"InOver25SecondsTo15", true, 2500, 1.5},
                      FadeCase{"InShorterThanASlot", true, 50, 0.6}, FadeCase{"OutOver15SecondsFrom072", false, 1500, 0.72},
                      FadeCase{"OutOverOneSecondFrom25", false, 1000, 2.5}, FadeCase{"OutShorterThanASlot", false, 99, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleSound, AFadeOutOf15SecondsFrom072LowersBy0048AStep) {
  MySound& s = make(kSong, 0.72);
  s._play();
  s._stop_fade(1500, [] {});
  // Fourteen steps of 0.048 take 0.672 off 0.72 and leave 0.048. The fifteenth ends in the stop,
  // so the level is checked one step before it.
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 14; }));
  EXPECT_NEAR(channelLevel(), 0.048, 1e-9);
  EXPECT_TRUE(s.isPlay());
  ASSERT_TRUE(runUntil([&] { return !s.isPlay(); }));
  EXPECT_EQ(s.fadeStepsTaken(), 15);
}

TEST_F(SingleSound, ASecondFadeOutStartsAgainFromTheLevelReached) {
  MySound& s = make(kSong, 1.0);
  int first = 0, second = 0;
  s._play();
  s._stop_fade(1000, [&] { ++first; });
  // The first fade loses 0.1 a step, so the second one begins at 0.5. Spread over 2000 ms it loses
  // 0.025 a step, and its step count starts again from 0.
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 5; }));
  s._stop_fade(2000, [&] { ++second; });
  EXPECT_EQ(s.fadeStepsTaken(), 0);
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 10; }));
  EXPECT_NEAR(channelLevel(), 0.25, 1e-9) << "half of 0.5, over twenty steps";
  ASSERT_TRUE(runUntil([&] { return !s.isPlay(); }));
  EXPECT_EQ(first, 0) << "the replaced completion never runs";
  EXPECT_EQ(second, 1);
}

TEST_F(SingleSound, AFadeOutOnASoundWithoutAChannelCompletesAtOnce) {
  MySound& s = make(kBeep, 1.0);
  // There are two ways to have no channel: never played, and ended by itself. In both the
  // completion runs inside the call, without a frame passing, and in the second the call also
  // releases the asset.
  int neverPlayed = 0, ended = 0;
  s._stop_fade(1000, [&] { ++neverPlayed; });
  EXPECT_EQ(neverPlayed, 1);

  s._play();
  ASSERT_TRUE(runUntil([&] { return !s.isPlay(); }));
  EXPECT_TRUE(s.isOpen()) << "a sound that ended by itself keeps its asset until the next stop";
  s._stop_fade(1000, [&] { ++ended; });
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(s.isOpen());
}

TEST_F(SingleSound, AMasterVolumeChangeDuringAFadeOutRebuildsItFromTheNewVolume) {
  MySound& s = make(kSong, 1.0);
  s._play();
  s._stop_fade(1000, [] {});
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 3; }));
  EXPECT_NEAR(channelLevel(), 0.7, 1e-9);
  // The step count survives the change and only the line is redrawn: from 0.5 at 0.05 a step, step
  // 3 is 0.35 and step 4 is 0.30. No frame runs between the change and the first check, so the
  // channel must take the new level at once.
  s.changeMasterVol(0.5);
  EXPECT_NEAR(channelLevel(), 0.35, 1e-9) << "step 3 of a fade from 0.5";
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 4; }));
  EXPECT_NEAR(channelLevel(), 0.30, 1e-9);
}

// --- passes ---

struct PassCase {
  int registered;
  int passes;
};

class Passes : public SingleSound, public ::testing::WithParamInterface<PassCase> {};

// A registered count of zero or below still plays one pass. The count of completed passes is back
// at 0 after the end, which is what lets the second play run in full instead of stopping early.
TEST_P(Passes, ASoundPlaysItsPassesAndThenEndsByItself) {
  MySound& s = make(kBeep, 1.0, GetParam().registered);
  s._play();
  ASSERT_TRUE(runUntil([&] { return !s.isPlay(); }));
  EXPECT_EQ(starts(kBeep), GetParam().passes);
  EXPECT_TRUE(s.isOpen());
  EXPECT_EQ(s.completedPasses(), 0);
  // Played again after it ended, it plays all its passes again.
  s._play();
  ASSERT_TRUE(runUntil([&] { return !s.isPlay(); }));
  EXPECT_EQ(starts(kBeep), 2 * GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(SingleSound, Passes,
                         ::testing::Values(PassCase{0, 1}, PassCase{-3, 1}, PassCase{1, 1}, PassCase{2, 2},
                                           PassCase{4, 4}),
                         [](const auto& info) {
                           // Test names may not hold a minus sign, so -3 becomes
                           // "minus3registered".
                           int r = info.param.registered;
                           return (r < 0 ? "minus" + std::to_string(-r) : std::to_string(r)) + "registered";
                         });

TEST_F(SingleSound, ALoopingSoundGoesOnPassAfterPass) {
  MySound& s = make(kBeep, 1.0, 30000);
  s._play();
  // The 25th start means 24 passes are complete and one is running. At 600 ms a pass this takes
  // about 14.4 seconds, well inside the limit of runUntil.
  ASSERT_TRUE(runUntil([&] { return starts(kBeep) == 25; }));
  EXPECT_TRUE(s.isPlay());
  EXPECT_EQ(s.completedPasses(), 24);
}

TEST_F(SingleSound, APlayDuringASecondPassRestartsItAndTheCountGoesOn) {
  MySound& s = make(kBeep, 1.0, 4);
  s._play();
  ASSERT_TRUE(runUntil([&] { return starts(kBeep) == 2; }));
  // Moves the position away from 0 first; otherwise the position check below would hold even
  // without a restart.
  run(3);
  s._play();
  EXPECT_EQ(starts(kBeep), 3);
  EXPECT_EQ(s.soundChannel()->position(), 0) << "restarted at once";
  ASSERT_TRUE(runUntil([&] { return !s.isPlay(); }));
  // The pass that was cut short does not count as completed. Starts 1, 3, 4 and 5 lead to complete
  // passes and start 2 is the one interrupted, so four registered passes take five starts.
  EXPECT_EQ(starts(kBeep), 5) << "four passes completed in all";
}

TEST_F(SingleSound, EveryPassStartsAtTheStartTime) {
  MySound& s = make(kBeep, 1.0, 3, 250);
  s._play();
  // The 350 ms left after the start time make 3.5 slots, and the half slot is dropped.
  EXPECT_EQ(s.soundLen(), 3) << "(600 - 250) / 100 slots";
  for (int pass = 2; pass <= 3; ++pass) {
    ASSERT_TRUE(runUntil([&] { return starts(kBeep) == pass; }));
    EXPECT_EQ(s.soundChannel()->position(), 250);
  }
}

// --- pause and resume ---

TEST_F(SingleSound, AResumeGoesOnFromTheWholeMillisecondOfThePause) {
  MySound& s = make(kSong, 1.0, 2, 200);
  s._play();
  // Moving the clock directly, not by frames, gives a position with a fraction: 200 plus 645.6 is
  // 845.6, of which the pause keeps 845.
  runtime->virtualClock()->advance(645.6);
  ASSERT_NEAR(s.soundChannel()->position(), 845.6, 1e-9);
  s._chudan();
  EXPECT_TRUE(s.isChudan());
  EXPECT_FALSE(s.isPlay());
  EXPECT_FALSE(s.isOpen());
  EXPECT_EQ(s.keptPosition(), 845);

  run(10);  // time passes while paused
  s._rePlay();
  EXPECT_TRUE(s.isPlay());
  EXPECT_FALSE(s.isChudan());
  EXPECT_EQ(s.soundChannel()->position(), 845);
  // The play and the resume are starts one and two, so the third is the second registered pass. It
  // must begin at 200 and not at the kept 845.
  ASSERT_TRUE(runUntil([&] { return starts(kSong) == 3; }));
  EXPECT_EQ(s.soundChannel()->position(), 200) << "the pass after the resume starts at the start time";
}

TEST_F(SingleSound, APauseDuringAFadeInKeepsTheStepReached) {
  MySound& s = make(kSong, 0.8);
  s._play(1000);
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 4; }));
  s._chudan();
  // Five frames are about 208 ms, enough for two more slots if the fade ran on the clock while
  // paused. The level must still be step 4 of 0.08 each, 0.32.
  run(5);
  s._rePlay();
  EXPECT_NEAR(channelLevel(), 0.32, 1e-9);
  EXPECT_TRUE(s.isFade());
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 5; }));
  EXPECT_NEAR(channelLevel(), 0.40, 1e-9);
}

TEST_F(SingleSound, APlayOfAPausedSoundStartsAfreshAndAResumeGoesBackToThePause) {
  MySound& s = make(kSong, 1.0);
  s._play();
  runtime->virtualClock()->advance(1234);
  s._chudan();
  // A play leaves the paused mark and the kept position alone. That is why the resume below is
  // accepted while the sound is playing and jumps from 0 back to 1234.
  s._play();
  EXPECT_EQ(s.soundChannel()->position(), 0);
  EXPECT_TRUE(s.isChudan()) << "still marked paused";
  s._rePlay();
  EXPECT_EQ(s.soundChannel()->position(), 1234);
}

TEST_F(SingleSound, APauseRunsAPendingFadeOutCompletion) {
  MySound& s = make(kSong, 1.0);
  int completions = 0;
  s._play();
  s._stop_fade(1000, [&] { ++completions; });
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 2; }));
  // The waiting completion is run by the pause and used up there. The resumed fade still ends in a
  // stop, but the count stays at 1.
  s._chudan();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(s.isFade()) << "the fade itself is kept for the resume";
  s._rePlay();
  ASSERT_TRUE(runUntil([&] { return !s.isPlay(); }));
  EXPECT_EQ(completions, 1);
}

TEST_F(SingleSound, AResumeOfASoundThatIsNotPausedDoesNothing) {
  MySound& s = make(kSong, 1.0);
  // Tried in both states that are not paused: before the first play, where it must not start the
  // sound, and during play, where it must not start it a second time.
  s._rePlay();
  EXPECT_FALSE(s.isPlay());
  s._play();
  s._rePlay();
  EXPECT_EQ(starts(kSong), 1);
}

// --- mute and the switch ---

TEST_F(SingleSound, MuteSilencesTheChannelWhileTheFadeGoesOn) {
  MySound& s = make(kSong, 1.0);
  s._play(1000);
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 2; }));
  s.mute(true);
  EXPECT_EQ(channelLevel(), 0);
  EXPECT_EQ(s.soundTran(), 0);
  // The fade goes on counting steps under the mute, so the sound comes back at step 6 of ten, 0.6,
  // and not at the 0.2 it had when muted.
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 6; }));
  EXPECT_EQ(channelLevel(), 0);
  s.mute(false);
  EXPECT_NEAR(channelLevel(), 0.6, 1e-9);
}

TEST_F(SingleSound, ASoundStartedWhileMutedStartsSilentAndKeepsItsLevel) {
  MySound& s = make(kBeep, 0.9);
  s.mute(true);
  s._play();
  EXPECT_EQ(channelLevel(), 0);
  s.mute(false);
  EXPECT_NEAR(channelLevel(), 0.9, 1e-9);
}

TEST_F(SingleSound, AFadeOutAskedForWhileMutedStaysSilentAndStillEnds) {
  MySound& s = make(kSong, 1.0);
  s._play();
  s.mute(true);
  // The fade takes the channel's level of the moment, 0, as its start, so lifting the mute brings
  // nothing back. It still takes its five steps, the last being the stop.
  s._stop_fade(500, [] {});
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 1; }));
  s.mute(false);
  EXPECT_EQ(channelLevel(), 0) << "the fade started from the silent level";
  ASSERT_TRUE(runUntil([&] { return !s.isPlay(); }));
  EXPECT_EQ(s.fadeStepsTaken(), 5);
}

TEST_F(SingleSound, AFadeStandsStillWhileTheSoundIsSwitchedOff) {
  MySound& s = make(kSong, 1.0);
  s._play();
  s._stop_fade(500, [] {});
  ASSERT_TRUE(runUntil([&] { return s.fadeStepsTaken() == 1; }));
  s.volumeDisable();
  // 48 frames are two seconds, four times the length of the fade, yet the step count stays at 1.
  // Once switched on, the four steps left must finish within 30 frames, 1.25 seconds.
  run(48);
  EXPECT_TRUE(s.isPlay());
  EXPECT_EQ(s.fadeStepsTaken(), 1);
  EXPECT_EQ(channelLevel(), 0);
  s.volumeEnable();
  ASSERT_TRUE(runUntil([&] { return !s.isPlay(); }, 30));
}

TEST_F(SingleSound, ASoundStartedWhileSwitchedOffPlaysSilentWithoutAFadeIn) {
  MySound& s = make(kSong, 1.0);
  s.volumeDisable();
  // The fade-in asked for is dropped, not postponed: the sound plays on, silent and with no fade
  // under way.
  s._play(1000);
  EXPECT_EQ(channelLevel(), 0);
  EXPECT_FALSE(s.isFade());
}

// --- volumes ---

struct VolumeCase {
  double defaultVolume;
  double master;
  double current;
};

class CurrentVolumes : public SingleSound, public ::testing::WithParamInterface<VolumeCase> {};

// The product is cut, not rounded. 2.5 times 0.57 is 1.425 on paper, but as doubles it falls just
// below that, so 1.424 is expected.
TEST_P(CurrentVolumes, AreTheDefaultTimesTheMasterCutToThousandths) {
  MySound& s = make(kBeep, GetParam().defaultVolume);
  s._play();
  s.changeMasterVol(GetParam().master);
  EXPECT_DOUBLE_EQ(s.currentVol(), GetParam().current);
  EXPECT_DOUBLE_EQ(channelLevel(), GetParam().current) << "a playing sound takes it at once";
}

INSTANTIATE_TEST_SUITE_P(SingleSound, CurrentVolumes,
                         ::testing::Values(VolumeCase{2.5, 0.57, 1.424}, VolumeCase{0.8, 1, 0.8},
                                           VolumeCase{1.5, 0.5, 0.75}, VolumeCase{0.7, 0.5, 0.35},
                                           VolumeCase{2.2, 0, 0}));

TEST_F(SingleSound, ANewDefaultVolumeIsAppliedWithTheMasterVolume) {
  MySound& s = make(kBeep, 1.0);
  // Set before the play, the master volume must still count in the later change of the default:
  // 1.8 times 0.5 is 0.9.
  s.changeMasterVol(0.5);
  s._play();
  s.changeDefaultVol(1.8);
  EXPECT_DOUBLE_EQ(channelLevel(), 0.9);
}

// --- envelopes ---

TEST_F(SingleSound, AnEnvelopeRampsBetweenItsPointsTimesTheMasterVolume) {
  MySound& s = make(kSong, 1.0);
  s.changeMasterVol(0.5);
  // The points make a rise over the first second, a level stretch and a fall over the last second
  // of the 8000 ms. Slot 5 of the ten in the rise gives 0.4. getCurrentVolumeArr leaves out the
  // master volume, while the channel gets it as well: 0.2.
  s._start_vol(0);
  s._insert_vol(1000, 0.8);
  s._insert_vol(7000, 0.8);
  s._end_vol(0);
  EXPECT_TRUE(s.isName());
  EXPECT_TRUE(s.isLoop());
  EXPECT_TRUE(s.isOpen()) << "an envelope opens the asset";
  EXPECT_FALSE(s.isPlay());

  s._play();
  EXPECT_EQ(channelLevel(), 0);
  ASSERT_TRUE(runUntil([&] { return s.soundChannel()->position() > 400; }));
  EXPECT_NEAR(s.getCurrentVolumeArr(), 0.4, 1e-9) << "slot 5, half way up";
  EXPECT_NEAR(channelLevel(), 0.2, 1e-9);
  ASSERT_TRUE(runUntil([&] { return s.soundChannel()->position() > 3000; }));
  EXPECT_NEAR(channelLevel(), 0.4, 1e-9);
  ASSERT_TRUE(runUntil([&] { return s.soundChannel()->position() > 7400; }));
  EXPECT_NEAR(s.getCurrentVolumeArr(), 0.4, 1e-9) << "slot 75, half way down";
}

TEST_F(SingleSound, AnEnvelopeOfOneLevelDoesNotVaryAndPointsAreKeptInRange) {
  MySound& s = make(kSong, 1.0);
  s._start_vol(0.6);
  s._end_vol(0.6);
  // Equal levels at both ends leave nothing to follow, so isLoop stays false and step() would not
  // call sound_loop for the envelope. The inserted point makes the levels differ.
  EXPECT_FALSE(s.isLoop());
  s._insert_vol(30, -1);  // raised to 100 ms and to level 0
  EXPECT_TRUE(s.isLoop());
  s._play();
  ASSERT_TRUE(runUntil([&] { return s.soundChannel()->position() > 50; }));
  EXPECT_EQ(s.getCurrentVolumeArr(), 0);
  s._insert_vol(99999, 0.2);  // past the end: the end point
  // Beyond 7950 ms the sound is in its last slot, 80, where the end point's 0.6 has been replaced
  // by 0.2.
  ASSERT_TRUE(runUntil([&] { return s.soundChannel()->position() > 7950; }));
  EXPECT_NEAR(s.getCurrentVolumeArr(), 0.2, 1e-9);
}

TEST_F(SingleSound, ResettingTheEnvelopeStopsTheSoundAndReturnsItToItsOwnVolume) {
  MySound& s = make(kSong, 1.0);
  s._start_vol(0.3);
  s._end_vol(0.9);
  s._play();
  // The reset also stops the playing sound, seen as one stop on the device. The next play uses the
  // sound's own 1.0 and nothing of the 0.3 to 0.9 ramp.
  s._reset_vol();
  EXPECT_FALSE(s.isName());
  EXPECT_FALSE(s.isPlay());
  EXPECT_FALSE(s.isOpen());
  EXPECT_EQ(stops(kSong), 1);
  s._play();
  EXPECT_DOUBLE_EQ(channelLevel(), 1.0);
}

TEST_F(SingleSound, ResettingTheEnvelopeLeavesAFadeOutCompletionPending) {
  MySound& s = make(kSong, 1.0);
  int completions = 0;
  s._start_vol(0.3);
  s._end_vol(0.9);
  s._play();
  s._stop_fade(1000, [&] { ++completions; });
  // Unlike a plain stop, the reset ends the sound without running the completion. It stays pending
  // until _stop runs it, once.
  s._reset_vol();
  EXPECT_EQ(completions, 0);
  s._stop();
  EXPECT_EQ(completions, 1);
}

TEST_F(SingleSound, DeletingTheSoundKeepsItsEnvelopeForTheNextPlay) {
  MySound& s = make(kSong, 1.0);
  s._start_vol(0.5);
  s._end_vol(0.5);
  s._play();
  // Deleting releases the asset and sets the length to 0 but keeps the points. The next play opens
  // the asset again, 8000 ms in 80 slots, and plays at the envelope's 0.5, not the sound's 1.0.
  s.soundDelete();
  EXPECT_FALSE(s.isOpen());
  EXPECT_EQ(s.soundLen(), 0);
  s._play();
  EXPECT_EQ(s.soundLen(), 80);
  EXPECT_DOUBLE_EQ(channelLevel(), 0.5);
}

}  // namespace
