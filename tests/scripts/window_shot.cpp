// Whether a window on the X display shows a stage picture: the picture (a PNG the
// headless game wrote) is fitted into the window's size the way the window back end
// fits it, and compared pixel for pixel with what the window shows.
//   window_shot WINDOW_ID EXPECTED.png [SEEN.png]
// Exits 0 when they are the same, 1 when not (writing what the window showed to
// SEEN.png), 2 when the window or the picture cannot be read.
#define STB_IMAGE_IMPLEMENTATION
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stb_image.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/backend/window_picture.h"
#include "platform/bitmap_data.h"
#include "platform/render/surface.h"

namespace {

bool readPng(const std::string& path, platform::Surface& out) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) return false;
  out = platform::Surface(w, h);
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = data + i * 4;
    out.pixels[i] = 0xff000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  stbi_image_free(data);
  return true;
}

bool grab(Display* display, Window window, platform::Surface& out) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return false;
  out = platform::Surface(attributes.width, attributes.height);
  const bool rgb = image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff;
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) out.row(y)[x] = 0xff000000u | (XGetPixel(image, x, y) & 0xffffff);
  XDestroyImage(image);
  if (!rgb) std::cerr << "window_shot: the display's pixels are not 8-bit RGB\n";
  return rgb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: window_shot WINDOW_ID EXPECTED.png [SEEN.png]\n";
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::cerr << "window_shot: no X display\n";
    return 2;
  }
  platform::Surface seen, stage;
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const bool grabbed = grab(display, window, seen);
  XCloseDisplay(display);
  if (!grabbed) {
    std::cerr << "window_shot: window " << argv[1] << " cannot be read\n";
    return 2;
  }
  if (!readPng(argv[2], stage)) {
    std::cerr << "window_shot: " << argv[2] << " cannot be read\n";
    return 2;
  }
  platform::WindowPicture picture;
  const platform::Surface expected = picture.draw(stage, seen.width, seen.height);
  if (expected.pixels == seen.pixels) return 0;
  if (argc > 3) platform::writePngFile(seen, argv[3]);
  return 1;
}
