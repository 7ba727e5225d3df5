// The desktop window: the 640 x 1120 stage scaled to fit (aspect kept), drawn by the
// software renderer; the mouse as touches, Escape and Backspace as the back key (or
// as editing keys while an input field has the focus), the system's text input and
// input method while one has it, focus as activate/deactivate, closing as exiting;
// the desktop clipboard and browser; real sound.
#pragma once

#include <memory>

#include "platform/backend/app_options.h"
#include "platform/render/surface.h"
#include "platform/system_services.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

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
  void present(bool debug);
  bool toStage(int wx, int wy, double& sx, double& sy) const;
  // Text input runs only while an input field has the focus, so the keys are keys
  // otherwise; the input method's window is placed at the field.
  void followTextFocus();

  Runtime& runtime_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SdlServices services_;
  Surface frame_;
  std::weak_ptr<TextField> textInputField_;
  int viewX_ = 0, viewY_ = 0, viewW_ = 640, viewH_ = 1120;
};

}  // namespace platform
