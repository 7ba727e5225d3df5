// The system share sheet for a text, an optional picture and an optional link. The
// game is suspended through the life cycle (as the program's own suspension) while
// the sheet is up, and resumed when the sheet closes, or at once when it cannot be
// asked.
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap_data.h"
#include "platform/event_dispatcher.h"
#include "system/MyShareFacility.h"
#include "system/SystemBaseClass.h"

class MyShare : public SystemBaseClass {
 public:
  static inline const std::string VERSION = "1.0.2";
  static inline const std::string INSTAGRAM_FILE = "image.igo";
  static inline const std::string INSTAGRAM_PACKAGE_IOS = "com.instagram.ios";
  static inline const std::string INSTAGRAM_UTI = "com.instagram.exclusivegram";
  static inline const std::string INSTAGRAM_PACKAGE_ANDROID = "com.instagram.android";
  static inline const std::string INSTAGRAM_SCHEME = "instagram://app";

  // The two keys are not used.
  explicit MyShare(const std::string& iosKey = "", const std::string& androidKey = "", bool enableDebugLog = false,
                   std::shared_ptr<MyShareFacility> facility = nullptr);
  ~MyShare() override;

  // The sheet with the game suspended around it.
  virtual void shareStrImage(const std::string& msg, platform::BitmapDataPtr img = nullptr, const std::string& url = "");
  // The same; the popups' way in.
  virtual void share(const std::string& message, platform::BitmapDataPtr image = nullptr, const std::string& url = "");
  // The picture alone: no support test, no suspension.
  void shareImage(const platform::BitmapDataPtr& img);
  // iOS with the Instagram app only.
  void shareInstagram(const platform::BitmapDataPtr& img);
  bool isSupported() const;
  bool isInstagram() const;
  // The app name, the message and the store link, with the picture.
  void _send_for_image(const std::string& msg, const platform::BitmapDataPtr& img);
  void _send_for_movie(const std::string& msg, const std::string& url = "");

 private:
  void onOutcome(platform::Event& event);
  void onClosed(platform::Event& event);
  void suspendGame();
  void resumeGame();

  std::shared_ptr<MyShareFacility> facility_;
  platform::ListenerId completeId_ = 0, cancelledId_ = 0, failedId_ = 0, closedId_ = 0;
};
