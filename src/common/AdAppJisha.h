// The page of the house app wall: builds the page address, owns the web view, loads
// the page, judges it, and places or parks the web view. A good page stays loaded
// across closes of the wall, so reopening shows it at once.
#pragma once

#include <memory>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/geom.h"

class Appjisha;
class Main;
class NativeWebViewPackage;

class AdAppJisha {
 public:
  AdAppJisha(Appjisha& wall, Main* main, const std::string& host, int appId, const std::string& vNo,
             int displayWidth, int displayHeight, const std::string& lang = "ja");
  ~AdAppJisha();

  void _createWebView();
  void _deleteWebView();
  // Takes the page box from the wall's box piece.
  void _set();
  void _start();
  void _stop();
  void _chudan();
  void _onActive();

  int compFlg = 0;
  int startFlg = 0;

  const std::string& adUrl() const { return adUrl_; }
  const std::string& adUrlRam() const { return adUrl_ram; }
  int ngFlg() const { return ngFlg_; }
  int setFlg() const { return setFlg_; }
  platform::Rect pageBox() const { return {adX_, adY_, adW_, adH_}; }
  NativeWebViewPackage* webView() const { return webView_.get(); }

 private:
  void load();
  void place();
  void park();
  void onComplete();
  void onError();
  void onLocationChanging(class platform::Event& event);

  Appjisha& wall_;
  Main* main_;
  std::unique_ptr<NativeWebViewPackage> webView_;
  std::string adUrl_;
  std::string adUrl_ram;
  int ngFlg_ = 99;
  int setFlg_ = 0;
  double adX_ = 0, adY_ = 0, adW_ = 0, adH_ = 0;
  platform::ListenerId errorId_ = 0, changingId_ = 0, completeId_ = 0;
};
