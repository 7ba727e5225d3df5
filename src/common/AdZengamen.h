// The page of the house full-screen ad: builds the page address, owns the web view,
// loads the page, judges it good or failed, and places or parks the web view. Its
// view, the Zengamen clip, shows the frame around it.
#pragma once

#include <memory>
#include <string>

#include "platform/event_dispatcher.h"

class Main;
class NativeWebViewPackage;
class Zengamen;

class AdZengamen {
 public:
  static constexpr int AD_W = 480;
  static constexpr int AD_H = 400;

  AdZengamen(Zengamen& view, Main* main, const std::string& host, int appId, const std::string& vNo,
             int displayHeight, int displayWidth, const std::string& lang = "ja");
  ~AdZengamen();

  void _createWebView();
  void _deleteWebView();
  void _set(int x, int y);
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
  int adX() const { return adX_; }
  int adY() const { return adY_; }
  NativeWebViewPackage* webView() const { return webView_.get(); }

 private:
  void load();
  void place();
  void park(int y);
  void onComplete();
  void onError();
  void onLocationChanging(class platform::Event& event);

  Zengamen& view_;
  std::unique_ptr<NativeWebViewPackage> webView_;
  std::string adUrl_;
  std::string adUrl_ram;
  int ngFlg_ = 99;
  int setFlg_ = 0;
  int adX_ = 0, adY_ = 0;
  platform::ListenerId errorId_ = 0, changingId_ = 0, completeId_ = 0;
};
