/*
 * Turns script text into checked lines and plays them on the runtime, one after another, until one
 * fails. parse settles the shape of a line before a frame is run, so runLine converts words to
 * numbers without testing them again. The script's frames go through wait, where a pause sweep may
 * slip in its pauses, and its pointer input goes through postPointer. Conditions are looked at by
 * evaluate, which leaves the log and sound cursors alone; commit moves them once a line accepts
 * the match. A sweep failure met while waiting collects in sweepFailure_, which run tests apart
 * from the line's own result.
 */
#include "script/script_runner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/mouse_event.h"
#include "platform/movie_clip.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/trace.h"
#include "script/label_audit.h"
#include "script/script_numbers.h"
#include "script/trace_recorder.h"

namespace script {

namespace {

// What a script line may ask for (see the header).
constexpr long kMaxFrames = 1000000;  // about 11.5 hours at 24 frames a second
constexpr long kDefaultUntilFrames = 2400;
constexpr long kMaxDragFrames = 2400;
constexpr long kMaxSlot = 99;
constexpr long kMaxClipFrame = 100000;
constexpr double kMaxCoordinate = 100000;
constexpr double kMaxClockMinutes = 366.0 * 24 * 60;

// A plain decimal such as 320, -4 or 505.5 within the given size: no exponent, no
// nan or inf.
bool decimalNumber(const std::string& s, double limit, double* out = nullptr) {
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  // point holds the index of the dot, and 0 stands for none yet: a dot is taken only after a
  // digit, so its index is at least 1. Hence ".5" is refused in the loop, and "5." by the test
  // below it, where the dot is the last character.
  size_t digits = 0, point = 0;
  for (size_t k = i; k < s.size(); ++k) {
    if (s[k] >= '0' && s[k] <= '9') ++digits;
    else if (s[k] == '.' && !point && digits) point = k;
    else return false;
  }
  if (!digits || s.size() > 24 || (point && point + 1 == s.size())) return false;
  double v = std::strtod(s.c_str(), nullptr);
  if (std::fabs(v) > limit) return false;
  if (out) *out = v;
  return true;
}

bool isCoordinate(const std::string& s) { return decimalNumber(s, kMaxCoordinate); }

// A word that is meant as a number (nan and inf hold no digit and stay words).
bool looksNumeric(const std::string& s) {
  // Takes in more than decimalNumber does, since strtod also reads 1e3 or 0x10. A log text of
  // several words that ends in such a word has it taken for the maximum and is then refused by
  // wholeNumber, instead of being searched for as text.
  if (s.find_first_of("0123456789") == std::string::npos) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return *end == '\0';
}

// Splits at blanks; "double quotes" keep a text with blanks together. A '#' that
// starts a word outside quotes starts a comment.
std::vector<std::string> splitWords(const std::string& line, std::string& kept) {
  std::vector<std::string> words;
  std::string cur;
  bool quoted = false, inWord = false;
  size_t end = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"') quoted = false;
      else cur += c;
      continue;
    }
    if (c == '"') {
      quoted = true;
      // An opening quote alone makes a word, so "" gives an empty word and is not lost. A quote
      // may also open inside a word: ab"c d" is the single word abc d.
      inWord = true;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(cur);
      cur.clear();
      inWord = false;
      continue;
    }
    if (c == '#' && !inWord) {
      end = i;
      break;
    }
    cur += c;
    inWord = true;
  }
  if (inWord) words.push_back(cur);
  kept = line.substr(0, end);
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t' || kept.back() == '\r')) kept.pop_back();
  return words;
}

// How many words a condition takes (after its kind); -1: the rest of the line.
int conditionArity(const std::string& kind) {
  static const std::map<std::string, int> arity{
      {"scene", 1}, {"visible", 1}, {"hidden", 1}, {"frame", 2},  {"end", 1},   {"save", 2},
      {"stage-state", 2}, {"sticker", 1}, {"popup", 1}, {"log", -1}, {"sound", 1}, {"outcome", 1}, {"readable", 1}};
  auto it = arity.find(kind);
  return it == arity.end() ? -2 : it->second;
}

// Checks a condition's shape; returns the words it uses (so until can find MAX).
bool checkCondition(const std::vector<std::string>& w, size_t from, size_t& used, std::string& error) {
  size_t i = from;
  while (i < w.size() && w[i] == "not") ++i;
  if (i >= w.size()) {
    error = "missing condition";
    return false;
  }
  int n = conditionArity(w[i]);
  if (n == -2) {
    error = "unknown condition \"" + w[i] + "\"";
    return false;
  }
  size_t rest = w.size() - i - 1;
  if (n == -1) {
    if (rest == 0) {
      error = "log needs a text";
      return false;
    }
    used = w.size() - from;
    return true;
  }
  if (rest < static_cast<size_t>(n)) {
    error = w[i] + " takes " + std::to_string(n) + " argument(s)";
    return false;
  }
  if (w[i] == "frame" && !wholeNumber(w[i + 2], 1, kMaxClipFrame)) {
    error = "frame needs a frame number from 1 to " + std::to_string(kMaxClipFrame);
    return false;
  }
  // Counts from `from`, with any "not" and the kind itself: in "until not visible Door 50" the
  // kind stands at 2, so used is 2 - 1 + 1 + 1 = 3, and one word, the 50, is left over.
  used = i - from + 1 + n;
  return true;
}

