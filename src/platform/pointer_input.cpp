/*
 * Turns press, move and release into mouse events on display objects. Each call stores the
 * position on the stage, finds the target by walking the display tree from front to back, and lets
 * updateHover send the enter and leave events before the call's own event. The hover chain and the
 * press target are held weakly, so neither keeps a removed object alive.
 */
#include "platform/pointer_input.h"

#include <algorithm>

#include "platform/display_container.h"
#include "platform/mouse_event.h"
#include "platform/stage.h"

namespace platform {

namespace {

struct Hit {
  bool hit = false;
  std::shared_ptr<DisplayObject> target;  // null with hit: content that a container must claim
};

// Three answers: a miss, a hit with its target, or a hit without one, which the nearest container
// must claim. Invisible objects miss together with their whole subtree.
Hit hitTarget(DisplayObject& obj, Point stagePt) {
  if (!obj.visible) return {};
  DisplayObjectContainer* c = obj.asContainer();
  if (c) {
    if (c->mouseChildren) {
      auto kids = c->children();  // a copy: hit testing must not see the list change
      // Later children lie in front, so the search runs from the last to the first.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Hit h = hitTarget(**it, stagePt);
        if (!h.hit) continue;
        if (h.target) return h;
        // A shape or bitmap inside: the container takes it, or lets it through.
        if (c->mouseEnabled) return {true, obj.self()};
        // The content still hides the siblings behind it, so the search stops here and just the
        // container's own content is left to test.
        break;
      }
    } else {
      // With mouseChildren off, the container answers for its whole visible subtree: any content
      // hit below makes the container itself the target, not the child.
      bool any = false;
      std::vector<DisplayObject*> stack{&obj};
      while (!stack.empty() && !any) {
        DisplayObject* o = stack.back();
        stack.pop_back();
        if (!o->visible) continue;
        if (o->hitOwnContent(o->globalToLocal(stagePt))) any = true;
        if (auto* oc = o->asContainer())
          for (auto& k : oc->children()) stack.push_back(k.get());
      }
      if (any && c->mouseEnabled) return {true, obj.self()};
      return {};
    }
  }
  if (!obj.hitOwnContent(obj.globalToLocal(stagePt))) return {};
  if (!obj.isInteractive()) return {true, nullptr};
  if (obj.mouseEnabled) return {true, obj.self()};
  // An interactive object with mouseEnabled off counts as a miss, so what lies behind it can be
  // hit.
  return {};
}

// Innermost first, up to but not including the stage; empty for a null target.
std::vector<std::shared_ptr<DisplayObject>> chainOf(const std::shared_ptr<DisplayObject>& target) {
  std::vector<std::shared_ptr<DisplayObject>> chain;
  for (DisplayObject* o = target.get(); o; o = o->parent()) {
    if (dynamic_cast<Stage*>(o)) break;  // the stage is never entered or left
    if (auto ref = o->weak_from_this().lock()) chain.push_back(std::static_pointer_cast<DisplayObject>(ref));
  }
  return chain;
}

}  // namespace

// Does not return null: a miss, or content that no container claimed, falls back to the stage.
std::shared_ptr<DisplayObject> PointerInput::targetAt(double x, double y) const {
  Hit h = hitTarget(stage_, {x, y});
  if (h.hit && h.target) return h.target;
  return std::static_pointer_cast<DisplayObject>(stage_.shared_from_this());
}

// Must run before any dispatch, since dispatchMouse reads the position from the stage.
void PointerInput::setPosition(double x, double y) {
  stage_.mouseX = x;
  stage_.mouseY = y;
}

void PointerInput::dispatchMouse(const std::shared_ptr<DisplayObject>& target, const std::string& type, bool bubbles) {
  if (!target) return;
  MouseEvent e(type, bubbles, stage_.mouseX, stage_.mouseY, pressed_);
  target->dispatchEvent(e);
}

// Going from A to B inside the same parent P sends out and roll-out to A, then roll-over and over
// to B. P is in both chains and gets no roll event of its own.
void PointerInput::updateHover(const std::shared_ptr<DisplayObject>& target) {
  std::vector<std::shared_ptr<DisplayObject>> oldChain;
  // Objects destroyed since the last update drop out here and get no leave events.
  for (auto& w : hoverChain_)
    if (auto o = w.lock()) oldChain.push_back(o);
  std::vector<std::shared_ptr<DisplayObject>> newChain;
  if (target && !dynamic_cast<Stage*>(target.get())) newChain = chainOf(target);

  std::shared_ptr<DisplayObject> oldInner = oldChain.empty() ? nullptr : oldChain.front();
  std::shared_ptr<DisplayObject> newInner = newChain.empty() ? nullptr : newChain.front();
  if (oldInner == newInner) return;
  auto inChain = [](const std::vector<std::shared_ptr<DisplayObject>>& chain, const DisplayObject* o) {
    return std::any_of(chain.begin(), chain.end(), [&](const std::shared_ptr<DisplayObject>& c) { return c.get() == o; });
  };
  if (oldInner) dispatchMouse(oldInner, MouseEvent::MOUSE_OUT, true);
  // Roll events do not bubble, so each object left or entered gets its own: leaving runs from the
  // inside out, entering from the outside in.
  for (auto& o : oldChain)
    if (!inChain(newChain, o.get())) dispatchMouse(o, MouseEvent::ROLL_OUT, false);
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (!inChain(oldChain, it->get())) dispatchMouse(*it, MouseEvent::ROLL_OVER, false);
  if (newInner) dispatchMouse(newInner, MouseEvent::MOUSE_OVER, true);

  hoverChain_.clear();
  for (auto& o : newChain) hoverChain_.push_back(o);
}

void PointerInput::press(double x, double y) {
  setPosition(x, y);
  auto target = targetAt(x, y);
  updateHover(target);
  // Set after the hover update, so the enter events still report the button as up and the press
  // event reports it as down.
  pressed_ = true;
  pressTarget_ = target;
  dispatchMouse(target, MouseEvent::MOUSE_DOWN, true);
}

void PointerInput::move(double x, double y) {
  setPosition(x, y);
  if (!pressed_) return;  // no hover without a touch
  auto target = targetAt(x, y);
  updateHover(target);
  dispatchMouse(target, MouseEvent::MOUSE_MOVE, true);
}

void PointerInput::release(double x, double y) {
  setPosition(x, y);
  auto target = targetAt(x, y);
  // Runs while pressed_ is still true; the release and click events that follow report the button
  // as up.
  updateHover(target);
  pressed_ = false;
  dispatchMouse(target, MouseEvent::MOUSE_UP, true);
  // A press target destroyed in the meantime locks to null and gives no click. The comparison uses
  // the target found before the release event, whatever its handlers changed.
  auto pressed = pressTarget_.lock();
  pressTarget_.reset();
  if (pressed && pressed == target) dispatchMouse(target, MouseEvent::CLICK, true);
  // The finger is lifted: the pointer leaves everything.
  updateHover(nullptr);
}

}  // namespace platform
