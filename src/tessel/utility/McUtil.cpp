/*
 * Walks display trees to switch mouse input or to play and stop timeline clips. Playing and
 * stopping a whole container share one recursive walk, which passes through plain containers as
 * well. The clip-only stop has its own recursion, and emptying a clip builds on that one.
 */
#include "tessel/utility/McUtil.h"

namespace tessel {

namespace {

template <class Fn>
void eachContainerDepthFirst(platform::DisplayObjectContainer& container, Fn&& fn) {
  // The container is handled before its child list is read, so children that appear when a clip
  // starts playing are walked too.
  fn(container);
  auto children = container.children();  // a clip started here may change the list
  for (auto& child : children) {
    if (auto* c = child->asContainer()) eachContainerDepthFirst(*c, fn);
  }
}

}  // namespace

platform::Point McUtil::globalPoint(const platform::DisplayObject& object) { return object.localToGlobal({0, 0}); }

void McUtil::enableTap(platform::DisplayObjectContainer* object, bool withChildren) {
  if (!object) return;
  object->mouseEnabled = true;
  if (withChildren) object->mouseChildren = true;
}

void McUtil::disableTap(platform::DisplayObjectContainer* object, bool withChildren) {
  if (!object) return;
  object->mouseEnabled = false;
  if (withChildren) object->mouseChildren = false;
}

void McUtil::enableTapAll(const std::vector<platform::DisplayObjectContainer*>& objects, bool withChildren) {
  for (auto* o : objects) enableTap(o, withChildren);
}

void McUtil::disableTapAll(const std::vector<platform::DisplayObjectContainer*>& objects, bool withChildren) {
  for (auto* o : objects) disableTap(o, withChildren);
}

void McUtil::playAllMovieClips(platform::DisplayObjectContainer* container) {
  if (!container) return;
  eachContainerDepthFirst(*container, [](platform::DisplayObjectContainer& c) {
    if (auto* mc = c.asMovieClip()) mc->play();
  });
}

void McUtil::stopAllMovieClips(platform::DisplayObjectContainer* container) {
  if (!container) return;
  eachContainerDepthFirst(*container, [](platform::DisplayObjectContainer& c) {
    if (auto* mc = c.asMovieClip()) mc->stop();
  });
}

void McUtil::stopAllMovieClipsWithChildren(platform::MovieClip* mc, bool gotoFirstFrame) {
  if (!mc) return;
  mc->stop();
  auto children = mc->children();
  for (auto& child : children) {
    platform::MovieClip* clip = child->asMovieClip();
    if (!clip) continue;
    if (gotoFirstFrame) clip->gotoAndStop(1);
    else clip->stop();
    // The rewind is not passed down: direct child clips go to frame 1, while clips below them stop
    // at the frame they are on.
    stopAllMovieClipsWithChildren(clip, false);
  }
}

void McUtil::removeChildDontRevive(platform::MovieClip* mc) {
  if (!mc) return;
  // This has to come before removeChildren, because the walk finds the clips through the child
  // list and would reach none in an emptied clip.
  stopAllMovieClipsWithChildren(mc);
  mc->visible = false;
  mc->removeChildren();
}

}  // namespace tessel
