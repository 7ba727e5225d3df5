// What the two house-ad pages (the full-screen ad and the app wall) share: one web
// view with its three listeners, the load with a fresh cache-buster, the link rule for
// taps inside the page, and the reload of a failed page when the app comes back.
// Each page says where its view sits, where it parks, and whom it tells.
#pragma once

#include <memory>
#include <string>

#include "platform/event_dispatcher.h"

class NativeWebViewPackage;

class HouseAdWebPage {
 public:
  virtual ~HouseAdWebPage();

  void _deleteWebView();
  void _onActive();

  int compFlg = 0;
  int startFlg = 0;

  const std::string& adUrl() const { return adUrl_; }
  const std::string& adUrlRam() const { return adUrl_ram; }
  int ngFlg() const { return ngFlg_; }
  int setFlg() const { return setFlg_; }
  NativeWebViewPackage* webView() const { return webView_.get(); }

 protected:
  // The view is made of the given web-view type; a second call keeps the first view.
  void createWebView(const std::string& type);
  void load();
  // Loads the page; a load that throws tells the owner, parks the view and marks the
  // page failed, answering false.
  bool tryLoad();
  // The page is good unless its title says otherwise: then it is failed, parked and
  // reported. A good page shows at once if the ad was started.
  virtual void judgeLoadedPage();
  void failPage();

  virtual void place() = 0;
  virtual void parkAway() = 0;
  virtual void reportComplete() = 0;
  virtual void reportError() = 0;

  std::unique_ptr<NativeWebViewPackage> webView_;
  std::string adUrl_;
  std::string adUrl_ram;
  int ngFlg_ = 99;
  int setFlg_ = 0;

 private:
  void onLocationChanging(platform::Event& event);

  platform::ListenerId errorId_ = 0, changingId_ = 0, completeId_ = 0;
};
