// The life cycle of the application. At start-up `init` migrates the save keys, fits
// the 640 x 1120 stage to the screen, reads the version numbers and creates the ad
// manager and the platform services. Afterwards it suspends the game on the window's
// deactivate event and resumes it on activate (sound, ads, scene, frame rate,
// services), counts the play time, restarts at the title after a long absence, shows
// the resume interstitial and ends the program.
//
// The ad manager (around a video ad) and the share service (around the share sheet)
// suspend and resume the game through the same calls with fromSystem true; while that
// suspension holds, the window's own activations are ignored, and it never leads to a
// reboot or a resume interstitial.
#pragma once

#include <memory>
#include <string>

#include "platform/event_dispatcher.h"
#include "system/MyOptIn.h"  // the scene controller starts the chain through optIn
#include "system/SystemBaseClass.h"

class Main;
class Migration;
class MyAnalytics;
class MyFirebase;
class MyIDFA;
class MyNotifications;
class MyPushNotifications;
class MyShare;
class MyTenjin;
class MyUMP;

class MainShori : public SystemBaseClass {
 public:
  // The first instance becomes the singleton. Made by the application object's field
  // initialisers, before the application object is reachable.
  MainShori();
  ~MainShori() override;

  static MainShori* instance();

  // The program's own suspension (fromSystem) is in force.
  static inline bool chudanSystemFlg = false;
  // The black bands above and below the stage; off with a 1120-high stage.
  static inline bool kuroobiFlg = false;
  // Allows black bands on any stage height.
  static inline bool USE_FILL_BLACK = false;
  // The window in device pixels, read at start-up.
  static inline double STAGE_WIDTH = 0;
  static inline double STAGE_HEIGHT = 0;
  // The display in stage units before the desktop override and the height cap.
  static inline double originalDisplayWidth = 0;
  static inline double originalDisplayHeight = 0;
  // Device pixels per stage unit.
  static inline double screenScale = 0;
  // The screen in device pixels (on the desktop, the stage's size).
  static inline double screenResolutionX = 0;
  static inline double screenResolutionY = 0;
  static inline std::string airVer;
  static inline std::string vNo;

  // The runtime's version, "0" when it cannot be read.
  static std::string getAirVerFromManifest();
  // The app's version number, "" when there is none.
  static std::string getAppVerFromManifest();

  void init(const std::string& lang = "ja", bool enableDebugLog = false);
  // The consent chain's completion: sets up analytics, attribution and ads.
  void initAfterOptIn();
  void activate(bool fromSystem = true);
  void deactivate(bool fromSystem = true);
  void exit() override;
  // Restarts the game at the title scene; progress and save stay as they are.
  void reboot(Main* main);

  [[deprecated("2021/11/11: use activate()")]] static void _active(Main* main, int seconds = 900);
  [[deprecated("2021/11/11: use deactivate()")]] static void _chudan(Main* main, bool playVideo = false);

  std::unique_ptr<Migration> migration;
  std::unique_ptr<MyOptIn> optIn;
  std::unique_ptr<MyIDFA> idfa;
  std::unique_ptr<MyUMP> ump;
  std::unique_ptr<MyAnalytics> analytics;
  std::unique_ptr<MyFirebase> firebase;
  std::unique_ptr<MyShare> share;
  std::unique_ptr<MyPushNotifications> pushNotification;
  std::unique_ptr<MyNotifications> notification;
  std::unique_ptr<MyTenjin> tenjin;

 private:
  void fitDisplay();
  void createServices();
  void addPlayTime();
  bool checkReboot();
  void showInterAd();
  void addSoundCheck();
  void removeSoundCheck();
  void listenToWindow();
  void stopListening();
  static double nowMs();
  static long long nowSec();

  // Wall-clock milliseconds of the last resume (or of the creation).
  double activationMs_ = 0;
  Main* soundCheckOwner_ = nullptr;
  platform::ListenerId soundCheckId_ = 0;
  platform::EventDispatcher* app_ = nullptr;
  platform::ListenerId activateId_ = 0, deactivateId_ = 0, exitingId_ = 0;
};
