// Real sound through SDL_mixer: a generated placeholder per name (a short tone for an
// effect, a small tune for music), deterministic per name, on mixer channels with a
// volume each. Falls back to SDL's dummy audio driver when there is no sound card.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.h"

struct Mix_Chunk;

namespace platform {

class SdlSoundDevice : public SoundDevice {
 public:
  // Null when no audio device at all can be opened.
  static std::unique_ptr<SdlSoundDevice> open();
  ~SdlSoundDevice() override;

  double lengthOf(const std::string& name, bool music) override;
  int start(const std::string& name, bool music, double startMs, int loops, double volume) override;
  void stop(int handle) override;
  void setVolume(int handle, double volume) override;
  double position(int handle) override;
  bool finished(int handle) override;
  void stopAll() override;

  // The samples of a placeholder (16-bit stereo at 44.1 kHz), as generated.
  static std::vector<int16_t> makePlaceholder(const std::string& name, bool music);

 private:
  SdlSoundDevice() = default;
  struct Voice {
    int handle;
    int channel;
    Mix_Chunk* chunk;  // a view into the samples from the start position
    double length;
    double startMs;
    double startTicks;
    int loops;
  };
  Voice* find(int handle);
  void release(Voice& v);
  std::map<std::string, std::vector<int16_t>> samples_;
  std::vector<Voice> voices_;
  int next_ = 1;
};

}  // namespace platform
