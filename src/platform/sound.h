// Sound playback: named sounds played on channels with a start position, a loop
// count and a volume; channels report their position and a complete event when they
// end. There is no original sound: the device makes a placeholder tone per name.
//
// A SoundDevice does the playing: the null device keeps positions on the runtime's
// clock (headless runs and tests), the SDL device plays real tones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_dispatcher.h"
#include "platform/recent_window.h"

namespace platform {

class SoundSystem;

class SoundDevice {
 public:
  // A loop count that means: until stopped.
  static constexpr int LOOP_FOREVER = 1 << 30;

  virtual ~SoundDevice() = default;
  // Length of the placeholder of a name, in milliseconds.
  virtual double lengthOf(const std::string& name, bool music) = 0;
  // Starts playing; loops is how many times it repeats after the first time.
  // Returns a handle, or -1 when nothing could play.
  virtual int start(const std::string& name, bool music, double startMs, int loops, double volume) = 0;
  virtual void stop(int handle) = 0;
  virtual void setVolume(int handle, double volume) = 0;
  // Position within the sound, in milliseconds.
  virtual double position(int handle) = 0;
  virtual bool finished(int handle) = 0;
  virtual void stopAll() = 0;
};

// Keeps time on the runtime's clock; plays nothing. It keeps the latest requests and
// the latest started sounds, which tests and scripts look at.
class NullSoundDevice : public SoundDevice {
 public:
  static constexpr size_t KEPT_RECORDS = 1024;
  static constexpr size_t KEPT_STARTS = 4096;
  // How many of the latest requests records() and of the starts started() keep (0: none).
  explicit NullSoundDevice(size_t keptRecords = KEPT_RECORDS, size_t keptStarts = KEPT_STARTS)
      : records_(keptRecords), started_(keptStarts) {}
  double lengthOf(const std::string& name, bool music) override;
  int start(const std::string& name, bool music, double startMs, int loops, double volume) override;
  void stop(int handle) override;
  void setVolume(int handle, double volume) override;
  double position(int handle) override;
  bool finished(int handle) override;
  void stopAll() override;

  // What was asked of the device lately, in order, so tests can follow starts, stops
  // and volume changes the way a listener would hear them.
  struct Record {
    enum class Kind { Start, Stop, Volume };
    Kind kind;
    std::string name;
    double volume;  // the volume after the request (0 for a stop)
  };
  const RecentWindow<Record>& records() const { return records_; }
  void clearRecords() { records_.clear(); }

  struct Started {
    std::uint64_t seq;  // 1 for the first sound of the device; its position in started() + 1
    std::string name;
    // Played on from a position (a pause's resume), not started from the beginning.
    bool resumed = false;
  };
  const RecentWindow<Started>& started() const { return started_; }
  void setKeptStarts(size_t count) { started_.setCapacity(count); }
  // The starts kept by the runtime's device; none when it is not a null device.
  static const RecentWindow<Started>& startedOn(SoundSystem& system);

 private:
  struct Voice {
    int handle;
    double length;
    double startMs;
    double startClock;
    int loops;
    bool stopped;
    std::string name;
  };
  Voice* find(int handle);
  std::vector<Voice> voices_;
  RecentWindow<Record> records_;
  RecentWindow<Started> started_;
  int next_ = 1;
};

// The placeholder lengths every device uses, so headless and window runs agree.
double placeholderLengthMs(const std::string& name, bool music);

class SoundChannel : public EventDispatcher {
 public:
  static inline const std::string SOUND_COMPLETE = "soundComplete";

  SoundChannel(SoundSystem& system, int handle, std::string name, double volume);
  ~SoundChannel() override;

  const std::string& soundName() const { return name_; }
  double position() const;
  double volume() const { return volume_; }
  void setVolume(double volume);
  void stop();
  bool isPlaying() const { return handle_ >= 0; }

 private:
  friend class SoundSystem;
  // Null once the runtime that played it is gone: the system lets go of its channels then.
  SoundSystem* system_;
  int handle_;
  std::string name_;
  double volume_;
  double lastPosition_ = 0;
};

using SoundChannelPtr = std::shared_ptr<SoundChannel>;

// A sound by name. Music loops well; effects are short.
class Sound {
 public:
  explicit Sound(std::string name, bool music = false);
  const std::string& name() const { return name_; }
  double length() const;  // milliseconds
  // Null when the device cannot play (no free channel).
  SoundChannelPtr play(double startMs = 0, int loops = 0, double volume = 1) const;

 private:
  std::string name_;
  bool music_;
};

// What one runtime plays: the device and the open channels.
class SoundSystem {
 public:
  SoundSystem();
  ~SoundSystem();

  void setDevice(std::unique_ptr<SoundDevice> device);
  SoundDevice& device() { return *device_; }

  // Called by the frame loop: channels that ended raise their complete event.
  void update();
  // Stops every channel (the platform's global stop).
  void stopAll();
  // Whether a channel still plays (its end is yet to be told).
  bool playing() const;

 private:
  friend class SoundChannel;
  void opened(SoundChannel* channel);
  void closed(SoundChannel* channel);
  std::unique_ptr<SoundDevice> device_;
  std::vector<SoundChannel*> channels_;
};

}  // namespace platform
