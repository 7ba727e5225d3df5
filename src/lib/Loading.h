// The loading curtain of the scene changes: its art, its frame scripts and a random
// pick of one of five small animations inside the television of the inner clip.
#pragma once

#include "platform/movie_clip.h"
#include "system/BaseLoading.h"

class Loading : public BaseLoading {
 public:
  Loading();

  // The animation picked last, 1 to 5.
  int r = 0;
  // The inner clip with the two looks; holds _tv with _pip1 to _pip5.
  platform::MovieClipPtr _in;

 private:
  platform::MovieClipPtr animation(int number) const;
};