// "until CONDITION at N": the two words after a condition of fixed words.
bool isUntilAt(const std::vector<std::string>& w) {
  // Can't be true of a log condition, whose used reaches the end of the line and leaves no two
  // words over. "until log done at 50" is therefore an ordinary until: the text "done at", at most
  // 50 frames.
  size_t used = 0;
  std::string why;
  return w.size() >= 4 && w[0] == "until" && checkCondition(w, 1, used, why) && w.size() - 1 - used == 2 &&
         w[w.size() - 2] == "at";
}

// An until line's condition and its maximum: a number after a whole condition, or
// after a log text of two words or more.
bool untilParts(const std::vector<std::string>& w, std::vector<std::string>& cond, long& max, std::string& error) {
  size_t used = 0;
  if (!checkCondition(w, 1, used, error)) return false;
  cond.assign(w.begin() + 1, w.begin() + 1 + static_cast<long>(used));
  max = kDefaultUntilFrames;
  size_t extra = w.size() - 1 - used;
  if (extra > 1) {
    error = "until takes a condition and a maximum number of frames";
    return false;
  }
  std::string maximum = extra == 1 ? w.back() : "";
  size_t kind = 0;
  while (kind < cond.size() && cond[kind] == "not") ++kind;
  // "until log gold 300" looks for gold for up to 300 frames, while "until log 300" has only one
  // word of text and looks for 300 under the default maximum. A text that must end in a number can
  // be quoted as a whole: "gold 300" is then one word and stays as it is.
  if (extra == 0 && cond[kind] == "log" && cond.size() - kind - 1 >= 2 && looksNumeric(cond.back())) {
    maximum = cond.back();
    cond.pop_back();
  }
  if (!maximum.empty() && !wholeNumber(maximum, 1, kMaxFrames, &max)) {
    error = "the maximum must be a number of frames from 1 to " + std::to_string(kMaxFrames);
    return false;
  }
  return true;
}

}  // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, ScriptHooks& hooks, const TraceRecorder& log, ShotWriter shot,
                           std::ostream& out)
    : runtime_(runtime), hooks_(hooks), shot_(std::move(shot)), out_(out), log_(log) {}

ScriptRunner::~ScriptRunner() = default;

