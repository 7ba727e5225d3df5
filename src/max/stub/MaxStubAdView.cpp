/*
 * Draws the rectangle's placeholder once, in the constructor, and keeps its two labels so that
 * their texts can be read back until dispose.
 */
#include "max/stub/MaxStubAdView.h"

#include "max/stub/MaxStubLabel.h"

namespace {
std::string whole(double v) { return std::to_string(static_cast<int>(v)); }
}  // namespace

MaxStubAdView::MaxStubAdView(const std::string& title, const std::string& adUnitId, double width, double height,
                             double adScale)
    : adScale_(adScale), adWidth_(static_cast<int>(width * adScale)), adHeight_(static_cast<int>(height * adScale)) {
  // The name carries the unscaled size, the title the scaled one: 300 by 250 at scale 2 is named
  // "Max_300x250" and titled "(600x500)".
  name = "Max_" + whole(width) + "x" + whole(height);
  graphics.beginFill(0x000000, 0.5);
  graphics.drawRect(0, 0, adWidth_, adHeight_);
  graphics.endFill();
  titleLabel_ = maxstub::makeLabel(title + " (" + std::to_string(adWidth_) + "x" + std::to_string(adHeight_) + ")", 16,
                                   adWidth_, 0xffffff);
  // The labels sit either side of the middle line, 2 pixels away from it.
  titleLabel_->y = adHeight_ / 2.0 - titleLabel_->fieldHeight() - 2;
  adUnitIdLabel_ = maxstub::makeLabel("AdUnitId: " + adUnitId, 16, adWidth_, 0xffffff);
  adUnitIdLabel_->y = adHeight_ / 2.0 + 2;
  addChild(titleLabel_);
  addChild(adUnitIdLabel_);
}

void MaxStubAdView::dispose() {
  removeChildren();
  titleLabel_.reset();
  adUnitIdLabel_.reset();
  graphics.clear();
}
