// The page of the house full-screen ad: builds the page address and places its view
// in the frame that the Zengamen clip shows; the shared page does the loading and
// judging.
#pragma once

#include <string>

#include "common/HouseAdWebPage.h"

class Main;
class Zengamen;

class AdZengamen : public HouseAdWebPage {
 public:
  static constexpr int AD_W = 480;
  static constexpr int AD_H = 400;

  AdZengamen(Zengamen& view, Main* main, const std::string& host, int appId, const std::string& vNo,
             int displayHeight, int displayWidth, const std::string& lang = "ja");
  ~AdZengamen() override;

  void _createWebView();
  void _set(int x, int y);
  void _start();
  void _stop();
  void _chudan();

  int adX() const { return adX_; }
  int adY() const { return adY_; }

 private:
  void park(int y);
  void place() override;
  void parkAway() override;
  void reportComplete() override;
  void reportError() override;
  void judgeLoadedPage() override;

  Zengamen& view_;
  int adX_ = 0, adY_ = 0;
};
