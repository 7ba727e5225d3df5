// What the two house-ad screens (the app wall and the full-screen ad) share: their art
// looked up with a warning when it is missing, and the display's size in stage units.
#pragma once

#include <memory>
#include <string>

#include "platform/movie_clip.h"

namespace HouseAdArt {

// The screen's art, or null with a warning naming what then stays empty.
const platform::ClipSymbol* artOf(const std::string& className, const std::string& drawnEmpty);

struct DisplaySize {
  double width;
  double height;
};

// The display in stage units: the stage widened or heightened to the screen's shape
// (on Windows always the stage itself).
DisplaySize displaySize();

}  // namespace HouseAdArt
