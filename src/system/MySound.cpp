/*
 * Runs one sound through opening, playing, repeating, pausing and stopping, with at most one
 * channel at a time. Each repeat is a fresh _play from the completion listener, and every _stop
 * closes the asset, so whatever needs it calls openAsset first. Position is counted in 100 ms
 * slots; currentPos holds the slot seen last, and sound_loop moves a fade or envelope only when it
 * changes. The level comes from the fade table, the envelope or _currentVol, and reaches the
 * channel through _soundTran, which mute overrides without erasing.
 */
#include "system/MySound.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/runtime.h"

namespace {

// Cuts toward zero: 0.4567 becomes 456.7, then 456, then 0.456.
double cutToThousandths(double v) {
  return std::trunc(v * MySound::VOL_SIGNIFICANT_DIGIT) / MySound::VOL_SIGNIFICANT_DIGIT;
}

}  // namespace

// At least one pass is kept, so a loops value of 0 or less plays once.
MySound::MySound(std::string soundClass, double startTime, int loops, double volume, std::string name)
    : SoundClass(std::move(soundClass)),
      _soundName(std::move(name)),
      _defVol(volume),
      _currentVol(volume),
      startTime(startTime),
      loops(std::max(1, loops)) {}

MySound::~MySound() { releaseChannel(); }

// --- asset and channel ---

void MySound::openAsset() {
  if (sound) return;
  bool music = SoundClass.rfind("BGM_", 0) == 0;
  sound = std::make_unique<platform::Sound>(SoundClass, music);
  // Whole slots after the start: a length of 12340 with a start of 40 gives 123. A start past the
  // end gives 0.
  _soundLen = std::max(0, static_cast<int>((sound->length() - startTime) / 100));
  if (!namiFlg) {
    volumeArr.clear();
  } else if (volumeArr.empty()) {
    rebuildEnvelope();  // dropped by soundDelete; the breakpoints are still there
  }
}

void MySound::releaseChannel() {
  if (!_soundChannel) return;
  // The listener holds a raw this, so it is removed before the channel is given up.
  _soundChannel->removeEventListener(platform::SoundChannel::SOUND_COMPLETE, completeListener);
  _soundChannel->stop();
  _soundChannel.reset();
  completeListener = 0;
}

void MySound::apply() {
  if (_soundChannel) _soundChannel->setVolume(_isMuted ? mutedSoundTran : _soundTran);
}

void MySound::applyLevel(double vol) {
  _soundTran = vol;
  apply();
}

// Rounds up: 0 is slot 0, 1 to 100 is slot 1, 250 is slot 3.
int MySound::slotOf(double positionMs) {
  if (positionMs <= 0) return 0;
  return static_cast<int>(std::ceil(positionMs / 100));
}

// --- play, passes, stop ---

bool MySound::_play(int msec) {
  openAsset();
  releaseChannel();  // a play while playing restarts; never two channels

  double level = 0;
  // With the switch off the level stays 0 and a requested fade-in is not set up.
  if (!volumeOffFlg) {
    if (!rePlayFlg) currentPos = 0;
    if (namiFlg) {
      level = envelopeAt(currentPos) * masterVol;
    } else if (msec > 0) {
      fadeFlg = FADE_IN;
      fadeCnt = 0;
      fadeVol = _currentVol;
      fadeLen = msec / 100;
      buildFadeTable();
    } else if (fadeFlg != FADE_NONE) {
      // Reached by a repeat or a resume in mid-fade: the new channel takes up the level of the
      // step already reached.
      level = fadeArray[std::clamp(fadeCnt, 0, fadeLen)];
    } else {
      level = _currentVol;
    }
  }
  _soundTran = level;

  double from = rePlayFlg ? chudan_position : startTime;
  _soundChannel = sound->play(from, 0, _isMuted ? mutedSoundTran : _soundTran);
  if (!_soundChannel) {
    playFlg = 0;
    return false;
  }
  completeListener = _soundChannel->addEventListener(platform::SoundChannel::SOUND_COMPLETE,
                                                     [this](platform::Event&) { onPassComplete(); });
  playFlg = 1;
  rePlayFlg = 0;
  _lastPlayTime = platform::Runtime::current().clock().now();
  return true;
}

