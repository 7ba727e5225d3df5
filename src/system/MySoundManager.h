// The one mixer of the game: every registered sound in two tables by name (music
// and effects), the current music track, a cache of the effects played last, pause
// and mute from two sources (the game and the system), the sound switch, and the
// music and effect volumes with their saved values. Fades and envelopes are stepped
// once a frame.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/event_dispatcher.h"
#include "system/MySound.h"

class BaseSharedObject;
namespace platform {
class Sprite;
}

// What the sound objects read of the application: whether it is suspended, its frame
// rate, its save store and the player's sound switch. The application object is the
// real one (see SoundMaster); tests give their own.
class SoundHost {
 public:
  virtual ~SoundHost() = default;
  virtual bool suspended() const = 0;
  virtual int fps() const = 0;
  virtual BaseSharedObject* store() const = 0;
  virtual int soundNg() const = 0;
};

class MySoundManager {
 public:
  static constexpr double VOLME_0 = 0.0, VOLME_10 = 0.1, VOLME_20 = 0.2, VOLME_30 = 0.3, VOLME_40 = 0.4,
                          VOLME_50 = 0.5, VOLME_60 = 0.6, VOLME_70 = 0.7, VOLME_80 = 0.8, VOLME_90 = 0.9,
                          VOLME_100 = 1.0, VOLME_110 = 1.1, VOLME_120 = 1.2, VOLME_130 = 1.3, VOLME_140 = 1.4,
                          VOLME_150 = 1.5, VOLME_160 = 1.6, VOLME_170 = 1.7, VOLME_180 = 1.8, VOLME_190 = 1.9,
                          VOLME_200 = 2.0, VOLME_210 = 2.1, VOLME_220 = 2.2, VOLME_230 = 2.3, VOLME_240 = 2.4,
                          VOLME_250 = 2.5;

  // Reads (on the first run writes) the saved volumes, so the store must be open.
  // Listens to the per-frame event of the runtime current now.
  explicit MySoundManager(SoundHost& host);
  ~MySoundManager();
  MySoundManager(const MySoundManager&) = delete;
  MySoundManager& operator=(const MySoundManager&) = delete;

  // --- registration ---
  void addSE(const std::string& seName, const std::string& soundClass, double startTime, int loops, double volume);
  void addBGM(const std::string& bgmName, const std::string& soundClass, double startTime, int loops, double volume);

  // --- music ---
  void playBGM(const std::string& bgmName);
  void playFadeBGM(const std::string& bgmName, int msec = 1000);
  void stopBGM();
  void stopFadeBGM(int msec = 1000);
  const std::string& getCurrentBGM() const { return currentBGM; }

  // --- effects ---
  void playSE(const std::string& seName);
  void stopSE(const std::string& seName);
  void stopSEAll();

  // --- pause and mute, each from the game (false) or the system (true) ---
  void chudanBGM(bool fromSystem = false);
  void rePlayBGM(bool fromSystem = false);
  void chudanSEAll(bool fromSystem = false);
  void rePlaySEAll(bool fromSystem = false);
  void mute(bool fromSystem = false);
  void unMute(bool fromSystem = false);
  bool isMuted() const { return _isMuted || _isMutedFromSystem; }
  bool isMutedFromSystem() const { return _isMutedFromSystem; }

  // --- the sound switch ---
  void volOffBGM();
  void volOffSE();
  void volOnBGM();
  void volOnSE();

  // --- volumes ---
  double bgmVol() const { return _bgmVol; }
  void setBgmVol(double v);
  double seVol() const { return _seVol; }
  void setSeVol(double v);
  // Reading evens the two volumes out first when they differ.
  double masterVol();
  void setMasterVol(double v);
  void changeBgmVol();
  void changeSeVol();
  void changeMasterVol();
  void changeDefaultBgmVol(const std::string& bgmName, double vol);
  void changeDefaultSeVol(const std::string& seName, double vol);
  double getBgmDefaultVolPer(const std::string& bgmName);
  double getSeDefaultVolPer(const std::string& seName);
  double getBgmCurrentVolPer(const std::string& bgmName);
  double getSeCurrentVolPer(const std::string& seName);
  int cacheSEMax() const { return _cacheSEMax; }
  void setCacheSEMax(int max) { _cacheSEMax = max; }

  // --- envelopes ---
  void startVolBGM(const std::string& bgmName, double volume);
  void endVolBGM(const std::string& bgmName, double volume);
  void insertVolBGM(const std::string& bgmName, int millisecond, double volume);
  void startVolSE(const std::string& seName, double volume);
  void endVolSE(const std::string& seName, double volume);
  void insertVolSE(const std::string& seName, int millisecond, double volume);
  void resetBGM(const std::string& bgmName);
  void resetSE(const std::string& seName);
  // Each pass fades in over the first msec and out over the last msec.
  void setLoopFedeBGM(const std::string& bgmName, int msec = 1000);

  // --- release ---
  // Stops and releases every sound that is not playing (at each scene change).
  void no_play_del_all();
  void clearBGM(const std::string& bgmName);
  void clearSE(const std::string& seName);
  void clearBGMAll();
  void clearSEAll();

  void traceEnable();
  void traceDisable();
  bool isTraceEnabled() const { return _isTrace; }

  // The per-frame step: the delayed save of the volumes, then fades and envelopes.
  void sound_loop();

  // --- for the facade and checks ---
  const MySound* se(const std::string& seName) const;
  const MySound* bgm(const std::string& bgmName) const;
  std::vector<std::string> cachedSENames() const;
  size_t seCount() const { return mySoundSEArr.size(); }
  size_t bgmCount() const { return mySoundBGMArr.size(); }
  bool isSavePending() const { return soDelayFlg == 1; }

 private:
  using Table = std::map<std::string, std::unique_ptr<MySound>>;
  MySound* find(Table& table, const std::string& name, const char* operation);
  void add(Table& table, const std::string& name, const std::string& soundClass, double startTime, int loops,
           double volume);
  void playMusic(const std::string& bgmName, int msec, const char* operation);
  void readSavedVolumes();
  void saveVolume(const char* key, double& field, double v);
  void scheduleSave();
  void switchOff(Table& table);
  void switchOn(Table& table);
  void dropFromCache(const std::string& seName);
  void evictOldestCached();
  bool suspended() const { return host.suspended(); }

  SoundHost& host;
  double _bgmVol = 1;
  double _seVol = 1;
  std::string currentBGM;
  int _cacheSEMax = 5;
  bool _isChudanBGM = false;
  bool _isChudanBGMFromSystem = false;
  bool _isChudanSE = false;
  bool _isChudanSEFromSystem = false;
  bool _isMuted = false;
  bool _isMutedFromSystem = false;
  int soDelayFlg = 0;
  int soDelayCnt = 0;
  int soDelayMax = 24;
  bool _isTrace = false;
  Table mySoundSEArr;
  Table mySoundBGMArr;
  // The cached effects in the order they entered (ties of the last start go to the
  // one that entered first).
  std::vector<std::pair<std::string, MySound*>> cacheSEArray;
  // Unknown names already warned about, so a cue that fires often warns once.
  std::set<std::string> warnedNames;
  std::shared_ptr<platform::Sprite> frameSource;
  platform::ListenerId frameListener = 0;
};
