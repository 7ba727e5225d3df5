#include "pop/ShareCard.h"

#include "platform/geom.h"

namespace ShareCard {

platform::BitmapDataPtr draw(const platform::DisplayObject& layout) {
  auto card = std::make_shared<platform::BitmapData>(WIDTH, HEIGHT, false, 0xffffffff);
  // The layout is drawn as the root of the picture, so its own hiding does not count.
  card->draw(layout, platform::Matrix::fromTransform(ORIGIN_X, ORIGIN_Y, 1, 1, 0));
  return card;
}

}  // namespace ShareCard
