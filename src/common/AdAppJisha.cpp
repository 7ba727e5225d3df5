/*
 * Builds the wall page's address once, then shows or hides its web view by moving the view port.
 * _set copies the box from the wall, and _start needs that box to place the view. A page already
 * judged good is shown at once, otherwise a load is tried and the result comes back through the
 * report methods.
 */
#include "common/AdAppJisha.h"

#include "Appjisha.h"
#include "Main.h"
#include "system/Ad/HouseAdPage.h"
#include "system/Ad/NativeWebViewPackage.h"

AdAppJisha::AdAppJisha(Appjisha& wall, Main* main, const std::string& host, int appId, const std::string& vNo,
                       int /*displayWidth*/, int displayHeight, const std::string& /*lang*/)
    : wall_(wall), main_(main) {
  const std::string base = houseads::pageBase(host, "prof/index_ver3.php");
  if (!base.empty()) {
    // The page is always laid out 620 wide, whatever the display's width.
    adUrl_ = base + "?app_id=" + std::to_string(appId) + "&v_no=" + vNo + "&width=" + std::to_string(640 - 20) +
             "&height=" + std::to_string(displayHeight - 120) +
             "&airVer=" + std::to_string(houseads::runtimeMajorVersion()) + "&platform=native";
  }
  _createWebView();
}

AdAppJisha::~AdAppJisha() { _deleteWebView(); }

void AdAppJisha::_createWebView() { createWebView(NativeWebViewPackage::TYPE_WALL); }

void AdAppJisha::place() {
  if (webView_) webView_->setViewPort(adX_, adY_, adW_, adH_);
}

void AdAppJisha::parkAway() {
  if (webView_) webView_->setViewPort(adX_, -2000, adW_, adH_);
}

void AdAppJisha::reportComplete() { wall_._complete(); }

void AdAppJisha::reportError() { wall_._error(); }

void AdAppJisha::_set() {
  setFlg_ = 1;
  const platform::MovieClip* box = wall_.pageBoxPiece();
  adX_ = box ? box->x : 0;
  // The box's y gets main_'s own offset added: 60 in the wall with main_ at 24 gives 84.
  adY_ = (box ? box->y : 0) + (main_ ? main_->y : 0);
  adW_ = box ? box->width() : 0;
  adH_ = box ? box->height() : 0;
}

void AdAppJisha::_start() {
  startFlg = 1;
  _createWebView();
  // _stop leaves ngFlg_ alone, so a 0 from an earlier load still holds here and the load is
  // skipped.
  if (ngFlg_ == 0) {
    place();
    wall_._complete();
    return;
  }
  tryLoad();
}

void AdAppJisha::_stop() {
  startFlg = 0;
  parkAway();
}

void AdAppJisha::_chudan() { parkAway(); }
