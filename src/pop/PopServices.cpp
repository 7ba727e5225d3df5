#include "pop/PopServices.h"

PopServices& PopServices::current() { static PopServices d; return d; }
void PopServices::install(PopServices*) {}
void PopServices::closeFooter() {}
void PopServices::showRectan(platform::DisplayObject*) {}
void PopServices::closeRectan() {}
void PopServices::playRewardedAd(const std::string&, VideoCallback callback) { if (callback) callback("failed"); }
bool PopServices::sinsaCheck() { return true; }
void PopServices::openShare(const std::string&, platform::BitmapDataPtr, const std::string&) {}
void PopServices::openUrl(const std::string&) {}
std::string PopServices::storeRedirectUrl(const std::string&) { return ""; }
std::string PopServices::appLink() { return ""; }
std::string PopServices::shareText(const std::string& subject) { return subject; }
