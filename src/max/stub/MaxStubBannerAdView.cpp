/*
 * Builds the banner's fixed slot and a movable panel inside it. The timer and the tap both move
 * the panel through applyPlacement, which records the index from which the next tap goes on. The
 * timer is created stopped; the owner starts it when the banner is shown and stops it when it is
 * hidden.
 */
#include "max/stub/MaxStubBannerAdView.h"

#include "max/stub/MaxStubLabel.h"
#include "platform/mouse_event.h"
#include "tessel/utility/Random.h"

MaxStubBannerAdView::MaxStubBannerAdView(const std::string& title, const std::string& adUnitId, double adScale,
                                         double autoRefreshInterval)
    : adScale_(adScale),
      adWidth_(static_cast<int>(BANNER_WIDTH * adScale)),
      adHeight_(static_cast<int>(BANNER_HEIGHT * adScale)),
      interval_(autoRefreshInterval) {
  name = "Max_320x50";
  graphics.beginFill(0x000000, 0.5);
  graphics.drawRect(0, 0, adWidth_, adHeight_);
  graphics.endFill();

  const double small = 0.7;
  // Full size, then small at the top and small at the bottom, both centred. At scale 2 the slot is
  // 640 by 100, so the small panel is 448 by 70, with x 96 and y 0 or 30.
  placements_ = {{1, 0, 0},
                 {small, (adWidth_ - small * adWidth_) / 2, 0},
                 {small, (adWidth_ - small * adWidth_) / 2, adHeight_ - small * adHeight_}};

  panel_ = std::make_shared<platform::Sprite>();
  panel_->graphics.beginFill(0xf7f7f7);
  panel_->graphics.drawRect(0, 0, adWidth_, adHeight_);
  panel_->graphics.endFill();
  auto titleLabel = maxstub::makeLabel(
      title + " (" + std::to_string(adWidth_) + "x" + std::to_string(adHeight_) + ")", 20, adWidth_, 0x222222);
  titleLabel->y = adHeight_ / 2.0 - titleLabel->fieldHeight();
  auto unitLabel = maxstub::makeLabel("AdUnitId: " + adUnitId, 20, adWidth_, 0x222222);
  unitLabel->y = adHeight_ / 2.0;
  panel_->addChild(titleLabel);
  panel_->addChild(unitLabel);
  addChild(panel_);
  tapId_ = panel_->addEventListener(platform::MouseEvent::MOUSE_UP, [this](platform::Event&) { onTap(); });
  applyPlacement(placementIndex_);

  // The interval is in seconds, the timer's delay in milliseconds: 15 becomes 15000.
  timer_ = std::make_shared<platform::Timer>(interval_ * 1000);
  tickId_ = timer_->addEventListener(platform::TimerEvent::TIMER,
                                     [this](platform::Event&) { applyPlacement(tessel::Random::range(0, 2)); });
}

MaxStubBannerAdView::~MaxStubBannerAdView() {
  // The tick handler captures this view, so the timer must not run on after it.
  if (timer_) timer_->stop();
}

void MaxStubBannerAdView::applyPlacement(int index) {
  placementIndex_ = index;
  if (!panel_) return;
  const Placement& p = placements_[index];
  panel_->scaleX = panel_->scaleY = p.scale;
  panel_->x = p.x;
  panel_->y = p.y;
}

void MaxStubBannerAdView::onTap() {
  if (timer_) timer_->reset();
  // Taps cycle through the placements in order: from the initial 1 to 2, then 0, then 1.
  applyPlacement((placementIndex_ + 1) % static_cast<int>(placements_.size()));
}

void MaxStubBannerAdView::startAutoRefresh() {
  if (timer_) timer_->start();
}

void MaxStubBannerAdView::stopAutoRefresh() {
  if (timer_) timer_->stop();
}

void MaxStubBannerAdView::setAutoRefreshInterval(double sec) {
  interval_ = sec;
  if (!timer_) return;
  // Remembered before the stop, so that a running refresh restarts with the new delay and a
  // stopped one stays stopped.
  const bool running = timer_->running();
  timer_->stop();
  timer_->delay = sec * 1000;
  if (running) timer_->start();
}

void MaxStubBannerAdView::dispose() {
  // Both listeners capture this view and are removed before their pointers are dropped. The checks
  // allow a second call, and the start and stop methods then do nothing.
  if (timer_) {
    timer_->stop();
    timer_->removeEventListener(platform::TimerEvent::TIMER, tickId_);
    timer_.reset();
  }
  if (panel_) {
    panel_->removeEventListener(platform::MouseEvent::MOUSE_UP, tapId_);
    panel_->removeChildren();
    panel_->graphics.clear();
  }
  removeChildren();
  panel_.reset();
  graphics.clear();
}
