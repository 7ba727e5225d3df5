// Stage 30, a birthday party: the protagonist, his friends and the heroine stand round
// a table with two presents, juice and a cake under two balloons. The pin from the wall
// bursts the left balloon, which makes the little friend notice; in his close-up he is
// handed the party cracker, lights it with a match, the fireworks go up, and through
// black the night sky fills with them. Opening a present or taking the cake ends badly.
#pragma once

#include "stage/PuzzleStage.h"

class STAGE_TANPURE : public PuzzleStage {
 public:
  static constexpr int ITEM_PIN = 1;
  static constexpr int ITEM_CRACKER = 2;
  static constexpr int BTN_HAKO1 = 1;
  static constexpr int BTN_HAKO2 = 2;
  static constexpr int BTN_BALLOON_L = 3;
  static constexpr int BTN_BALLOON_R = 4;
  static constexpr int BTN_CRACKER = 5;
  static constexpr int BTN_CAKE = 6;
  static constexpr int BTN_MINITOMO = 7;
  static constexpr int BTN_PUSHPIN = 8;
  static constexpr int BTN_ZOOM_OUTSIDE = 9;
  // The clear's own steps: the match is struck and the close-up closes; the clear plays.
  static constexpr int STEP_MATCH = 100;
  static constexpr int STEP_CLEAR_PLAY = 110;
  static constexpr int CLEAR_PLAY_FRAMES = 120;
  // The pin leaves the wall at this frame of its clip.
  static constexpr int PIN_TAKEN_FRAME = 33;
  // Frames the first burst balloon rests before the pin comes back.
  static constexpr int PIN_BACK_FRAMES = 12;
  static constexpr int MATCH_STRUCK_FRAME = 36;
  static constexpr int ZOOM_CLOSED_FRAME = 1;
  static constexpr int ZOOM_OPEN_FRAME = 10;
  static constexpr int ZOOM_CLOSING_FRAME = 11;
  // crackerState
  static constexpr int CRACKER_UNTOUCHED = 0;
  static constexpr int CRACKER_READY = 1;
  static constexpr int CRACKER_PLAYING = 100;
  // balloonBreakCnt once the pin has come back.
  static constexpr int PIN_RETURNED = 100;
  static constexpr int HANABI_SOUNDS = 3;

  STAGE_TANPURE() : PuzzleStage("TANPURE", Style::A().with(Style::Result::TagThenStickers)) {}
  void _start() override;
  void _remove() override;

  int swaying1Flg = 0, swaying2Flg = 0;
  int balloonLbreakFlg = 0, balloonRbreakFlg = 0;
  int balloonBreakCnt = 0;
  int dly = 0;
  int zoomingFlg = 0;
  int crackerState = CRACKER_UNTOUCHED;
  int hanabiCnt = 0;

 protected:
  void onTap(int button) override;
  void onGame() override;
  void onOwnStep(int step) override;

 private:
  void sway(const Clip& balloon, int& swaying);
  void burst(const Clip& balloon, const Clip& broken, const Clip& area, int& brokenFlg);
  void giveCracker();
  void badEnding(const std::string& tag, int sticker, int seconds, std::initializer_list<Clip> hidden,
                 std::initializer_list<Clip> shown);
  StageFade clearFade();

  Clip mainMC, clearMC, fadeMC;
  Clip pipoNor, tomoNor, minitomoNor, heroineNor, juiceNor, cakeNor, kirakira;
  Clip balloonL_tap, balloonR_tap, balloonL_break, balloonR_break, pushpin, cracker, zoom;
  Clip minitomoChakkaman, minitomoMatch;
  Clip pipoClear, tomoClear, minitomoClear, heroineClear, minihanabiClear;
  Clip pipoBad1, tomoBad1, heroineBad1, juiceBad1, pipoBad2, tomoBad2, heroineBad2;
  Clip pipoBad3, pipoBad3_hand, tomoBad3, heroineBad3, cakeBad3;
  Clip hanabi, hanabi2, clearChara, clearChara2;
  Clip hako1Atari, hako2Atari, balloon1Atari, balloon2Atari, crackerAtari, cakeAtari, minitomoAtari, pushpinAtari;
  Clip zoomsotoAtari, zoomAtari, zoomtomoAtari;
};
