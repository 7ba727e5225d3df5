#include "system/MyShareFacility.h"

#include "platform/timer.h"
#include "tessel/core/Log.h"

namespace {

// The desktop has no share sheet: the text goes to the log, and the sheet "closes" on
// the next turn, after the game has been suspended for it.
class DesktopShareSheet : public MyShareFacility {
 public:
  std::string version() override { return "desktop"; }
  bool isSupported() override { return true; }

  void share(const std::string& text, const platform::BitmapDataPtr& image, const std::string& url) override {
    std::string line = "共有シート: " + text;
    if (image) line += " [画像 " + std::to_string(image->width()) + "x" + std::to_string(image->height()) + "]";
    if (!url.empty()) line += " " + url;
    tessel::Log::logInfo("MyShare", line);
    closeLater();
  }

  void shareFile(const std::string& nativePath, const std::string&, const std::string&, const FileOptions&) override {
    tessel::Log::logInfo("MyShare", "共有シート: " + nativePath);
    closeLater();
  }

  bool isAppInstalled(const std::string&, const std::string&) override { return false; }

 private:
  void closeLater() {
    std::weak_ptr<platform::EventDispatcher> weak = weak_from_this();
    platform::setTimeout([weak] {
      auto self = weak.lock();
      if (!self) return;
      self->dispatchEvent(MyShareEvent(MyShareEvent::COMPLETE, "desktop"));
      self->dispatchEvent(MyShareEvent(MyShareEvent::CLOSED, "desktop"));
    }, 0);
  }
};

}  // namespace

std::shared_ptr<MyShareFacility> MyShareFacility::builtIn() { return std::make_shared<DesktopShareSheet>(); }
