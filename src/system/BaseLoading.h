// The protocol of the loading curtain, an 18-frame timeline clip: it closes over
// frames 2 to 10, is held closed on 11 while the scenes are swapped behind it, opens
// over 11 to 18 and takes itself off the screen on 18, reporting that it is open.
// The inner clip carries the look (frame 1 plain loading, frame 2 an ad follows).
#pragma once

#include <functional>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/movie_clip.h"

class BaseLoading : public platform::MovieClip {
 public:
  // The curtain of this art symbol.
  explicit BaseLoading(const std::string& className);
  ~BaseLoading() override;

  void setup(platform::MovieClipPtr innerMc);
  // The curtain is on the display list.
  bool isShown() const { return parent() != nullptr; }
  void startFadeOut();
  bool isFadingOut() const { return currentFrame() < 10; }
  bool isFinishedFadeOut() const { return currentFrame() == 10; }
  // Holds the curtain closed on frame 11.
  void keepFadeOut();
  // Opens the curtain; the callback (replacing any stored one) runs once, on frame 18.
  void startFadeIn(std::function<void()> callback = nullptr);
  bool isFadingIn() const { return currentFrame() > 12 && currentFrame() < 17; }
  bool isFinishedFadeIn() const { return currentFrame() == 18; }
  void changeToLoading();
  void changeToPreInter();
  void changeToShowInterNow();

 protected:
  void _startFadeOut();
  void _startFadeIn(std::function<void()> callback);

 private:
  // Runs on every frame from a fade-out on, until the curtain stands on frame 18.
  void fadeCheck();

  platform::MovieClipPtr innerMc_;
  std::function<void()> callback_;
  platform::ListenerId fadeCheckId_ = 0;
};
