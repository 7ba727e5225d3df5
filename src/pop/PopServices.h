// The services the in-game popups call outside themselves: sound, the banner and the
// rectangle ad, rewarded videos, the store-review check, the share sheet and the
// browser. One object answers them for the whole game; a test installs its own.
//
// The default forwards to the sound master, the ad manager and SysUtil. An ad
// manager without rewarded videos answers "failed" at once.
#pragma once

#include <functional>
#include <string>

#include "platform/bitmap_data.h"
#include "platform/display_object.h"

class PopServices {
 public:
  using VideoCallback = std::function<void(const std::string& result)>;

  virtual ~PopServices() = default;

  // The installed services, or the default ones.
  static PopServices& current();
  // Puts `services` in charge (null: the default again). The caller keeps ownership.
  static void install(PopServices* services);

  virtual void playSE(const std::string& name);
  virtual void stopSEAll();
  virtual void playBGM(const std::string& name);
  virtual void stopBGM();

  virtual void closeFooter();
  // Shows the rectangle ad over the target's place on screen.
  virtual void showRectan(platform::DisplayObject* target);
  virtual void closeRectan();
  // Calls back once with "finished", "canceled", "failed" or "timeout".
  virtual void playRewardedAd(const std::string& eventName, VideoCallback callback);
  // True when the store-review mode is off.
  virtual bool sinsaCheck();
  virtual void openShare(const std::string& message, platform::BitmapDataPtr image = nullptr,
                         const std::string& url = "");
  virtual void openUrl(const std::string& url);

  // The store-redirect page of an app on the maker's server ("qz-" + key; the app's
  // own prefix when the key is empty).
  static std::string storeRedirectUrl(const std::string& key = "");
  // The app link of the share texts: the maker's server and the app's scheme; "" when
  // no server is set.
  static std::string appLink();
  // The three lines of a share text: subject, app link, hashtag of the app's name; the
  // link line left out when there is no link.
  static std::string shareText(const std::string& subject);
};
