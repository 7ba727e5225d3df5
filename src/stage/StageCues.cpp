/*
 * Binds each sound cue and frame watch to its clip once, when it is added, and later tests the
 * bound entries against where the clips stand. The set methods replace a table and the add methods
 * extend it; due decides for both tables.
 */
#include "stage/StageCues.h"

#include "lib/SoundMaster.h"
#include "stage/FramePass.h"

// A label wins over a count from the end, and that over a plain frame number. In a clip of 40
// frames, fromEnd 1 matches frame 40 and fromEnd 2 matches 39.
bool CueAt::matches(const platform::MovieClip& clip) const {
  if (!label.empty()) return (latest ? clip.currentLabel() : clip.currentFrameLabel()) == label;
  if (fromEnd > 0) return clip.currentFrame() == clip.totalFrames() - (fromEnd - 1);
  return orLater ? atOrPast(clip, frame) : clip.currentFrame() == frame;
}

// The null test comes first because the later tests use the clip. The entry's own condition comes
// last, so it is asked only on a matching frame.
template <class Entry>
bool StageCueTable::Bound<Entry>::due() const {
  if (!clip) return false;
  if (entry.gate == CueIf::Shown && !clip->visible) return false;
  if (!entry.at.matches(*clip)) return false;
  return !entry.when || entry.when();
}

void StageCueTable::setCues(const std::vector<SoundCue>& cues, const Finder& find) {
  cues_.clear();
  for (auto& c : cues) addCue(c, find);
}

void StageCueTable::addCue(const SoundCue& cue, const Finder& find) { cues_.push_back({cue, find(cue.clip)}); }

void StageCueTable::setWatches(const std::vector<FrameWatch>& watches, const Finder& find) {
  watches_.clear();
  for (auto& w : watches) addWatch(w, find);
}

void StageCueTable::addWatch(const FrameWatch& watch, const Finder& find) {
  watches_.push_back({watch, find(watch.clip)});
}

void StageCueTable::runCues(SoundMaster* sound) const {
  if (!sound) return;
  for (auto& c : cues_) {
    if (!c.due()) continue;
    if (c.entry.action == CueDo::Play) sound->playSE(c.entry.sound);
    else sound->stopSE(c.entry.sound);
  }
}

void StageCueTable::runWatches() const {
  // An action may change the table's clips; every entry is tested as it stands then.
  for (size_t i = 0; i < watches_.size(); ++i) {
    if (watches_[i].due() && watches_[i].entry.action) watches_[i].entry.action();
  }
}

void StageCueTable::clear() {
  cues_.clear();
  watches_.clear();
}
