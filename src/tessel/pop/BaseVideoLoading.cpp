/*
 * Runs the wait overlay as a clip that stays hidden until show raises it above its siblings and
 * plays it; close hides and rewinds it. A pointer up on the cancel button only latches a flag,
 * which show clears and close leaves alone, so the owner can still read it after closing. The
 * button's listener holds a raw this, so replacing the button, disposing and destruction each
 * unregister it, with id 0 meaning no registration.
 */
#include "tessel/pop/BaseVideoLoading.h"

#include "platform/display_container.h"
#include "platform/mouse_event.h"

namespace tessel {

BaseVideoLoading::BaseVideoLoading(const platform::ClipSymbol* art, double x, double y, const std::string& lang)
    : BaseMovieClipClass(art, "BaseVideoLoading"), _lang(lang) {
  this->x = x;
  this->y = y;
  visible = false;
  gotoAndStop(1);
}

BaseVideoLoading::~BaseVideoLoading() {
  if (_cancelButton && cancelId_) _cancelButton->removeEventListener(platform::MouseEvent::MOUSE_UP, cancelId_);
}

void BaseVideoLoading::show() {
  if (auto* owner = parent()) owner->setChildIndex(this, owner->numChildren() - 1);
  visible = true;
  _isCancel = false;
  play();
}

void BaseVideoLoading::close() {
  visible = false;
  gotoAndStop(1);
}

void BaseVideoLoading::setBackground(platform::DisplayObjectPtr background) { _bg = std::move(background); }

void BaseVideoLoading::setBgColor(unsigned int color, double alpha) {
  if (!_bg) return;
  _bg->colorTransform = platform::ColorTransform::tint(color, 1);
  _bg->alpha = alpha;
}

void BaseVideoLoading::setCancelButton(platform::DisplayObjectPtr button) {
  if (_cancelButton && cancelId_) _cancelButton->removeEventListener(platform::MouseEvent::MOUSE_UP, cancelId_);
  _cancelButton = std::move(button);
  cancelId_ = 0;
  if (!_cancelButton) return;
  cancelId_ = _cancelButton->addEventListener(platform::MouseEvent::MOUSE_UP, [this](platform::Event&) {
    _isCancel = true;
  });
}

// The button and background stay held; zeroing the id makes the destructor skip a second removal.
void BaseVideoLoading::dispose() {
  close();
  if (_cancelButton && cancelId_) _cancelButton->removeEventListener(platform::MouseEvent::MOUSE_UP, cancelId_);
  cancelId_ = 0;
}

}  // namespace tessel
