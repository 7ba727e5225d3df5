/*
 * Draws a panel with two text lines and five buttons and reports through a single callback how the
 * ad ended. Each button gets its pair of rewarded and failed flags when it is made, and press
 * hands that pair on. The two setUse methods only switch the visibility of three buttons; the x
 * and failed buttons are touched by neither.
 */
#include "max/stub/MaxStubVideoAdView.h"

#include "max/stub/MaxStubLabel.h"
#include "platform/mouse_event.h"

namespace {
constexpr double kButtonW = 250, kButtonH = 50, kXSize = 50;
}  // namespace

MaxStubVideoAdView::MaxStubVideoAdView(double width, double height) {
  name = "Max_VIDEO_AD";
  // Opaque and over the whole stage: every touch lands here while it is shown.
  graphics.beginFill(0xf2f2f2);
  graphics.drawRect(0, 0, width, height);
  graphics.endFill();

  // The layout hangs from the middle: with a height of 1000 the id line starts at y 400 and the
  // title ends 5 above it, at 395.
  const double middle = height / 2;
  adUnitIdLabel_ = maxstub::makeLabel("AdUnitId: xxxxx", 20, width, 0x222222);
  adUnitIdLabel_->y = middle - 100;
  titleLabel_ = maxstub::makeLabel("xxxxx (VideoAd)", 20, width, 0x222222);
  titleLabel_->y = adUnitIdLabel_->y - 5 - titleLabel_->fieldHeight();
  addChild(titleLabel_);
  addChild(adUnitIdLabel_);

  const double row = middle + 50;
  xButton_ = addButton("xButton", "×", kXSize, kXSize, 40, width - 20 - kXSize, 20, false, false);
  // The close button shares its row with the next two: at width 640 it covers x 195 to 445, reward
  // 60 to 310 and cancel 330 to 580. They overlap, so a setUse method has to choose between them.
  closeButton_ = addButton("closeButton", "閉じる", kButtonW, kButtonH, 26, (width - kButtonW) / 2, row, false, false);
  rewardButton_ = addButton("rewardButton", "最後まで視聴した", kButtonW, kButtonH, 26, width / 2 - 10 - kButtonW, row,
                            true, false);
  cancelButton_ =
      addButton("cancelButton", "視聴を中断した", kButtonW, kButtonH, 26, width / 2 + 10, row, false, false);
  failedButton_ = addButton("failedButton", "再生失敗した", kButtonW, kButtonH, 26, (width - kButtonW) / 2,
                            row + kButtonH + 50, false, true);
}

MaxStubVideoAdView::~MaxStubVideoAdView() = default;

std::shared_ptr<platform::Sprite> MaxStubVideoAdView::addButton(const std::string& buttonName,
                                                                const std::string& caption, double w, double h,
                                                                double size, double x, double y, bool rewarded,
                                                                bool failed) {
  auto button = maxstub::makeButton(caption, w, h, size);
  button->name = buttonName;
  button->x = x;
  button->y = y;
  // The listener holds a bare this, so it must not outlive the view; dispose takes it off each
  // button.
  button->addEventListener(platform::MouseEvent::MOUSE_DOWN,
                           [this, rewarded, failed](platform::Event&) { press(rewarded, failed); });
  addChild(button);
  return button;
}

void MaxStubVideoAdView::press(bool rewarded, bool failed) {
  // Moved out and cleared before the call, so a second press reports nothing, and the callback may
  // set a new one or dispose of the view while it runs.
  auto callback = std::move(closeCallback_);
  closeCallback_ = nullptr;
  if (callback) callback(rewarded, failed);
}

void MaxStubVideoAdView::setTitle(const std::string& title) {
  if (titleLabel_) titleLabel_->setText(title + " (VideoAd)");
}

void MaxStubVideoAdView::setAdUnitId(const std::string& adUnitId) {
  if (adUnitIdLabel_) adUnitIdLabel_->setText("AdUnitId: " + adUnitId);
}

void MaxStubVideoAdView::setUseRewardAndCancelButton() {
  // One button stands for all: dispose resets them together, so after it this does nothing.
  if (!closeButton_) return;
  closeButton_->visible = false;
  rewardButton_->visible = true;
  cancelButton_->visible = true;
}

void MaxStubVideoAdView::setUseCloseButton() {
  if (!closeButton_) return;
  closeButton_->visible = true;
  rewardButton_->visible = false;
  cancelButton_->visible = false;
}

void MaxStubVideoAdView::dispose() {
  closeCallback_ = nullptr;
  // Loops over the addresses of the members so that reset empties the members themselves; a second
  // dispose finds them null and skips the listeners.
  for (auto* button : {&xButton_, &closeButton_, &rewardButton_, &cancelButton_, &failedButton_}) {
    if (*button) (*button)->removeAllEventListeners(platform::MouseEvent::MOUSE_DOWN);
    button->reset();
  }
  titleLabel_.reset();
  adUnitIdLabel_.reset();
  removeChildren();
  graphics.clear();
}
