/*
 * A set of independent static helpers that keep no state between calls. The clip helpers change
 * the display objects they are given, the bitmap helpers draw into a new bitmap, and the picture
 * helpers keep numbered PNG files in step with lists in the shared object of Main. The sector
 * drawing takes its arc from ougiCirclePieces(), so the split into curves can be computed without
 * a clip.
 */
#include "lib/Tutility.h"

#include <cmath>

#include "Main.h"
#include "common/Amf3Value.h"
#include "common/MyFile.h"
#include "common/MyUtil.h"
#include "platform/text/text_field.h"
#include "platform/value.h"
#include "system/BaseSharedObject.h"
#include "tessel/core/Log.h"
#include "tessel/utility/McUtil.h"
#include "tessel/utility/Str.h"

namespace {

const std::string kTutilityClass = "Tutility";
const char* const kSavedKey = "stageBitmapDataNo";
const char* const kAlbumKey = "album_maisu";
// Largest first, as getCommaString() takes the groups off from the left.
constexpr long long kGroupSizes[] = {1000000000LL, 1000000LL, 1000LL};

constexpr double kPi = 3.14159265358979323846;
double radians(double degrees) { return degrees * kPi / 180.0; }

// Drops the fraction and keeps a bitmap side at 1 or more: 12.9 gives 12, while 0.4 gives 0 and is
// raised to 1 with a warning naming the calling method.
int pixels(double size, const char* method) {
  int n = static_cast<int>(size);
  if (n >= 1) return n;
  tessel::Log::logWarning(kTutilityClass, std::string(method) + " @ a size below one pixel, made 1");
  return 1;
}

}  // namespace

// --- touch ---------------------------------------------------------------------

void Tutility::toEnabled(platform::DisplayObjectContainer* clip, bool enabled) {
  if (enabled) tessel::McUtil::enableTap(clip);
  else tessel::McUtil::disableTap(clip);
}

// Only direct children are visited. Children that are neither movie clips nor text fields are left
// as they are, and a null container is ignored.
void Tutility::mcExceptAllMouseEnaChildFalse(platform::DisplayObjectContainer* clip,
                                             std::initializer_list<const platform::DisplayObject*> spare) {
  if (!clip) return;
  for (int i = 0; i < clip->numChildren(); ++i) {
    platform::DisplayObject* child = clip->children()[i].get();
    if (platform::MovieClip* mc = child->asMovieClip()) {
      bool spared = false;
      for (const platform::DisplayObject* s : spare) spared = spared || s == child;
      if (!spared) mc->mouseEnabled = false;
      // Set for spared clips too: the spared clip itself can still be touched, but nothing inside
      // it.
      mc->mouseChildren = false;
    } else if (dynamic_cast<platform::TextField*>(child)) {
      child->mouseEnabled = false;
    }
  }
}

// --- whole trees ------------------------------------------------------------------

void Tutility::playTree(platform::DisplayObjectContainer& container) {
  // A container that is not a movie clip has nothing to play, but the walk still goes through it
  // to reach clips further down.
  if (platform::MovieClip* mc = container.asMovieClip()) mc->play();
  for (int i = 0; i < container.numChildren(); ++i)
    if (auto* inner = container.children()[i]->asContainer()) playTree(*inner);
}

void Tutility::stopTree(platform::DisplayObjectContainer& container) {
  if (platform::MovieClip* mc = container.asMovieClip()) mc->stop();
  for (int i = 0; i < container.numChildren(); ++i)
    if (auto* inner = container.children()[i]->asContainer()) stopTree(*inner);
}

void Tutility::_playAllMovieClips(platform::DisplayObjectContainer* container) {
  if (container) playTree(*container);
}

void Tutility::_stopAllMovieClips(platform::DisplayObjectContainer* container) {
  if (container) stopTree(*container);
}

