// The house full-screen ad: one page of the maker's own advertising in a web view,
// over a dimmed screen with a frame and a close button (art "Zengamen"). Starting it
// loads the page; a page that has not loaded within 3000 ms ends the ad as if closed.
// Hidden, the clip is parked at (-3000, -3000).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/movie_clip.h"
#include "platform/timer.h"
#include "tessel/core/Lifetime.h"

class AdZengamen;
class Main;

class Zengamen : public platform::MovieClip {
 public:
  static inline const std::string ART = "Zengamen";
  static inline const std::string VERSION = "2.0.2";
  static constexpr int STAT_NOT_COMMUNICATING = 0;
  static constexpr int STAT_CONNECTING = 1;
  static constexpr int STAT_SUCCESS = 2;
  static constexpr int STAT_FAILURE = 9;
  static constexpr double TIMEOUT_MS = 3000;
  static constexpr double PARK = -3000;

  Zengamen(Main* main, const std::string& host, int appId, const std::string& vNo, const std::string& language = "ja");
  ~Zengamen() override;

  void _start();
  void call_zengamen_stop(int flag);
  void set_alpha(double value = 0.6);
  void setCompleteCallback(std::function<void()> f) { completeCallback_ = std::move(f); }
  void setFailedCallback(std::function<void()> f) { failedCallback_ = std::move(f); }
  void setStopCallback(std::function<void(int)> f) { stopCallback_ = std::move(f); }
  void _complete();
  void _error();
  void _remove();
  void _chudan();
  void _onActive();
  // Releases the page's web view (the ad manager does it when it drops the view).
  void releaseWebView();

  bool isStart() const;
  const std::string& version() const { return VERSION; }

  int stat = STAT_NOT_COMMUNICATING;
  int timerFlg = 0;
  std::string language;
  int displayWidth() const { return dispW_; }
  int displayHeight() const { return dispH_; }
  AdZengamen* adZengamen() const { return adZengamen_.get(); }
  platform::MovieClip* adFrame() const { return adFrame_.get(); }
  platform::MovieClip* closeButton() const { return closeButton_.get(); }
  platform::MovieClip* loadingAnim() const { return loading_.get(); }
  platform::MovieClip* haikei() const { return haikei_.get(); }

 private:
  void armTimer();
  void disarmTimer();
  void onTimeout();
  void park();

  Main* main_;
  int dispW_ = 640, dispH_ = 1120;
  std::shared_ptr<platform::MovieClip> haikei_, adFrame_, adDummy_, loading_, closeButton_;
  std::unique_ptr<AdZengamen> adZengamen_;
  platform::TimerId timer_ = 0;
  // The time-out is bound to it: it finds nothing to call once the ad is freed.
  tessel::Lifetime lifetime_;
  platform::ListenerId closeId_ = 0;
  std::function<void()> completeCallback_, failedCallback_;
  std::function<void(int)> stopCallback_;
};
