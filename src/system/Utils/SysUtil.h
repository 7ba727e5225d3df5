// The system facade of the game code: pages in the system browser, the share sheet,
// analytics events, the notification settings, the play time and the ad view counts.
// It holds no state; every call forwards to the service the life cycle keeps.
//
// The events it is asked to send go to the analytics queue and, with their kind, to the
// platform's analytics log; the queue logs what it queues and sends. The pages it opens
// go to the platform's browser (headless runs keep the latest of both).
//
// Settings: the maker's corporate site (privacy pages) and the official account page
// are set with setCorporateSite / setOfficialAccountUrl, or the environment variables
// PIPO_CORPORATE_SITE and PIPO_OFFICIAL_ACCOUNT_URL.
#pragma once

#include <string>
#include <vector>

#include "platform/bitmap_data.h"

class SysUtil {
 public:
  // ---- pages ----
  // "ja" opens the Japanese page, anything else the English one.
  static void openPrivacyPolicy(const std::string& lang = "ja");
  // Needs a server-access component, which this game has not: it opens nothing and
  // logs the error.
  static void openContact();
  static void openReview();
  static void openLineFriend();
  static void openOfficialTwitter();
  // Any failure of the browser is swallowed; an empty address (a page of a server that
  // is not set) opens nothing.
  static void openUrl(const std::string& url);
  // The store-redirect page "qz-" + prefix on the maker's server ("" for this app's
  // prefix); "" when no server is set, since the address would have no host.
  static std::string storeRedirectUrl(const std::string& appPrefix = "");
  // The app-link line of the share texts: "アプリ→" and this app's store-redirect page;
  // "" when there is no link, and the text then leaves the line out.
  static std::string appLinkLine();

  // ---- share ----
  static void openShare(const std::string& message, platform::BitmapDataPtr image = nullptr,
                        const std::string& url = "");

  // ---- analytics events ----
  // The name, with "-" and the number zero-filled to `digits` places when the number
  // is not -1 ("StickerGet" and 7 give StickerGet-007).
  static void sendEvent(const std::string& name, int eventNo = -1, int digits = 3);
  static void sendEventUnique(const std::string& name, int eventNo = -1, int digits = 3);
  // The begin events; the "Total" one only while the stage has not been cleared.
  static void sendStageStartEvent(int stageNo, bool isCleared);
  // "Stage-First-" + S + "-Clear" and, unless cleared before, "Stage-Total-" + S + "-Clear".
  static void sendStageClearEvent(int stageNo, bool isCleared);
  static void sendStageHintEvent(int stageNo, int hintNo);
  static void sendAfterEvent(int stageNo);
  // Needs the server-access component too: logs the error and sends nothing.
  static void sendDebugData(const std::string& className, const std::string& eventName, const std::string& data);
  // The event name as built from a name and a number.
  static std::string eventName(const std::string& name, int eventNo, int digits);

  // ---- notifications ----
  static bool isSupportedPushNotification();
  static bool hasPushNotificationAuth();
  static bool canOpenPushNotificationDeviceSettings();
  static void openPushNotificationDeviceSettings();
  static bool isSupportedLocalNotification();
  static bool hasLocalNotificationAuth();
  static bool canOpenLocalNotificationDeviceSettings();
  static void openLocalNotificationDeviceSettings();
  static void initLocalNotification(bool enableNotificationsWhenActive = false);
  static void reserveLocalNotification(const std::string& title, const std::string& message, int delaySec,
                                       const std::string& channelId = "app_channel");
  static void cancelReservedLocalNotifications();

  // ---- play data ----
  static int getPlayTimeSec();
  static int getISViewsCount();
  static int getRVViewsCount();
  static void resetPlayData();

  [[deprecated("2023/08/22: use ServerAccessManager.userId")]] static std::string getUserId();
  [[deprecated("2023/08/22: use tessel::Str::zeroPadding")]] static std::string zeroPadding(double number,
                                                                                          int digit = 3);

  // ---- settings ----
  static void setCorporateSite(const std::string& site);
  static void setOfficialAccountUrl(const std::string& url);
};
