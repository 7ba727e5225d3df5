/*
 * Plays named sounds through a replaceable device and tells listeners when they end. Sound::play
 * asks the current runtime's device for a handle and wraps it in a SoundChannel, which enters
 * itself in the SoundSystem's list and reaches the device by that handle from then on. A handle of
 * -1 marks a channel that no longer plays and answers position() from its saved value. The null
 * device makes no sound and works out positions from the runtime's clock; the complete event comes
 * only from update().
 */
#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime.h"

namespace platform {

double placeholderLengthMs(const std::string&, bool music) { return music ? 8000 : 600; }

// --- null device ---

NullSoundDevice::Voice* NullSoundDevice::find(int handle) {
  for (auto& v : voices_)
    if (v.handle == handle) return &v;
  return nullptr;
}

double NullSoundDevice::lengthOf(const std::string& name, bool music) { return placeholderLengthMs(name, music); }

int NullSoundDevice::start(const std::string& name, bool music, double startMs, int loops, double volume) {
  double length = lengthOf(name, music);
  // The start is kept within one pass of the sound, and a negative loop count plays it once.
  voices_.push_back({next_, length, std::clamp(startMs, 0.0, length), Runtime::current().clock().now(), std::max(0, loops), false, name});
  records_.push({Record::Kind::Start, name, volume});
  started_.push({started_.endIndex() + 1, name, startMs > 0});
  return next_++;
}

void NullSoundDevice::stop(int handle) {
  if (Voice* v = find(handle)) records_.push({Record::Kind::Stop, v->name, 0});
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.handle == handle; }), voices_.end());
}

void NullSoundDevice::setVolume(int handle, double volume) {
  if (Voice* v = find(handle)) records_.push({Record::Kind::Volume, v->name, volume});
}

double NullSoundDevice::position(int handle) {
  Voice* v = find(handle);
  if (!v) return 0;
  double elapsed = Runtime::current().clock().now() - v->startClock + v->startMs;
  // loops counts the repeats after the first pass, so a 600 ms sound with one loop lasts 1200 ms:
  // at 700 it reports 100, and from 1200 on it reports 600, where fmod alone would give 0 at 1200.
  // The sum is done in double so that a huge loop count cannot overflow int.
  double total = v->length * (static_cast<double>(v->loops) + 1);
  if (elapsed >= total) return v->length;
  return std::fmod(elapsed, v->length);
}

bool NullSoundDevice::finished(int handle) {
  Voice* v = find(handle);
  // A stopped voice has been erased, so an unknown handle counts as finished.
  if (!v) return true;
  double elapsed = Runtime::current().clock().now() - v->startClock + v->startMs;
  return elapsed >= v->length * (static_cast<double>(v->loops) + 1);
}

const RecentWindow<NullSoundDevice::Started>& NullSoundDevice::startedOn(SoundSystem& system) {
  static const RecentWindow<Started> none(0);
  auto* device = dynamic_cast<NullSoundDevice*>(&system.device());
  return device ? device->started() : none;
}

void NullSoundDevice::stopAll() {
  for (const Voice& v : voices_) records_.push({Record::Kind::Stop, v.name, 0});
  voices_.clear();
}

// --- channels ---

SoundChannel::SoundChannel(SoundSystem& system, int handle, std::string name, double volume)
    : system_(&system), handle_(handle), name_(std::move(name)), volume_(volume) {
  system.opened(this);
}

SoundChannel::~SoundChannel() {
  if (SoundSystem* sys = system_) {
    if (handle_ >= 0) sys->device().stop(handle_);
    sys->closed(this);
  }
}

double SoundChannel::position() const {
  SoundSystem* sys = system_;
  if (handle_ < 0 || !sys) return lastPosition_;
  return sys->device().position(handle_);
}

void SoundChannel::setVolume(double volume) {
  volume_ = volume;
  SoundSystem* sys = system_;
  if (handle_ >= 0 && sys) sys->device().setVolume(handle_, volume);
}

void SoundChannel::stop() {
  SoundSystem* sys = system_;
  if (handle_ < 0 || !sys) return;
  // The position is read before the stop, because the null device forgets the voice and would then
  // answer 0.
  lastPosition_ = sys->device().position(handle_);
  sys->device().stop(handle_);
  // From here on update() passes this channel over, so a sound stopped by hand raises no complete
  // event.
  handle_ = -1;
}

// --- sounds ---

Sound::Sound(std::string name, bool music) : name_(std::move(name)), music_(music) {}

double Sound::length() const { return Runtime::current().sound().device().lengthOf(name_, music_); }

SoundChannelPtr Sound::play(double startMs, int loops, double volume) const {
  SoundSystem& sys = Runtime::current().sound();
  int handle = sys.device().start(name_, music_, startMs, loops, volume);
  if (handle < 0) return nullptr;
  return std::make_shared<SoundChannel>(sys, handle, name_, volume);
}

// --- system ---

SoundSystem::SoundSystem() : device_(std::make_unique<NullSoundDevice>()) {}

SoundSystem::~SoundSystem() {
  // A channel kept past its runtime stops reaching for it.
  for (auto* c : channels_) {
    c->handle_ = -1;
    c->system_ = nullptr;
  }
}

void SoundSystem::setDevice(std::unique_ptr<SoundDevice> device) {
  // The open handles belong to the old device, so they are dropped before the new one could be
  // asked about them.
  stopAll();
  device_ = std::move(device);
}

void SoundSystem::opened(SoundChannel* channel) { channels_.push_back(channel); }

void SoundSystem::closed(SoundChannel* channel) { std::erase(channels_, channel); }

void SoundSystem::update() {
  // Collect first: a complete handler may start or drop channels.
  std::vector<std::shared_ptr<EventDispatcher>> ended;
  for (auto* c : channels_) {
    if (c->handle_ >= 0 && device_->finished(c->handle_)) {
      c->lastPosition_ = device_->position(c->handle_);
      device_->stop(c->handle_);
      c->handle_ = -1;
      // The strong reference keeps the channel alive until its own event is sent, even if an
      // earlier handler lets go of it.
      if (auto ref = c->weak_from_this().lock()) ended.push_back(ref);
    }
  }
  for (auto& e : ended) e->dispatchEvent(Event(SoundChannel::SOUND_COMPLETE));
}

bool SoundSystem::playing() const {
  for (auto* c : channels_)
    if (c->handle_ >= 0) return true;
  return false;
}

void SoundSystem::stopAll() {
  for (auto* c : channels_) {
    if (c->handle_ >= 0) c->lastPosition_ = device_->position(c->handle_);
    c->handle_ = -1;
  }
  device_->stopAll();
}

}  // namespace platform
