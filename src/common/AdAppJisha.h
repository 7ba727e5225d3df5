// The page of the house app wall: builds the page address and takes its box from the
// wall; the shared page does the loading and judging. A good page stays loaded across
// closes of the wall, so reopening shows it at once.
#pragma once

#include <string>

#include "common/HouseAdWebPage.h"
#include "platform/geom.h"

class Appjisha;
class Main;

class AdAppJisha : public HouseAdWebPage {
 public:
  AdAppJisha(Appjisha& wall, Main* main, const std::string& host, int appId, const std::string& vNo,
             int displayWidth, int displayHeight, const std::string& lang = "ja");
  ~AdAppJisha() override;

  void _createWebView();
  // Takes the page box from the wall's box piece.
  void _set();
  void _start();
  void _stop();
  void _chudan();

  platform::Rect pageBox() const { return {adX_, adY_, adW_, adH_}; }

 private:
  void place() override;
  void parkAway() override;
  void reportComplete() override;
  void reportError() override;

  Appjisha& wall_;
  Main* main_;
  double adX_ = 0, adY_ = 0, adW_ = 0, adH_ = 0;
};
