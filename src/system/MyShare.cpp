/*
 * Passes texts and pictures to a share facility and pauses the game around the sheet. A share with
 * suspension deactivates the life cycle first, then calls the facility; the closed event activates
 * it again later. If the call throws, the catch block does so instead. Complete, cancelled and
 * failed events are only logged.
 */
#include "system/MyShare.h"

#include <exception>
#include <utility>

#include "Main.h"
#include "system/AppStorage.h"
#include "system/MainShori.h"
#include "system/MyShareJpeg.h"
#include "system/Utils/SysUtil.h"
#include "tessel/utility/Device.h"

namespace {

std::string describe(const platform::BitmapDataPtr& img) {
  return img ? std::to_string(img->width()) + "x" + std::to_string(img->height()) : std::string("null");
}

}  // namespace

// With no facility given, the built-in one is used. On an unsupported platform the constructor
// returns before adding listeners, so the four ids keep their initial 0.
MyShare::MyShare(const std::string& /*iosKey*/, const std::string& /*androidKey*/, bool enableDebugLog,
                 std::shared_ptr<MyShareFacility> facility)
    : SystemBaseClass("MyShare", enableDebugLog),
      facility_(facility ? std::move(facility) : MyShareFacility::builtIn()) {
  logInfo("MyShare Ver." + VERSION + " (" + facility_->version() + ")");
  facility_->initCore();
  isSupportedPlatform = facility_->isSupported();
  if (!isSupportedPlatform) {
    logInfo("この端末はサポートされていません。");
    return;
  }
  auto outcome = [this](platform::Event& e) { onOutcome(e); };
  completeId_ = facility_->addEventListener(MyShareEvent::COMPLETE, outcome);
  cancelledId_ = facility_->addEventListener(MyShareEvent::CANCELLED, outcome);
  failedId_ = facility_->addEventListener(MyShareEvent::FAILED, outcome);
  closedId_ = facility_->addEventListener(MyShareEvent::CLOSED, [this](platform::Event& e) { onClosed(e); });
}

// The listeners capture this, and the facility is shared and may outlive the object, so they have
// to be removed here.
MyShare::~MyShare() {
  facility_->removeEventListener(MyShareEvent::COMPLETE, completeId_);
  facility_->removeEventListener(MyShareEvent::CANCELLED, cancelledId_);
  facility_->removeEventListener(MyShareEvent::FAILED, failedId_);
  facility_->removeEventListener(MyShareEvent::CLOSED, closedId_);
}

bool MyShare::isSupported() const { return isSupportedPlatform; }

bool MyShare::isInstagram() const {
  return tessel::Device::isIos() && facility_->isAppInstalled(INSTAGRAM_PACKAGE_ANDROID, INSTAGRAM_SCHEME);
}

// The cast result is checked because the handler receives the base event type; for another type
// only the event's name is logged.
void MyShare::onOutcome(platform::Event& event) {
  auto* e = event.as<MyShareEvent>();
  logDebug(event.type() + "::" + (e ? e->activityType : "") + "::" + (e ? e->error : ""));
}

// Resuming hangs on this event alone because an outcome event can come before it for the same
// sheet: the desktop sheet sends complete, then closed.
void MyShare::onClosed(platform::Event& event) {
  onOutcome(event);
  resumeGame();
}

// Without a life-cycle instance, suspending and resuming do nothing.
void MyShare::suspendGame() {
  if (MainShori* life = MainShori::instance()) life->deactivate();
}

void MyShare::resumeGame() {
  if (MainShori* life = MainShori::instance()) life->activate();
}

void MyShare::share(const std::string& message, platform::BitmapDataPtr image, const std::string& url) {
  shareStrImage(message, std::move(image), url);
}

void MyShare::shareStrImage(const std::string& msg, platform::BitmapDataPtr img, const std::string& url) {
  logDebug("shareStrImage() @ msg: " + msg + ", img: " + describe(img) + ", url: " + url);
  if (!isSupportedPlatform) {
    logInfo("この端末はサポートされていません。");
    return;
  }
  // Suspension comes before the call, so that a closed event cannot arrive ahead of it and leave
  // the game paused.
  suspendGame();
  try {
    facility_->share(msg, img, url);
  } catch (const std::exception& e) {
    logError("toShare でERROR発生");
    logError(e.what());
    // A sheet that threw sends no closed event, so the game is resumed here.
    resumeGame();
  }
}

void MyShare::shareImage(const platform::BitmapDataPtr& img) {
  try {
    facility_->share("", img, "");
  } catch (const std::exception& e) {
    logError(std::string("shareImage() @ ") + e.what());
  }
}

// Does nothing without a picture or when isInstagram() is false. The picture goes over as a JPEG
// file in the app's storage folder, under one fixed name.
void MyShare::shareInstagram(const platform::BitmapDataPtr& img) {
  if (!img || !isInstagram()) return;
  logDebug("インスタグラムが存在する");
  const std::string path = AppStorage::join(AppStorage::folder(), INSTAGRAM_FILE);
  // Written before the suspension, so a failed write can return with nothing to resume.
  if (!MyShareJpeg::write(*img, path)) {
    logError("shareInstagram() @ 画像を書き出せません: " + path);
    return;
  }
  suspendGame();
  try {
    facility_->shareFile(path, "", "", {INSTAGRAM_PACKAGE_IOS, INSTAGRAM_UTI});
  } catch (const std::exception& e) {
    logError("toShare でERROR発生");
    logError(e.what());
    resumeGame();
  }
}

// Builds the text line by line: app name, message, then the link line. An empty link line adds no
// trailing newline. Without a Main instance a fixed name stands in for the app name. Suspension
// and errors are left to shareStrImage().
void MyShare::_send_for_image(const std::string& msg, const platform::BitmapDataPtr& img) {
  Main* main = Main::getInstance();
  const std::string appName = main ? main->appName : "ピポロン";
  const std::string linkLine = SysUtil::appLinkLine();
  shareStrImage(appName + "\n" + msg + (linkLine.empty() ? "" : "\n" + linkLine), img, "");
}

void MyShare::_send_for_movie(const std::string& /*msg*/, const std::string& /*url*/) {
  logWarning("現在この機能は使われていません");
}
