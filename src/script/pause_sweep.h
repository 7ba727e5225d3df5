// Pause sweeps: a play-through run again with a popup that pauses the stage (the
// in-game menu, the snapshot) opened and closed at many moments, as a player does it:
// a press on its button, a tap on its close once it stands open. The moments are every
// N frames of the script, and the gap of each tap and drop the script makes (or D
// frames after it). A stage tap or drop in the same gap as the press lands on a paused
// stage; once the popup has closed the sweep makes it again, as the player would.
//
// The frames a pause takes are not the script's: the script's waits and checks count
// only its own frames. Every pause is checked: the press pauses the stage, the popup
// opens and closes again within bounds, and no sound effect starts twice while the
// stage stands paused.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>
#include "script/runtime_names.h"

namespace script {

class ScriptHooks;

class PauseSweep {
 public:
  struct Rule {
    std::string kind;     // the popup: "menu" or "camera"
    int every = 0;        // above 0: a pause before every N-th frame of the script
    int from = 0;         // the script frame of the first of those
    bool inputs = false;  // a pause at each tap and drop
    int after = 0;        // that many frames after the input's release; 0: in its gap
  };
  // "KIND every N [from K]" or "KIND inputs [after D]".
  static bool parseRule(const std::vector<std::string>& words, Rule& rule, std::string& error);

  PauseSweep(Runtime& runtime, ScriptHooks& hooks, std::ostream& out);

  void add(const Rule& rule) { rules_.push_back(rule); }

  // Before the script steps its frame `scriptFrame` (counted from 0), in a wait with
  // `room` frames left at most. A pause due every N frames is put off while the wait has
  // no room left for its press to act in: the script's next line may be a tap.
  bool beforeFrame(long scriptFrame, int room, std::string& failure);
  // Right before every frame the script steps (its taps' and drags' own included).
  void scriptStepping() { soundsBeforeScriptFrame_ = lastSoundSeq(); }
  // Right after a tap or drop posted its release, before the next frame: the pauses due
  // in its gap are made now, later ones are booked. `redo` says the input landed on a
  // paused stage and must be made again.
  bool afterInput(long scriptFrame, const std::string& what, bool& redo, std::string& failure);
  // Before each line of the script: a pause handed over to the play-through is closed
  // as soon as the popup over it has gone, before the script's next input.
  bool beforeLine(bool input, std::string& failure);
  // The end of the run: how many pauses were made, and how many moments had no way
  // to pause (the button hidden or covered). A run without pauses checked nothing, and
  // whoever runs the sweep must see that.
  bool finish(std::string& failure);

  // Where the script's finger last went: a pause's press leaves the pointer there again,
  // so a stage that looks at the pointer when it acts on a tap still finds the tap's point.
  void fingerAt(double x, double y) {
    finger_ = {x, y};
    hasFinger_ = true;
  }

  // Sounds the pauses' own popups played; the script's sound checks pass over them.
  const std::set<std::uint64_t>& ownSounds() const { return ownSounds_; }

 private:
  // A pause under way.
  struct Open {
    std::string kind;
    std::string where;
    // Pressed, and the press has not acted yet.
    bool waiting = false;
    // Frames run since the press.
    int pressFrames = 0;
    // Pressed at a moment the game takes no pause: the press must be dropped.
    bool notTaken = false;
    // The popup that stood when the game dropped the press.
    std::string droppedUnder;
    int heldOpen = 0;
    bool closing = false;
    // The sounds started in each frame that ended with the stage paused: (after, up to).
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pausedFrames;
  };

  // Where a press stands: not acted yet, its popup opened, dropped by the game because
  // another popup stands or the moment takes no pause, nothing at all after the frames
  // it may take, or the visit over.
  enum class Press { Waiting, Opened, Dropped, Lost, VisitOver };

  bool pause(const std::string& kind, const std::string& why, bool inGap, bool& paused, std::string& failure);
  Press pressNow();
  bool pressActed(Press press, std::string& failure);
  bool awaitPause(std::string& failure);
  bool twoAtOnce(std::string& failure);
  bool carryOn(std::string& failure);
  bool finishPause(std::string& failure);
  bool lookAtOpenPause(bool frame, bool inputNext, std::string& failure);
  bool fail(const std::string& what, std::string& failure);
  void stepWatched();
  void watchFrame(std::uint64_t soundsBefore);
  void tapAt(double x, double y);
  std::uint64_t lastSoundSeq() const;

  Runtime& runtime_;
  ScriptHooks& hooks_;
  std::ostream& out_;
  std::vector<Rule> rules_;
  std::multimap<long, std::pair<std::string, std::string>> booked_;  // script frame -> kind, the input
  // Pauses put off by a frame: kind and why.
  std::vector<std::pair<std::string, std::string>> deferred_;
  // Presses the game dropped, made again once no popup stands.
  std::vector<std::pair<std::string, std::string>> again_;
  // The last pause closed and left no popup on screen.
  bool closedClean_ = false;
  // The release of a script's input waits in the gap before the next frame.
  bool inputInGap_ = false;
  std::set<std::uint64_t> ownSounds_;
  std::optional<Open> open_;
  // The last sound started before the script's latest frame.
  std::uint64_t soundsBeforeScriptFrame_ = 0;
  std::pair<double, double> finger_;
  bool hasFinger_ = false;
  int made_ = 0;
  int dropped_ = 0;
  int droppedUntaken_ = 0;  // pressed at a moment the game takes no pause
  int skipped_ = 0;
};

}  // namespace script
