/*
 * Moves a clip's playhead over the frames of its symbol. Ticks and go-tos meet in enterFrame,
 * which sets the frame number, puts children on or off the display list, applies their keys and
 * runs the scripts last, so a script finds its frame already laid out. Instances live in a vector
 * parallel to the symbol's placements and are used again when their range returns, while a second
 * vector tells removal by the timeline from removal by code. A new clip's frame-1 script waits in
 * a slot of the Runtime instead of running in the constructor.
 */
#include "platform/movie_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/text/label_fit.h"
#include "platform/text/text_field.h"
#include "platform/trace.h"

namespace platform {

namespace {
// labels() returns a reference, so a clip without a symbol needs a list that outlives the call.
const std::vector<std::pair<std::string, int>> kNoLabels;
// Taken off on both sides: a box 20 wide leaves 12 for its caption, and one of 8 or less leaves 0.
const double kCaptionInset = 4;  // room between a box's edge and its caption

void drawBox(Graphics& g, const PlaceholderBox& box) {
  uint32_t rgb = box.argb & 0xffffff;
  double alpha = ((box.argb >> 24) & 0xff) / 255.0;
  // An outlined box with a fully transparent fill still gets an opaque line; otherwise the line
  // shares the fill's alpha, 0x80 giving 128/255, about 0.5.
  if (box.outline) g.lineStyle(2, rgb, alpha > 0 ? alpha : 1);
  g.beginFill(rgb, alpha);
  g.drawRect(box.x, box.y, box.width, box.height);
  g.endFill();
  if (box.outline) g.lineStyle(0);
  if (!box.caption.empty()) {
    // Dark on light and light on dark, against what a person sees through the box (most
    // often a light panel). The art's own ink where the box is solid enough to judge
    // and the ink stands out from it; on a box one mostly sees through, the art knows
    // best what lies behind.
    const uint32_t ground = blendRgb(rgb, kUsualPanelRgb, alpha);
    uint32_t ink = inkFor(ground);
    // A captionArgb of 0 counts as no ink, so black chosen by the art has to carry alpha bits, as
    // in 0xff000000.
    if (box.captionArgb && (alpha <= 0.3 || contrastRatio(box.captionArgb & 0xffffff, ground) >= kLeastLabelContrast))
      ink = box.captionArgb;
    // One character stands for an icon (an arrow, a star, a close cross) and sits in the
    // middle; longer labels read from the top-left corner, unless the art says otherwise.
    const Rect area{box.x + kCaptionInset, box.y + kCaptionInset, std::max(0.0, box.width - 2 * kCaptionInset),
                    std::max(0.0, box.height - 2 * kCaptionInset)};
    // Never smaller than a person can read in a small window.
    const double size = std::max(box.captionSize, kSmallestLabelSize);
    // This is only the fallback for an axis whose alignment is negative. With captionAlignX -1 and
    // captionAlignY 0, a single character is centred across but stays at the top.
    const double icon = utf8Characters(box.caption).size() == 1 ? 0.5 : 0;
    g.drawCaption(box.caption, area, size, ink, box.captionAlignX >= 0 ? box.captionAlignX : icon,
                  box.captionAlignY >= 0 ? box.captionAlignY : icon);
  }
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }
}  // namespace

MovieClip::MovieClip() { init(nullptr); }

MovieClip::MovieClip(const ClipSymbol* symbol) { init(symbol); }

MovieClip::MovieClip(const std::string& className) {
  const ClipSymbol* sym = Library::global().find(className);
  if (!sym || sym->kind != ClipSymbol::Kind::Clip) throw UnknownSymbolError(className);
  init(sym);
}

// The Runtime was handed a plain pointer to this clip, so the slot has to be given back before the
// clip is gone.
MovieClip::~MovieClip() { unqueueFirstFrameScript(); }

void MovieClip::init(const ClipSymbol* symbol) {
  symbol_ = symbol;
  // At least one frame, since resolveFrame clamps to 1..totalFrames_ and that range must not be
  // empty.
  totalFrames_ = symbol ? std::max(1, symbol->totalFrames) : 1;
  if (symbol) {
    for (auto& box : symbol->boxes) drawBox(graphics, box);
    timelineInstances_.resize(symbol->children.size());
    offTimeline_.assign(symbol->children.size(), false);
    syncTimelineChildren(1);
    if (symbol->hasKeys) applyKeys(1);
  }
  // Notes the tick whose advance is under way, if there is one, so that advanceFrame can leave the
  // clip on frame 1 for the rest of that tick.
  bornInAdvanceOf_ = Runtime::current().advancingTick();
  queueFirstFrameScript();
}

void MovieClip::queueFirstFrameScript() {
  // A clip that already waits keeps its slot, so a restart cannot queue the script twice.
  if (pendingSlot_ < 0) pendingSlot_ = Runtime::current().queueFirstFrameScript(this);
}

void MovieClip::unqueueFirstFrameScript() {
  if (pendingSlot_ >= 0) {
    Runtime::current().unqueueFirstFrameScript(pendingSlot_);
    pendingSlot_ = -1;
  }
}

std::string MovieClip::currentFrameLabel() const {
  for (auto& [label, frame] : labels())
    if (frame == currentFrame_) return label;
  return "";
}

// The list need not be sorted. With a at 1, b at 5 and c at 5, frame 3 gives a and frame 7 gives
// c, because >= lets the later entry win a tie; currentFrameLabel() on frame 5 returns b, the
// first match.
std::string MovieClip::currentLabel() const {
  std::string best;
  int bestFrame = 0;
  for (auto& [label, frame] : labels()) {
    if (frame <= currentFrame_ && frame >= bestFrame) {
      best = label;
      bestFrame = frame;
    }
  }
  return best;
}

const std::vector<std::pair<std::string, int>>& MovieClip::labels() const {
  return symbol_ ? symbol_->labels : kNoLabels;
}

int MovieClip::frameOfLabel(const std::string& label) const { return symbol_ ? symbol_->frameOfLabel(label) : 0; }

int MovieClip::resolveFrame(int frame) const { return std::clamp(frame, 1, totalFrames_); }

void MovieClip::gotoAndPlay(int frame) {
  int f = resolveFrame(frame);
  // Set before the frame is entered, so a Stop step or a stop() in the target frame's script has
  // the last word. gotoAndStop keeps the same order, and there a script may set the clip playing
  // again.
  playing_ = true;
  if (f != currentFrame_) enterFrame(f, true);
}

void MovieClip::gotoAndStop(int frame) {
  int f = resolveFrame(frame);
  playing_ = false;
  if (f != currentFrame_) enterFrame(f, true);
}

void MovieClip::gotoAndPlay(const std::string& label) {
  int f = frameOfLabel(label);
  // Has to be caught here: resolveFrame would turn 0 into 1 and send the clip to its first frame.
  if (f == 0) {
    trace("[MovieClip] <ERROR> gotoAndPlay(): no frame label \"" + label + "\" in " + (symbol_ ? symbol_->className : name));
    return;
  }
  gotoAndPlay(f);
}

void MovieClip::gotoAndStop(const std::string& label) {
  int f = frameOfLabel(label);
  if (f == 0) {
    trace("[MovieClip] <ERROR> gotoAndStop(): no frame label \"" + label + "\" in " + (symbol_ ? symbol_->className : name));
    return;
  }
  gotoAndStop(f);
}

// Stops the clip as well. On the last frame the target equals the current frame, so nothing is
// entered and there is no wrap to 1; prevFrame behaves the same way on frame 1.
void MovieClip::nextFrame() { gotoAndStop(std::min(currentFrame_ + 1, totalFrames_)); }

void MovieClip::prevFrame() { gotoAndStop(std::max(currentFrame_ - 1, 1)); }

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
  if (frame < 1 || frame > totalFrames_) {
    trace("[MovieClip] <ERROR> addFrameScript(): frame " + std::to_string(frame) + " outside 1.." +
          std::to_string(totalFrames_) + " of " + (symbol_ ? symbol_->className : name));
    return;
  }
  // Indexed by frame number, hence one slot more than there are frames, with slot 0 unused. A
  // script added to the current frame waits for the next entry, unless the frame-1 script is still
  // pending and picks it up.
  if (codeScripts_.size() <= static_cast<size_t>(frame)) codeScripts_.resize(totalFrames_ + 1);
  codeScripts_[frame].push_back(std::move(script));
}

