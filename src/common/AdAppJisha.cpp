#include "common/AdAppJisha.h"

#include "Appjisha.h"
#include "Main.h"
#include "platform/system_services.h"
#include "system/Ad/HouseAdPage.h"
#include "system/Ad/NativeWebViewPackage.h"
#include "system/Ad/StandInWebView.h"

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

void AdAppJisha::_createWebView() {
  if (webView_) return;
  webView_ = std::make_unique<NativeWebViewPackage>();
  webView_->setType(NativeWebViewPackage::TYPE_WALL);
  errorId_ = webView_->addEventListener(NativeWebViewPackage::ERROR, [this](platform::Event&) { onError(); });
  changingId_ = webView_->addEventListener(NativeWebViewPackage::LOCATION_CHANGING,
                                           [this](platform::Event& e) { onLocationChanging(e); });
  completeId_ = webView_->addEventListener(NativeWebViewPackage::COMPLETE, [this](platform::Event&) { onComplete(); });
  ngFlg_ = 99;
  compFlg = 0;
}

void AdAppJisha::_deleteWebView() {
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

void AdAppJisha::place() {
  if (webView_) webView_->setViewPort(adX_, adY_, adW_, adH_);
}

void AdAppJisha::park() {
  if (webView_) webView_->setViewPort(adX_, -2000, adW_, adH_);
}

void AdAppJisha::_set() {
  setFlg_ = 1;
  const platform::MovieClip* box = wall_.pageBoxPiece();
  adX_ = box ? box->x : 0;
  adY_ = (box ? box->y : 0) + (main_ ? main_->y : 0);
  adW_ = box ? box->width() : 0;
  adH_ = box ? box->height() : 0;
}

void AdAppJisha::load() {
  adUrl_ram = adUrl_ + "&xram=" + std::to_string(houseads::xram());
  compFlg = 0;
  webView_->loadURL(adUrl_ram);
}

void AdAppJisha::_start() {
  startFlg = 1;
  _createWebView();
  if (ngFlg_ == 0) {
    place();
    wall_._complete();
    return;
  }
  try {
    load();
  } catch (const std::exception&) {
    wall_._error();
    park();
    ngFlg_ = 1;
  }
}

void AdAppJisha::onComplete() {
  if (houseads::isFailedPageTitle(webView_ ? webView_->title() : "")) {
    ngFlg_ = 1;
    park();
    wall_._error();
    return;
  }
  ngFlg_ = 0;
  compFlg = 1;
  if (startFlg == 1) {
    place();
    wall_._complete();
  }
}

void AdAppJisha::onError() {
  ngFlg_ = 1;
  park();
  wall_._error();
}

void AdAppJisha::onLocationChanging(platform::Event& event) {
  auto* change = event.as<LocationChangeEvent>();
  if (!change || !webView_) return;
  if (!houseads::opensInBrowser(webView_->location(), adUrl_, adUrl_ram, compFlg == 1, change->location())) return;
  event.preventDefault();
  platform::systemServices().openUrl(change->location());
}

void AdAppJisha::_stop() {
  startFlg = 0;
  park();
}

void AdAppJisha::_chudan() { park(); }

void AdAppJisha::_onActive() {
  if (ngFlg_ == 1 && setFlg_ == 1 && webView_) {
    ngFlg_ = 0;
    try {
      load();
    } catch (const std::exception&) {
      wall_._error();
      park();
      ngFlg_ = 1;
      return;
    }
  }
  if (startFlg == 1 && compFlg == 1) place();
}