void Tutility::mcNextFrame(platform::MovieClip* clip) {
  if (!clip) return;
  // Frames count from 1: a clip of 3 frames goes 1, 2, 3, 1. Using >= also covers a clip with a
  // single frame, which stays on 1.
  clip->gotoAndStop(clip->currentFrame() >= clip->totalFrames() ? 1 : clip->currentFrame() + 1);
}

int Tutility::getRandom(int min, int max) { return MyUtil::xGetRandom(min, max); }

// --- bitmaps ----------------------------------------------------------------------

platform::BitmapDataPtr Tutility::mcToBitmapData(const platform::DisplayObject& clip, double x, double y,
                                                 double width, double height, double scale) {
  auto bitmap = std::make_shared<platform::BitmapData>(pixels(width * scale, "mcToBitmapData"),
                                                       pixels(height * scale, "mcToBitmapData"), true, 0x00ffffff);
  // The corner (x, y) has to reach the origin before the scale is applied. With x = 10 and scale
  // 2, a point at 15 must land at (15 - 10) * 2 = 10; scaling first would put it at 20.
  platform::Matrix m = platform::Matrix::fromTransform(0, 0, scale, scale, 0) *
                       platform::Matrix::fromTransform(-x, -y, 1, 1, 0);
  bitmap->draw(clip, m);
  return bitmap;
}

platform::BitmapDataPtr Tutility::bitmapDataResize(const platform::BitmapData& source, double scale) {
  auto bitmap = std::make_shared<platform::BitmapData>(pixels(source.width() * scale, "bitmapDataResize"),
                                                       pixels(source.height() * scale, "bitmapDataResize"), true,
                                                       0x00ffffff);
  bitmap->draw(source, platform::Matrix::fromTransform(0, 0, scale, scale, 0));
  return bitmap;
}

std::string Tutility::bitmapFileName(const Main* main, int n) {
  // Without an application object the prefix is "pipo", so picture 3 is "pipo_3.png".
  return (main ? main->appPrefix : std::string("pipo")) + "_" + std::to_string(n) + ".png";
}

// Encodes, writes, then records, so a failed encoding or write leaves the saved list untouched.
// The result speaks for the file only: without a shared object the picture is written and true is
// returned, but no number is recorded.
bool Tutility::bitmapDataSave(Main* main, const platform::BitmapData& bitmap, int n) {
  if (!main || n < 0) {
    tessel::Log::logError(kTutilityClass,
                          "bitmapDataSave @ no application object or a negative number " + std::to_string(n));
    return false;
  }
  std::vector<std::uint8_t> png = bitmap.encodePng();
  if (png.empty()) {
    tessel::Log::logError(kTutilityClass, "bitmapDataSave @ the picture could not be encoded as PNG");
    return false;
  }
  // The file holds the PNG bytes as one serialised byte array, as it always has.
  if (!MyFile(bitmapFileName(main, n)).write_new(Amf3Value::byteArray(std::move(png)))) return false;
  if (main->so) {
    platform::Value& saved = main->so->data[kSavedKey];
    // A missing or foreign value is replaced by an empty list, which is then filled with 0 up to
    // index n. Saving n = 3 into an empty list gives 0, 0, 0, 3.
    if (!saved.isArray()) saved = platform::Value::array();
    while (saved.length() <= static_cast<size_t>(n)) saved.push(0);
    saved[n] = n;
    main->so->flush();
  }
  return true;
}

void Tutility::bitmapDataDelete(Main* main, int n) {
  if (!main || n < 0) return;
  MyFile file(bitmapFileName(main, n));
  // When the file does not exist, the lists are left alone as well.
  if (!file.exists()) return;
  file._delete();
  if (!main->so) return;
  // The two lists are treated differently. In the first, position n belongs to picture n, so the
  // entry is set to 0 and the others keep their places; in the second the entry is removed.
  // Looking the keys up with find() avoids adding a list that the save does not have.
  auto& data = main->so->data;
  if (auto it = data.find(kSavedKey); it != data.end() && it->second.isArray() && static_cast<size_t>(n) < it->second.length())
    it->second[n] = 0;
  // Older saves count their pictures in this list; the entries behind move down.
  if (auto it = data.find(kAlbumKey); it != data.end() && it->second.isArray() && static_cast<size_t>(n) < it->second.length()) {
    auto& items = it->second.elements();
    items.erase(items.begin() + n);
  }
  main->so->flush();
}