void MovieClip::advanceFrame() {
  if (bornInAdvanceOf_ != 0 && bornInAdvanceOf_ == Runtime::current().advancingTick()) return;
  // Must come before the move, because enterFrame gives the slot back and frame 1's script would
  // be lost. That script may also stop the clip, so playing_ is tested only afterwards.
  if (pendingSlot_ >= 0) runPendingFirstFrameScript();
  if (!playing_ || totalFrames_ <= 1) return;
  enterFrame(currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1, false);
}

void MovieClip::runPendingFirstFrameScript() {
  if (pendingSlot_ < 0) return;
  // The slot is cleared first, so a script that leads back here finds nothing waiting.
  unqueueFirstFrameScript();
  if (currentFrame_ == 1) runScript(1);
}

void MovieClip::enterFrame(int frame, bool jumped) {
  // A go-to made before the first script has run cancels it: a new clip sent to frame 5 runs only
  // frame 5's scripts.
  unqueueFirstFrameScript();
  currentFrame_ = frame;
  if (symbol_ && !symbol_->children.empty()) {
    // Single steps sync only where childSetChanges marks the frame, while a jump may pass over
    // marked frames and so always syncs. The wrap to frame 1 counts as a step, so that frame's
    // mark must also cover the difference from the last frame.
    if (jumped || (frame < static_cast<int>(symbol_->childSetChanges.size()) && symbol_->childSetChanges[frame]))
      syncTimelineChildren(frame);
    if (symbol_->hasKeys) applyKeys(frame);
  }
  runScript(frame);
}