// Appends to lines and stops at the first line it refuses, with the reason in error. Blank and
// comment lines are counted but not stored, so number stays the line of the text. Values are only
// checked here; the words are kept as text and converted when the line is run.
bool ScriptRunner::parse(const std::string& text, std::vector<ScriptLine>& lines, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  // Looking back through the text is enough, as run plays the lines from top to bottom without
  // jumps: a mark further up has been set by the time the until line starts.
  bool marked = false;
  while (std::getline(in, raw)) {
    ++number;
    ScriptLine line;
    line.number = number;
    line.words = splitWords(raw, line.text);
    if (line.words.empty()) continue;
    const auto& w = line.words;
    const std::string& verb = w[0];
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + line.text + "\n  " + why;
      return false;
    };
    auto coordinates = [&](size_t from, size_t count) {
      for (size_t i = from; i < from + count; ++i)
        if (i >= w.size() || !isCoordinate(w[i])) return false;
      return true;
    };
    const std::string frameRange = " (1 to " + std::to_string(kMaxFrames) + ")";
    const std::string dragRange = " (1 to " + std::to_string(kMaxDragFrames) + ")";
    if (verb == "frames") {
      if (w.size() != 2 || !wholeNumber(w[1], 1, kMaxFrames)) return fail("frames takes a number of frames" + frameRange);
    } else if (verb == "mark") {
      if (w.size() != 1) return fail("mark takes nothing");
      marked = true;
    } else if (verb == "until" && isUntilAt(w)) {
      if (!wholeNumber(w.back(), 1, kMaxFrames))
        return fail("at takes a whole number of frames from 1 to " + std::to_string(kMaxFrames));
      if (!marked) return fail("until ... at counts from a mark; put mark before it");
    } else if (verb == "until") {
      std::vector<std::string> cond;
      long max = 0;
      std::string why;
      if (!untilParts(w, cond, max, why)) return fail(why);
    } else if (verb == "expect") {
      size_t used = 0;
      std::string why;
      if (!checkCondition(w, 1, used, why)) return fail(why);
      if (w.size() - 1 != used) return fail("expect takes one condition");
    } else if (verb == "tap" || verb == "same-gap") {
      const size_t at = verb == "tap" ? 1 : 2;
      if (verb == "same-gap" && (w.size() < 2 || w[1] != "tap")) return fail("same-gap takes a tap: same-gap tap X Y|PATH");
      if (!(w.size() == at + 1 || (w.size() == at + 2 && coordinates(at, 2)))) return fail("tap takes X Y or a path");
    } else if (verb == "press" || verb == "move" || verb == "release") {
      if (w.size() != 3 || !coordinates(1, 2)) return fail(verb + " takes X Y");
    } else if (verb == "drag") {
      bool ok = (w.size() == 5 || w.size() == 6) && coordinates(1, 4) &&
                (w.size() == 5 || wholeNumber(w[5], 1, kMaxDragFrames));
      if (!ok) return fail("drag takes X1 Y1 X2 Y2 [FRAMES" + dragRange + "]");
    } else if (verb == "drag-item") {
      bool ok = w.size() >= 3 && wholeNumber(w[1], 1, kMaxSlot);
      if (ok) {
        // Two numbers after the slot are read as a point before anything else: "drag-item 2 100
        // 200 8" has FRAMES at index 4, "drag-item 2 Door 8" at 3, and "drag-item 2 5 8" is the
        // point (5, 8), not a path with 8 frames. runLine and sweepInput split the line by the
        // same test and must stay in step with it.
        size_t after = w.size() >= 4 && coordinates(2, 2) ? 4 : 3;
        ok = w.size() == after || (w.size() == after + 1 && wholeNumber(w[after], 1, kMaxDragFrames));
      }
      if (!ok) return fail("drag-item takes SLOT (1 to " + std::to_string(kMaxSlot) + ") PATH|X Y [FRAMES" + dragRange + "]");
    } else if (verb == "key") {
      if (w.size() != 2 || (w[1] != "back" && w[1] != "backspace" && w[1] != "escape"))
        return fail("key takes back, backspace or escape");
    } else if (verb == "type") {
      if (w.size() != 2) return fail("type takes one text (in quotes when it holds blanks)");
    } else if (verb == "suspend" || verb == "resume") {
      if (w.size() != 1) return fail(verb + " takes nothing");
    } else if (verb == "clock") {
      // With the '+' cut off, "+-5" still reads as the number -5, so the test for minutes above 0
      // turns down negative values as well as "+0".
      double minutes = 0;
      if (w.size() != 2 || w[1].size() < 2 || w[1][0] != '+' || !decimalNumber(w[1].substr(1), kMaxClockMinutes, &minutes) ||
          minutes <= 0)
        return fail("clock takes +MINUTES, above 0 and at most " + std::to_string(static_cast<long>(kMaxClockMinutes)));
    } else if (verb == "stage") {
      if (w.size() != 2) return fail("stage takes a stage tag");
    } else if (verb == "progress") {
      bool ok = (w.size() == 2 && w[1] == "tutorial-done") || (w.size() == 3 && w[1] == "open");
      if (!ok) return fail("progress takes tutorial-done or open TAG");
    } else if (verb == "sweep") {
      PauseSweep::Rule rule;
      std::string why;
      if (!PauseSweep::parseRule(std::vector<std::string>(w.begin() + 1, w.end()), rule, why)) return fail(why);
    } else if (verb == "audit") {
      if (w.size() != 2 || w[1] != "labels") return fail("audit takes labels");
    } else if (verb == "outcome") {
      if (w.size() != 1) return fail("outcome takes nothing");
    } else if (verb == "shot") {
      if (w.size() != 2) return fail("shot takes a file name");
    } else if (verb == "dump") {
      if (w.size() > 2) return fail("dump takes at most a path");
    } else {
      return fail("unknown command \"" + verb + "\"");
    }
    lines.push_back(std::move(line));
  }
  return true;
}

// Script pointer input goes through here so that the sweep knows the finger's last place; posted
// straight to the runtime, an input would leave a later pause putting the pointer back at an older
// point.
void ScriptRunner::postPointer(Runtime::InputKind kind, double x, double y) {
  runtime_.postInput(kind, x, y);
  if (sweep_) sweep_->fingerAt(x, y);
}

void ScriptRunner::step(int frames) { wait(frames, frames); }

// room is how many frames the caller may still wait, which can exceed frames: untilWithin waits
// one frame at a time but passes all it has left. A sweep failure doesn't cut the loop short; the
// text stays in sweepFailure_, no further pause is begun, and run reports it.
void ScriptRunner::wait(int frames, int room) {
  for (int i = 0; i < frames; ++i) {
    // No pause is begun while the script's finger is down, where its press would break into a tap
    // or drag under way, nor while an input is being made again.
    if (sweep_ && !redoing_ && !pointerDown_ && sweepFailure_.empty())
      sweep_->beforeFrame(scriptFrames_, room - i, sweepFailure_);
    // Comes after beforeFrame, whose pause may run frames and start sounds of its own, so the
    // position noted is the one just before the script's frame.
    if (sweep_) sweep_->scriptStepping();
    runtime_.step();
    // Two counts: framesRun_ takes in the frames of a repeated input and serves mark,
    // scriptFrames_ leaves them out, so a sweep's every-N moments stay at the same frames of the
    // script.
    ++framesRun_;
    if (!redoing_) ++scriptFrames_;
  }
}

