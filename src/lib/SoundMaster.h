// The one door to sound: it registers every named effect and music track with the
// mixer `sm` when it is made, and forwards the game's calls to it by name. The
// application object makes it once at start-up, after the save store is open.
#pragma once

#include <memory>
#include <string>

#include "system/MySoundManager.h"

class Main;

class SoundMaster {
  // Made before the mixer, which reads the store and the frame rate through it.
  std::unique_ptr<SoundHost> host;

 public:
  // The application object is taken from its singleton (the argument is there for
  // the caller's sake); enableLog switches the mixer's trace on.
  explicit SoundMaster(Main* main = nullptr, bool enableLog = false);
  // With a host of the caller's choosing (tests, tools).
  explicit SoundMaster(std::unique_ptr<SoundHost> host, bool enableLog = false);
  ~SoundMaster();

  // --- effects ---
  void playSE(const std::string& name) { sm->playSE(name); }
  void stopSE(const std::string& name) { sm->stopSE(name); }
  void stopSEAll() { sm->stopSEAll(); }
  void chudanSEAll(bool fromSystem = false) { sm->chudanSEAll(fromSystem); }
  void rePlaySEAll(bool fromSystem = false) { sm->rePlaySEAll(fromSystem); }
  void volOffSE() { sm->volOffSE(); }
  void volOnSE() { sm->volOnSE(); }
  void resetSE(const std::string& name) { sm->resetSE(name); }
  void clearSE(const std::string& name) { sm->clearSE(name); }
  void clearSEAll() { sm->clearSEAll(); }
  void changeDefaultSeVol(const std::string& name, double volume) { sm->changeDefaultSeVol(name, volume); }
  double getSeDefaultVolPer(const std::string& name) { return sm->getSeDefaultVolPer(name); }
  double getSeCurrentVolPer(const std::string& name) { return sm->getSeCurrentVolPer(name); }

  // --- music ---
  void playBGM(const std::string& name) { sm->playBGM(name); }
  void playFadeBGM(const std::string& name, int msec = 1000) { sm->playFadeBGM(name, msec); }
  void stopBGM() { sm->stopBGM(); }
  void stopFadeBGM(int msec = 1000) { sm->stopFadeBGM(msec); }
  void chudanBGM(bool fromSystem = false) { sm->chudanBGM(fromSystem); }
  void rePlayBGM(bool fromSystem = false) { sm->rePlayBGM(fromSystem); }
  void volOffBGM() { sm->volOffBGM(); }
  void volOnBGM() { sm->volOnBGM(); }
  void resetBGM(const std::string& name) { sm->resetBGM(name); }
  void clearBGM(const std::string& name) { sm->clearBGM(name); }
  void clearBGMAll() { sm->clearBGMAll(); }
  void changeDefaultBgmVol(const std::string& name, double volume) { sm->changeDefaultBgmVol(name, volume); }
  double getBgmDefaultVolPer(const std::string& name) { return sm->getBgmDefaultVolPer(name); }
  double getBgmCurrentVolPer(const std::string& name) { return sm->getBgmCurrentVolPer(name); }

  // --- volumes, saved ---
  double bgmVol() const { return sm->bgmVol(); }
  void setBgmVol(double v) { sm->setBgmVol(v); }
  double seVol() const { return sm->seVol(); }
  void setSeVol(double v) { sm->setSeVol(v); }
  double masterVol() { return sm->masterVol(); }
  void setMasterVol(double v) { sm->setMasterVol(v); }

  // Applies the player's sound switch (the application object's soundNg).
  void muteSet();
  // Gives every registered sound the saved music or effect volume.
  void initMasterVolume() { sm->changeMasterVol(); }

  // The mixer itself: the scene controller releases stopped sounds through it, the
  // interstitial clip mutes and unmutes with the system source.
  std::unique_ptr<MySoundManager> sm;
};
