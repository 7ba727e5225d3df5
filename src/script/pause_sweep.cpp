#include "script/pause_sweep.h"

#include <algorithm>
#include <climits>

#include "platform/runtime.h"
#include "platform/sound.h"
#include "script/script_hooks.h"
#include "script/script_numbers.h"

namespace script {

namespace {

// How long a pause may take at most, in frames: the press to the pause, the opening,
// the close to the stage playing again. A pause beyond these is a popup that hangs.
constexpr int PRESS_TO_PAUSE = 4;
constexpr int OPENING = 40;
constexpr int CLOSING = 60;
// A press's handler runs 1 ms after its touch, so the press acts in the second frame
// after it was made: by then a press the game drops has been dropped.
constexpr int PRESS_ACTS = 2;
// Frames the popup is left standing open before its close is tapped.
constexpr int HELD_OPEN = 6;

bool isEffect(const std::string& name) { return name.rfind("SE_", 0) == 0; }

}  // namespace

bool PauseSweep::parseRule(const std::vector<std::string>& w, Rule& rule, std::string& error) {
  error = "sweep takes KIND every N [from K] or KIND inputs [after D]";
  if (w.size() < 2) return false;
  rule = Rule{};
  rule.kind = w[0];
  if (rule.kind != "menu" && rule.kind != "camera") {
    error = "sweep: no popup \"" + rule.kind + "\" (menu or camera)";
    return false;
  }
  if (w[1] == "every") {
    if (w.size() != 3 && w.size() != 5) return false;
    if (!wholeNumber(w[2], 0, INT_MAX, rule.every) || rule.every == 0) return false;
    if (w.size() == 5 && (w[3] != "from" || !wholeNumber(w[4], 0, INT_MAX, rule.from))) return false;
    return true;
  }
  if (w[1] == "inputs") {
    rule.inputs = true;
    if (w.size() != 2 && w.size() != 4) return false;
    if (w.size() == 4 && (w[2] != "after" || !wholeNumber(w[3], 0, INT_MAX, rule.after))) return false;
    return true;
  }
  return false;
}

PauseSweep::PauseSweep(Runtime& runtime, ScriptHooks& hooks, std::ostream& out)
    : runtime_(runtime), hooks_(hooks), out_(out) {}

bool PauseSweep::beforeFrame(long scriptFrame, int room, std::string& failure) {
  if (!lookAtOpenPause(true, false, failure)) return false;
  const std::string at = "before script frame " + std::to_string(scriptFrame);
  for (const Rule& r : rules_) {
    if (r.every > 0 && scriptFrame >= r.from && (scriptFrame - r.from) % r.every == 0) deferred_.emplace_back(r.kind, at);
  }
  std::vector<std::pair<std::string, std::string>> due;
  while (!booked_.empty() && booked_.begin()->first <= scriptFrame) {
    due.emplace_back(booked_.begin()->second.first, at + ", after " + booked_.begin()->second.second);
    booked_.erase(booked_.begin());
  }
  // A press needs this frame and the next to act; the regular pauses wait for a wait
  // with that much room.
  if (room >= 2) {
    due.insert(due.end(), deferred_.begin(), deferred_.end());
    deferred_.clear();
  }
  // A press dropped (under another popup, or at a moment that takes no pause) is made
  // again once nothing stands, as the player presses again.
  if (room >= 2 && !again_.empty() && !open_ && !inputInGap_ && hooks_.otherPopupShown(again_.front().first).empty()) {
    due.insert(due.begin(), again_.begin(), again_.end());
    again_.clear();
  }
  // A press now would share the gap of the script's own tap and take its place (the
  // later press wins); the pause comes a frame later instead.
  if (inputInGap_ || open_) {
    inputInGap_ = false;
    deferred_.insert(deferred_.begin(), due.begin(), due.end());
    return true;
  }
  for (size_t i = 0; i < due.size(); ++i) {
    if (open_) {  // one pause at a time: the rest wait for it to end
      deferred_.insert(deferred_.end(), due.begin() + static_cast<long>(i), due.end());
      break;
    }
    bool paused = false;
    if (!pause(due[i].first, due[i].second, false, paused, failure)) return false;
  }
  // Put off more than once, a regular pause is made once.
  std::vector<std::pair<std::string, std::string>> once;
  for (auto& d : deferred_) {
    bool seen = false;
    for (auto& o : once) seen = seen || o.first == d.first;
    if (!seen) once.push_back(d);
  }
  deferred_ = std::move(once);
  return true;
}

bool PauseSweep::afterInput(long scriptFrame, const std::string& what, bool& redo, std::string& failure) {
  redo = false;
  for (const Rule& r : rules_) {
    if (!r.inputs) continue;
    if (r.after > 0) {
      booked_.emplace(scriptFrame + r.after, std::make_pair(r.kind, what));
      continue;
    }
    if (open_) continue;  // one pause at a time
    bool paused = false;
    if (!pause(r.kind, "in the gap of " + what, true, paused, failure)) return false;
    redo = redo || paused;
  }
  inputInGap_ = true;
  return true;
}

bool PauseSweep::finish(std::string& failure) {
  out_ << "sweep: " << made_ << " pauses made, " << dropped_ << " presses dropped under another popup, " << skipped_
       << " moments without a way to pause, " << droppedUntaken_ << " presses dropped at a moment that takes no pause\n";
  if (!open_ || hooks_.pauseEnded(open_->kind)) return true;
  return fail("the run ended with the popup still open", failure);
}

void PauseSweep::tapAt(double x, double y) {
  runtime_.postInput(Runtime::InputKind::Press, x, y);
  runtime_.postInput(Runtime::InputKind::Release, x, y);
  if (hasFinger_) runtime_.postInput(Runtime::InputKind::Move, finger_.first, finger_.second);
}

std::uint64_t PauseSweep::lastSoundSeq() const {
  const auto& started = NullSoundDevice::startedOn(runtime_.sound());
  return started.empty() ? 0 : started.back().seq;
}

bool PauseSweep::pause(const std::string& kind, const std::string& why, bool inGap, bool& paused,
                       std::string& failure) {
  paused = false;
  auto opener = hooks_.pauseOpener(kind);
  if (!opener) {
    ++skipped_;
    return true;
  }
  open_ = Open{};
  open_->kind = kind;
  open_->where = kind + " " + why;
  open_->notTaken = !hooks_.pauseTakenNow(kind);
  out_ << "sweep: " << open_->where << "\n";
  // The press and its release in one gap, after whatever the script posted in it.
  tapAt(opener->x, opener->y);
  open_->waiting = true;
  // Until the press acts the game plays on: those are the script's frames, unless the
  // script's own input waits in this gap and is made again after the pause.
  if (!inGap) return true;
  if (!awaitPause(failure)) return false;
  // The input in the gap landed on the paused stage, unless a popup came up as the
  // pause ended: then the stage took it after all (an item it granted is announced).
  paused = closedClean_;
  return true;
}

PauseSweep::Press PauseSweep::pressNow() {
  Open& o = *open_;
  if (!hooks_.inPlay()) return Press::VisitOver;
  if (hooks_.pauseShown(o.kind)) return Press::Opened;
  if (o.pressFrames >= PRESS_ACTS) {
    o.droppedUnder = hooks_.otherPopupShown(o.kind);
    if (!o.droppedUnder.empty() || o.notTaken) return Press::Dropped;
  }
  return o.pressFrames > PRESS_TO_PAUSE ? Press::Lost : Press::Waiting;
}

// What follows a press once it has acted (or the game has dropped it).
bool PauseSweep::pressActed(Press press, std::string& failure) {
  closedClean_ = false;
  switch (press) {
    case Press::VisitOver: open_.reset(); return true;
    case Press::Dropped:
      // One pausing popup at a time, and none while the game takes no pause: the press is
      // dropped, and the player presses again once that popup or moment has gone.
      if (open_->droppedUnder.empty()) {
        ++droppedUntaken_;
        out_ << "sweep: " << open_->where << ": dropped at a moment that takes no pause\n";
      } else {
        ++dropped_;
        out_ << "sweep: " << open_->where << ": dropped under " << open_->droppedUnder << "\n";
      }
      again_.emplace_back(open_->kind, "again, after the press " + open_->where.substr(open_->kind.size() + 1) +
                                           " was dropped");
      open_.reset();
      return true;
    case Press::Lost: return fail("the press did not pause the stage", failure);
    case Press::Opened:
      ++made_;
      open_->waiting = false;
      return carryOn(failure);
    case Press::Waiting: break;
  }
  return true;
}

bool PauseSweep::awaitPause(std::string& failure) {
  Press press = pressNow();
  while (press == Press::Waiting) {
    stepWatched();
    ++open_->pressFrames;
    press = pressNow();
  }
  return pressActed(press, failure);
}

void PauseSweep::stepWatched() {
  std::uint64_t before = lastSoundSeq();
  runtime_.step();
  watchFrame(before);
}

void PauseSweep::watchFrame(std::uint64_t soundsBefore) {
  // Only frames that end with the stage paused count for the sound check: the frame of
  // the resume runs the stage again.
  if (open_ && hooks_.stagePaused()) open_->pausedFrames.emplace_back(soundsBefore, lastSoundSeq());
}

bool PauseSweep::fail(const std::string& what, std::string& failure) {
  failure = open_->where + ": " + what;
  // Any popup name the game knows will do: what is seen lists those on screen.
  if (auto shown = hooks_.check("popup", {"ItemGetPop"}); shown && !shown->holds) failure += " (" + shown->seen + ")";
  else if (shown) failure += " (the item popup stands open)";
  open_.reset();
  return false;
}

// Another popup on screen while this one stands: the one on top holds the frame, and
// the close of the one below lies under it.
bool PauseSweep::twoAtOnce(std::string& failure) {
  std::string other = hooks_.otherPopupShown(open_->kind);
  if (other.empty() || !hooks_.pauseShown(open_->kind)) return false;
  fail("two popups stand at once: " + other + " came up while this one stood", failure);
  return true;
}

// Open, held open a moment, closed, until the stage plays again.
bool PauseSweep::carryOn(std::string& failure) {
  Open& o = *open_;
  for (int n = 0; n < OPENING + CLOSING; ++n) {
    if (!hooks_.stagePaused() && hooks_.pauseShown(o.kind))
      return fail("the stage plays on while the popup stands open", failure);
    if (twoAtOnce(failure)) return false;
    if (o.closing) {
      if (hooks_.pauseEnded(o.kind)) return finishPause(failure);
    } else if (auto closer = hooks_.pauseCloser(o.kind); closer && ++o.heldOpen > HELD_OPEN) {
      tapAt(closer->x, closer->y);
      o.closing = true;
    }
    stepWatched();
  }
  return fail(o.closing ? "the popup did not close and let the stage play on" : "the popup did not open and take its close",
              failure);
}

bool PauseSweep::finishPause(std::string& failure) {
  // Every effect started in a paused frame, less the popup's own; by name, the paused
  // frames (counted from 1) it started in.
  std::map<std::string, std::vector<size_t>> starts;
  std::vector<std::string> own = hooks_.pauseSounds(open_->kind);
  for (const auto& s : NullSoundDevice::startedOn(runtime_.sound())) {
    size_t frame = 0;
    for (size_t i = 0; i < open_->pausedFrames.size() && frame == 0; ++i)
      if (s.seq > open_->pausedFrames[i].first && s.seq <= open_->pausedFrames[i].second) frame = i + 1;
    if (frame == 0 || s.resumed || !isEffect(s.name) || hooks_.isAnnouncement(s.name)) continue;
    auto mine = std::find(own.begin(), own.end(), s.name);
    if (mine != own.end()) {
      own.erase(mine);
      ownSounds_.insert(s.seq);
      continue;
    }
    starts[s.name].push_back(frame);
  }
  for (auto& [name, frames] : starts) {
    if (frames.size() <= 1) continue;
    std::string at;
    for (size_t f : frames) at += (at.empty() ? "" : ", ") + std::to_string(f);
    return fail(name + " started " + std::to_string(frames.size()) + " times while the stage stood paused (in its paused frames " +
                    at + ")",
                failure);
  }
  closedClean_ = hooks_.otherPopupShown(open_->kind).empty();
  open_.reset();
  return true;
}

// A press made before a frame of the script, looked at before each of the script's
// frames and lines until it has acted.
bool PauseSweep::lookAtOpenPause(bool frame, bool inputNext, std::string& failure) {
  if (!open_) return true;
  if (frame) ++open_->pressFrames;
  Press press = pressNow();
  // The script's next input would land between the press and the pause.
  if (press == Press::Waiting && inputNext) return awaitPause(failure);
  if (press == Press::Opened) {
    // The press acted in the script's last frame: the first paused one.
    if (hooks_.stagePaused()) open_->pausedFrames.emplace_back(soundsBeforeScriptFrame_, lastSoundSeq());
  }
  return pressActed(press, failure);
}

bool PauseSweep::beforeLine(bool input, std::string& failure) { return lookAtOpenPause(false, input, failure); }

}  // namespace script
