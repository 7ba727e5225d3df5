/*
 * Runs one web view through loading, judging and showing a page. ngFlg_ is 99 before a verdict, 1
 * after a failure and 0 for a good page or during a retry, while compFlg is 1 only once a page has
 * loaded well. Subclasses supply the placing, parking and reporting, and createWebView must come
 * before load.
 */
#include "common/HouseAdWebPage.h"

#include <exception>

#include "platform/system_services.h"
#include "system/Ad/HouseAdPage.h"
#include "system/Ad/NativeWebViewPackage.h"
#include "system/Ad/StandInWebView.h"

// Defined here because the header only declares NativeWebViewPackage, and unique_ptr needs the
// full type to delete it.
HouseAdWebPage::~HouseAdWebPage() = default;

void HouseAdWebPage::createWebView(const std::string& type) {
  if (webView_) return;
  webView_ = std::make_unique<NativeWebViewPackage>();
  webView_->setType(type);
  errorId_ = webView_->addEventListener(NativeWebViewPackage::ERROR, [this](platform::Event&) { failPage(); });
  changingId_ = webView_->addEventListener(NativeWebViewPackage::LOCATION_CHANGING,
                                           [this](platform::Event& e) { onLocationChanging(e); });
  completeId_ =
      webView_->addEventListener(NativeWebViewPackage::COMPLETE, [this](platform::Event&) { judgeLoadedPage(); });
  ngFlg_ = 99;
  compFlg = 0;
}

void HouseAdWebPage::_deleteWebView() {
  if (!webView_) return;
  ngFlg_ = 99;
  compFlg = 0;
  webView_->stop();
  // The listeners capture this page, so they go before the view is disposed of.
  webView_->removeEventListener(NativeWebViewPackage::ERROR, errorId_);
  webView_->removeEventListener(NativeWebViewPackage::LOCATION_CHANGING, changingId_);
  webView_->removeEventListener(NativeWebViewPackage::COMPLETE, completeId_);
  webView_->dispose();
  webView_.reset();
}

void HouseAdWebPage::load() {
  // The full address is kept because onLocationChanging compares later moves with it.
  adUrl_ram = adUrl_ + "&xram=" + std::to_string(houseads::xram());
  compFlg = 0;
  webView_->loadURL(adUrl_ram);
}

bool HouseAdWebPage::tryLoad() {
  try {
    load();
    return true;
  } catch (const std::exception&) {
    reportError();
    parkAway();
    ngFlg_ = 1;
    return false;
  }
}

void HouseAdWebPage::judgeLoadedPage() {
  if (houseads::isFailedPageTitle(webView_ ? webView_->title() : "")) {
    failPage();
    return;
  }
  ngFlg_ = 0;
  compFlg = 1;
  if (startFlg == 1) {
    place();
    reportComplete();
  }
}

void HouseAdWebPage::failPage() {
  ngFlg_ = 1;
  parkAway();
  reportError();
}

void HouseAdWebPage::onLocationChanging(platform::Event& event) {
  auto* change = event.as<LocationChangeEvent>();
  if (!change || !webView_) return;
  // Returning here lets the view follow the link itself.
  if (!houseads::opensInBrowser(webView_->location(), adUrl_, adUrl_ram, compFlg == 1, change->location())) return;
  event.preventDefault();
  platform::systemServices().openUrl(change->location());
}

// A page that failed while the app was away is loaded again on its return.
void HouseAdWebPage::_onActive() {
  if (ngFlg_ == 1 && setFlg_ == 1 && webView_) {
    // If the reload throws, tryLoad sets this back to 1, so the next return tries again.
    ngFlg_ = 0;
    if (!tryLoad()) return;
  }
  if (startFlg == 1 && compFlg == 1) place();
}
