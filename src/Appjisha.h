// The house app wall: a full-screen page of the maker's other apps in a web view,
// framed by three bitmaps (background, close button, title) handed over by the
// application object (art "Appjisha"). Closing only parks it; the page it loaded
// stays for the next opening.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap_data.h"
#include "platform/event_dispatcher.h"
#include "platform/movie_clip.h"

namespace platform {
class TextField;
}

class AdAppJisha;
class Main;

class Appjisha : public platform::MovieClip {
 public:
  static inline const std::string ART = "Appjisha";
  static inline const std::string VERSION = "2.0.2";
  static constexpr int STAT_NOT_COMMUNICATING = 0;
  static constexpr int STAT_CONNECTING = 1;
  static constexpr int STAT_SUCCESS = 2;
  static constexpr int STAT_FAILURE = 9;
  static constexpr double PARK = -3000;
  // What the page box says once its page could not be loaded.
  static inline const std::string FAILED_TEXT = "ページを表示できませんでした";

  // Made by create(): it puts itself on the application object, parked.
  static std::shared_ptr<Appjisha> create(Main* main, const std::string& host, int appId, const std::string& vNo,
                                          int mode, platform::BitmapDataPtr haikei, platform::BitmapDataPtr closeButton,
                                          platform::BitmapDataPtr title, const std::string& language = "ja");
  Appjisha(Main* main, const std::string& host, int appId, const std::string& vNo, int mode,
           platform::BitmapDataPtr haikei, platform::BitmapDataPtr closeButton, platform::BitmapDataPtr title,
           const std::string& language = "ja");
  ~Appjisha() override;

  void _start();
  void call_stop(int flag);
  void setCompleteCallback(std::function<void()> f) { completeCallback_ = std::move(f); }
  void setFailedCallback(std::function<void()> f) { failedCallback_ = std::move(f); }
  void setStopCallback(std::function<void(int)> f) { stopCallback_ = std::move(f); }
  void _complete();
  void _error();
  void _remove();
  void _chudan();
  void _onActive();
  void releaseWebView();

  bool isStart() const;
  const std::string& version() const { return VERSION; }

  int stat = STAT_NOT_COMMUNICATING;
  std::string language;
  int displayWidth() const { return dispW_; }
  int displayHeight() const { return dispH_; }
  AdAppJisha* adAppJisha() const { return adAppJisha_.get(); }
  const platform::MovieClip* pageBoxPiece() const { return in_.get(); }
  platform::MovieClip* closeButton() const { return closeButton_.get(); }
  platform::MovieClip* title() const { return moji_.get(); }
  platform::MovieClip* loadingAnim() const { return loading_.get(); }
  platform::TextField* failedNotice() const { return failedNotice_.get(); }

 private:
  void placeOnMain();
  void makeFailedNotice();

  Main* main_;
  int dispW_ = 640, dispH_ = 1120;
  std::shared_ptr<platform::MovieClip> haikei_, blackCover_, moji_, closeButton_, in_, loading_;
  std::shared_ptr<platform::TextField> failedNotice_;
  std::unique_ptr<AdAppJisha> adAppJisha_;
  platform::ListenerId closeId_ = 0;
  std::function<void()> completeCallback_, failedCallback_;
  std::function<void(int)> stopCallback_;
};
