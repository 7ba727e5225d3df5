/*
 * Makes a tone or tune from a name and plays it on SDL_mixer channels. On first use of a name
 * start fills the sample cache, then wraps the wanted part in a chunk and records a voice under a
 * new handle, by which the other calls find it. A voice stays listed after its sound ends, until
 * stop or stopAll releases it.
 */
#include "platform/backend/sdl_sound_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/trace.h"

namespace platform {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 32;

uint32_t nameHash(const std::string& name) {
  uint32_t h = 2166136261u;  // FNV-1a: the same tone for the same name on every machine
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}
}  // namespace

std::vector<int16_t> SdlSoundDevice::makePlaceholder(const std::string& name, bool music) {
  uint32_t h = nameHash(name);
  int frames = static_cast<int>(placeholderLengthMs(name, music) * kRate / 1000);
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  if (!music) {
    // Separate parts of the hash pick pitch and rise: a remainder of 110 gives f0 440, and a step
    // of 4 makes f1 660.
    double f0 = 330 + (h % 600), f1 = f0 * (1.0 + ((h >> 10) % 5) / 8.0);
    for (int i = 0; i < frames; ++i) {
      double t = static_cast<double>(i) / kRate, k = static_cast<double>(i) / frames;
      double f = f0 + (f1 - f0) * k;
      // Fades in over 5 ms and falls to nothing at the end, which keeps clicks out.
      double env = std::min(1.0, t * 200) * (1 - k) * (1 - k);
      auto s = static_cast<int16_t>(std::sin(2 * M_PI * f * t) * env * 9000);
      out[2 * i] = out[2 * i + 1] = s;
    }
    return out;
  }
  // A tune of eight notes from a pentatonic scale, looping seamlessly.
  static const double scale[] = {261.6, 293.7, 329.6, 392.0, 440.0, 523.3, 587.3, 659.3};
  int noteFrames = frames / 8;
  for (int n = 0; n < 8; ++n) {
    // Each note takes its own three hash bits, 24 in all.
    double f = scale[(h >> (n * 3)) % 8];
    for (int i = 0; i < noteFrames; ++i) {
      double t = static_cast<double>(i) / kRate, k = static_cast<double>(i) / noteFrames;
      double env = std::min(1.0, k * 40) * std::min(1.0, (1 - k) * 20);
      // The two sines sum to less than 1.3, so the peak stays under 6500 and fits 16 bits.
      auto s = static_cast<int16_t>((std::sin(2 * M_PI * f * t) + 0.3 * std::sin(4 * M_PI * f * t)) * env * 5000);
      size_t at = static_cast<size_t>(n * noteFrames + i) * 2;
      out[at] = out[at + 1] = s;
    }
  }
  return out;
}

std::unique_ptr<SdlSoundDevice> SdlSoundDevice::open() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    trace(std::string("[platform] <WARNING> audio: ") + SDL_GetError());
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    // No sound card: carry on with SDL's dummy driver, which plays into nothing.
    trace(std::string("[platform] <WARNING> no audio device (") + Mix_GetError() + "); using the dummy driver");
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
      trace(std::string("[platform] <WARNING> dummy audio failed too: ") + Mix_GetError());
      return nullptr;
    }
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlSoundDevice>(new SdlSoundDevice());
}

SdlSoundDevice::~SdlSoundDevice() {
  // The mixer must still be open while chunks are halted and freed.
  stopAll();
  Mix_CloseAudio();
}

SdlSoundDevice::Voice* SdlSoundDevice::find(int handle) {
  for (auto& v : voices_)
    if (v.handle == handle) return &v;
  return nullptr;
}

void SdlSoundDevice::release(Voice& v) {
  // Once this voice has ended the mixer may give its channel to a later one, so the channel is
  // halted only while it still holds this chunk.
  if (v.channel >= 0 && Mix_GetChunk(v.channel) == v.chunk) Mix_HaltChannel(v.channel);
  if (v.chunk) Mix_FreeChunk(v.chunk);  // QuickLoad chunks do not own their samples
  v.chunk = nullptr;
}

double SdlSoundDevice::lengthOf(const std::string& name, bool music) { return placeholderLengthMs(name, music); }

int SdlSoundDevice::start(const std::string& name, bool music, double startMs, int loops, double volume) {
  auto& samples = samples_[name];
  // Chunks point into this vector, so it must not be resized while they live; adding other names
  // leaves it in place.
  if (samples.empty()) samples = makePlaceholder(name, music);
  double length = placeholderLengthMs(name, music);
  startMs = std::clamp(startMs, 0.0, length);
  size_t offsetFrames = static_cast<size_t>(startMs * kRate / 1000);
  size_t totalFrames = samples.size() / 2;
  if (offsetFrames >= totalFrames) offsetFrames = totalFrames ? totalFrames - 1 : 0;
  auto* bytes = reinterpret_cast<Uint8*>(samples.data() + offsetFrames * 2);
  // Four bytes a frame: starting 100 ms into 500 ms leaves 22050 - 4410 frames, 70560 bytes.
  Uint32 len = static_cast<Uint32>((totalFrames - offsetFrames) * 4);
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, len);
  if (!chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loops >= LOOP_FOREVER ? -1 : loops);
  if (channel < 0) {
    Mix_FreeChunk(chunk);
    return -1;
  }
  // The channel is known only once playing starts, and it would otherwise keep its previous
  // sound's volume.
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
  voices_.push_back({next_, channel, chunk, length, startMs, static_cast<double>(SDL_GetTicks()), std::max(0, loops)});
  return next_++;
}

void SdlSoundDevice::stop(int handle) {
  for (auto it = voices_.begin(); it != voices_.end(); ++it) {
    if (it->handle == handle) {
      release(*it);
      voices_.erase(it);
      return;
    }
  }
}

void SdlSoundDevice::setVolume(int handle, double volume) {
  if (Voice* v = find(handle)) Mix_Volume(v->channel, static_cast<int>(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

double SdlSoundDevice::position(int handle) {
  Voice* v = find(handle);
  if (!v) return 0;
  double elapsed = SDL_GetTicks() - v->startTicks + v->startMs;
  // For a 500 ms sound started at 0 with one repeat, 700 ms gives 200, and 1000 or more gives 500.
  // A zero length returns here, before fmod would divide by it.
  if (elapsed >= v->length * (static_cast<double>(v->loops) + 1)) return v->length;
  return std::fmod(elapsed, v->length);
}

bool SdlSoundDevice::finished(int handle) {
  Voice* v = find(handle);
  // An unknown handle counts as finished, and so does a voice whose channel has passed to another
  // chunk.
  return !v || Mix_Playing(v->channel) == 0 || Mix_GetChunk(v->channel) != v->chunk;
}

void SdlSoundDevice::stopAll() {
  Mix_HaltChannel(-1);
  for (auto& v : voices_) release(v);
  voices_.clear();
}

}  // namespace platform
