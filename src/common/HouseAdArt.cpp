/*
 * Looks up house-ad art by class name and fits the stage size to the shape of the screen.
 */
#include "common/HouseAdArt.h"

#include "Main.h"
#include "platform/device_facts.h"
#include "platform/library.h"
#include "tessel/core/ArtPieces.h"
#include "tessel/core/Log.h"

namespace HouseAdArt {

const platform::ClipSymbol* artOf(const std::string& className, const std::string& drawnEmpty) {
  return tessel::artOrWarn(className, className, "no art; " + drawnEmpty + " is drawn empty");
}

DisplaySize displaySize() {
  const platform::DeviceFacts& device = platform::deviceFacts();
  const double resX = device.screenResolutionX, resY = device.screenResolutionY;
  double w = Main::stageWidth, h = Main::stageHeight;
  // Cross-multiplying compares the two shapes without dividing. A 640 by 960 stage on a 1080 by
  // 1920 screen keeps its width and grows to about 1138 high; unknown resolutions leave it
  // unchanged.
  if (resX > 0 && resY > 0 && resY * Main::stageWidth != resX * Main::stageHeight) {
    if (resY * Main::stageWidth < resX * Main::stageHeight) w = resX / resY * Main::stageHeight;
    else h = resY / resX * Main::stageWidth;
  }
  if (device.os.find("Windows") != std::string::npos) {
    w = Main::stageWidth;
    h = Main::stageHeight;
  }
  return {w, h};
}

}  // namespace HouseAdArt
