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
#include "platform/script/script_hooks.h"

namespace platform {

class Runtime;

struct AppCallbacks {
  // Builds the root object (the application object); may throw to stop start-up.
  std::function<DisplayObjectPtr()> createRoot;
  // Runs after the root is gone and before the runtime ends.
  std::function<void()> beforeRuntimeEnds;
};

// Runs the program; returns its exit status. hooks may be null.
int runApp(const AppOptions& options, const AppCallbacks& callbacks, ScriptHooks* hooks);

// Draws the stage into a 640 x 1120 picture.
Surface renderStage(Runtime& runtime, bool debugFrames);
// The same into a picture that is reused from frame to frame.
void renderStageInto(Runtime& runtime, bool debugFrames, Surface& into);

// The assets folder: the option, else the one the build knows.
std::string assetsFolder(const AppOptions& options);

}  // namespace platform
