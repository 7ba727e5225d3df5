/*
 * Drives the web view behind the full-screen ad. _set stores the position and creates the view off
 * screen, so it must come before _start, which either shows a finished page or tries a load.
 * Hiding is done by moving the view port to a negative y, and results go back to the Zengamen
 * clip.
 */
#include "common/AdZengamen.h"

#include "Zengamen.h"
#include "system/Ad/HouseAdPage.h"
#include "system/Ad/NativeWebViewPackage.h"

AdZengamen::AdZengamen(Zengamen& view, Main* /*main*/, const std::string& host, int appId, const std::string& vNo,
                       int displayHeight, int displayWidth, const std::string& /*lang*/)
    : view_(view) {
  const std::string base = houseads::pageBase(host, "app_cm/300x250_disp_ver2.php");
  if (!base.empty()) {
    adUrl_ = base + "?app_id=" + std::to_string(appId) + "&d_h=" + std::to_string(displayHeight) +
             "&d_w=" + std::to_string(displayWidth) + "&v_no=" + vNo +
             "&airVer=" + std::to_string(houseads::runtimeMajorVersion()) + "&platform=native";
  }
}

AdZengamen::~AdZengamen() { _deleteWebView(); }

void AdZengamen::_createWebView() { createWebView(NativeWebViewPackage::TYPE_ZENGAMEN); }

void AdZengamen::place() {
  if (webView_) webView_->setViewPort(adX_, adY_, AD_W, AD_H);
}

void AdZengamen::park(int y) {
  if (webView_) webView_->setViewPort(adX_, y, AD_W, AD_H);
}

void AdZengamen::parkAway() { park(-1000); }

void AdZengamen::reportComplete() { view_._complete(); }

void AdZengamen::reportError() { view_._error(); }

void AdZengamen::_set(int x, int y) {
  setFlg_ = 1;
  adX_ = x;
  adY_ = y;
  _createWebView();
  parkAway();
}

void AdZengamen::_start() {
  _createWebView();
  startFlg = 1;
  // _stop and call_zengamen_stop both zero compFlg, so after a close this shortcut needs a new
  // completion.
  if (compFlg == 1) {
    // The page finished loading while the ad was stopped.
    place();
    view_._complete();
    return;
  }
  tryLoad();
}

// A page that comes in after the ad already failed stays parked.
void AdZengamen::judgeLoadedPage() {
  if (ngFlg_ == 1) {
    parkAway();
    return;
  }
  HouseAdWebPage::judgeLoadedPage();
}

void AdZengamen::_stop() {
  // 99 differs from the 1 that judgeLoadedPage tests, so a page arriving after a stop goes on to
  // the shared judging instead of being parked there.
  ngFlg_ = 99;
  compFlg = 0;
  startFlg = 0;
  park(-2000);
}

// Only the view is stopped and moved away; startFlg, compFlg and ngFlg_ keep their values.
void AdZengamen::_chudan() {
  if (!webView_) return;
  webView_->stop();
  parkAway();
}
