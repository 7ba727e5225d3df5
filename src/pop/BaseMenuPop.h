// The base of the two in-game menus. Its timeline follows the popup convention (rest
// on frame 1, open from "POP_OPEN" to frame 10, close from "POP_CLOSE" to frame 21),
// but unlike BasePop a menu counts as open (stat 1) from the start of its opening
// to the end of its closing, so the game scene keeps the stage paused throughout.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display_container.h"
#include "platform/mouse_event.h"
#include "platform/movie_clip.h"

class Main;

class BaseMenuPop : public platform::MovieClip {
 public:
  static constexpr int OPEN_END_FRAME = 10;
  static constexpr int CLOSE_END_FRAME = 21;
  static constexpr double OFF_STAGE_X = 2000;

  explicit BaseMenuPop(const std::string& className);
  ~BaseMenuPop() override;

  Main* main = nullptr;
  // 1 from the start of the opening to the end of the closing.
  int stat = 0;
  int btnFlg = 0;
  std::function<void()> callBackFunction;
  // A request to the owner: 1 hint popup, 2 stage share popup, 3 bonus level popup.
  int openFlg = 0;
  // Set when closeCommon starts closing a menu with a close button; the owner clears it.
  int closeFlg = 0;

  // Starts the close animation unless an animation is running.
  void closeCommon();
  // Starts the close animation at once.
  void dogaCloseCommon();
  void setCallBackFunction(std::function<void()> f) { callBackFunction = std::move(f); }
  void delateCallBackFunction() { callBackFunction = nullptr; }
  virtual void frameEnd();
  virtual void openEnd();
  int getIsStat() const { return stat; }
  virtual void _remove();
  virtual void _open() {}
  // True when the owner's popup polling should end for this frame.
  virtual bool _loop() { return false; }

 protected:
  void openCommon();
  void addCloseButton(platform::DisplayObjectContainer* button, std::function<void(platform::MouseEvent&)> handler,
                      double scale);
  platform::DisplayObjectContainer* closeButton() const { return closeBtn.lock().get(); }

 private:
  std::weak_ptr<platform::DisplayObjectContainer> closeBtn;
};