void MovieClip::runScript(int frame) {
  bool art = symbol_ && symbol_->hasScript(frame);
  bool code = frame < static_cast<int>(codeScripts_.size()) && !codeScripts_[frame].empty();
  if (!art && !code) return;
  // Each go-to inside a script nests another runScript, so two frames that jump to each other
  // would exhaust the stack. Depths 0 to 31 run and the next one is refused.
  if (scriptDepth_ >= 32) {
    trace("[MovieClip] <ERROR> frame scripts of " + (symbol_ ? symbol_->className : name) + " jump without end; stopped");
    playing_ = false;
    return;
  }
  auto keep = weak_from_this().lock();  // a script may remove the clip from its parent
  ++scriptDepth_;
  if (art) {
    // A go-to step runs the target frame's scripts on the spot; the remaining steps of this frame
    // follow after it.
    for (auto& step : symbol_->scripts[frame]) runStep(step);
  }
  if (code) {
    // Works on a copy because a script may call addFrameScript for this same frame, which would
    // invalidate the loop; the addition runs from the next entry on.
    auto scripts = codeScripts_[frame];
    for (auto& s : scripts) s();
  }
  --scriptDepth_;
}

void MovieClip::runStep(const ScriptStep& step) {
  using Op = ScriptStep::Op;
  auto childClip = [&]() -> MovieClip* {
    auto child = getChildByName(step.child);
    MovieClip* clip = child ? child->asMovieClip() : nullptr;
    if (!clip) trace("[MovieClip] <ERROR> " + symbol_->className + " frame " + std::to_string(currentFrame_) + ": no child clip " + step.child);
    return clip;
  };
  switch (step.op) {
    case Op::HideSelf: visible = false; break;
    case Op::ShowSelf: visible = true; break;
    case Op::HideChild:
    case Op::ShowChild: {
      auto child = getChildByName(step.child);
      if (child) child->visible = step.op == Op::ShowChild;
      else trace("[MovieClip] <ERROR> " + symbol_->className + " frame " + std::to_string(currentFrame_) + ": no child " + step.child);
      break;
    }
    case Op::Stop: playing_ = false; break;
    case Op::GotoAndStop: gotoAndStop(step.frame); break;
    case Op::GotoAndPlay: gotoAndPlay(step.frame); break;
    case Op::GotoLabelAndPlay: gotoAndPlay(step.label); break;
    case Op::PlayChild:
      if (auto* c = childClip()) c->play();
      break;
    case Op::ChildGotoAndPlay:
      if (auto* c = childClip()) c->gotoAndPlay(step.frame);
      break;
    case Op::StopChild:
      if (auto* c = childClip()) c->stop();
      break;
    // Rotation and alpha stay as they are. If the parent's placement of this clip has keys, the
    // parent's next entered frame overwrites these values.
    case Op::Place:
      x = step.x;
      y = step.y;
      scaleX = step.scaleX;
      scaleY = step.scaleY;
      break;
    case Op::RemoveSelf:
      visible = false;
      // The parent's offTimeline_ mark stays false, so its timeline treats this as a removal by
      // code and does not bring the clip back.
      if (parent()) parent()->removeChild(this);
      break;
    case Op::Glue: break;
  }
}