// Only the first name is searched for in depth; each later one must be a direct child of the
// object before it. For "Door.lock", Door may sit anywhere below the scene, but lock must be its
// own child. missing gets the name that was not found, not the whole path.
std::shared_ptr<DisplayObject> ScriptRunner::resolvePath(const std::string& path, std::string& missing) const {
  std::shared_ptr<DisplayObjectContainer> root = hooks_.sceneRoot();
  if (!root) root = runtime_.stagePtr();
  std::vector<std::string> parts;
  std::stringstream ss(path);
  for (std::string p; std::getline(ss, p, '.');) parts.push_back(p);
  if (parts.empty()) {
    missing = path;
    return nullptr;
  }
  // The first name: a child of the scene, or else found depth first below it (past a
  // sweep's own popups, whose buttons share names with the play's). A popup goes by its
  // class name as well.
  DisplayObjectPtr at;
  for (auto& child : root->children())
    if (!at && callsItself(*child, parts[0])) at = child;
  if (!at) at = findDescendant(*root, parts[0]);
  if (!at) {
    missing = parts[0];
    return nullptr;
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    auto* c = at->asContainer();
    DisplayObjectPtr next = c ? c->getChildByName(parts[i]) : nullptr;
    if (!next) {
      missing = parts[i];
      return nullptr;
    }
    at = next;
  }
  return at;
}

bool ScriptRunner::callsItself(DisplayObject& object, const std::string& name) const {
  return object.name == name || hooks_.popupClass(object) == name;
}

DisplayObjectPtr ScriptRunner::findDescendant(const DisplayObjectContainer& in, const std::string& name) const {
  for (auto& child : in.children()) {
    // Pause popups are passed over with everything in them, but only under a sweep: a script
    // without one can open the menu itself and name its buttons.
    if (sweep_ && hooks_.isPausePopup(*child)) continue;
    if (callsItself(*child, name)) return child;
    if (auto* c = child->asContainer())
      if (auto hit = findDescendant(*c, name)) return hit;
  }
  return nullptr;
}

std::shared_ptr<DisplayObject> ScriptRunner::resolveForCondition(const std::string& path, Evaluation& e) const {
  std::string missing;
  auto obj = resolvePath(path, missing);
  if (!obj) {
    // Nothing to look at: the condition is not checked, so neither it nor its negation holds.
    e.checked = false;
    e.seen = "no object named " + missing;
  }
  return obj;
}

ScriptRunner::Evaluation ScriptRunner::evaluate(const std::vector<std::string>& cond) {
  // Negations are counted, not nested: a line of any number of them takes no stack.
  size_t negations = 0;
  while (negations < cond.size() && cond[negations] == "not") ++negations;
  Evaluation e = evaluateFrom(cond, negations);
  for (size_t i = 0; i < negations; ++i) {
    // What could not be looked at does not hold the other way round either.
    const bool held = e.holds;
    e.holds = e.checked && !held;
    if (held) e.seen = "it held";
    // A negation never moves the log or sound cursor.
    e.logMatch.reset();
    e.soundMatch.reset();
  }
  return e;
}

