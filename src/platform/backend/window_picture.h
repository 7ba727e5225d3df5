// The stage picture as the window shows it: the 640 x 1120 stage fitted whole into the
// window (aspect kept, centred, black bands around it). Each window pixel is the
// average of the stage pixels it covers, so a stroke thinner than a window pixel
// comes out lighter but is never dropped, as a nearest-pixel scale drops the thin
// strokes of small text (the long-vowel mark of a label) in a small window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/surface.h"

namespace platform {

struct WindowView {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where the stage lies in a window of the given size in pixels.
WindowView fitStage(int windowWidth, int windowHeight);

class WindowPicture {
 public:
  // Draws the stage picture into a window's pixels: rows of 0xffRRGGBB, pitch pixels
  // apart. The stage is opaque, so its premultiplied pixels are its colours.
  void draw(const Surface& stage, uint32_t* pixels, int width, int height, int pitch);
  // The same into a picture of the window's size (tests, screenshots).
  Surface draw(const Surface& stage, int width, int height);
  // Where the last draw put the stage.
  const WindowView& view() const { return view_; }

 private:
  // One destination pixel along an axis: the first source pixel it covers and the
  // weight of each covered pixel, in 256ths that add up to 256.
  struct Taps {
    int first = 0;
    int count = 0;
    int weightsAt = 0;
  };
  struct Axis {
    int from = 0, to = 0;
    std::vector<Taps> taps;
    std::vector<uint32_t> weights;
    void prepare(int sourceLength, int destLength);
  };

  WindowView view_;
  Axis across_, down_;
  std::vector<uint32_t> rows_;  // the stage scaled down its height, at full width
};

}  // namespace platform
