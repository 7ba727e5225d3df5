// The ending most puzzle stages have: an end tag, the one sticker it awards and the
// wait in seconds before the result, nothing more.
#pragma once

#include <string>
#include <utility>

#include "stage/StageEnding.h"

inline StageEnding plainEnding(std::string endTag, int sticker, int seconds) {
  StageEnding e;
  e.endTag = std::move(endTag);
  e.stickers = {sticker};
  e.seconds = seconds;
  return e;
}
