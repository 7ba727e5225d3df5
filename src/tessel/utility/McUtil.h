// Whole display trees at once: switching touch in and out, and playing or stopping
// every timeline clip inside a container. A null argument does nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/display_container.h"
#include "platform/geom.h"
#include "platform/movie_clip.h"

namespace tessel {

class McUtil {
 public:
  static inline const std::string VERSION = "1.1.0";

  // Where the object's own origin lies on the stage.
  static platform::Point globalPoint(const platform::DisplayObject& object);

  // Without withChildren the children's own setting is left alone.
  static void enableTap(platform::DisplayObjectContainer* object, bool withChildren = true);
  static void disableTap(platform::DisplayObjectContainer* object, bool withChildren = true);
  static void enableTapAll(const std::vector<platform::DisplayObjectContainer*>& objects, bool withChildren = true);
  static void disableTapAll(const std::vector<platform::DisplayObjectContainer*>& objects, bool withChildren = true);

  // The container if it is a clip, then every container inside it, depth first.
  static void playAllMovieClips(platform::DisplayObjectContainer* container);
  static void stopAllMovieClips(platform::DisplayObjectContainer* container);
  // Stops the clip and the clips below it (clips inside plain containers are not
  // reached); with gotoFirstFrame its direct child clips go back to frame 1 as well.
  static void stopAllMovieClipsWithChildren(platform::MovieClip* mc, bool gotoFirstFrame = false);
  // Stops everything, hides the clip and empties it; the clip stays where it is.
  static void removeChildDontRevive(platform::MovieClip* mc);
};

}  // namespace tessel
