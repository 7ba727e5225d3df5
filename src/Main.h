// The application object: the root display container of the game and the one place
// through which every part reaches the shared managers, the save store and the
// application constants. Its constructor is the start-up sequence; the rest of the
// game relies on that order. It also decides three things itself: whether an
// interstitial is due at a scene change, what the back key does, and how the
// sound-off setting is stored.
//
// The program creates it once and puts it on the stage:
//   auto main = std::make_shared<Main>();
//   runtime.stage().addChild(main);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/event_dispatcher.h"
#include "platform/geom.h"
#include "platform/movie_clip.h"
#include "platform/value.h"

class AdManager;
class BaseSharedObject;
class BitmapDataMaster;
class ButtonManager;
class GameScene;
class MainShori;
class MyClickManager;
class MyDB;
class Pro;
class SceneController;
class SelectScene;
class SoundMaster;
class StickerScene;
class Tables;
class TapEffectManager;
class TextManager;
struct SceneClass;

namespace platform {
class KeyboardEvent;
class NativeApplication;
}  // namespace platform

class Main : public platform::MovieClip {
 public:
  // Runs the start-up; the art (the curtain "Loading") must be loaded first. A second
  // application object does nothing: the first one stays.
  Main();
  ~Main() override;

  static Main* getInstance();

  int appID = 196;
  std::string appName = "ピポロン";
  std::string appPrefix = "pipo";
  std::string domain;  // the maker's server host; a setting
  BaseSharedObject* so = nullptr;
  int chudanFlg = 0;
  int fps = 24;
  unsigned int rebootMinutes = 15;
  static constexpr int stageHeight = 1120;
  static constexpr int stageWidth = 640;
  int displayHeight = 1120;
  int displayWidth = 640;
  int displayHeightMax = 1270;
  int adjY = 0;
  std::shared_ptr<SceneController> sceneController;
  std::unique_ptr<MyClickManager> myClickManager;
  std::unique_ptr<TapEffectManager> tapEffectManager;
  std::unique_ptr<SoundMaster> soundMaster;
  std::shared_ptr<AdManager> adManager;  // made by the life cycle's init
  std::unique_ptr<Pro> pro;
  std::unique_ptr<BitmapDataMaster> bitmapDataMaster;
  // The sound-off setting (1 off, 0 on), loaded by the progress at start-up.
  int soundFlg = 0;
  std::shared_ptr<GameScene> gameScene;
  std::unique_ptr<ButtonManager> buttonManager;
  std::unique_ptr<TextManager> textManager;
  std::unique_ptr<Tables> tables;
  std::shared_ptr<SelectScene> selectScene;
  std::shared_ptr<StickerScene> stickerScene;
  std::string scheme = "qz-" + appPrefix;
  const SceneClass* titleSceneClass;
  std::unique_ptr<MainShori> mainShori;
  std::unique_ptr<MyDB> myDB;

  // The root's 3-D perspective, set once the object is on the stage.
  double perspectiveFieldOfView = 0;
  platform::Point perspectiveProjectionCenter;

  int soundNg() const { return soundFlg; }
  // Clamped to 0..1, kept in soundFlg and under "soundFlg", flushed at once.
  void setSoundNg(int value);

  // True when an interstitial is due for a change from before (none on the first
  // change) to next; handed to the scene controller.
  bool interAdCheckCallback(const SceneClass* before, const SceneClass* next);
  void interAdStartCallback(bool isVideoAd, const std::string& kind);
  void interAdEndCallback(bool isVideoAd, const std::string& kind);
  void appStartCallback();
  void activateCallback();
  void deactivateCallback();
  void exitCallback();
  void rebootCallback();
  void serverTimeUpdatedCallback(const platform::Value& eventData);
  // The device's back key.
  void keyDown(platform::KeyboardEvent& event);

  [[deprecated("2021/10/21: use soundMaster->playSE")]] static void playSE(const std::string& name);
  [[deprecated("2021/10/21: use soundMaster->playBGM")]] static void playBGM(const std::string& name);
  [[deprecated("2021/10/21: use displayHeight")]] int displaynHeight() const { return displayHeight; }
  [[deprecated("2021/10/21: use displayHeight")]] void setDisplaynHeight(int value) { displayHeight = value; }
  [[deprecated("2021/10/21")]] void _ad_disp_ok(platform::Event&) {}
  [[deprecated("2021/10/21")]] void _ad_disp_ng(platform::Event&) {}

 protected:
  static Main* _instance;

 private:
  void startUp();
  void logInfo(const std::string& text) const;

  platform::NativeApplication* app_ = nullptr;
  platform::ListenerId keyDownId_ = 0;
};
