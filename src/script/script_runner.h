// Scripted runs: one command a line, driving the same input and frames a player's
// touches would, with expectations that end the run with a message when they fail.
//
//   frames N | until CONDITION [MAX] | expect CONDITION
//   mark | until CONDITION at N      (first holds exactly N frames after the mark)
//   tap X Y | tap PATH | press X Y | move X Y | release X Y | drag X1 Y1 X2 Y2 [FRAMES]
//   same-gap tap X Y | same-gap tap PATH
//   drag-item SLOT PATH|X Y [FRAMES] | key back | suspend | resume | clock +MINUTES
//   stage TAG | progress tutorial-done | progress open TAG | shot FILE.png | dump [PATH]
//   key backspace|escape | type TEXT
//   sweep KIND every N [from K] | sweep KIND inputs [after D] | outcome | audit labels
//
// type enters TEXT ("quoted" when it holds blanks) into the input field that has the
// focus, as the keyboard would; it fails when no field has it (tap one first).
//
// Touches go out between frames; a game's handler runs 1 ms after the touch it answers
// (a tap's release, for the stage's areas and the scene's buttons), so in the gap after
// the one its touch went out in. A tap's press goes out, a frame runs, its release goes
// out; a drag ends with its release out and no frame after it. Two touches in one gap:
// "same-gap tap" sends press and release at once, with no frame between or after them,
// into the gap the line before left open. So
//   tap doorAtari
//   same-gap tap headerPop.header._menuBtn
// has the door's tap and the menu press reach the game before the same frame, as two
// quick fingers can; after a drag-item line it puts the menu press into the gap of
// the drop.
//
// A PATH is instance names joined by dots; its first name is found anywhere below the
// scene, and a popup goes by its class name there ("ItemGetPop._dialogMC._closeBtn").
//
// Conditions: scene NAME, visible PATH, hidden PATH, frame PATH N, end TAG,
// save KEY VALUE, stage-state N S, sticker N, popup NAME, log TEXT, sound NAME,
// outcome TEXT, readable PATH, not CONDITION.
//
// readable PATH holds when every label that PATH draws, itself or below it, can be read
// where it stands on the screen: inside its shape and the screen, at a readable size,
// standing out from what lies behind it, neither covered nor written over
// (label_audit.h).
//
// `sweep` makes the rest of the run a pause sweep (pause_sweep.h); `outcome` prints
// what the play-through leaves behind, in the form `outcome TEXT` checks.
// `audit labels` reads every label on the screen before each input of the rest of the
// run and at its end, as readable does, and fails the run at its end with every
// problem it saw, each once.
//
// Exit status: 0 all held, 1 an expectation failed, 2 the script does not parse.
//
// Numbers are checked when the script is read: counts and maxima of frames are whole
// numbers from 1 to 1000000, drag frames 1 to 2400, slots 1 to 99, clip frames 1 to
// 100000, points plain decimals within 100000, clock steps above 0 and at most a year
// of minutes. A condition that cannot be looked at (a path that names nothing, log
// lines or sounds dropped before they were looked at, arguments the game does not
// know) fails, negated or not.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "script/label_audit.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "script/pause_sweep.h"
#include "script/script_hooks.h"
#include "script/trace_recorder.h"
#include "script/runtime_names.h"

namespace script {

struct ScriptLine {
  int number = 0;
  std::string text;                // as written, without the comment
  std::vector<std::string> words;  // split at blanks; a "quoted text" is one word
};

class ScriptRunner {
 public:
  // draw writes the stage picture to a PNG file; returns false on failure.
  using ShotWriter = std::function<bool(const std::string& path)>;

  // log holds the latest lines written since start-up, and goes on recording.
  ScriptRunner(Runtime& runtime, ScriptHooks& hooks, const TraceRecorder& log, ShotWriter shot, std::ostream& out);
  ~ScriptRunner();

  // Parses a whole script; on failure, an error naming the line.
  static bool parse(const std::string& text, std::vector<ScriptLine>& lines, std::string& error);

  // Runs the lines; returns the exit status (0 or 1).
  int run(const std::vector<ScriptLine>& lines);

  // Helpers the commands use; public for tests.
  struct Evaluation {
    bool holds = false;
    bool checked = true;  // false: the condition could not be looked at
    std::string seen;
    // Where a log or sound match was found (moves the cursor when the condition holds).
    std::optional<size_t> logMatch;
    std::optional<std::uint64_t> soundMatch;
  };
  Evaluation evaluate(const std::vector<std::string>& condition);
  // The condition that starts at word first, its negations left to evaluate.
  Evaluation evaluateFrom(const std::vector<std::string>& condition, size_t first);
  std::shared_ptr<DisplayObject> resolvePath(const std::string& path, std::string& missing) const;
  // The object a condition looks at, or none, with the evaluation told why.
  std::shared_ptr<DisplayObject> resolveForCondition(const std::string& path, Evaluation& e) const;
  void step(int frames = 1);

 private:
  bool runLine(const ScriptLine& line, std::string& failure);
  bool untilAt(const ScriptLine& line, std::string& failure);
  bool untilWithin(const std::vector<std::string>& condition, long max, std::string& failure);
  // Steps frames of a wait that has `room` frames left at most (a sweep puts its
  // presses where the wait still has room for them to act).
  void wait(int frames, int room);
  void postPointer(Runtime::InputKind kind, double x, double y);
  // A tap or drop of the script, with the pauses a sweep makes in its gap.
  bool sweepInput(const ScriptLine& line, std::string& failure);
  void auditLabelsNow(const std::string& moment);
  void commit(const Evaluation& e);
  bool pointOnScreen(double x, double y, std::string& failure) const;
  std::optional<Point> centreOf(const std::string& path, std::string& failure) const;
  void dumpTree(const DisplayObject& obj, int depth);
  // Whether a path's first name names the object: its instance name, or a popup's class.
  bool callsItself(DisplayObject& object, const std::string& name) const;
  // Depth first in child order, past a sweep's own popups.
  DisplayObjectPtr findDescendant(const DisplayObjectContainer& in, const std::string& name) const;

  Runtime& runtime_;
  ScriptHooks& hooks_;
  ShotWriter shot_;
  std::ostream& out_;
  const TraceRecorder& log_;
  size_t logCursor_ = 0;
  std::uint64_t soundCursor_ = 0;
  long framesRun_ = 0;              // every frame the script has stepped
  std::optional<long> mark_;        // framesRun_ at the last mark
  std::unique_ptr<PauseSweep> sweep_;
  std::unique_ptr<LabelAuditRecord> labelAudit_;
  // Frames the script itself has stepped (a sweep's own frames are not counted).
  long scriptFrames_ = 0;
  // The sweep makes an input again: its frames are the sweep's.
  bool redoing_ = false;
  // A finger is down (no pause can be pressed meanwhile).
  bool pointerDown_ = false;
  std::string sweepFailure_;
};

}  // namespace script
