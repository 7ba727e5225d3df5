// One registered sound, music or effect, as the mixer holds it: it opens its asset
// when it plays and releases it at every stop, plays a number of passes from a start
// time, fades in and out in 100 ms steps, follows a volume envelope when one is set,
// pauses keeping its position, and applies mute and the sound switch to its channel.
//
// It tells the mixer only two things: whether a play opened a channel, and (through
// the completion of a fade-out) when it stopped.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_dispatcher.h"
#include "platform/sound.h"

class MySound {
 public:
  static constexpr int FADE_NONE = 0;
  static constexpr int FADE_OUT = 1;
  static constexpr int FADE_IN = 2;
  // Current volumes are cut to thousandths.
  static constexpr int VOL_SIGNIFICANT_DIGIT = 1000;

  // soundClass names the embedded asset; assets whose name begins with "BGM_" are
  // music (the long placeholder), the rest effects.
  MySound(std::string soundClass, double startTime, int loops, double volume, std::string name);
  ~MySound();
  MySound(const MySound&) = delete;
  MySound& operator=(const MySound&) = delete;

  // Starts a pass, or continues a paused one; msec > 0 fades in over msec.
  // False when no channel could be opened.
  bool _play(int msec = 0);
  void _stop();
  // Fades out over msec and then stops; callback runs once at that stop.
  void _stop_fade(int msec, std::function<void()> callback);
  void _chudan();
  void _rePlay();
  // The per-frame step: moves the fade or the envelope on when the channel has
  // entered a new 100 ms slot.
  void sound_loop();
  void mute(bool mute);
  void volumeDisable() { volumeOffFlg = 1; }
  void volumeEnable() { volumeOffFlg = 0; }
  void changeMasterVol(double vol);
  void changeDefaultVol(double vol);
  // Records a level without applying it.
  void changeSoundTranVol(double vol) { _soundTran = vol; }
  // Records a level and gives it to the open channel (0 while muted).
  void applyLevel(double vol);

  void _start_vol(double vol);
  void _end_vol(double vol);
  void _insert_vol(int millisecond, double vol);
  void _reset_vol();
  void soundDelete();
  // The envelope level at the slot seen last, without the master volume.
  double getCurrentVolumeArr() const;

  void traceEnable() { _isTrace = true; }
  void traceDisable() { _isTrace = false; }

  const std::string& soundName() const { return _soundName; }
  const std::string& soundClass() const { return SoundClass; }
  int soundLen() const { return _soundLen; }
  platform::SoundChannel* soundChannel() const { return _soundChannel.get(); }
  double currentVol() const { return _currentVol; }
  double defVol() const { return _defVol; }
  double masterVolume() const { return masterVol; }
  // The silent level while muted, else the recorded one.
  double soundTran() const { return _isMuted ? mutedSoundTran : _soundTran; }
  void setSoundTran(double vol) { _soundTran = vol; }
  bool isTraceEnabled() const { return _isTrace; }
  double lastPlayTime() const { return _lastPlayTime; }
  int loopCount() const { return loops; }
  int completedPasses() const { return loop_cnt; }
  int keptPosition() const { return chudan_position; }
  int fadeSteps() const { return fadeLen; }
  int fadeStepsTaken() const { return fadeCnt; }
  bool isOpen() const { return sound != nullptr; }

  bool isPlay() const { return playFlg == 1; }
  bool isVolumeOff() const { return volumeOffFlg == 1; }
  bool isChudan() const { return chudanFlg == 1; }
  bool isName() const { return namiFlg == 1; }
  bool isLoop() const { return loopFlg == 1; }
  bool isFade() const { return fadeFlg != FADE_NONE; }
  bool isMuted() const { return _isMuted; }

 private:
  void openAsset();
  void releaseChannel();
  void apply();
  void onPassComplete();
  void buildFadeTable();
  void setEnvelopePoint(int slot, double vol);
  void rebuildEnvelope();
  double envelopeAt(int slot) const;
  static int slotOf(double positionMs);

  std::string SoundClass;
  std::unique_ptr<platform::Sound> sound;
  platform::SoundChannelPtr _soundChannel;
  platform::ListenerId completeListener = 0;
  double _soundTran = 0;
  std::string _soundName;
  int _soundLen = 0;
  double _defVol;
  double _currentVol;
  double masterVol = 1;
  bool _isMuted = false;
  int playFlg = 0;
  int volumeOffFlg = 0;
  int rePlayFlg = 0;
  int namiFlg = 0;
  int currentPos = 0;
  double startTime;
  double _lastPlayTime = 0;
  int chudanFlg = 0;
  int chudan_position = -1;
  int loopFlg = 0;
  int loops;
  int loop_cnt = 0;
  int fadeFlg = FADE_NONE;
  double fadeVol = 0;
  int fadeLen = 0;
  int fadeCnt = 0;
  std::function<void()> fadeCompletionCallback;
  bool _isTrace = false;
  double mutedSoundTran = 0;
  // Envelope: the level of every slot, and the breakpoints they are drawn between
  // (kept when the levels are dropped, so the envelope can be drawn again).
  std::vector<double> volumeArr;
  std::map<int, double> posArr;
  std::vector<double> fadeArray;
};
