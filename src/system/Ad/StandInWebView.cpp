/*
 * Draws a placeholder panel per view in a shared stage layer and imitates a browser's events.
 * create() builds the panel and counts the view, dispose() undoes both, and disposeService()
 * removes the layer when the count is zero. Load answers are deferred by a zero-delay timer and
 * carry a serial number, so a newer load, a stop or a disposal silently cancels them.
 */
#include "system/Ad/StandInWebView.h"

#include "platform/mouse_event.h"
#include "platform/net/url_policy.h"
#include "platform/runtime.h"
#include "platform/timer.h"
#include "system/MainShori.h"

namespace {

int& liveCount() {
  static int count = 0;
  return count;
}

std::shared_ptr<platform::Sprite> layer(bool create) {
  platform::Stage& stage = platform::Runtime::current().stage();
  auto found = std::dynamic_pointer_cast<platform::Sprite>(stage.getChildByName(StandInWebView::LAYER_NAME));
  if (found || !create) return found;
  auto made = std::make_shared<platform::Sprite>();
  made->name = StandInWebView::LAYER_NAME;
  made->mouseEnabled = false;
  stage.addChild(made);
  return made;
}

// Device pixels back to stage units for drawing.
double stagePerPixel() { return MainShori::screenScale > 0 ? 1 / MainShori::screenScale : 1; }

StandInWebView::Maker& maker() {
  static StandInWebView::Maker made;
  return made;
}

}  // namespace

void StandInWebView::setMaker(Maker make) { maker() = std::move(make); }

std::shared_ptr<StandInWebView> StandInWebView::create(const platform::Rect& viewPort) {
  // The constructor is protected, so std::make_shared cannot reach it and plain new is used. A
  // maker's view gets the same panel and counting as the built-in one.
  std::shared_ptr<StandInWebView> view = maker() ? maker()() : std::shared_ptr<StandInWebView>(new StandInWebView());
  ++liveCount();
  view->panel_ = std::make_shared<platform::Sprite>();
  view->panel_->name = "WebView";
  view->caption_ = std::make_shared<platform::TextField>();
  view->caption_->mouseEnabled = false;
  view->caption_->selectable = false;
  view->caption_->wordWrap = true;
  platform::TextFormat format;
  format.size = 20;
  format.color = 0x334455;
  format.align = "center";
  view->caption_->defaultTextFormat = format;
  view->panel_->addChild(view->caption_);
  // The view owns the panel, and the panel owns this handler; a strong pointer here would form a
  // cycle and keep the view alive.
  std::weak_ptr<StandInWebView> weak = view;
  view->panel_->addEventListener(platform::MouseEvent::CLICK, [weak](platform::Event&) {
    if (auto self = weak.lock()) self->navigate(self->linkTarget());
  });
  layer(true)->addChild(view->panel_);
  view->setViewPort(viewPort);
  return view;
}

void StandInWebView::disposeService() {
  if (liveCount() > 0) return;
  if (auto found = layer(false)) {
    if (auto* owner = found->parent()) owner->removeChild(found.get());
  }
}

int StandInWebView::liveViews() { return liveCount(); }

StandInWebView::~StandInWebView() { dispose(); }

void StandInWebView::setVisible(bool on) {
  visible_ = on;
  if (panel_) panel_->visible = on;
}

void StandInWebView::setViewPort(const platform::Rect& r) {
  viewPort_ = r;
  redraw();
}

void StandInWebView::redraw() {
  if (!panel_) return;
  // The viewport is in device pixels, the panel in stage units: at a screenScale of 2, a width of
  // 600 is drawn as 300.
  const double k = stagePerPixel();
  const double w = viewPort_.width * k, h = viewPort_.height * k;
  panel_->x = viewPort_.x * k;
  panel_->y = viewPort_.y * k;
  panel_->graphics.clear();
  panel_->graphics.lineStyle(2, 0x8899aa);
  panel_->graphics.beginFill(0xeef2f6);
  panel_->graphics.drawRect(0, 0, w, h);
  panel_->graphics.endFill();
  caption_->setWidth(w);
  caption_->setHeight(h);
  caption_->y = h / 2 - 30;
}

void StandInWebView::later(std::function<void(StandInWebView&)> step) {
  // The view may be destroyed or disposed before the timer fires, so the step holds only a weak
  // pointer and checks both. This needs the view to be owned by a shared_ptr.
  std::weak_ptr<EventDispatcher> weak = weak_from_this();
  platform::setTimeout([weak, step] {
    auto self = std::static_pointer_cast<StandInWebView>(weak.lock());
    if (self && !self->disposed_) step(*self);
  }, 0);
}

// Nothing is fetched here, so no page ever loads.
void StandInWebView::loadURL(const std::string& /*url*/) {
  if (disposed_) return;
  answerLater(beginLoad(), [](StandInWebView& v) { v.raise(ERROR); });
}

int StandInWebView::beginLoad() {
  // loads_ only counts requests, while loadSerial_ also moves on stop() and dispose() and so
  // identifies the load still wanted.
  ++loads_;
  return ++loadSerial_;
}

void StandInWebView::answerLater(int load, std::function<void(StandInWebView&)> answer) {
  later([load, answer = std::move(answer)](StandInWebView& v) {
    // If load 1 is followed by load 2 before the timer fires, the serial is 2 and only the second
    // answer runs.
    if (v.loadSerial_ == load) answer(v);
  });
}

void StandInWebView::showPage(const std::string& url, const std::string& title) {
  location_ = url;
  title_ = title;
  if (caption_) caption_->setText(title);
}

void StandInWebView::raise(const std::string& type) {
  platform::Event event(type);
  dispatchEvent(event);
}

// A load in progress is dropped: its answer never comes.
void StandInWebView::stop() { ++loadSerial_; }

std::string StandInWebView::linkTarget() const {
  platform::net::UrlParts parts;
  // An address that cannot be parsed gives an empty target, which navigate() ignores, so the tap
  // does nothing.
  if (!platform::net::parseUrl(location_, parts)) return "";
  std::string root = parts.scheme + "://" + parts.host;
  if (parts.port > 0) root += ":" + std::to_string(parts.port);
  return root + "/";
}

void StandInWebView::navigate(const std::string& url) {
  if (disposed_ || url.empty()) return;
  LocationChangeEvent changing(LOCATION_CHANGING, url);
  dispatchEvent(changing);
  // A listener may dispose the view during the dispatch, so disposed_ is tested again as well as
  // the cancellation.
  if (changing.isDefaultPrevented() || disposed_) return;
  // Set before the event goes out, so listeners that read location() already see the new address.
  location_ = url;
  LocationChangeEvent changed(LOCATION_CHANGE, url);
  dispatchEvent(changed);
  loadURL(url);
}

void StandInWebView::dispose() {
  if (disposed_) return;
  // Set first, so a repeated call, including the destructor's, cannot lower the live count twice.
  disposed_ = true;
  ++loadSerial_;
  --liveCount();
  if (panel_) {
    panel_->removeAllEventListeners(platform::MouseEvent::CLICK);
    if (auto* owner = panel_->parent()) owner->removeChild(panel_.get());
  }
  panel_.reset();
  caption_.reset();
}
