// Clips built on art that may lack a symbol or a piece: the art looked up with a warning
// when it is missing, and the pieces a clip moves and fills made empty where the art has
// none, so the clip still works (drawn empty) instead of failing on a missing child.
#pragma once

#include <memory>
#include <string>

#include "platform/movie_clip.h"

namespace tessel {

// The art of `className`, or null after the warning `warning` under `logClass`.
const platform::ClipSymbol* artOrWarn(const std::string& className, const std::string& logClass,
                                      const std::string& warning);

// The named child of `clip`; an empty one is added when the art has none.
template <class T = platform::MovieClip>
std::shared_ptr<T> pieceOf(platform::MovieClip& clip, const std::string& name) {
  if (auto piece = clip.getChild<T>(name)) return piece;
  auto made = std::make_shared<T>();
  made->name = name;
  clip.addChild(made);
  return made;
}

}  // namespace tessel
