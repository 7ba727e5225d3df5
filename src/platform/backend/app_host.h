// Starts the game on one of the two back ends: the SDL window, or headless (no
// display, no sound card, a virtual clock, as fast as the machine runs). Both load
// the art, find the Japanese font, build the root object and draw the same pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/app_options.h"
#include "platform/display_object.h"
#include "platform/render/surface.h"

namespace platform {

class Runtime;

struct AppCallbacks {
  // Builds the root object (the application object); may throw to stop start-up.
  std::function<DisplayObjectPtr()> createRoot;
  // Runs after the root is gone and before the runtime ends.
  std::function<void()> beforeRuntimeEnds;
  // Drives a headless run in place of its frame count (the scripted-run program's
  // runner); returns the run's status. The --shot picture is taken after it.
  std::function<int(Runtime&)> driveHeadless;
};

// Runs the program; returns its exit status.
int runApp(const AppOptions& options, const AppCallbacks& callbacks);

// Writes the stage's picture as a PNG file; false (and a log line) when it cannot.
bool writeStageShot(Runtime& runtime, bool debugFrames, const std::string& path);

// Draws the stage into a 640 x 1120 picture.
Surface renderStage(Runtime& runtime, bool debugFrames);
// The same into a picture that is reused from frame to frame.
void renderStageInto(Runtime& runtime, bool debugFrames, Surface& into);

// The assets folder: the option, else the one the build knows.
std::string assetsFolder(const AppOptions& options);

}  // namespace platform
