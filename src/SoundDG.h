// A static facade over the sound master, for code that holds no reference to the
// application object. Start-up binds it (regist) right after making the sound master.
#pragma once

#include <string>

class Main;
class SoundMaster;

class SoundDG {
 public:
  // Binds to the application singleton (or to the object given, while it is not the
  // singleton yet).
  static void regist(Main* main = nullptr);
  static Main* registered() { return bound; }

  static void playSE(const std::string& name);
  static void playBGM(const std::string& name);
  static void playFadeBGM(const std::string& name);
  static void stopFadeBGM();
  static void stopBGM();
  static void stopSE(const std::string& name);
  // Registration at run time, under the mixer's rules (the first registration stays).
  static void addSE(const std::string& name, const std::string& soundClass, double startTime, int loops,
                    double volume = 0.8);
  static void addBGM(const std::string& name, const std::string& soundClass, double startTime, int loops,
                     double volume = 0.3);
  // Each pass of the track fades in over its first msec and out over its last.
  static void setLoopFade(const std::string& name, int msec = 1000);

 private:
  static SoundMaster* master();
  static inline Main* bound = nullptr;
};
