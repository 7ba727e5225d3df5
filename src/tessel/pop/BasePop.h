// The base of the game's dialog popups: a timeline clip of the art that rests on
// frame 1, opens from the label "POP_OPEN" to frame 10 and closes from the label
// "POP_CLOSE" to frame 21. The base starts the animations, learns their ends from
// frame scripts (openEnd at 10, frameEnd at 21), keeps the popup's state, switches
// its close button in and out of touch, and calls the owner back after every close.
//
// The owner calls the derived popup's _loop once a frame; button handlers only latch
// btnFlg, and _loop acts on it while the popup is open.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display_container.h"
#include "platform/mouse_event.h"
#include "platform/movie_clip.h"
#include "tessel/core/Lifetime.h"

class Main;

namespace tessel {

class BasePop : public platform::MovieClip {
 public:
  // Which frame scripts the base puts on the popup's timeline.
  enum class Timeline {
    Standard,       // 1 stops, 10 calls openEnd, 21 calls frameEnd
    OpenStopsOnly,  // as Standard, but 10 only stops: stat stays 0 while open
    Own,            // the derived popup writes its own
  };
  static constexpr int OPEN_END_FRAME = 10;
  static constexpr int CLOSE_END_FRAME = 21;
  static constexpr double OFF_STAGE_X = 2000;

  explicit BasePop(const std::string& className, Timeline timeline = Timeline::Standard);
  ~BasePop() override;

  Main* main = nullptr;
  // 1 while open and settled; 0 while closed, opening or closing.
  int stat = 0;
  int btnFlg = 0;
  std::function<void()> callBackFunction;
  // A request to the owner to open another popup; the owner clears it.
  int openFlg = 0;
  // Set when closeCommon starts closing a popup with a close button; the owner clears it.
  int closeFlg = 0;

  // Starts the close animation unless an animation is running.
  void closeCommon();
  // Starts the close animation at once, running animation or not.
  void dogaCloseCommon();
  // Called at the end of every close until replaced or cleared.
  void setCallBackFunction(std::function<void()> f) { callBackFunction = std::move(f); }
  void delateCallBackFunction() { callBackFunction = nullptr; }
  virtual void openEnd();
  virtual void frameEnd();
  int getIsStat() const { return stat; }
  // Releases the close button and every touch registration inside the popup, then
  // the children, and ends its lifetime. Derived popups release their own buttons
  // first, then call this.
  virtual void _remove();

 protected:
  // Answers the popup waits for (videos, replies) are bound to it: after _remove they
  // find nothing to call.
  Lifetime lifetime;

  void openCommon();
  void addCloseButton(platform::DisplayObjectContainer* button, std::function<void(platform::MouseEvent&)> handler,
                      double scale);
  platform::DisplayObjectContainer* closeButton() const;

 private:
  std::weak_ptr<platform::DisplayObjectContainer> closeBtn;
};

}  // namespace tessel
