#include "platform/backend/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/app_host.h"
#include "platform/backend/sdl_sound_device.h"
#include "platform/backend/touch_pacer.h"
#include "platform/bitmap_data.h"
#include "platform/mouse_event.h"
#include "platform/net/http_client.h"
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

// The game answers a touch through a timer this long after the runtime takes it.
constexpr double kTouchAnswerMs = 1;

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
  // The game draws in software: its pixels go to the window as they are. Left to
  // itself SDL would show them through a GL texture, which on a machine without a
  // graphics driver is a software GL doing the same work again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
  if (!SDL_GetWindowSurface(w->window_)) {
    trace(std::string("[platform] <ERROR> cannot draw into the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_StopTextInput();  // on from the start on desktops; only an input field turns it on
  runtime.setClock(std::make_unique<RealClock>());
  // No script looks at what the window run plays, so a silent device keeps nothing of it.
  if (auto device = SdlSoundDevice::open()) runtime.sound().setDevice(std::move(device));
  else runtime.sound().setDevice(std::make_unique<NullSoundDevice>(0, 0));
  setSystemServices(&w->services_);
  return w;
}

SdlWindow::~SdlWindow() {
  setSystemServices(nullptr);
  runtime_.sound().setDevice(std::make_unique<NullSoundDevice>());
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::toStage(int wx, int wy, double& sx, double& sy) const {
  if (view_.width <= 0 || view_.height <= 0) return false;
  sx = (wx - view_.x) * 640.0 / view_.width;
  sy = (wy - view_.y) * 1120.0 / view_.height;
  return true;
}

void SdlWindow::present(bool debug) {
  renderStageInto(runtime_, debug, frame_);
  show();
}

void SdlWindow::show() {
  if (frame_.empty()) return;
  // A resized window gets new pixels here.
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  pixelW_ = target->w;
  pixelH_ = target->h;
  const Uint32 format = target->format->format;
  const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  if (direct) {
    picture_.draw(frame_, static_cast<uint32_t*>(target->pixels), target->w, target->h, target->pitch / 4);
  } else {
    if (converted_.width != target->w || converted_.height != target->h) converted_ = Surface(target->w, target->h);
    picture_.draw(frame_, converted_.pixels.data(), target->w, target->h, target->w);
    SDL_ConvertPixels(target->w, target->h, SDL_PIXELFORMAT_ARGB8888, converted_.pixels.data(), target->w * 4, format,
                      target->pixels, target->pitch);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  view_ = picture_.view();
  SDL_UpdateWindowSurface(window_);
}

void SdlWindow::followTextFocus() {
  auto field = runtime_.textFocus().focused();
  if (field == textInputField_.lock() && (field != nullptr) == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  textInputField_ = field;
  if (!field) {
    SDL_StopTextInput();
    return;
  }
  // Stage to window pixels to window points.
  Rect b = field->getBounds(nullptr);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  double px = pixelW_ > 0 ? static_cast<double>(ww) / pixelW_ : 1, py = pixelH_ > 0 ? static_cast<double>(wh) / pixelH_ : 1;
  const WindowView& v = view_;
  SDL_Rect r{static_cast<int>((v.x + b.x * v.width / 640.0) * px), static_cast<int>((v.y + b.y * v.height / 1120.0) * py),
             static_cast<int>(b.width * v.width / 640.0 * px), static_cast<int>(b.height * v.height / 1120.0 * py)};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
}

void SdlWindow::waitForWork(double nextFrame) {
  const double now = runtime_.clock().now();
  double due = runtime_.timers().nextDue();
  if (runtime_.stage().frameRate > 0) due = std::min(due, nextFrame);
  double waitMs = due - now;
  // Replies and ending sounds are looked at between frames, not woken up for.
  if (net::HttpClient::shared().pendingCount() > 0 || runtime_.sound().playing()) waitMs = std::min(waitMs, 10.0);
  if (waitMs <= 0) return;
  // At least once a second all the same, whatever else might be waited for.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(std::min(waitMs, 1000.0))));
}

int SdlWindow::run(const AppOptions& options) {
  using IK = Runtime::InputKind;
  double nextFrame = runtime_.clock().now();
  long frames = 0;
  bool mouseDown = false;
  bool running = true;
  TouchPacer touches([this](IK kind, double x, double y) { runtime_.postInput(kind, x, y); }, kTouchAnswerMs);
  // Mouse coordinates come in window points; the picture is in window pixels.
  auto pointScale = [&](double& px, double& py) {
    int ww, wh;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && wh > 0) {
      px = px * pixelW_ / ww;
      py = py * pixelH_ / wh;
    }
  };
  while (running && !runtime_.app().exitRequested) {
    bool uncovered = false;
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
          if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) uncovered = true;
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
            touches.pointer(IK::Press, sx, sy);
          } else if (ev.type == SDL_MOUSEBUTTONUP && ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
            mouseDown = false;
            touches.pointer(IK::Release, sx, sy);
          } else if (ev.type == SDL_MOUSEMOTION && mouseDown) {
            touches.pointer(IK::Move, sx, sy);  // touches have no hover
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
    const double turnStart = runtime_.clock().now();
    runtime_.pump();
    touches.taken(runtime_.clock().now());
    followTextFocus();
    double now = runtime_.clock().now();
    if (runtime_.stage().frameRate <= 0) {
      nextFrame = now;  // a resumed game draws its first frame at once
      if (uncovered) show();
    } else if (now >= nextFrame) {
      runtime_.runFrame();
      touches.frameRan(turnStart);
      present(options.debug);
      ++frames;
      if (options.frames >= 0 && frames >= options.frames) break;
      nextFrame += runtime_.frameInterval();
      // A machine that falls far behind does not try to catch up in a burst.
      if (now - nextFrame > 5 * runtime_.frameInterval()) nextFrame = now + runtime_.frameInterval();
    } else if (uncovered) {
      show();
    }
    if (running) waitForWork(nextFrame);
  }
  if (!options.shotPath.empty()) writePngFile(renderStage(runtime_, options.debug), options.shotPath);
  return 0;
}

}  // namespace platform
