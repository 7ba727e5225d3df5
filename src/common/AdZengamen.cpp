#include "common/AdZengamen.h"

#include "Zengamen.h"
#include "platform/system_services.h"
#include "system/Ad/HouseAdPage.h"
#include "system/Ad/NativeWebViewPackage.h"
#include "system/Ad/StandInWebView.h"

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

void AdZengamen::_createWebView() {
  if (webView_) return;
  webView_ = std::make_unique<NativeWebViewPackage>();
  webView_->setType(NativeWebViewPackage::TYPE_ZENGAMEN);
  errorId_ = webView_->addEventListener(NativeWebViewPackage::ERROR, [this](platform::Event&) { onError(); });
  changingId_ = webView_->addEventListener(NativeWebViewPackage::LOCATION_CHANGING,
                                           [this](platform::Event& e) { onLocationChanging(e); });
  completeId_ = webView_->addEventListener(NativeWebViewPackage::COMPLETE, [this](platform::Event&) { onComplete(); });
  ngFlg_ = 99;
  compFlg = 0;
}

void AdZengamen::_deleteWebView() {
  if (!webView_) return;
  ngFlg_ = 99;
  compFlg = 0;
  webView_->stop();
  webView_->removeEventListener(NativeWebViewPackage::ERROR, errorId_);
  webView_->removeEventListener(NativeWebViewPackage::LOCATION_CHANGING, changingId_);
  webView_->removeEventListener(NativeWebViewPackage::COMPLETE, completeId_);
  webView_->dispose();
  webView_.reset();
}

void AdZengamen::place() {
  if (webView_) webView_->setViewPort(adX_, adY_, AD_W, AD_H);
}

void AdZengamen::park(int y) {
  if (webView_) webView_->setViewPort(adX_, y, AD_W, AD_H);
}

void AdZengamen::_set(int x, int y) {
  setFlg_ = 1;
  adX_ = x;
  adY_ = y;
  _createWebView();
  park(-1000);
}

void AdZengamen::load() {
  adUrl_ram = adUrl_ + "&xram=" + std::to_string(houseads::xram());
  compFlg = 0;
  webView_->loadURL(adUrl_ram);
}

void AdZengamen::_start() {
  _createWebView();
  startFlg = 1;
  if (compFlg == 1) {
    // The page finished loading while the ad was stopped.
    place();
    view_._complete();
    return;
  }
  try {
    load();
  } catch (const std::exception&) {
    view_._error();
    park(-1000);
    ngFlg_ = 1;
  }
}

void AdZengamen::onComplete() {
  if (ngFlg_ == 1) {
    park(-1000);
    return;
  }
  if (houseads::isFailedPageTitle(webView_ ? webView_->title() : "")) {
    ngFlg_ = 1;
    park(-1000);
    view_._error();
    return;
  }
  ngFlg_ = 0;
  compFlg = 1;
  if (startFlg == 1) {
    place();
    view_._complete();
  }
}

void AdZengamen::onError() {
  ngFlg_ = 1;
  park(-1000);
  view_._error();
}

void AdZengamen::onLocationChanging(platform::Event& event) {
  auto* change = event.as<LocationChangeEvent>();
  if (!change || !webView_) return;
  if (!houseads::opensInBrowser(webView_->location(), adUrl_, adUrl_ram, compFlg == 1, change->location())) return;
  event.preventDefault();
  platform::systemServices().openUrl(change->location());
}

void AdZengamen::_stop() {
  ngFlg_ = 99;
  compFlg = 0;
  startFlg = 0;
  park(-2000);
}

void AdZengamen::_chudan() {
  if (!webView_) return;
  webView_->stop();
  park(-1000);
}

void AdZengamen::_onActive() {
  if (ngFlg_ == 1 && setFlg_ == 1 && webView_) {
    ngFlg_ = 0;
    try {
      load();
    } catch (const std::exception&) {
      view_._error();
      park(-1000);
      ngFlg_ = 1;
      return;
    }
  }
  if (startFlg == 1 && compFlg == 1) place();
}