DisplayObjectPtr MovieClip::createTimelineChild(const ChildPlacement& placement) {
  DisplayObjectPtr obj;
  if (placement.symbol) {
    obj = Library::global().instantiate(*placement.symbol);
  } else if (placement.text) {
    auto tf = std::make_shared<TextField>();
    const TextPlacement& t = *placement.text;
    tf->defaultTextFormat.size = t.size;
    tf->defaultTextFormat.color = t.color;
    tf->defaultTextFormat.align = t.align;
    tf->defaultTextFormat.bold = t.bold;
    tf->wordWrap = t.wordWrap;
    tf->multiline = true;
    tf->fitToBox = true;
    tf->setWidth(t.width);
    tf->setHeight(t.height);
    tf->setText(t.text);
    obj = tf;
  } else {
    // A placement with neither symbol nor text still yields a clip, box or no box, so that steps
    // can find it by name.
    auto clip = std::make_shared<MovieClip>();
    if (placement.box) drawBox(clip->graphics, *placement.box);
    obj = clip;
  }
  placeFromArt(*obj, placement);
  return obj;
}

void MovieClip::placeFromArt(DisplayObject& obj, const ChildPlacement& p) {
  obj.name = p.name;
  obj.x = p.x;
  obj.y = p.y;
  obj.scaleX = p.scaleX;
  obj.scaleY = p.scaleY;
  obj.rotation = p.rotation;
  obj.alpha = p.alpha;
  obj.visible = p.visible;
}

