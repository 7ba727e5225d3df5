// Replaces one scene by another behind the loading curtain. A change runs over many
// frames: the curtain closes over the old scene; once it is closed the old scene is
// deleted and the new one created; the change then waits until the frame rate is
// back up (the frame-rate gate), lets a due interstitial play (the interstitial gate)
// and only then starts the new scene while the curtain opens. The controller also
// passes suspend and resume to the running scene, keeps up to two waiting scenes,
// watches the network and draws the black bands when the life cycle asks for them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap_data.h"
#include "platform/event_dispatcher.h"
#include "platform/movie_clip.h"
#include "platform/value.h"
#include "system/SceneClass.h"

class AdManager;
class BaseSharedObject;
class Loading;
class Main;
class MySqlLite;

class SceneController : public platform::MovieClip {
 public:
  // The application's interstitial check: (class left, or none; target class).
  using InterAdCheck = std::function<bool(const SceneClass* before, const SceneClass* next)>;

  // The change kinds.
  static constexpr int CHANGE_PLAIN = 0;
  static constexpr int CHANGE_ADD = 1;     // the current scene is put aside
  static constexpr int CHANGE_RETURN = 2;  // back to a waiting scene

  SceneController(Main* main, AdManager* adManager, InterAdCheck interAdCheck);
  ~SceneController() override;

  std::shared_ptr<Loading> loading;
  bool autoDelFlg = false;
  bool disposeFlg = false;
  bool USE_TRACE_FLG = false;
  platform::MovieClipPtr blackTopMC, blackBottomMC;
  platform::BitmapDataPtr blackTopB, blackBottomB;
  int blackMCAddFlg = 0;
  int blackTest = 0;

  void set_fps_ok_per(int percent = 80);
  void set_fps_ok_sec(double seconds = 0.5);
  void onetime_set_fps_ok_per(int percent = 80);
  void onetime_set_fps_ok_sec(double seconds = 0.5);
  void set_scene_change_dispose(bool flag) { disposeFlg = flag; }
  void set_debug_on(double x, double y);

  void registScence(const SceneClass& cls);
  bool isRegistered(const SceneClass* cls) const;
  const std::vector<const SceneClass*>& registeredClasses() const { return registry_; }

  void toScene(const SceneClass& cls, const platform::Value& ignored = {});
  // The target while it runs; none from the start of a change until its scene starts.
  const SceneClass* getStartClass() const;
  ScenePtr getStartScene() const;
  const SceneClass* getBeforeClass() const;
  void addScene(const SceneClass& cls, const platform::Value& ignored = {});
  void toTaikiFukki(const platform::Value& ignored = {});
  void toTaikiAndTaikiFukki(const platform::Value& ignored = {});
  const SceneClass* getTaikiClass() const { return taiki1_.cls; }
  ScenePtr getTaikiScene() const { return taiki1_.scene; }
  const SceneClass* getTaikiAndTaikiClass() const { return taiki2_.cls; }
  ScenePtr getTaikiAndTaikiScene() const { return taiki2_.scene; }

  void interstitialFinishedCallback(const std::string& result);
  void showInterNow(const std::string& eventName);

  void _chudan();
  void _active();
  void blackObiDisplay();
  // The nearest ancestor of the object that is an instance of the target class.
  platform::DisplayObjectPtr getParentScene(const platform::DisplayObject& object) const;

  // Read-outs of the change in progress, for the debug monitor and tests.
  bool isChanging() const { return changeHandlerId_ != 0; }
  int changeDiv() const { return changeDiv_; }
  bool isFpsGatePassed() const { return fps_ok_flg_ == 1; }
  bool isInterstitialChosen() const { return showInterFlg_; }
  bool isOnFailedPath() const { return toFailedScene_; }
  double fpsPercentInUse() const { return perInUse_; }
  double fpsSecondsInUse() const { return secInUse_; }

  // In the window a machine that never reaches the gate's rate passes after this many
  // measuring windows that were too slow, so the curtain never stays closed for good.
  static constexpr int MAX_SLOW_WINDOWS = 3;

 private:
  // A scene held by the controller, with whether it was ever started (only started
  // scenes get _remove, _delete, _taiki and the like).
  struct Held {
    ScenePtr scene;
    const SceneClass* cls = nullptr;
    bool started = false;
    explicit operator bool() const { return scene != nullptr; }
  };

  void beginChange();
  bool interstitialMayShow();
  void onChangeFrame();
  void swapScenes();
  bool fpsGate();
  bool askForAd();
  void finishChange();
  void createTarget();
  void deleteOldScenes();
  void deleteHeld(Held& held);
  // The current target has not started yet: take it away without the scene
  // operations it was never prepared for.
  void disposeUnstarted(Held& held);
  // A return to a waiting scene: the current target goes, unstarted or removed as the old scene.
  void leaveForWaiting();
  void forget(IFScene& scene);
  void strip(platform::DisplayObjectContainer& container);
  void takeOff(const Held& held);
  void addOnTop(const platform::DisplayObjectPtr& obj);
  void raiseCurtain();
  void networkCheck();
  void onShowInterNowFrame();
  void trace(const std::string& text) const;
  bool usesRealTime() const;

  Main* main_;
  AdManager* adManager_;
  MySqlLite* sqlStore_ = nullptr;
  bool is_start_ = false;
  int firstCreationFlg_ = 0;
  int changeDiv_ = CHANGE_PLAIN;
  Held target_, old_, taiki1_, taiki2_;
  std::weak_ptr<IFScene> suspended_;
  int fps_ok_flg_ = 0;
  int fpsCnt_ = 0;
  int fpsCheckTime_ = 0;
  double def_fps_ok_per_ = 0.8;
  double onetime_fps_ok_per_ = 0;
  double perInUse_ = 0;
  double def_fps_ok_sec_ = 0.5;
  double onetime_fps_ok_sec_ = 0;
  double secInUse_ = 0;
  int slowWindows_ = 0;
  bool showInterFlg_ = false;
  std::string eventTag_;
  InterAdCheck interAdCheck_;
  bool cm_disp_checkFlg_ = false;
  int inter_hairu_flg_ = 0;
  int inter_hairu_cnt_ = 0;
  bool debugFlg_ = false;
  platform::DisplayObjectPtr monitor_;
  bool toFailedScene_ = false;
  std::vector<const SceneClass*> registry_;

  platform::ListenerId changeHandlerId_ = 0;
  platform::ListenerId networkCheckId_ = 0;
  platform::ListenerId showInterNowId_ = 0;
};
