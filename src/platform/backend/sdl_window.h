// The desktop window: the 640 x 1120 stage scaled to fit (aspect kept, window_picture.h)
// and put straight on the window's pixels, with no renderer and no GL in between; the
// mouse as touches, Escape and Backspace as the back key (or as editing keys while an
// input field has the focus), the system's text input and input method while one has
// it, focus as activate/deactivate, closing as exiting; the desktop clipboard and
// browser; real sound. Between frames the loop sleeps until the next frame, timer or
// window event; a suspended game (frame rate 0) sleeps until the window's next event.
#pragma once

#include <memory>

#include "platform/backend/app_options.h"
#include "platform/backend/window_picture.h"
#include "platform/render/surface.h"
#include "platform/system_services.h"

struct SDL_Window;

namespace platform {

class Runtime;
class TextField;

class SdlServices : public SystemServices {
 public:
  void setClipboardText(const std::string& text) override;
  std::string clipboardText() override;
  bool openUrl(const std::string& url) override;
};

class SdlWindow {
 public:
  // Null when no window can be made (no display).
  static std::unique_ptr<SdlWindow> open(Runtime& runtime);
  ~SdlWindow();
  // The frame loop on the real clock until the window closes or the app exits.
  int run(const AppOptions& options);

 private:
  explicit SdlWindow(Runtime& runtime) : runtime_(runtime) {}
  // Draws the stage and shows it.
  void present(bool debug);
  // Shows the last picture again: the window was uncovered or resized meanwhile.
  void show();
  // Sleeps until the next frame or timer is due, or the window has an event.
  void waitForWork(double nextFrame);
  bool toStage(int wx, int wy, double& sx, double& sy) const;
  // Text input runs only while an input field has the focus, so the keys are keys
  // otherwise; the input method's window is placed at the field.
  void followTextFocus();

  Runtime& runtime_;
  SDL_Window* window_ = nullptr;
  SdlServices services_;
  Surface frame_;
  WindowPicture picture_;
  Surface converted_;  // for a window whose pixels are not 32-bit RGB
  std::weak_ptr<TextField> textInputField_;
  WindowView view_{0, 0, 640, 1120};
  int pixelW_ = 640, pixelH_ = 1120;  // the window's size in pixels
};

}  // namespace platform
