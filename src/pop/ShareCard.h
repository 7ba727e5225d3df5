// The picture handed to the share sheet with a share text: a 795 x 565 card on
// opaque white, drawn from a capture layout that stays hidden on screen.
#pragma once

#include "platform/bitmap_data.h"
#include "platform/display_object.h"

namespace ShareCard {

constexpr int WIDTH = 795;
constexpr int HEIGHT = 565;
// Where the layout's origin lies on the card.
constexpr double ORIGIN_X = 397.5;
constexpr double ORIGIN_Y = 282.925;

// Draws the layout as if it were shown, whatever its own visibility.
platform::BitmapDataPtr draw(const platform::DisplayObject& layout);

}  // namespace ShareCard
