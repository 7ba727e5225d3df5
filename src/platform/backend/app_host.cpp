/*
 * Brings the program up, runs it in a window or headless, and takes it down again. runApp loads
 * the art first, then makes the runtime, the font engine, the window if one is wanted, and the
 * root object. A failure on the way returns 3; otherwise the run's own status is returned. The
 * drawing functions paint the stage into a Surface in memory, which writeStageShot saves.
 */
#include "platform/backend/app_host.h"
#include "art_pack_path.h"
#include "asset_dir.h"

#include <algorithm>
#include <iostream>

#include "platform/backend/sdl_window.h"
#include "platform/backend/startup_notice.h"
#include "platform/backend/ttf_font_engine.h"
#include "platform/device_facts.h"
#include "platform/library.h"
#include "platform/render/canvas.h"
#include "platform/render/display_renderer.h"
#include "platform/runtime.h"
#include "platform/trace.h"

namespace platform {

namespace {

int runHeadless(const AppOptions& options, const AppCallbacks& callbacks, Runtime& runtime) {
  int status = 0;
  if (callbacks.driveHeadless) {
    status = callbacks.driveHeadless(runtime);
  } else {
    // Without a frame count the run stops after 240 steps; a count of 0 takes none. A requested
    // exit ends it sooner.
    long frames = options.frames >= 0 ? options.frames : 240;
    for (long i = 0; i < frames && !runtime.app().exitRequested; ++i) runtime.step();
  }
  // A failed picture turns only a status of 0 into 1, so an earlier failure keeps its own number.
  if (!options.shotPath.empty() && !writeStageShot(runtime, options.debug, options.shotPath) && status == 0) status = 1;
  return status;
}

}  // namespace

std::string assetsFolder(const AppOptions& options) {
  return options.assetsDir.empty() ? std::string(PIPO_ASSET_DIR) : options.assetsDir;
}

void renderStageInto(Runtime& runtime, bool debugFrames, Surface& into) {
  Stage& stage = runtime.stage();
  // A picture that already has the right size keeps its memory.
  if (into.width != Stage::WIDTH || into.height != Stage::HEIGHT) into = Surface(Stage::WIDTH, Stage::HEIGHT);
  // Sets the top byte so the background is opaque: 0x336699 becomes 0xff336699.
  std::fill(into.pixels.begin(), into.pixels.end(), 0xff000000 | stage.color);
  Canvas canvas(into);
  canvas.showFrames = debugFrames;
  renderDisplayObject(stage, canvas, Matrix{}, ColorTransform{}, 1.0, true);
}

Surface renderStage(Runtime& runtime, bool debugFrames) {
  Surface surface;
  renderStageInto(runtime, debugFrames, surface);
  return surface;
}

bool writeStageShot(Runtime& runtime, bool debugFrames, const std::string& path) {
  Surface s = renderStage(runtime, debugFrames);
  bool ok = writePngFile(s, path);
  if (!ok) trace("[platform] <ERROR> cannot write the picture " + path);
  return ok;
}

int runApp(const AppOptions& options, const AppCallbacks& callbacks) {
  if (!options.os.empty()) DeviceFacts::forName(options.os, deviceFacts());
  try {
    std::string pack = options.artPackPath.empty() ? std::string(PIPO_ART_PACK) : options.artPackPath;
    Library::global().loadPack(pack, assetsFolder(options) + "/art");
  } catch (const ManifestError& e) {
    tellStartupProblem(options, std::string("the art manifest does not load: ") + e.what());
    return 3;
  }
  Runtime runtime;
  // The font engine is handed over as a plain pointer while fonts owns it, so each return below
  // first sets it back to null. Without a font the run still goes on.
  auto fonts = TtfFontEngine::open(options.fontPath);
  if (fonts) setFontEngine(fonts.get());

  std::unique_ptr<SdlWindow> window;
  runtime.waitForNetwork = options.headless;
  if (!options.headless) {
    window = SdlWindow::open(runtime);
    if (!window) {
      std::cerr << "pipo: no window can be opened here; use --headless\n";
      setFontEngine(nullptr);
      return 3;
    }
  }
  DisplayObjectPtr root;
  try {
    if (callbacks.createRoot) root = callbacks.createRoot();
  } catch (const std::exception& e) {
    tellStartupProblem(options, std::string("start-up failed: ") + e.what());
    // Called here too, since createRoot may have done part of its work before it threw.
    if (callbacks.beforeRuntimeEnds) callbacks.beforeRuntimeEnds();
    setFontEngine(nullptr);
    return 3;
  }
  if (root) runtime.stage().addChild(root);
  // A null window means headless here: a window that failed to open has already returned.
  int status = window ? window->run(options) : runHeadless(options, callbacks, runtime);
  // The local reference and the stage's children are both let go before the callback, which
  // expects the root to be gone.
  window.reset();
  root.reset();
  runtime.stage().removeChildren();
  if (callbacks.beforeRuntimeEnds) callbacks.beforeRuntimeEnds();
  setFontEngine(nullptr);
  return status;
}

}  // namespace platform
