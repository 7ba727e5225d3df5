// A picture written as a JPEG file (for the Instagram share).
#pragma once

#include <string>

#include "platform/bitmap_data.h"

class MyShareJpeg {
 public:
  // Replaces an earlier file; false when the picture is empty or the file cannot be written.
  static bool write(const platform::BitmapData& picture, const std::string& path, int quality = 100);
};
