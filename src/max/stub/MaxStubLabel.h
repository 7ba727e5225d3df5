// The labels and buttons the placeholder ads are drawn with.
#pragma once

#include <memory>
#include <string>

#include "platform/sprite.h"
#include "platform/text/text_field.h"

namespace maxstub {

// "游ゴシック" on Windows, "游ゴシック体" elsewhere.
std::string fontName();

// A centred label that takes no touches.
std::shared_ptr<platform::TextField> makeLabel(const std::string& text, double size, double width, uint32_t color);

// A button: an outlined box with a centred caption.
std::shared_ptr<platform::Sprite> makeButton(const std::string& caption, double width, double height, double fontSize);

}  // namespace maxstub
