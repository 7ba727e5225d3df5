// The runtime's types the harness is written in. The harness is no part of the
// runtime, only one of its users, so it keeps a namespace of its own and names here
// what it takes from the runtime's.
#pragma once

#include "platform/display_object.h"
#include "platform/geom.h"
#include "platform/recent_window.h"

namespace platform {
class Bitmap;
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class Graphics;
class KeyboardEvent;
class MovieClip;
class NullSoundDevice;
class Runtime;
class Shape;
class Sprite;
class Stage;
struct ColorTransform;
struct Matrix;
struct Point;
struct Rect;
}  // namespace platform

namespace script {
using platform::Bitmap;
using platform::BitmapData;
using platform::ColorTransform;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::DisplayObjectPtr;
using platform::Graphics;
using platform::KeyboardEvent;
using platform::Matrix;
using platform::MovieClip;
using platform::NullSoundDevice;
using platform::Point;
using platform::RecentWindow;
using platform::Rect;
using platform::Runtime;
using platform::Shape;
using platform::Sprite;
using platform::Stage;
}  // namespace script
