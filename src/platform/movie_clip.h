// A timeline clip: frames counted from 1, labels, a playhead that advances one frame
// per tick while playing, named children placed on frame ranges, and frame scripts
// (the art's steps from the manifest, plus scripts added in code).
//
// The rules the game relies on:
//  - A frame's script runs each time the playhead enters it: by advancing, by
//    wrapping from the last frame to 1, or by a go-to.
//  - A go-to aimed at the frame the clip stands on enters nothing; only the playing
//    flag changes. Frame 0 means frame 1.
//  - A go-to that lands on a frame whose script stops the clip leaves it stopped.
//  - Visibility and placement set by scripts stay until set again; frames do not reset them.
//  - The frame-1 script of a new clip runs after the code that created it (and the
//    owner's set-up in the same turn) has returned, before the clip first advances.
//  - Stopping a clip leaves its children playing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip_symbol.h"
#include "platform/sprite.h"

namespace platform {

class MovieClip : public Sprite {
 public:
  // An empty clip of one frame.
  MovieClip();
  // A clip of a manifest symbol.
  explicit MovieClip(const ClipSymbol* symbol);
  // A clip of the manifest symbol with this class name; throws UnknownSymbolError.
  explicit MovieClip(const std::string& className);
  ~MovieClip() override;

  int currentFrame() const { return currentFrame_; }
  int totalFrames() const { return totalFrames_; }
  // The label on the current frame itself; "" on an unlabelled frame.
  std::string currentFrameLabel() const;
  // The latest label at or before the current frame; "" when there is none.
  std::string currentLabel() const;
  const std::vector<std::pair<std::string, int>>& labels() const;
  // Frame number of a label, 0 when the clip has no such label.
  int frameOfLabel(const std::string& label) const;
  bool isPlaying() const { return playing_; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void nextFrame();
  void prevFrame();

  // Adds a script to a frame, run after the art's own steps for that frame.
  void addFrameScript(int frame, std::function<void()> script);

  const ClipSymbol* symbol() const { return symbol_; }
  MovieClip* asMovieClip() override { return this; }

  // Called by the frame loop once per tick for clips on the display list.
  void advanceFrame();
  // Runs the frame-1 script that waits since creation (the frame loop calls this).
  void runPendingFirstFrameScript();
  bool firstFrameScriptPending() const { return pendingSlot_ >= 0; }

 private:
  void init(const ClipSymbol* symbol);
  void enterFrame(int frame, bool jumped);
  int resolveFrame(int frame) const;
  void runScript(int frame);
  void runStep(const ScriptStep& step);
  void syncTimelineChildren(int frame);
  void applyKeys(int frame);
  DisplayObjectPtr createTimelineChild(const ChildPlacement& placement);
  void placeFromArt(DisplayObject& obj, const ChildPlacement& placement);
  // Puts the clip back as the art creates it (a child that comes back onto its parent's
  // timeline starts afresh, as a new instance would).
  void restartAsNew();
  void queueFirstFrameScript();
  void unqueueFirstFrameScript();

  const ClipSymbol* symbol_ = nullptr;
  int currentFrame_ = 1;
  int totalFrames_ = 1;
  bool playing_ = true;
  std::vector<DisplayObjectPtr> timelineInstances_;
  std::vector<bool> offTimeline_;  // removed by the timeline (not by code)
  std::vector<std::vector<std::function<void()>>> codeScripts_;
  int scriptDepth_ = 0;
  int pendingSlot_ = -1;
  std::uint64_t bornInAdvanceOf_ = 0;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
