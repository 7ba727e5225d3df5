/*
 * Holds the text, button label and handler of the error panel, and hands the drawing to a view
 * that can be swapped. Clicks travel back through the view's pressed callback, which attach()
 * points at this panel and detach() clears. Because the content is kept here and not in the view,
 * setView() can redraw a panel that is already up.
 */
#include "system/SaveErrorPanel.h"

#include <utility>

#include "tessel/core/Log.h"

namespace {
// Built on the first call, so it is ready whichever file's static initialisation asks for it
// first.
std::shared_ptr<SaveErrorPanelView>& defaultView() {
  static std::shared_ptr<SaveErrorPanelView> view;
  return view;
}
}  // namespace

SaveErrorPanel::SaveErrorPanel() : view_(defaultView() ? defaultView() : std::make_shared<UndrawnSaveErrorPanelView>()) {
  attach();
}

SaveErrorPanel::~SaveErrorPanel() { detach(); }

void SaveErrorPanel::attach() {
  view_->pressed = [this] { pressButton(); };
}

// A view shared with a later panel must not call back into this one.
void SaveErrorPanel::detach() { view_->pressed = nullptr; }

void SaveErrorPanel::show(const std::string& message, const std::string& buttonLabel, Handler handler) {
  // A handler given without a label is dropped: there would be no button to run it.
  handler_ = buttonLabel.empty() ? Handler{} : std::move(handler);
  message_ = message;
  buttonLabel_ = buttonLabel;
  shown_ = true;
  std::string line = "disp_err_pop() @ " + message_;
  if (!buttonLabel_.empty()) line += " [" + buttonLabel_ + "]";
  tessel::Log::logError("OneSQL", line);
  view_->show(message_, buttonLabel_);
}

void SaveErrorPanel::hide() {
  if (!shown_) return;
  shown_ = false;
  message_.clear();
  buttonLabel_.clear();
  handler_ = {};
  tessel::Log::logInfo("OneSQL", "disp_err_pop() @ The panel is taken away.");
  view_->hide();
}

void SaveErrorPanel::pressButton() {
  if (!shown_ || !hasButton() || !handler_) return;
  // The handler may put up the next panel, which replaces handler_ while it runs.
  Handler current = handler_;
  current();
}

void SaveErrorPanel::setView(std::shared_ptr<SaveErrorPanelView> view) {
  if (!view) view = std::make_shared<UndrawnSaveErrorPanelView>();
  // Cleared before the swap, since afterwards nothing here reaches the old view.
  view_->hide();
  detach();
  view_ = std::move(view);
  attach();
  if (shown_) view_->show(message_, buttonLabel_);
}

void SaveErrorPanel::setDefaultView(std::shared_ptr<SaveErrorPanelView> view) { defaultView() = std::move(view); }