void MySound::onPassComplete() {
  ++loop_cnt;
  // With loops at 3, the first two completions start another pass and the third ends the run.
  if (loop_cnt >= loops) {
    // Ended by itself: the asset stays open, a fade and its completion stay as they are.
    loop_cnt = 0;
    releaseChannel();
    playFlg = 0;
    return;
  }
  _play();
}

void MySound::_stop() {
  playFlg = 0;
  chudanFlg = 0;
  loop_cnt = 0;
  fadeFlg = FADE_NONE;
  if (_soundChannel) {
    // The position can be read only while the channel exists, so it is kept before the release.
    // Without a channel the earlier value stays.
    chudan_position = static_cast<int>(_soundChannel->position());
    releaseChannel();
  }
  sound.reset();
  if (fadeCompletionCallback) {
    // Moved out before the call, so it runs once and a completion that starts a new fade here does
    // not have its own callback wiped. A stop or pause in mid-fade runs it too.
    auto completion = std::move(fadeCompletionCallback);
    fadeCompletionCallback = nullptr;
    completion();
  }
}

void MySound::_stop_fade(int msec, std::function<void()> callback) {
  fadeCompletionCallback = std::move(callback);
  // With nothing sounding there is nothing to fade, so the callback runs inside this call.
  if (!_soundChannel) {
    _stop();
    return;
  }
  fadeFlg = FADE_OUT;
  fadeCnt = 0;
  // Starts from what the channel has now, so a fade-in cut short falls from the level it had
  // reached.
  fadeVol = _soundChannel->volume();
  fadeLen = msec / 100;
  buildFadeTable();
}

// Holds fadeLen + 1 levels. A fade-out from 0.8 over 400 ms gives about 0.8, 0.6, 0.4, 0.2, 0; a
// fade-in runs the other way.
void MySound::buildFadeTable() {
  fadeArray.assign(static_cast<size_t>(std::max(0, fadeLen)) + 1, 0.0);
  for (int i = 0; i <= fadeLen; ++i) {
    if (fadeFlg == FADE_OUT) {
      double v = fadeLen > 0 ? fadeVol - fadeVol / fadeLen * i : fadeVol;
      fadeArray[i] = std::max(0.0, v);
    } else {
      double v = fadeLen > 0 ? fadeVol / fadeLen * i : 0;
      fadeArray[i] = std::min(fadeVol, v);
    }
  }
}

void MySound::sound_loop() {
  if (!_soundChannel) return;
  int slot = slotOf(_soundChannel->position());
  if (slot == currentPos) return;
  if (volumeOffFlg) {
    // Fades and envelopes stand still while the switch is off.
    if (_soundChannel->volume() == 0) return;
    applyLevel(0);
    return;
  }
  // A fade takes one step per slot change, even when a slow frame jumps from slot 3 to 6, while
  // the envelope reads the slot itself and stays aligned.
  currentPos = slot;
  if (fadeFlg == FADE_OUT) {
    if (++fadeCnt >= fadeLen) {
      _stop();
    } else {
      applyLevel(fadeArray[fadeCnt]);
    }
  } else if (fadeFlg == FADE_IN) {
    if (++fadeCnt >= fadeLen) {
      applyLevel(fadeVol);
      fadeFlg = FADE_NONE;
    } else {
      applyLevel(fadeArray[fadeCnt]);
    }
  } else {
    // Callers must keep out sounds with neither fade nor envelope: envelopeAt gives 0 for them,
    // which would silence them.
    double level = envelopeAt(slot) * masterVol;
    if (_soundChannel->volume() != level) applyLevel(level);
  }
}

// --- pause and resume ---

void MySound::_chudan() {
  if (!playFlg) return;
  // _stop clears the fade direction and the pause flag, so both are set after it; the step count
  // and table survive it.
  int direction = fadeFlg;
  _stop();
  chudanFlg = 1;
  fadeFlg = direction;  // a resumed fade goes on from its step
}

