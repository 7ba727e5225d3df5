// The scene interface: every scene (title, stage select, game, sticker album) is a
// display object that the scene controller creates, shows, starts, puts aside and
// deletes through these eight operations.
#pragma once

#include <memory>

#include "platform/event.h"

class IFScene {
 public:
  virtual ~IFScene() = default;

  // Builds the screen and adds play_loop to the per-frame event.
  virtual void _start() = 0;
  // The scene's frame logic; the scene adds it to the per-frame event itself.
  virtual void play_loop(platform::Event& event) = 0;
  // The scene is being left: drop play_loop, touch registrations and ads, stop clips.
  virtual void _remove() = 0;
  // The curtain is closed: release children and references.
  virtual void _delete() = 0;
  // Put aside as a waiting scene.
  virtual void _taiki() = 0;
  // Back from waiting.
  virtual void _fukki() = 0;
  // The application is suspended.
  virtual void _chudan() = 0;
  // The application is back.
  virtual void _active() = 0;
};

using ScenePtr = std::shared_ptr<IFScene>;
