#include "platform/backend/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/app_host.h"
#include "platform/backend/sdl_sound_device.h"
#include "platform/bitmap_data.h"
#include "platform/mouse_event.h"
#include "platform/runtime.h"
#include "platform/text/text_field.h"
#include "platform/trace.h"

namespace platform {

void SdlServices::setClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

std::string SdlServices::clipboardText() {
  if (!SDL_HasClipboardText()) return "";
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

bool SdlServices::openUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    trace(std::string("[platform] <WARNING> cannot open the page: ") + SDL_GetError());
    return false;
  }
  return true;
}

namespace {

// The keys the runtime knows; others are not passed on.
int keyCodeOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE: return KeyboardEvent::ESCAPE;
    case SDLK_BACKSPACE: return KeyboardEvent::BACKSPACE;
    case SDLK_AC_BACK: return KeyboardEvent::BACK;
    case SDLK_LEFT: return KeyboardEvent::LEFT;
    case SDLK_RIGHT: return KeyboardEvent::RIGHT;
    case SDLK_HOME: return KeyboardEvent::HOME;
    case SDLK_END: return KeyboardEvent::END;
    default: return 0;
  }
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(Runtime& runtime) {
  // Long compositions of an input method come whole, not cut at 32 bytes.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    trace(std::string("[platform] <ERROR> no display: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow(runtime));
  // As large as the screen allows, keeping the portrait aspect.
  SDL_Rect usable{0, 0, 640, 1120};
  SDL_GetDisplayUsableBounds(0, &usable);
  double scale = std::min(1.0, std::min(usable.w * 0.95 / 640.0, usable.h * 0.95 / 1120.0));
  int width = std::max(160, static_cast<int>(640 * scale)), height = std::max(280, static_cast<int>(1120 * scale));
  w->window_ = SDL_CreateWindow("ピポロン", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    trace(std::string("[platform] <ERROR> cannot make the window: ") + SDL_GetError());
    return nullptr;
  }
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    trace(std::string("[platform] <ERROR> cannot make the renderer: ") + SDL_GetError());
    return nullptr;
  }
  w->texture_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 1120);
  SDL_StopTextInput();  // on from the start on desktops; only an input field turns it on
  runtime.setClock(std::make_unique<RealClock>());
  // No script looks at what the window run plays, so nothing of it is kept.
  runtime.sound().setKeptStarts(0);
  if (auto device = SdlSoundDevice::open()) runtime.sound().setDevice(std::move(device));
  else runtime.sound().setDevice(std::make_unique<NullSoundDevice>(0));
  setSystemServices(&w->services_);
  return w;
}

SdlWindow::~SdlWindow() {
  setSystemServices(nullptr);
  runtime_.sound().setDevice(std::make_unique<NullSoundDevice>());
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::toStage(int wx, int wy, double& sx, double& sy) const {
  if (viewW_ <= 0 || viewH_ <= 0) return false;
  sx = (wx - viewX_) * 640.0 / viewW_;
  sy = (wy - viewY_) * 1120.0 / viewH_;
  return true;
}

void SdlWindow::present(bool debug) {
  renderStageInto(runtime_, debug, frame_);
  SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), frame_.width * 4);
  int ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &ww, &wh);
  double scale = std::min(ww / 640.0, wh / 1120.0);
  viewW_ = static_cast<int>(640 * scale);
  viewH_ = static_cast<int>(1120 * scale);
  viewX_ = (ww - viewW_) / 2;
  viewY_ = (wh - viewH_) / 2;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect dst{viewX_, viewY_, viewW_, viewH_};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::followTextFocus() {
  auto field = runtime_.textFocus().focused();
  if (field == textInputField_.lock() && (field != nullptr) == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  textInputField_ = field;
  if (!field) {
    SDL_StopTextInput();
    return;
  }
  // Stage to renderer pixels to window points.
  Rect b = field->getBounds(nullptr);
  int ww = 0, wh = 0, rw = 0, rh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &rw, &rh);
  double px = rw > 0 ? static_cast<double>(ww) / rw : 1, py = rh > 0 ? static_cast<double>(wh) / rh : 1;
  SDL_Rect r{static_cast<int>((viewX_ + b.x * viewW_ / 640.0) * px), static_cast<int>((viewY_ + b.y * viewH_ / 1120.0) * py),
             static_cast<int>(b.width * viewW_ / 640.0 * px), static_cast<int>(b.height * viewH_ / 1120.0 * py)};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
}

int SdlWindow::run(const AppOptions& options) {
  using IK = Runtime::InputKind;
  double nextFrame = runtime_.clock().now();
  long frames = 0;
  bool mouseDown = false;
  bool running = true;
  // Mouse coordinates come in window points; the picture is in renderer pixels.
  auto pointScale = [&](double& px, double& py) {
    int ww, wh, rw, rh;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &rw, &rh);
    if (ww > 0 && wh > 0) {
      px = px * rw / ww;
      py = py * rh / wh;
    }
  };
  while (running && !runtime_.app().exitRequested) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      double sx = 0, sy = 0;
      switch (ev.type) {
        case SDL_QUIT:
          runtime_.postInput(IK::Exiting);
          running = false;
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runtime_.postInput(IK::Deactivate);
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime_.postInput(IK::Activate);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
          double px = ev.type == SDL_MOUSEMOTION ? ev.motion.x : ev.button.x;
          double py = ev.type == SDL_MOUSEMOTION ? ev.motion.y : ev.button.y;
          pointScale(px, py);
          toStage(static_cast<int>(px), static_cast<int>(py), sx, sy);
          if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_LEFT) {
            mouseDown = true;
            runtime_.postInput(IK::Press, sx, sy);
          } else if (ev.type == SDL_MOUSEBUTTONUP && ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
            mouseDown = false;
            runtime_.postInput(IK::Release, sx, sy);
          } else if (ev.type == SDL_MOUSEMOTION && mouseDown) {
            runtime_.postInput(IK::Move, sx, sy);  // touches have no hover
          }
          break;
        }
        case SDL_KEYDOWN:
          if (int code = keyCodeOf(ev.key.keysym.sym)) runtime_.postInput(IK::Key, 0, 0, code);
          break;
        case SDL_TEXTINPUT: runtime_.postText(IK::Text, ev.text.text); break;
        case SDL_TEXTEDITING: runtime_.postText(IK::Composition, ev.edit.text, ev.edit.start); break;
        case SDL_TEXTEDITING_EXT:
          runtime_.postText(IK::Composition, ev.editExt.text ? ev.editExt.text : "", ev.editExt.start);
          SDL_free(ev.editExt.text);
          break;
        default: break;
      }
    }
    runtime_.pump();
    followTextFocus();
    double now = runtime_.clock().now();
    if (runtime_.stage().frameRate > 0 && now >= nextFrame) {
      runtime_.runFrame();
      present(options.debug);
      ++frames;
      if (options.frames >= 0 && frames >= options.frames) break;
      nextFrame += runtime_.frameInterval();
      // A machine that falls far behind does not try to catch up in a burst.
      if (now - nextFrame > 5 * runtime_.frameInterval()) nextFrame = now + runtime_.frameInterval();
    }
    double wait = std::min(nextFrame - runtime_.clock().now(), runtime_.timers().nextDue() - runtime_.clock().now());
    if (wait > 1) SDL_Delay(static_cast<Uint32>(std::min(wait, 10.0)));
  }
  if (!options.shotPath.empty()) writePngFile(renderStage(runtime_, options.debug), options.shotPath);
  return 0;
}

}  // namespace platform