void MySound::_rePlay() {
  if (!chudanFlg) return;
  chudanFlg = 0;
  if (chudan_position >= 0) rePlayFlg = 1;
  _play();
}

// --- levels ---

void MySound::mute(bool muted) {
  _isMuted = muted;
  apply();
}

void MySound::changeMasterVol(double vol) {
  masterVol = vol;
  _currentVol = cutToThousandths(_defVol * masterVol);
  if (fadeFlg != FADE_NONE) {
    // The table is redrawn but the step is kept: at step 2 of 4 the fade goes on at half the new
    // volume.
    fadeVol = _currentVol;
    buildFadeTable();
    if (!_isMuted && !volumeOffFlg) applyLevel(fadeArray[std::clamp(fadeCnt, 0, fadeLen)]);
  } else if (namiFlg) {
    // The next step takes the new master volume.
  } else if (playFlg && !_isMuted && !volumeOffFlg) {
    applyLevel(_currentVol);
  }
}

void MySound::changeDefaultVol(double vol) {
  _defVol = vol;
  changeMasterVol(masterVol);
}

// --- envelope ---

void MySound::_start_vol(double vol) {
  openAsset();
  setEnvelopePoint(0, vol);
}

void MySound::_end_vol(double vol) {
  openAsset();
  setEnvelopePoint(_soundLen, vol);
}

void MySound::_insert_vol(int millisecond, double vol) {
  openAsset();
  // 250 ms is slot 2 and 40 ms is slot 1, so slot 0 is left to _start_vol unless the length is 0.
  int slot = std::max(100, millisecond) / 100;
  setEnvelopePoint(std::min(slot, _soundLen), vol);
}

void MySound::setEnvelopePoint(int slot, double vol) {
  namiFlg = 1;
  posArr[slot] = std::max(0.0, vol);
  rebuildEnvelope();
}

void MySound::rebuildEnvelope() {
  if (posArr.empty()) {
    volumeArr.clear();
    loopFlg = 0;
    return;
  }
  int last = std::max(_soundLen, posArr.rbegin()->first);
  // Slots outside every pair of breakpoints (and the part slot past the end) hold
  // the nearest breakpoint's level.
  volumeArr.assign(static_cast<size_t>(last) + 2, posArr.begin()->second);
  for (int k = posArr.rbegin()->first; k <= last + 1; ++k) volumeArr[k] = posArr.rbegin()->second;
  for (auto it = posArr.begin(); std::next(it) != posArr.end(); ++it) {
    auto [a, la] = *it;
    auto [b, lb] = *std::next(it);
    // Straight line between neighbours: 0 at slot 0 and 1 at slot 10 give 0.5 at slot 5. Map keys
    // differ, so b - a is at least 1.
    for (int k = a; k <= b; ++k) volumeArr[k] = std::max(0.0, la + (lb - la) / (b - a) * (k - a));
  }
  // Stays 0 for a flat envelope, which the manager then need not step every frame.
  loopFlg = (posArr.size() > 2 || volumeArr[0] != volumeArr[_soundLen]) ? 1 : 0;
}

double MySound::envelopeAt(int slot) const {
  if (volumeArr.empty()) return 0;
  return volumeArr[std::clamp(slot, 0, static_cast<int>(volumeArr.size()) - 1)];
}

double MySound::getCurrentVolumeArr() const { return envelopeAt(currentPos); }

void MySound::_reset_vol() {
  posArr.clear();
  volumeArr.clear();
  namiFlg = 0;
  loopFlg = 0;
  playFlg = 0;
  chudanFlg = 0;
  releaseChannel();
  sound.reset();  // a pending fade-out completion stays pending
}

// Keeps the breakpoints and namiFlg, unlike _reset_vol, so the next openAsset draws the envelope
// again.
void MySound::soundDelete() {
  if (!sound) return;
  _stop();
  _soundLen = 0;
  volumeArr.clear();
}
