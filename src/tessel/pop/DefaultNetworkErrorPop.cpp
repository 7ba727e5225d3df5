/*
 * Shows and hides the dialog through one open and close pair, whether the close comes from code or
 * from the button. The button listens only from open until the end of close, and dropping the old
 * registration first keeps a repeated open from stacking listeners. Both action lists run in the
 * order added, after the state flag has changed, so an action that asks isOpen sees the new state.
 */
#include "tessel/pop/DefaultNetworkErrorPop.h"

#include "platform/library.h"
#include "platform/mouse_event.h"
#include "tessel/core/ArtPieces.h"
#include "tessel/core/Log.h"

namespace tessel {

namespace {

const platform::ClipSymbol* networkErrorArt(const std::string& className) {
  return artOrWarn(className, "DefaultNetworkErrorPop", className + " @ no art; the dialog is drawn empty");
}

}  // namespace

DefaultNetworkErrorPop::DefaultNetworkErrorPop() : platform::MovieClip(networkErrorArt(ART)) {
  bg_ = pieceOf(*this, "bg");
  closeBtn_ = pieceOf(*this, "mc_closeBtn");
  closeMark_ = pieceOf(*this, "mc_close");
  visible = false;
}

DefaultNetworkErrorPop::~DefaultNetworkErrorPop() { listenToButton(false); }

void DefaultNetworkErrorPop::listenToButton(bool on) {
  if (buttonId_ && closeBtn_) closeBtn_->removeEventListener(platform::MouseEvent::MOUSE_UP, buttonId_);
  buttonId_ = 0;
  if (on && closeBtn_) {
    buttonId_ = closeBtn_->addEventListener(platform::MouseEvent::MOUSE_UP, [this](platform::Event&) { close(); });
  }
}

void DefaultNetworkErrorPop::open(int x, int y) {
  listenToButton(true);
  this->x = x;
  this->y = y;
  visible = true;
  _isOpen = true;
  // An action may change the list; run the list as it stood.
  auto actions = onOpen_;
  for (const auto& f : actions)
    if (f && *f) (*f)();
}

void DefaultNetworkErrorPop::close() {
  // Holds the dialog alive to the end of this method, since an action or removeChild may drop the
  // last other reference.
  auto keep = weak_from_this().lock();
  visible = false;
  _isOpen = false;
  auto actions = onClose_;
  for (const auto& f : actions)
    if (f && *f) (*f)();
  listenToButton(false);
  if (auto* owner = parent()) owner->removeChild(this);
}

}  // namespace tessel
