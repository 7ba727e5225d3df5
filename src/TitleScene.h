// The title screen: the first scene of a run and the one the game restarts at. On the
// first run (the tutorial of stage 1 not yet finished) it is quiet: the start button
// rings a chime, the title fades away and four seconds after the tap stage 1 starts
// in the game scene. On every later start the title music plays, the protagonist can
// be tapped to play with his shadow, the start button leads to the stage select, and
// two trophies stand for the player who has cleared every story stage or collected
// every sticker (with the sticker trophy the protagonist wears a crown). On both faces
// a messenger button opens the messaging-account popup, a privacy button the privacy
// policy, and a transfer button the save-data transfer popup, where a player sends
// the save to a new device or, on the new device, receives it.
#pragma once

#include <memory>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/movie_clip.h"
#include "system/IFScene.h"
#include "system/SceneClass.h"

class LineAtPop;
class Main;

class TitleScene : public platform::MovieClip, public IFScene {
 public:
  static inline const std::string ART_CLASS = "TitleSceneMc";

  // The latched buttons.
  static constexpr int BTN_START = 1;
  static constexpr int BTN_LINE = 2;
  static constexpr int BTN_PRIVACY = 3;
  static constexpr int BTN_PIPO = 4;
  static constexpr int BTN_CLEAR_TROPHY = 5;
  static constexpr int BTN_SEAL_TROPHY = 6;
  static constexpr int BTN_DATA_IKOU = 7;

  // The first-run fade: frames of each half of the protagonist's play, whole seconds
  // until stage 1 starts.
  static constexpr int FIRST_RUN_DELAY_SEC = 4;
  static constexpr int ASOBI_OUT_END = 48;
  static constexpr int ASOBI_BACK_START = 96;
  static constexpr int ASOBI_END = 144;
  static constexpr double ASOBI_STEP = 3;

  TitleScene();
  ~TitleScene() override;

  static const SceneClass& sceneClass();

  void _start() override;
  void play_loop(platform::Event& event) override;
  void _remove() override;
  void _delete() override;
  void _taiki() override;
  void _fukki() override;
  void _chudan() override;
  void _active() override;

  // Touch handlers: each only latches its button for the next frame.
  void onStartBtn() { btnFlg = BTN_START; }
  void onLineBtn() { btnFlg = BTN_LINE; }
  void onPrivacyBtn() { btnFlg = BTN_PRIVACY; }
  void onPipoAtari() { btnFlg = BTN_PIPO; }
  void onclear() { btnFlg = BTN_CLEAR_TROPHY; }
  void onseal() { btnFlg = BTN_SEAL_TROPHY; }
  void onDataIkouBtn() { btnFlg = BTN_DATA_IKOU; }

  Main* main = nullptr;
  std::shared_ptr<LineAtPop> lineAtPop;
  int saHeight = 0;
  int btnFlg = 0;
  // The pair in use: the crowned one with the sticker trophy, else the plain one.
  std::shared_ptr<platform::MovieClip> pipoNormal, pipoShadow;
  int _step = 0;  // 0 idle, 1 first-run fade
  int dlyFrame = 0;
  int dlyTime = 0;
  int asobiFlg = 0;
  int asobiCnt = 0;
  int hontaiInitPosX = 0;
  int shadowInitPosX = 0;

  bool isLooping() const { return loopId_ != 0; }
  bool isFirstRun() const { return firstRun_; }

 private:
  std::shared_ptr<platform::MovieClip> part(const std::string& name) const;
  void findParts();
  void setUpTrophies();
  void registerTouches();
  void startMusic();
  void placeBottomButtons();
  void hideAll();
  void showFirstRunFace();
  void showNormalFace();
  void applySoundSwitch();

  void actOnButton(int pressed);
  void startPressed();
  void openLineAtPop();
  void openDataIkouPop();
  void playHuki(platform::MovieClip* trophy);
  void stepFirstRunFade();
  void stepAsobi();

  void addLoop();
  void removeLoop();
  void closeAds();

  bool firstRun_ = false;
  platform::ListenerId loopId_ = 0;
  std::shared_ptr<platform::MovieClip> haikei, tapArea, startBtnNormal, startObiNormal, startObiTutoMae, titleNormal,
      titleTutoMaeAto, pipoTutoMae, pipoNo, pipoShadowNo, kingpipo, kingshadow, pipoAtari, clearTrophy, sealTrophy,
      lineBtn, privacyBtn, dataIkouBtn;
};