// args[0] and args[1] are read without a length test: checkCondition has refused lines with too
// few words for their kind. A new kind needs its count in conditionArity for this to stay true.
ScriptRunner::Evaluation ScriptRunner::evaluateFrom(const std::vector<std::string>& cond, size_t first) {
  Evaluation e;
  if (first >= cond.size()) return e;
  const std::string& kind = cond[first];
  std::vector<std::string> args(cond.begin() + static_cast<long>(first) + 1, cond.end());
  if (kind == "visible" || kind == "hidden") {
    auto obj = resolveForCondition(args[0], e);
    if (!obj) return e;
    // Shown means that neither the object nor a parent of it is set invisible. Being off the
    // screen, covered or fully transparent doesn't count as hidden here.
    bool shown = true;
    for (DisplayObject* o = obj.get(); o && !dynamic_cast<Stage*>(o); o = o->parent())
      if (!o->visible) shown = false;
    e.holds = kind == "visible" ? shown : !shown;
    e.seen = shown ? "visible" : "hidden";
    return e;
  }
  if (kind == "frame") {
    auto obj = resolveForCondition(args[0], e);
    if (!obj) return e;
    MovieClip* clip = obj->asMovieClip();
    if (!clip) {
      e.checked = false;
      e.seen = args[0] + " is not a clip";
      return e;
    }
    long want = 0;
    wholeNumber(args[1], 1, kMaxClipFrame, &want);
    e.holds = clip->currentFrame() == want;
    e.seen = "frame " + std::to_string(clip->currentFrame());
    return e;
  }
  if (kind == "log") {
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) text += (i ? " " : "") + args[i];
    const auto& lines = log_.lines();
    // Only the latest lines are kept. If the oldest kept, say 130, lies past the cursor, say 100,
    // thirty unseen lines are gone and might have held the text; calling it unchecked makes "log"
    // and "not log" both fail instead of guessing.
    if (lines.firstIndex() > logCursor_) {
      e.checked = false;
      e.seen = std::to_string(lines.firstIndex() - logCursor_) + " log lines since the last match were dropped (the " +
               std::to_string(lines.capacity()) + " latest are kept); look for the line sooner";
      return e;
    }
    for (size_t i = logCursor_; i < lines.endIndex(); ++i) {
      if (lines.at(i).find(text) != std::string::npos) {
        e.holds = true;
        e.logMatch = i;
        return e;
      }
    }
    e.seen = lines.endIndex() > logCursor_ ? "last line: " + lines.back() : "no log line since the last match";
    return e;
  }
  if (kind == "sound") {
    const auto& started = NullSoundDevice::startedOn(runtime_.sound());
    if (started.firstIndex() > soundCursor_) {
      e.checked = false;
      e.seen = std::to_string(started.firstIndex() - soundCursor_) + " sounds since the last match were dropped (the " +
               std::to_string(started.capacity()) + " latest are kept); look for the sound sooner";
      return e;
    }
    // A misspelt name could never be heard, and "not sound X" would hold for ever; left unchecked,
    // it fails either way.
    if (!hooks_.knowsSound(args[0])) {
      e.checked = false;
      e.seen = "the game has no sound named " + args[0];
      return e;
    }
    for (auto& s : started) {
      if (s.resumed) continue;  // played on after a pause, not started
      if (sweep_ && sweep_->ownSounds().count(s.seq)) continue;  // the sweep's popup, not the play
      if (s.seq > soundCursor_ && s.name == args[0]) {
        e.holds = true;
        e.soundMatch = s.seq;
        return e;
      }
    }
    e.seen = started.empty() || started.back().seq <= soundCursor_ ? "no sound since the last match"
                                                                    : "last sound: " + started.back().name;
    return e;
  }
  if (kind == "readable") {
    auto obj = resolveForCondition(args[0], e);
    if (!obj) return e;
    // Read on the whole screen, so that what covers them from elsewhere counts too.
    auto below = [&](const DisplayObject* o) {
      for (; o; o = o->parent())
        if (o == obj.get()) return true;
      return false;
    };
    // A sweep's own popups stand over the play only for the sweep's sake.
    LabelAuditSettings settings;
    if (sweep_) settings.leaveOut = [this](const DisplayObject& o) { return hooks_.isPausePopup(o); };
    std::vector<const DisplayObject*> read;
    std::vector<LabelProblem> problems;
    for (auto& p : auditLabels(runtime_.stage(), settings, &read))
      if (below(p.owner)) problems.push_back(p);
    // Without a label read under the object there are no problems either, and the condition would
    // hold for an empty panel; it is called unchecked instead.
    if (std::none_of(read.begin(), read.end(), below)) {
      e.checked = false;
      e.seen = args[0] + " shows no label to read";
      return e;
    }
    e.holds = problems.empty();
    e.seen = describeLabelProblems(problems);
    if (!e.seen.empty() && e.seen.back() == '\n') e.seen.pop_back();
    return e;
  }
  if (kind == "outcome") {
    std::string now = hooks_.outcome();
    e.checked = !now.empty();
    e.holds = e.checked && now == args[0];
    e.seen = now.empty() ? "the game cannot tell the outcome" : now;
    return e;
  }
  auto answer = hooks_.check(kind, args);
  if (!answer) {
    e.checked = false;
    e.seen = "the game cannot answer \"" + kind + "\" yet";
    return e;
  }
  e.checked = answer->checked;
  e.holds = answer->checked && answer->holds;
  e.seen = answer->seen;
  return e;
}

void ScriptRunner::commit(const Evaluation& e) {
  if (!e.holds) return;
  if (e.logMatch) logCursor_ = *e.logMatch + 1;
  if (e.soundMatch) soundCursor_ = *e.soundMatch;
}

bool ScriptRunner::pointOnScreen(double x, double y, std::string& failure) const {
  if (x >= 0 && x < Stage::WIDTH && y >= 0 && y < Stage::HEIGHT) return true;
  std::ostringstream msg;
  msg << "the point (" << x << ", " << y << ") is off the 640 x 1120 screen; scroll first";
  failure = msg.str();
  return false;
}

std::optional<Point> ScriptRunner::centreOf(const std::string& path, std::string& failure) const {
  std::string missing;
  auto obj = resolvePath(path, missing);
  if (!obj) {
    failure = "no object named " + missing;
    return std::nullopt;
  }
  // The middle of the bounding box, which for an uneven or hollow shape may lie where nothing is
  // drawn: x 100 and width 40 give 120. The path is resolved anew on each call, so a moving object
  // is met where it stands now.
  Rect b = obj->getBounds(nullptr);
  return Point{b.x + b.width / 2, b.y + b.height / 2};
}

void ScriptRunner::dumpTree(const DisplayObject& obj, int depth) {
  std::string pad(static_cast<size_t>(depth) * 2, ' ');
  Rect b = obj.getBounds(nullptr);
  out_ << pad << (obj.name.empty() ? "(unnamed)" : obj.name);
  if (auto* clip = const_cast<DisplayObject&>(obj).asMovieClip()) {
    out_ << " [" << (clip->symbol() ? clip->symbol()->className : "clip") << " " << clip->currentFrame() << "/"
         << clip->totalFrames() << (clip->isPlaying() ? " playing" : " stopped") << "]";
  }
  out_ << (obj.visible ? "" : " hidden") << " (" << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")\n";
  if (auto* c = obj.asContainer())
    for (auto& child : c->children()) dumpTree(*child, depth + 1);
}

