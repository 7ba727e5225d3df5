// Tables that a puzzle stage writes as data: its sound cues (clip C at frame N plays
// or stops sound S) and its frame watches (clip C at frame N runs an action). The
// stage lists the entries once in _start; the frame tests every entry once a frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/movie_clip.h"

class SoundMaster;

// Where a cue or watch fires: a frame number, or a frame label.
struct CueAt {
  CueAt(int frameNo) : frame(frameNo) {}                 // NOLINT: written as a bare number in tables
  CueAt(const char* text) : label(text) {}               // NOLINT: written as a bare label in tables
  // With latest, the label counts on every frame after it up to the next label.
  static CueAt latestLabel(std::string text) {
    CueAt at(text.c_str());
    at.latest = true;
    return at;
  }
  // At, or once past, the frame (a clip that may skip over it while the stage is paused).
  static CueAt from(int frameNo) {
    CueAt at(frameNo);
    at.orLater = true;
    return at;
  }
  // The clip's last frame, or its last frame but one.
  static CueAt last(int before = 0) {
    CueAt at(0);
    at.fromEnd = before + 1;
    return at;
  }

  bool matches(const platform::MovieClip& clip) const;

  int frame = 0;
  std::string label;
  bool latest = false;
  bool orLater = false;
  int fromEnd = 0;  // 1: the last frame, 2: the last but one
};

// Extra gate of an entry beside its frame.
enum class CueIf { Always, Shown };
enum class CueDo { Play, Stop };

struct SoundCue {
  std::string clip;  // instance path below the stage ("zenbu.pipoMado")
  CueAt at;
  std::string sound;
  CueIf gate = CueIf::Always;
  std::function<bool()> when = nullptr;  // a further condition (a step, a once flag)
  CueDo action = CueDo::Play;
};

struct FrameWatch {
  std::string clip;
  CueAt at;
  std::function<void()> action;
  CueIf gate = CueIf::Always;
  std::function<bool()> when = nullptr;
};

// The cue and watch tables with their clips found. Missing clips were reported by the
// stage's findClip and stand in as empty clips, which never reach a cue frame.
class StageCueTable {
 public:
  using Finder = std::function<std::shared_ptr<platform::MovieClip>(const std::string&)>;

  void setCues(const std::vector<SoundCue>& cues, const Finder& find);
  void addCue(const SoundCue& cue, const Finder& find);
  void setWatches(const std::vector<FrameWatch>& watches, const Finder& find);
  void addWatch(const FrameWatch& watch, const Finder& find);

  // Every cue whose clip stands on its frame plays (or stops) its sound.
  void runCues(SoundMaster* sound) const;
  // Every watch whose clip stands on its frame runs its action.
  void runWatches() const;
  void clear();

 private:
  template <class Entry>
  struct Bound {
    Entry entry;
    std::shared_ptr<platform::MovieClip> clip;
    bool due() const;
  };
  std::vector<Bound<SoundCue>> cues_;
  std::vector<Bound<FrameWatch>> watches_;
};
