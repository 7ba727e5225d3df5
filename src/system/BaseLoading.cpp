/*
 * Drives the curtain's timeline by frame jumps and watches each frame for the fully open one. The
 * watch is added by startFadeOut() only, so a callback given to startFadeIn() relies on a fade-out
 * before it.
 */
#include "system/BaseLoading.h"

#include <utility>

BaseLoading::BaseLoading(const std::string& className) : platform::MovieClip(className) {}

BaseLoading::~BaseLoading() = default;

void BaseLoading::setup(platform::MovieClipPtr innerMc) { innerMc_ = std::move(innerMc); }

void BaseLoading::startFadeOut() {
  _startFadeOut();
  gotoAndPlay(2);
}

void BaseLoading::keepFadeOut() { gotoAndStop(11); }

void BaseLoading::startFadeIn(std::function<void()> callback) {
  _startFadeIn(std::move(callback));
  gotoAndPlay(11);
}

void BaseLoading::changeToLoading() {
  if (innerMc_) innerMc_->gotoAndStop(1);
}

void BaseLoading::changeToPreInter() {
  if (innerMc_) innerMc_->gotoAndStop(2);
}

void BaseLoading::changeToShowInterNow() {
  if (innerMc_) innerMc_->gotoAndStop(2);
}

// The listener belongs to the curtain itself, so it never keeps a discarded curtain alive.
void BaseLoading::_startFadeOut() {
  // A second fade-out before the curtain has opened keeps the one watch.
  if (fadeCheckId_ == 0) {
    fadeCheckId_ = addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { fadeCheck(); });
  }
}

void BaseLoading::_startFadeIn(std::function<void()> callback) { callback_ = std::move(callback); }

void BaseLoading::fadeCheck() {
  if (currentFrame() != 18) return;
  removeEventListener(platform::Event::ENTER_FRAME, fadeCheckId_);
  fadeCheckId_ = 0;
  if (callback_) {
    // Moved out before the call, so a callback that starts another fade-in can store a new one
    // without losing it.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    callback();
  }
}
