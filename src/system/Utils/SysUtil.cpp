/*
 * Gives the game one set of plain calls for opening pages, sharing, analytics events,
 * notifications and saved play data. The services and the save store are looked up through the
 * application and life-cycle objects at the time of the call, so a call may come before they
 * exist; it then falls back to a default or does nothing. Analytics events go two ways: straight
 * to the platform's services, and to the analytics service when there is one. Page addresses are
 * built from the server or site settings, and a missing setting means a log line instead of a
 * page.
 */
#include "system/Utils/SysUtil.h"

#include <cstdlib>
#include <exception>

#include "Main.h"
#include "platform/net/url_policy.h"
#include "platform/system_services.h"
#include "system/BaseSharedObject.h"
#include "system/MainShori.h"
#include "system/MyAnalytics.h"
#include "system/MyNotifications.h"
#include "system/MyPushNotifications.h"
#include "system/MyShare.h"
#include "system/Utils/ApiHelper.h"
#include "tessel/core/Log.h"
#include "tessel/utility/Random.h"
#include "tessel/utility/Str.h"

namespace {

const char* const kSysUtilClass = "SysUtil";
const char* const kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string fromEnvironment(const char* name) {
  // getenv() gives null for an unset variable, and a std::string must not be built from null.
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The environment is read once, on first use. The reference lets setCorporateSite() replace the
// value for all later calls.
std::string& corporateSite() {
  static std::string site = fromEnvironment("PIPO_CORPORATE_SITE");
  return site;
}

std::string& officialAccountUrl() {
  static std::string url = fromEnvironment("PIPO_OFFICIAL_ACCOUNT_URL");
  return url;
}

Main* app() { return Main::getInstance(); }
MainShori* life() { return MainShori::instance(); }
// Null when either the life-cycle object or its service is missing, so callers have one test to
// make. The pointer is borrowed; the life-cycle object's member keeps ownership. push() and
// local() work the same way.
MyAnalytics* analytics() { return life() ? life()->analytics.get() : nullptr; }
MyPushNotifications* push() { return life() ? life()->pushNotification.get() : nullptr; }
MyNotifications* local() { return life() ? life()->notification.get() : nullptr; }
BaseSharedObject* store() { return app() ? app()->so : nullptr; }

// Without an application object the id is 196.
int sysAppID() { return app() ? app()->appID : 196; }

// A page of the maker's server; "" (with a line) when no server is set.
std::string serverPage(const std::string& method, const std::string& path) {
  const std::string url = ApiHelper::serverUrl(path);
  if (url.empty()) tessel::Log::logWarning(kSysUtilClass, method + "() @ サーバーが設定されていないため開きません。");
  return url;
}

using EventKind = platform::AnalyticsEvent::Kind;

void logEvent(EventKind kind, const std::string& name) { platform::systemServices().logAnalyticsEvent({kind, name}); }

// A missing store, an absent key and a stored null all read as 0.
int savedInt(const std::string& key) {
  BaseSharedObject* so = store();
  if (!so) return 0;
  auto it = so->data.find(key);
  return it == so->data.end() || it->second.isNullish() ? 0 : static_cast<int>(it->second.toInt());
}

}  // namespace

// ---- pages ----

void SysUtil::openPrivacyPolicy(const std::string& lang) {
  const std::string base = platform::net::baseUrlOf(corporateSite());
  if (base.empty()) {
    tessel::Log::logWarning(kSysUtilClass, "openPrivacyPolicy() @ 会社サイトが設定されていないため開きません。");
    return;
  }
  // The path has no leading slash, so the base has to end in one. Any language other than "ja"
  // gets the English page.
  openUrl(base + (lang == "ja" ? "app_p/privacy.html" : "app_p/privacy_en.html"));
}

// The user id would come from the server-access component; this game has none.
void SysUtil::openContact() {
  tessel::Log::logError(kSysUtilClass, "openContact() @ 問い合わせを使うには ServerAccessManager が必要。");
}

void SysUtil::openReview() {
  const std::string url = serverPage("openReview", "api_v1/review.php");
  // For app 196 the address ends in "review.php?app_id=196".
  if (!url.empty()) openUrl(url + "?app_id=" + std::to_string(sysAppID()));
}

void SysUtil::openLineFriend() {
  const std::string url = serverPage("openLineFriend", "qz-friend");
  // Here the id is the bare query: "qz-friend?196-banner" for app 196.
  if (!url.empty()) openUrl(url + "?" + std::to_string(sysAppID()) + "-banner");
}

void SysUtil::openOfficialTwitter() {
  if (officialAccountUrl().empty()) {
    tessel::Log::logWarning(kSysUtilClass, "openOfficialTwitter() @ 公式アカウントのアドレスが設定されていません。");
    return;
  }
  openUrl(officialAccountUrl());
}

void SysUtil::openUrl(const std::string& url) {
  if (url.empty()) {
    tessel::Log::logWarning(kSysUtilClass, "openUrl() @ アドレスがないため開きません。");
    return;
  }
  try {
    platform::systemServices().openUrl(url);
  } catch (const std::exception&) {
    // A page the browser cannot open is dropped without a word.
  }
}

std::string SysUtil::storeRedirectUrl(const std::string& appPrefix) {
  // An empty argument means the application's own prefix, and "pipo" when there is no application
  // object. The prefix "abc" gives the path "qz-abc".
  const std::string prefix = !appPrefix.empty() ? appPrefix : (app() ? app()->appPrefix : std::string("pipo"));
  return ApiHelper::serverUrl("qz-" + prefix);
}

std::string SysUtil::appLinkLine() {
  const std::string link = storeRedirectUrl();
  // With no link the whole line is empty, so that the label never stands alone in a text.
  return link.empty() ? "" : "アプリ→" + link;
}

// ---- share ----

void SysUtil::openShare(const std::string& message, platform::BitmapDataPtr image, const std::string& url) {
  MyShare* share = life() ? life()->share.get() : nullptr;
  if (!share) {
    tessel::Log::logWarning(kSysUtilClass, "openShare() @ 共有サービスがないため共有しません。");
    return;
  }
  share->shareStrImage(message, std::move(image), url);
}

// ---- analytics events ----

std::string SysUtil::eventName(const std::string& name, int eventNo, int digits) {
  // -1 means "no number" and leaves the name bare. Otherwise the padded number follows a dash:
  // "Clear", 7 and 3 digits give "Clear-007".
  if (eventNo == -1) return name;
  return name + "-" + tessel::Str::zeroPadding(eventNo, digits);
}

void SysUtil::sendEvent(const std::string& name, int eventNo, int digits) {
  const std::string full = eventName(name, eventNo, digits);
  logEvent(EventKind::Ordinary, full);
  // The analytics service gets the same finished name, so both ways report the event alike.
  if (MyAnalytics* queue = analytics()) queue->sendEvent(full);
}

void SysUtil::sendEventUnique(const std::string& name, int eventNo, int digits) {
  const std::string full = eventName(name, eventNo, digits);
  logEvent(EventKind::Unique, full);
  if (MyAnalytics* queue = analytics()) queue->sendEventUnique(full);
}

// isCleared tells whether the stage was already cleared. Stage 12 not yet cleared logs
// "Stage-First-012-Begin" and "Stage-Total-012-Begin"; once cleared, only the first is logged.
// Nothing here checks whether the first event went out before.
void SysUtil::sendStageStartEvent(int stageNo, bool isCleared) {
  const std::string stage = tessel::Str::zeroPadding(stageNo, 3);
  logEvent(EventKind::StageFirst, "Stage-First-" + stage + "-Begin");
  if (!isCleared) logEvent(EventKind::Ordinary, "Stage-Total-" + stage + "-Begin");
  if (MyAnalytics* queue = analytics()) queue->sendStageEvent(stageNo, false, !isCleared);
}

void SysUtil::sendStageClearEvent(int stageNo, bool isCleared) {
  const std::string stage = tessel::Str::zeroPadding(stageNo, 3);
  logEvent(EventKind::StageFirst, "Stage-First-" + stage + "-Clear");
  if (!isCleared) logEvent(EventKind::Ordinary, "Stage-Total-" + stage + "-Clear");
  // The second argument is true for a clear and false for a start; the third is the negated
  // isCleared, matching the condition on the total event above.
  if (MyAnalytics* queue = analytics()) queue->sendStageEvent(stageNo, true, !isCleared);
}

void SysUtil::sendStageHintEvent(int stageNo, int hintNo) {
  // Both numbers are already part of the name: stage 5, hint 2 becomes "hint-005-002".
  sendEventUnique("hint-" + tessel::Str::zeroPadding(stageNo, 3) + "-" + tessel::Str::zeroPadding(hintNo, 3));
}

void SysUtil::sendAfterEvent(int stageNo) { sendEvent("AfterPart-" + tessel::Str::zeroPadding(stageNo, 3)); }

void SysUtil::sendDebugData(const std::string& /*className*/, const std::string& /*eventName*/,
                            const std::string& /*data*/) {
  tessel::Log::logError(kSysUtilClass, "sendDebugData() @ デバッグデータ送信を使うには ServerAccessManager が必要。");
}

// ---- notifications ----

bool SysUtil::isSupportedPushNotification() { return push() && push()->isSupported(); }
bool SysUtil::hasPushNotificationAuth() { return push() && push()->hasAuthorisation(); }
bool SysUtil::canOpenPushNotificationDeviceSettings() { return push() && push()->canOpenDeviceSettings(); }
void SysUtil::openPushNotificationDeviceSettings() {
  if (push()) push()->openDeviceSettings();
}
bool SysUtil::isSupportedLocalNotification() { return local() && local()->isSupported(); }
bool SysUtil::hasLocalNotificationAuth() { return local() && local()->hasAuthorisation(); }
bool SysUtil::canOpenLocalNotificationDeviceSettings() { return local() && local()->canOpenDeviceSettings(); }
void SysUtil::openLocalNotificationDeviceSettings() {
  if (local()) local()->openDeviceSettings();
}
void SysUtil::initLocalNotification(bool enableNotificationsWhenActive) {
  if (local()) local()->initialize(enableNotificationsWhenActive);
}
void SysUtil::reserveLocalNotification(const std::string& title, const std::string& message, int delaySec,
                                       const std::string& channelId) {
  if (local()) local()->reserveNotification(title, message, delaySec, channelId);
}
void SysUtil::cancelReservedLocalNotifications() {
  if (local()) local()->cancelReservedNotifications();
}

// ---- play data ----

int SysUtil::getPlayTimeSec() { return savedInt("System.PlayTimeSec"); }

// The ad manager's counters, read where it keeps them.
int SysUtil::getISViewsCount() { return savedInt("System.ISCount"); }
int SysUtil::getRVViewsCount() { return savedInt("System.RVCount"); }

// Sets the three counters to 0 and leaves everything else in the store, the user id included. One
// flush covers all three writes.
void SysUtil::resetPlayData() {
  BaseSharedObject* so = store();
  if (!so) return;
  so->data["System.PlayTimeSec"] = 0;
  so->data["System.ISCount"] = 0;
  so->data["System.RVCount"] = 0;
  so->flush();
}

// Returns the saved id, or makes one of 16 letters and flushes it at once so that later calls find
// the same one. An empty saved id counts as none. Without a store the new id is not kept, and the
// next call makes another.
std::string SysUtil::getUserId() {
  BaseSharedObject* so = store();
  if (so) {
    auto it = so->data.find("qz_user_id");
    if (it != so->data.end() && !it->second.isNullish() && !it->second.toString().empty()) return it->second.toString();
  }
  std::string id;
  // 52 is the length of kLetters and has to change with it. A draw of 0.5 gives index 26, the
  // letter "A".
  for (int i = 0; i < 16; ++i) id += kLetters[static_cast<int>(tessel::Random::unit() * 52)];
  if (so) {
    so->data["qz_user_id"] = id;
    so->flush();
  }
  return id;
}

std::string SysUtil::zeroPadding(double number, int digit) { return tessel::Str::zeroPadding(number, digit); }

// ---- settings ----

void SysUtil::setCorporateSite(const std::string& site) { corporateSite() = site; }
// An empty address makes openOfficialTwitter() log a line and open nothing.
void SysUtil::setOfficialAccountUrl(const std::string& url) { officialAccountUrl() = url; }
