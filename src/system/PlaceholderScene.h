// A scene that only shows its name: the title, stage-select, game and sticker-album
// scenes stand as these until their own screens are built. It carries the scene
// operations as every scene does (play_loop on the per-frame event while started).
#pragma once

#include <cstdint>
#include <string>

#include "platform/event_dispatcher.h"
#include "platform/movie_clip.h"
#include "system/IFScene.h"

class PlaceholderScene : public platform::MovieClip, public IFScene {
 public:
  PlaceholderScene(std::string sceneName, std::uint32_t colour);
  ~PlaceholderScene() override;

  void _start() override;
  void play_loop(platform::Event& event) override;
  void _remove() override;
  void _delete() override;
  void _taiki() override;
  void _fukki() override;
  void _chudan() override;
  void _active() override;

  const std::string& sceneName() const { return sceneName_; }
  // play_loop is on the per-frame event.
  bool isLooping() const { return loopId_ != 0; }

 private:
  void addLoop();
  void removeLoop();
  void closeAds();

  std::string sceneName_;
  platform::ListenerId loopId_ = 0;
};