// Brings the children in line with a frame. An instance is null until first made; once off the
// list, offTimeline_ decides whether it may return. A placement on frames 3 to 5 is created at 3,
// removed and marked at 6, and the same instance is put back when 3 comes round again.
void MovieClip::syncTimelineChildren(int frame) {
  const auto& placements = symbol_->children;
  for (size_t i = 0; i < placements.size(); ++i) {
    const ChildPlacement& p = placements[i];
    bool inRange = frame >= p.firstFrame && frame <= p.lastFrame;
    DisplayObjectPtr& inst = timelineInstances_[i];
    if (!inRange) {
      if (inst && inst->parent() == this) {
        removeChild(inst.get());
        offTimeline_[i] = true;
      }
      continue;
    }
    // A child already in place is left untouched, so whatever code or scripts changed on it
    // survives.
    if (inst && inst->parent() == this) continue;
    if (inst && !offTimeline_[i]) continue;  // taken away by code: the timeline leaves it out
    if (!inst) {
      try {
        inst = createTimelineChild(p);
      } catch (const UnknownSymbolError& e) {
        trace("[MovieClip] <ERROR> " + symbol_->className + ": " + e.what());
        // The instance stays null, so the next sync that covers this placement tries again.
        continue;
      }
    } else {
      placeFromArt(*inst, p);
      if (MovieClip* clip = inst->asMovieClip()) clip->restartAsNew();
    }
    offTimeline_[i] = false;
    // At its depth: just above the nearest earlier placement that is present.
    int index = 0;
    // With placements A, B and C, of which A and C are present, B goes in at A's index plus 1,
    // below C. With no earlier one present it goes to index 0, beneath children added by code too.
    for (size_t j = i; j-- > 0;) {
      const DisplayObjectPtr& before = timelineInstances_[j];
      if (before && before->parent() == this) {
        index = getChildIndex(before.get()) + 1;
        break;
      }
    }
    insertChild(inst, index);
  }
}

// Writes keyed values on each entered frame, overriding what code set on those children since.
// Children that have left this clip are skipped.
void MovieClip::applyKeys(int frame) {
  const auto& placements = symbol_->children;
  for (size_t i = 0; i < placements.size(); ++i) {
    const ChildPlacement& p = placements[i];
    if (p.keys.empty()) continue;
    DisplayObjectPtr inst = timelineInstances_[i];
    if (!inst || inst->parent() != this) continue;
    const ChildKey* k0 = nullptr;
    const ChildKey* k1 = nullptr;
    for (size_t k = 0; k < p.keys.size(); ++k) {
      // Keeps the last key at or before the frame, which relies on keys being in ascending frame
      // order. Before the first key the child is left alone.
      if (p.keys[k].frame <= frame) {
        k0 = &p.keys[k];
        k1 = k + 1 < p.keys.size() ? &p.keys[k + 1] : nullptr;
      }
    }
    if (!k0) continue;
    double t = 0;
    // From a tweened key at frame 5 with x 0 to one at 15 with x 100, frame 8 gives t = 3/10 and x
    // = 30. Without a tween or a next key, t stays 0 and the value holds.
    if (k0->tween && k1 && k1->frame > k0->frame) t = static_cast<double>(frame - k0->frame) / (k1->frame - k0->frame);
    auto value = [&](const std::optional<double> ChildKey::*field, double base) {
      // A field the key leaves out falls back to the placement's own value, not to an earlier
      // key's; one missing from the next key holds steady through the tween.
      double a = (k0->*field).value_or(base);
      if (t <= 0 || !k1) return a;
      return lerp(a, (k1->*field).value_or(a), t);
    };
    inst->x = value(&ChildKey::x, p.x);
    inst->y = value(&ChildKey::y, p.y);
    inst->scaleX = value(&ChildKey::scaleX, p.scaleX);
    inst->scaleY = value(&ChildKey::scaleY, p.scaleY);
    inst->rotation = value(&ChildKey::rotation, p.rotation);
    inst->alpha = value(&ChildKey::alpha, p.alpha);
    if (k0->visible) inst->visible = *k0->visible;
  }
}

void MovieClip::restartAsNew() {
  currentFrame_ = 1;
  playing_ = true;
  if (symbol_ && !symbol_->children.empty()) {
    for (size_t i = 0; i < timelineInstances_.size(); ++i) {
      auto& inst = timelineInstances_[i];
      if (inst && inst->parent() == this) {
        // Children still in place are reset here because syncTimelineChildren skips those already
        // present. Ones taken away by code stay away.
        placeFromArt(*inst, symbol_->children[i]);
        if (MovieClip* clip = inst->asMovieClip()) clip->restartAsNew();
      }
    }
    syncTimelineChildren(1);
    if (symbol_->hasKeys) applyKeys(1);
  }
  queueFirstFrameScript();
}

}  // namespace platform
