// What owners do to a clip, written as data so a table of cases can drive a real
// art entry through the same moves a screen or stage makes.
#pragma once

#include <string>
#include <vector>

#include "platform/movie_clip.h"
#include "platform/runtime.h"

struct ClipAct {
  enum Op { Run, Play, GotoPlay, GotoStop, Show, Hide };
  Op op;
  int frame = 0;
  const char* label = nullptr;
};

inline ClipAct run(int frames) { return {ClipAct::Run, frames}; }
inline ClipAct play() { return {ClipAct::Play}; }
inline ClipAct gotoPlay(int frame) { return {ClipAct::GotoPlay, frame}; }
inline ClipAct gotoPlay(const char* label) { return {ClipAct::GotoPlay, 0, label}; }
inline ClipAct gotoStop(int frame) { return {ClipAct::GotoStop, frame}; }
inline ClipAct gotoStop(const char* label) { return {ClipAct::GotoStop, 0, label}; }
inline ClipAct show() { return {ClipAct::Show}; }
inline ClipAct hide() { return {ClipAct::Hide}; }

inline void perform(platform::MovieClip& clip, const std::vector<ClipAct>& acts, platform::Runtime& runtime) {
  for (const auto& a : acts) {
    switch (a.op) {
      case ClipAct::Run: runtime.runFrames(a.frame); break;
      case ClipAct::Play: clip.play(); break;
      case ClipAct::GotoPlay: a.label ? clip.gotoAndPlay(std::string(a.label)) : clip.gotoAndPlay(a.frame); break;
      case ClipAct::GotoStop: a.label ? clip.gotoAndStop(std::string(a.label)) : clip.gotoAndStop(a.frame); break;
      case ClipAct::Show: clip.visible = true; break;
      case ClipAct::Hide: clip.visible = false; break;
    }
  }
}

// A child found by a path of instance names, "a/b/c"; null when one is missing.
inline platform::DisplayObjectPtr childAt(const platform::DisplayObjectContainer& root, const std::string& path) {
  const platform::DisplayObjectContainer* at = &root;
  platform::DisplayObjectPtr found;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    found = at ? at->getChildByName(name) : nullptr;
    if (!found || slash == std::string::npos) return found;
    at = found->asContainer();
    start = slash + 1;
  }
}
