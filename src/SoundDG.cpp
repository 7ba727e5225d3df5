/*
 * Passes sound requests by name to the sound master of the bound application object. The master is
 * looked up on every call, so one created after regist is still found; without one the request is
 * dropped.
 */
#include "SoundDG.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "tessel/core/Log.h"

// The running application object wins; the argument counts only while getInstance gives null.
void SoundDG::regist(Main* main) {
  Main* app = Main::getInstance();
  bound = app ? app : main;
}

// Returns null when nothing is bound or the sound master is not made yet, and warns only the first
// time.
SoundMaster* SoundDG::master() {
  if (bound && bound->soundMaster) return bound->soundMaster.get();
  static bool warned = false;
  if (!warned) {
    warned = true;
    tessel::Log::logWarning("SoundDG", "regist() @ サウンドが登録されていないため無視します");
  }
  return nullptr;
}

void SoundDG::playSE(const std::string& name) {
  if (SoundMaster* m = master()) m->playSE(name);
}

void SoundDG::playBGM(const std::string& name) {
  if (SoundMaster* m = master()) m->playBGM(name);
}

// Fades here and in stopFadeBGM are fixed at 1000.
void SoundDG::playFadeBGM(const std::string& name) {
  if (SoundMaster* m = master()) m->playFadeBGM(name, 1000);
}

void SoundDG::stopFadeBGM() {
  if (SoundMaster* m = master()) m->stopFadeBGM(1000);
}

void SoundDG::stopBGM() {
  if (SoundMaster* m = master()) m->stopBGM();
}

void SoundDG::stopSE(const std::string& name) {
  if (SoundMaster* m = master()) m->stopSE(name);
}

// Registration goes to the master's sm member, which must be set.
void SoundDG::addSE(const std::string& name, const std::string& soundClass, double startTime, int loops,
                    double volume) {
  if (SoundMaster* m = master()) m->sm->addSE(name, soundClass, startTime, loops, volume);
}

void SoundDG::addBGM(const std::string& name, const std::string& soundClass, double startTime, int loops,
                     double volume) {
  if (SoundMaster* m = master()) m->sm->addBGM(name, soundClass, startTime, loops, volume);
}

void SoundDG::setLoopFade(const std::string& name, int msec) {
  if (SoundMaster* m = master()) m->sm->setLoopFedeBGM(name, msec);
}
