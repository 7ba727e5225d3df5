// The life cycle of the application: set-up of the stage and the services at
// start-up, suspend and resume on the window's deactivate and activate events, and
// the end of the program.
//
// For now a small stand-in: it fits the stage as on the desktop, creates the ad
// manager and the consent chain, and suspends and resumes the frame loop and the
// running scene. Sound, analytics, notifications, the play time and the reboot
// after a long absence come with the full life cycle.
#pragma once

#include <memory>
#include <string>

#include "platform/event_dispatcher.h"
#include "system/MyOptIn.h"
#include "system/SystemBaseClass.h"

class MainShori : public SystemBaseClass {
 public:
  // The first instance becomes the singleton. Made by the application object's field
  // initialisers, before the application object is reachable.
  MainShori();
  ~MainShori() override;

  static MainShori* instance();

  static inline bool chudanSystemFlg = false;
  // The black bands above and below the stage; off with a 1120-high stage.
  static inline bool kuroobiFlg = false;
  static inline bool USE_FILL_BLACK = false;
  static inline double STAGE_WIDTH = 0;
  static inline double STAGE_HEIGHT = 0;
  static inline double originalDisplayWidth = 0;
  static inline double originalDisplayHeight = 0;
  static inline double screenScale = 0;
  static inline double screenResolutionX = 0;
  static inline double screenResolutionY = 0;
  static inline std::string airVer;
  static inline std::string vNo;

  void init(const std::string& lang = "ja", bool enableDebugLog = false);
  void initAfterOptIn();
  void activate(bool fromSystem = true);
  void deactivate(bool fromSystem = true);
  void exit() override;

  std::unique_ptr<MyOptIn> optIn;

 private:
  void listenToWindow();
  void stopListening();

  platform::EventDispatcher* app_ = nullptr;
  platform::ListenerId activateId_ = 0, deactivateId_ = 0, exitingId_ = 0;
};
