// Static tools for timeline clips and bitmaps: touch on and off for a clip and all it
// holds, playing or stopping whole clip trees, a touch lock-out that spares chosen
// children, bitmap copies of clips and bitmaps, stepping a clip by one frame, the
// numbered pictures saved in the storage folder, numbers with thousands commas, a
// circular sector and a colour tint.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/bitmap_data.h"
#include "platform/display_container.h"
#include "platform/movie_clip.h"
#include "platform/sprite.h"

class Main;

class Tutility {
 public:
  // One piece of the arc of a sector: from `start` over `degrees`, both in degrees.
  struct ArcPiece {
    double start;
    double degrees;
    bool operator==(const ArcPiece&) const = default;
  };

  [[deprecated("2023/08/22: use McUtil::enableTap or McUtil::disableTap")]]
  static void toEnabled(platform::DisplayObjectContainer* clip, bool enabled);
  // The container if it is a clip, then every clip inside it, depth first, children
  // in index order (the count is read again at every step).
  [[deprecated("2023/11/01: use McUtil::playAllMovieClips")]]
  static void _playAllMovieClips(platform::DisplayObjectContainer* container);
  [[deprecated("2023/11/01: use McUtil::stopAllMovieClips")]]
  static void _stopAllMovieClips(platform::DisplayObjectContainer* container);

  // For each direct child: a clip to spare keeps its own touch but its children lose
  // theirs; any other clip loses touch with its children; a text field loses touch.
  static void mcExceptAllMouseEnaChildFalse(platform::DisplayObjectContainer* clip,
                                            std::initializer_list<const platform::DisplayObject*> spare = {});
  // The rectangle (x, y, width, height) of the clip, drawn scaled into a new
  // transparent bitmap of (width x scale) by (height x scale).
  static platform::BitmapDataPtr mcToBitmapData(const platform::DisplayObject& clip, double x, double y, double width,
                                                double height, double scale);
  static platform::BitmapDataPtr bitmapDataResize(const platform::BitmapData& bitmap, double scale);
  [[deprecated("2023/08/22: use Random::range")]]
  static int getRandom(int min, int max);
  // The next frame, stopped; from the last frame back to frame 1.
  static void mcNextFrame(platform::MovieClip* clip);

  // Saves the picture as numbered file n in the storage folder and records n under
  // "stageBitmapDataNo"; false (with a log line) when it could not be written.
  static bool bitmapDataSave(Main* main, const platform::BitmapData& bitmap, int n);
  static void bitmapDataDelete(Main* main, int n);
  // The file name of picture n: app prefix, "_", n, ".png".
  static std::string bitmapFileName(const Main* main, int n);

  static std::string getCommaString(long long value);

  // A filled sector around (cx, cy): angles in degrees, 0 along +x, clockwise on
  // screen. line: colour and thickness (0 for none); fill: colour and alpha (0 or 1).
  [[deprecated("2023/08/22")]]
  static void ougiCircle(platform::Sprite* clip, double cx, double cy, double r, double start, double sweep,
                         const std::array<int, 2>& line, const std::array<int, 2>& fill);
  // The pieces ougiCircle draws, in drawing order: each at most 2 degrees.
  static std::vector<ArcPiece> ougiCirclePieces(double start, double sweep);

  // Tints toward a colour given as text ("0xff8800" or decimal): each channel times
  // 1 - lightness plus the colour's channel times lightness. Replaces the whole
  // colour transform.
  static void changeColor(platform::DisplayObject* clip, const std::string& color, double lightness);

 private:
  static void playTree(platform::DisplayObjectContainer& container);
  static void stopTree(platform::DisplayObjectContainer& container);
};