// "until CONDITION at N": the condition must not hold on any frame from this line's
// start to the N-th frame after the mark, and must hold on that frame; the line must
// start before it, so the frame before is always looked at.
bool ScriptRunner::untilWithin(const std::vector<std::string>& cond, long max, std::string& failure) {
  // Looks first and steps after, so a maximum of 3 gives four looks and three frames, and a
  // condition that holds already costs no frame. When a sweep failure ends the loop the result is
  // true; run tests sweepFailure_ before the line's own result, so the failure is still reported.
  for (long i = 0; i <= max && sweepFailure_.empty(); ++i) {
    Evaluation e = evaluate(cond);
    if (e.holds) {
      commit(e);
      return true;
    }
    if (i == max) {
      failure = "did not hold within " + std::to_string(max) + " frames; seen instead: " + e.seen;
      return false;
    }
    wait(1, static_cast<int>(max - i));
  }
  return true;
}

bool ScriptRunner::untilAt(const ScriptLine& line, std::string& failure) {
  const auto& w = line.words;
  std::vector<std::string> cond(w.begin() + 1, w.end() - 2);
  const long wanted = std::strtol(w.back().c_str(), nullptr, 10);
  // A sweep's pauses hold the stage and so put the moment off: the straight run checks
  // its frame, a sweep only that it comes.
  if (sweep_) return untilWithin(cond, wanted + kDefaultUntilFrames, failure);
  if (!mark_) {
    failure = "no mark to count from";
    return false;
  }
  const long target = *mark_ + wanted;
  if (framesRun_ >= target) {
    failure = "the mark is already " + std::to_string(framesRun_ - *mark_) + " frames back, not before frame " +
              std::to_string(wanted);
    return false;
  }
  // Before the target a condition that can't be looked at counts as not holding, so its object may
  // appear later; on the target frame itself it fails. With the mark at frame 120 and N = 30 the
  // target is 150: holding at 149 fails as 29 frames after the mark.
  for (;;) {
    Evaluation e = evaluate(cond);
    const long at = framesRun_ - *mark_;
    if (framesRun_ == target) {
      if (!e.holds) {
        failure = "did not hold " + std::to_string(wanted) + " frames after the mark; seen instead: " + e.seen;
        return false;
      }
      commit(e);
      return true;
    }
    if (e.holds) {
      failure = "held already " + std::to_string(at) + " frames after the mark, before " + std::to_string(wanted);
      return false;
    }
    step();
  }
}

