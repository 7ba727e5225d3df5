// What the share service needs of the system share sheet: share a text with a picture
// and a link, share a file, ask whether an app is installed, and the sheet's outcome
// and closed events. The sheet answers each shown sheet with exactly one closed event.
//
// This build's sheet is a desktop stand-in: it writes the text to the log and closes
// on the next turn, so the game is suspended and resumed around it as on a phone.
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap_data.h"
#include "platform/event.h"
#include "platform/event_dispatcher.h"

class MyShareEvent : public platform::Event {
 public:
  static inline const std::string COMPLETE = "shareComplete";
  static inline const std::string CANCELLED = "shareCancelled";
  static inline const std::string FAILED = "shareFailed";
  static inline const std::string CLOSED = "shareClosed";

  MyShareEvent(std::string type, std::string activityType = "", std::string error = "")
      : Event(std::move(type)), activityType(std::move(activityType)), error(std::move(error)) {}
  std::shared_ptr<Event> clone() const override { return std::make_shared<MyShareEvent>(*this); }

  std::string activityType;
  std::string error;
};

class MyShareFacility : public platform::EventDispatcher {
 public:
  struct FileOptions {
    std::string packageName;
    std::string uti;
  };

  virtual std::string version() = 0;
  // The native-extension core the facility needs set up first.
  virtual void initCore() {}
  virtual bool isSupported() = 0;
  // May throw when the sheet cannot be asked; otherwise a closed event follows.
  virtual void share(const std::string& text, const platform::BitmapDataPtr& image, const std::string& url) = 0;
  virtual void shareFile(const std::string& nativePath, const std::string& text, const std::string& subject,
                         const FileOptions& options) = 0;
  virtual bool isAppInstalled(const std::string& androidPackageName, const std::string& urlScheme) = 0;

  // The sheet of this build.
  static std::shared_ptr<MyShareFacility> builtIn();
};