// --- texts and drawing ------------------------------------------------------------

std::string Tutility::getCommaString(long long value) {
  std::string out;
  bool written = false;
  long long rest = value;
  for (long long size : kGroupSizes) {
    if (rest >= size) {
      long long group = rest / size;
      out += (written ? tessel::Str::zeroPadding(static_cast<double>(group), 3) : std::to_string(group)) + ",";
      written = true;
      rest %= size;
    } else if (written) {
      // An empty group in the middle still has to be shown: 1000005 gives "1,", then "000," here,
      // then "005".
      out += "000,";
    }
  }
  return out + (written ? tessel::Str::zeroPadding(static_cast<double>(rest), 3) : std::to_string(rest));
}

// The odd remainder comes first and the full 2-degree pieces follow it. A sweep of 5 from 0 gives
// (0, 1), (1, 2) and (3, 2). The list is never empty, which ougiCircle() relies on when it takes
// the front piece.
std::vector<Tutility::ArcPiece> Tutility::ougiCirclePieces(double start, double sweep) {
  if (sweep <= 2) return {{start, sweep}};
  std::vector<ArcPiece> pieces;
  int whole = static_cast<int>(std::floor(sweep / 2));
  double rest = std::fmod(sweep, 2);
  if (rest != 0) pieces.push_back({start, rest});
  for (int i = 0; i < whole; ++i) pieces.push_back({start + rest + 2 * i, 2});
  return pieces;
}

void Tutility::ougiCircle(platform::Sprite* clip, double cx, double cy, double r, double start, double sweep,
                          const std::array<int, 2>& line, const std::array<int, 2>& fill) {
  if (!clip) return;
  auto& g = clip->graphics;
  // Whatever was drawn on this sprite's graphics before is removed.
  g.clear();
  if (line[1] == 0) g.lineStyle();
  else g.lineStyle(line[1], static_cast<std::uint32_t>(line[0]));
  g.beginFill(static_cast<std::uint32_t>(fill[0]), fill[1]);
  auto at = [&](double degrees) { return platform::Point{cx + r * std::cos(radians(degrees)), cy + r * std::sin(radians(degrees))}; };
  std::vector<ArcPiece> pieces = ougiCirclePieces(start, sweep);
  platform::Point first = at(pieces.front().start);
  g.moveTo(cx, cy);
  g.lineTo(first.x, first.y);
  for (const ArcPiece& p : pieces) {
    // The control point is where the tangents at both ends of the piece meet.
    double end = p.start + p.degrees;
    platform::Point e = at(end);
    // The tangents of a piece meet at r * tan(half its angle) from either end, measured along the
    // tangent. For r = 100 and 2 degrees that is about 1.75, laid off backwards from the end
    // point, hence end - 90.
    double reach = r * std::tan(radians(p.degrees / 2));
    g.curveTo(e.x + reach * std::cos(radians(end - 90)), e.y + reach * std::sin(radians(end - 90)), e.x, e.y);
  }
  g.lineTo(cx, cy);
  g.endFill();
}

void Tutility::changeColor(platform::DisplayObject* clip, const std::string& color, double lightness) {
  if (!clip) return;
  double number = platform::Value::parseNumber(color);
  // NaN has to be caught before the cast below, because converting it to an integer is undefined.
  if (std::isnan(number)) {
    tessel::Log::logWarning(kTutilityClass, "changeColor @ not a colour: " + color + ", black used");
    number = 0;
  }
  // The step through long long makes a negative number wrap to 32 bits; casting a negative double
  // straight to an unsigned type is undefined.
  clip->colorTransform = platform::ColorTransform::tint(static_cast<std::uint32_t>(static_cast<long long>(number)), lightness);
}