// Runs one line; false comes with the reason in failure. Returning true doesn't mean its input has
// been acted on: a tap or drag ends with its release posted, and the frame that takes it is the
// next one stepped.
bool ScriptRunner::runLine(const ScriptLine& line, std::string& failure) {
  const auto& w = line.words;
  const std::string& verb = w[0];
  using IK = Runtime::InputKind;
  auto num = [&](size_t i) { return std::strtod(w[i].c_str(), nullptr); };

  if (verb == "frames") {
    step(static_cast<int>(num(1)));
    return true;
  }
  if (verb == "expect") {
    Evaluation e = evaluate(std::vector<std::string>(w.begin() + 1, w.end()));
    if (!e.holds) {
      failure = "seen instead: " + e.seen;
      return false;
    }
    commit(e);
    return true;
  }
  if (verb == "mark") {
    mark_ = framesRun_;
    return true;
  }
  if (isUntilAt(w)) return untilAt(line, failure);
  if (verb == "until") {
    std::vector<std::string> cond;
    long max = 0;
    std::string why;
    untilParts(w, cond, max, why);
    return untilWithin(cond, max, failure);
  }
  if (verb == "tap" || verb == "same-gap") {
    // same-gap: press and release go out together, with no frame between or after them.
    const bool sameGap = verb == "same-gap";
    const size_t at = sameGap ? 2 : 1;
    double x, y;
    if (w.size() == at + 2) {
      x = num(at);
      y = num(at + 1);
    } else {
      auto c = centreOf(w[at], failure);
      if (!c) return false;
      x = c->x;
      y = c->y;
    }
    if (!pointOnScreen(x, y, failure)) return false;
    postPointer(IK::Press, x, y);
    if (!sameGap) {
      pointerDown_ = true;
      step();
    }
    postPointer(IK::Release, x, y);
    pointerDown_ = false;
    return true;
  }
  if (verb == "press" || verb == "move" || verb == "release") {
    double x = num(1), y = num(2);
    if (verb != "move" && !pointOnScreen(x, y, failure)) return false;
    postPointer(verb == "press" ? IK::Press : verb == "move" ? IK::Move : IK::Release, x, y);
    if (verb != "move") pointerDown_ = verb == "press";
    return true;
  }
  if (verb == "drag") {
    double x1 = num(1), y1 = num(2), x2 = num(3), y2 = num(4);
    int frames = w.size() == 6 ? static_cast<int>(num(5)) : 6;
    if (!pointOnScreen(x1, y1, failure) || !pointOnScreen(x2, y2, failure)) return false;
    postPointer(IK::Press, x1, y1);
    pointerDown_ = true;
    step();
    for (int i = 1; i <= frames; ++i) {
      // Runs from 1/frames to exactly 1, so the last move lands on the end point before the
      // release: from 100 to 160 in 6 frames the moves go to 110, 120 and so on up to 160. With
      // the frame after the press, the drag takes frames + 1.
      double t = static_cast<double>(i) / frames;
      postPointer(IK::Move, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
      step();
    }
    postPointer(IK::Release, x2, y2);
    pointerDown_ = false;
    return true;
  }
  if (verb == "drag-item") {
    int slot = static_cast<int>(num(1));
    auto from = hooks_.itemSlotPoint(slot);
    if (!from) {
      failure = "no item in slot " + std::to_string(slot);
      return false;
    }
    bool xy = w.size() >= 4 && isCoordinate(w[2]) && isCoordinate(w[3]);
    size_t after = xy ? 4 : 3;
    int frames = w.size() > after ? static_cast<int>(num(after)) : 6;
    Point offset = hooks_.dragHitOffset();
    // The finger goes where the item's hit point lands on the target, as the target
    // stands at each moment (it may move while the item is dragged).
    auto fingerTarget = [&]() -> std::optional<Point> {
      Point goal;
      if (xy) goal = {num(2), num(3)};
      else {
        auto c = centreOf(w[2], failure);
        if (!c) return std::nullopt;
        goal = *c;
      }
      // The hit point lies at finger + offset, so the offset is taken off the goal: with the
      // target at (300, 400) and an offset of (0, -60) the finger goes to (300, 460).
      return Point{goal.x - offset.x, goal.y - offset.y};
    };
    if (!pointOnScreen(from->x, from->y, failure)) return false;
    postPointer(IK::Press, from->x, from->y);
    pointerDown_ = true;
    step();
    for (int i = 1; i <= frames; ++i) {
      auto to = fingerTarget();
      if (!to) {
        pointerDown_ = false;
        return false;
      }
      double t = static_cast<double>(i) / frames;
      postPointer(IK::Move, from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t);
      step();
    }
    pointerDown_ = false;
    // Asked once more because the last step may have moved the target. The extra move brings the
    // finger there before the release, with no frame between the two; of the target's points only
    // this last one is tested against the screen.
    auto to = fingerTarget();
    if (!to) return false;
    if (!pointOnScreen(to->x, to->y, failure)) return false;
    postPointer(IK::Move, to->x, to->y);
    postPointer(IK::Release, to->x, to->y);
    return true;
  }
  if (verb == "key") {
    const int code = w[1] == "backspace" ? KeyboardEvent::BACKSPACE
                     : w[1] == "escape"  ? KeyboardEvent::ESCAPE
                                         : KeyboardEvent::BACK;
    runtime_.postInput(IK::Key, 0, 0, code);
    step();
    return true;
  }
  if (verb == "type") {
    if (!runtime_.textFocus().focused()) {
      failure = "no input field has the focus; tap one first";
      return false;
    }
    runtime_.postText(IK::Text, w[1]);
    step();
    return true;
  }
  if (verb == "suspend" || verb == "resume") {
    runtime_.postInput(verb == "suspend" ? IK::Deactivate : IK::Activate);
    step();
    return true;
  }
  if (verb == "clock") {
    // Minutes to milliseconds: +90 moves the clock by 5400000. No frame is stepped here.
    runtime_.clock().moveWallClock(std::strtod(w[1].c_str() + 1, nullptr) * 60000.0);
    return true;
  }
  if (verb == "sweep") {
    PauseSweep::Rule rule;
    std::string why;
    PauseSweep::parseRule(std::vector<std::string>(w.begin() + 1, w.end()), rule, why);
    // Made by the first sweep line and kept, later lines adding rules to the same one. Its being
    // there also changes path lookup, label audits and "until ... at" from here on. Frame numbers
    // in a rule count from the start of the run, not from this line, since scriptFrames_ runs on
    // without a sweep.
    if (!sweep_) sweep_ = std::make_unique<PauseSweep>(runtime_, hooks_, out_);
    sweep_->add(rule);
    return true;
  }
  if (verb == "audit") {
    // From now on run looks at the labels ahead of each tap, press or drag and once at the end; a
    // second audit line starts over with an empty record.
    labelAudit_ = std::make_unique<LabelAuditRecord>();
    return true;
  }
  if (verb == "outcome") {
    std::string now = hooks_.outcome();
    if (now.empty()) {
      failure = "the game cannot tell the outcome";
      return false;
    }
    out_ << "outcome: " << now << "\n";
    return true;
  }
  if (verb == "shot") {
    if (!shot_ || !shot_(w[1])) {
      failure = "could not write " + w[1];
      return false;
    }
    return true;
  }
  if (verb == "dump") {
    if (w.size() == 2) {
      std::string missing;
      auto obj = resolvePath(w[1], missing);
      if (!obj) {
        failure = "no object named " + missing;
        return false;
      }
      dumpTree(*obj, 0);
    } else {
      dumpTree(runtime_.stage(), 0);
    }
    return true;
  }
  // Commands of the game (stage TAG).
  auto result = hooks_.command(verb, std::vector<std::string>(w.begin() + 1, w.end()));
  if (!result) {
    failure = "the game has no command \"" + verb + "\" yet";
    return false;
  }
  if (!result->empty()) {
    failure = *result;
    return false;
  }
  return true;
}

void ScriptRunner::auditLabelsNow(const std::string& moment) {
  LabelAuditSettings settings;
  // A sweep's own popups stand over the play only for the sweep's sake.
  if (sweep_) settings.leaveOut = [this](const DisplayObject& o) { return hooks_.isPausePopup(o); };
  labelAudit_->look(runtime_.stage(), settings, moment);
}

// Called with the release just posted and no frame stepped since, which is the gap where
// afterInput makes the pauses due. redo comes back true when the input was spent on a paused
// stage; a false return ends the run with failure.
bool ScriptRunner::sweepInput(const ScriptLine& line, std::string& failure) {
  bool redo = false;
  const std::string what = "line " + std::to_string(line.number) + " (" + line.text + ")";
  if (!sweep_->afterInput(scriptFrames_, what, redo, failure)) {
    failure = "pause sweep: " + failure;
    return false;
  }
  if (!redo) return true;
  // A drop the paused stage took after all has used the item up: nothing to make again.
  if (line.words[0] == "drag-item" && !hooks_.itemSlotPoint(std::atoi(line.words[1].c_str()))) return true;
  // The input reached a paused stage: the player makes it again once the popup has gone,
  // as quickly as it can be made (so the play moves on no further than it must): a tap
  // within the gap, a drag over one frame.
  if (line.words[0] == "tap") {
    double x = 0, y = 0;
    if (line.words.size() == 3) {
      x = std::strtod(line.words[1].c_str(), nullptr);
      y = std::strtod(line.words[2].c_str(), nullptr);
    } else if (auto c = centreOf(line.words[1], failure)) {
      x = c->x;
      y = c->y;
    } else {
      return false;
    }
    if (!pointOnScreen(x, y, failure)) return false;
    // Unlike runLine's tap, press and release go out with no frame between, so the repeat itself
    // moves the play on by none.
    postPointer(Runtime::InputKind::Press, x, y);
    postPointer(Runtime::InputKind::Release, x, y);
    return true;
  }
  ScriptLine again = line;
  if (line.words[0] == "drag-item") {
    bool xy = again.words.size() >= 4 && isCoordinate(again.words[2]) && isCoordinate(again.words[3]);
    // Drops a FRAMES word if there is one and puts 1 in its place: "drag-item 2 Door 8" becomes
    // "drag-item 2 Door 1".
    again.words.resize(xy ? 4 : 3);
    again.words.push_back("1");
  }
  // While this is set, wait begins no pause and leaves scriptFrames_ alone; otherwise the repeat
  // could be paused in turn and would shift the moments of later pauses. It must be cleared
  // whether or not the line held.
  redoing_ = true;
  bool ok = runLine(again, failure);
  redoing_ = false;
  return ok;
}

// Plays the lines in order and stops at the first that fails: 1 then, 0 when all held and the
// closing checks of sweep and audit pass.
int ScriptRunner::run(const std::vector<ScriptLine>& lines) {
  auto failed = [&](const ScriptLine& line, const std::string& failure) {
    out_ << "script line " << line.number << ": " << line.text << "\n  " << failure << "\n";
    return 1;
  };
  for (const auto& line : lines) {
    std::string failure;
    const std::string& verb = line.words[0];
    const bool input = verb == "tap" || verb == "drag" || verb == "drag-item" || verb == "press";
    if (sweep_ && sweepFailure_.empty()) sweep_->beforeLine(input, sweepFailure_);
    if (labelAudit_ && (input || verb == "same-gap")) auditLabelsNow("line " + std::to_string(line.number));
    bool ok = sweepFailure_.empty() && runLine(line, failure);
    if (ok && sweep_ && sweepFailure_.empty() && (verb == "tap" || verb == "drag" || verb == "drag-item"))
      ok = sweepInput(line, failure);
    if (!sweepFailure_.empty()) return failed(line, "pause sweep: " + sweepFailure_);
    if (!ok) return failed(line, failure);
  }
  if (sweep_) {
    std::string failure;
    // lines can't be empty here, so back() has a line to give: sweep_ is made only by a line that
    // has run. The same goes for labelAudit_ below.
    if (!sweep_->finish(failure)) return failed(lines.back(), "pause sweep: " + failure);
  }
  if (labelAudit_) {
    auditLabelsNow("the end");
    if (!labelAudit_->clean())
      return failed(lines.back(), "labels a person cannot read, at " + std::to_string(labelAudit_->looks()) +
                                      " looks:\n" + labelAudit_->describe());
    out_ << "audit: labels read at " << labelAudit_->looks() << " moments, all readable\n";
  }
  return 0;
}

}  // namespace script
