// The application object: the root of the display list and the one place through
// which every part reaches the shared managers, the save store and the constants.
//
// (Start-up, the managers and the display side are still to come; for now it holds
// what the save store and the progress need.)
#pragma once

#include <string>

class BaseSharedObject;

class Main {
 public:
  static Main* getInstance();

  int appID = 196;
  std::string appName = "ピポロン";
  std::string appPrefix = "pipo";
  std::string domain;  // the maker's server host; a setting
  int fps = 24;
  int chudanFlg = 0;
  static constexpr int stageWidth = 640;
  static constexpr int stageHeight = 1120;
  int displayWidth = 640;
  int displayHeight = 1120;
  int displayHeightMax = 1270;
  // The sound-off setting (1 off, 0 on), loaded by the progress at start-up.
  int soundFlg = 0;

  BaseSharedObject* so = nullptr;

 protected:
  static Main* _instance;
};
