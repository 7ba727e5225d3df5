/*
 * Gives the popups one access point for sound, ads, sharing and links. Callers go through
 * current(), which answers the installed object or, without one, a built-in default. The default
 * forwards to the application's sound master and ad manager, looked up on each call, and to
 * SysUtil. Where the application, sound master or ad manager does not exist, sound and banner
 * calls do nothing, and a video request is answered with a failure.
 */
#include "pop/PopServices.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "system/AdManager.h"
#include "system/Utils/SysUtil.h"
#include "tessel/core/Log.h"

namespace {

const std::string kPopServicesClass = "PopServices";
// Not owned: whoever installs an object must keep it alive until another one or null is installed.
PopServices* installed = nullptr;

}  // namespace

PopServices& PopServices::current() {
  static PopServices fallback;
  return installed ? *installed : fallback;
}

// Null brings back the built-in default.
void PopServices::install(PopServices* services) { installed = services; }

void PopServices::playSE(const std::string& name) {
  Main* main = Main::getInstance();
  if (main && main->soundMaster) main->soundMaster->playSE(name);
}

void PopServices::stopSEAll() {
  Main* main = Main::getInstance();
  if (main && main->soundMaster) main->soundMaster->stopSEAll();
}

void PopServices::playBGM(const std::string& name) {
  Main* main = Main::getInstance();
  if (main && main->soundMaster) main->soundMaster->playBGM(name);
}

void PopServices::stopBGM() {
  Main* main = Main::getInstance();
  if (main && main->soundMaster) main->soundMaster->stopBGM();
}

namespace {

// The ad manager gains these calls as the ad service is built; until a call exists
// it does what a service without ads does.
template <class Ads>
void adsCloseFooter(Ads* ads) {
  // The test depends on the template parameter, so a missing call drops out at compile time and is
  // no error.
  if constexpr (requires { ads->closeFooter(); }) ads->closeFooter();
}

template <class Ads>
void adsShowRectan(Ads* ads, platform::DisplayObject* target) {
  // The pointer form is preferred; the reference form is used only with a target, since null can't
  // be dereferenced.
  if constexpr (requires { ads->showRectan(target); }) ads->showRectan(target);
  else if constexpr (requires { ads->showRectan(*target); }) {
    if (target) ads->showRectan(*target);
  }
}

template <class Ads>
void adsCloseRectan(Ads* ads) {
  if constexpr (requires { ads->closeRectan(); }) ads->closeRectan();
}

template <class Ads>
bool adsPlayRewardedAd(Ads* ads, const std::string& eventName, const PopServices::VideoCallback& callback) {
  // True means the ad manager has taken over the callback; on false the caller has to answer it.
  if constexpr (requires { ads->playRewardedAd(eventName, callback); }) {
    ads->playRewardedAd(eventName, callback);
    return true;
  }
  return false;
}

template <class Ads>
bool adsSinsaCheck(Ads* ads) {
  // Without a sinsaCheck call the answer is the opposite of isSinsaMode.
  if constexpr (requires { ads->sinsaCheck(); }) return ads->sinsaCheck();
  else return !ads->isSinsaMode();
}

AdManager* adManager() {
  Main* main = Main::getInstance();
  return main ? main->adManager.get() : nullptr;
}

}  // namespace

void PopServices::closeFooter() {
  if (auto* ads = adManager()) adsCloseFooter(ads);
}

void PopServices::showRectan(platform::DisplayObject* target) {
  if (auto* ads = adManager()) adsShowRectan(ads, target);
}

void PopServices::closeRectan() {
  if (auto* ads = adManager()) adsCloseRectan(ads);
}

void PopServices::playRewardedAd(const std::string& eventName, VideoCallback callback) {
  if (auto* ads = adManager(); ads && adsPlayRewardedAd(ads, eventName, callback)) return;
  // No video can be played: the caller hears "failed" at once, as from an ad manager
  // in ad-failure mode.
  tessel::Log::logInfo(kPopServicesClass, "playRewardedAd() @ no video for " + eventName);
  // This runs before playRewardedAd returns, so a caller must have its own state ready before
  // asking for a video.
  if (callback) callback(VideoAdResult::FAILED);
}

bool PopServices::sinsaCheck() {
  auto* ads = adManager();
  // Without an ad manager the check answers true.
  return !ads || adsSinsaCheck(ads);
}

void PopServices::openShare(const std::string& message, platform::BitmapDataPtr image, const std::string& url) {
  SysUtil::openShare(message, std::move(image), url);
}

void PopServices::openUrl(const std::string& url) { SysUtil::openUrl(url); }

std::string PopServices::storeRedirectUrl(const std::string& key) { return SysUtil::storeRedirectUrl(key); }

std::string PopServices::appLink() { return SysUtil::storeRedirectUrl(); }

// With no server there is no link: the text is the subject and the hashtag.
std::string PopServices::shareText(const std::string& subject) {
  Main* main = Main::getInstance();
  // Subject "S", link line "L" and name "A" give "S", "L" and "#A" on three lines; with an empty
  // link line its break goes too, leaving two. Without the application object a fixed name is used
  // in the hashtag.
  const std::string linkLine = SysUtil::appLinkLine();
  return subject + "\n" + (linkLine.empty() ? "" : linkLine + "\n") + "#" +
         (main ? main->appName : std::string("ピポロン"));
}
