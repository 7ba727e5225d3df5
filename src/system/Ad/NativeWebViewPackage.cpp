/*
 * Wraps one StandInWebView for the house ads, turning stage rectangles into device pixels and
 * deciding when the view is parked. Parking differs by platform: Android hides the view, others
 * move it above the screen. Owners place it through setViewPort(), which reads the ad manager's
 * current state on each call, so a parked view comes back only when it is called again.
 */
#include "system/Ad/NativeWebViewPackage.h"

#include <cmath>

#include "Main.h"
#include "platform/device_facts.h"
#include "system/Ad/StandInWebView.h"
#include "system/AdManager.h"
#include "system/MainShori.h"

namespace {

bool isAndroidDevice() { return platform::deviceFacts().manufacturer.find("Android") != std::string::npos; }

// Which native event serves each kind the owners name.
const std::string& nativeEventOf(const std::string& kind) {
  // Static because the function returns a reference; an unknown kind yields this empty name, which
  // the listener methods reject.
  static const std::string none;
  if (kind == NativeWebViewPackage::COMPLETE) return StandInWebView::COMPLETE;
  if (kind == NativeWebViewPackage::LOCATION_CHANGE) return StandInWebView::LOCATION_CHANGE;
  if (kind == NativeWebViewPackage::LOCATION_CHANGING) return StandInWebView::LOCATION_CHANGING;
  if (kind == NativeWebViewPackage::ERROR) return StandInWebView::ERROR;
  return none;
}

}  // namespace

NativeWebViewPackage::NativeWebViewPackage() : isAndroid_(isAndroidDevice()) {
  view_ = StandInWebView::create({-2000, -2000, 600, 500});
  if (isAndroid_) view_->setVisible(false);
}

NativeWebViewPackage::~NativeWebViewPackage() { dispose(); }

platform::Rect NativeWebViewPackage::toDevicePixels(const platform::Rect& r) {
  const platform::DeviceFacts& device = platform::deviceFacts();
  const double resX = device.screenResolutionX, resY = device.screenResolutionY;
  Main* main = Main::getInstance();
  // Without a Main instance the display counts as stage-sized, so wide is false and the width sets
  // the scale.
  const double displayWidth = main ? main->displayWidth : Main::stageWidth;
  const double displayHeight = main ? main->displayHeight : Main::stageHeight;
  const double stageWidth = Main::stageWidth, stageHeight = Main::stageHeight;

  const bool wide = displayWidth != stageWidth && displayHeight == stageHeight;
  // Device pixels per display unit, taken from the side that fits exactly: 1280 pixels across a
  // display width of 640 gives 2.
  const double k = wide ? resY / displayHeight : resX / displayWidth;
  platform::Rect out{0, 0, r.width * k, r.height * k};
  if (isAndroidDevice()) {
    if (!wide) {
      out.x = r.x * k;
      out.y = (resY - (resX / stageWidth) * stageHeight) / 2 + r.y * k - (resY - MainShori::STAGE_HEIGHT) / 2;
    } else {
      out.y = r.y * k;
      out.x = (resX - (resY / stageHeight) * stageWidth) / 2 + r.x * k - (resX - MainShori::STAGE_WIDTH) / 2;
    }
    return out;
  }
  out.x = r.x * k;
  // Centres the scaled display vertically; the shift below then moves from the display's top to
  // that of the stage centred in it. With display height 1136, stage height 960 and k 2, the shift
  // is 176 pixels.
  out.y = r.y * k + (resY - displayHeight * k) / 2;
  if (!wide) {
    double shift = (displayHeight - stageHeight) / 2 * k;
    // Screens taller than twice their width with a density under 400 get one more display unit, k
    // pixels, before rounding.
    if (resY / resX > 2 && device.dpi < 400) shift += k;
    out.y += std::floor(shift + 0.5);
  } else {
    out.x += std::floor((displayWidth - stageWidth) / 2 * k + 0.5);
  }
  return out;
}

void NativeWebViewPackage::setViewPort(double x, double y, double width, double height) {
  if (!view_) return;
  platform::Rect r{x, y, width, height};
  // A negative y is the owner's request to park: the rectangle goes to the view unconverted,
  // before the ad layers are considered.
  if (r.y < 0) {
    if (isAndroid_) view_->setVisible(false);
    view_->setViewPort(r);
    return;
  }
  Main* main = Main::getInstance();
  AdManager* ads = main ? main->adManager.get() : nullptr;
  // Only the "ad" role gives way to a full-screen layer; views of the other roles stay where they
  // are put.
  if (view_type == TYPE_AD && ads && (ads->isShownInterAdMC() || ads->isShownJishaWall() || ads->isShownJishaZengamen())) {
    if (isAndroid_) {
      view_->setVisible(false);
      return;
    }
    r.y = -2000;
    view_->setViewPort(toDevicePixels(r));
    return;
  }
  // Undoes the hiding done by the constructor or by an earlier parking.
  if (isAndroid_) view_->setVisible(true);
  view_->setViewPort(toDevicePixels(r));
}

void NativeWebViewPackage::loadURL(const std::string& url) {
  nativeUrl_ = url;
  if (view_) view_->loadURL(url);
}

void NativeWebViewPackage::stop() {
  if (view_) view_->stop();
}

std::string NativeWebViewPackage::title() const { return view_ ? view_->title() : ""; }

std::string NativeWebViewPackage::location() const { return view_ ? view_->location() : ""; }

platform::ListenerId NativeWebViewPackage::addEventListener(const std::string& kind, platform::Listener handler) {
  const std::string& native = nativeEventOf(kind);
  if (!view_ || native.empty()) return 0;
  return view_->addEventListener(native, std::move(handler));
}

void NativeWebViewPackage::removeEventListener(const std::string& kind, platform::ListenerId id) {
  const std::string& native = nativeEventOf(kind);
  if (view_ && !native.empty()) view_->removeEventListener(native, id);
}

// The service goes only with the last view, so another house ad keeps its own.
void NativeWebViewPackage::dispose() {
  if (!view_) return;
  view_->setVisible(false);
  view_->dispose();
  view_.reset();
  // Comes after the view's own dispose(), which lowers the live count this call tests.
  StandInWebView::disposeService();
}
