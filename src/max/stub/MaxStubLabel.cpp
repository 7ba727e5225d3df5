/*
 * Builds the text fields and outlined boxes of the placeholder ads. makeButton takes its caption
 * from makeLabel, so labels and captions share the font, the centring and the text that ignores
 * the mouse.
 */
#include "max/stub/MaxStubLabel.h"

#include "tessel/utility/Device.h"

namespace maxstub {

std::string fontName() { return tessel::Device::isWindows() ? "游ゴシック" : "游ゴシック体"; }

std::shared_ptr<platform::TextField> makeLabel(const std::string& text, double size, double width, uint32_t color) {
  auto label = std::make_shared<platform::TextField>();
  platform::TextFormat format;
  format.font = fontName();
  format.size = size;
  format.color = color;
  format.align = "center";
  label->defaultTextFormat = format;
  label->selectable = false;
  label->mouseEnabled = false;
  label->setWidth(width);
  // Half as much again as the font size: size 20 gives a field 30 high.
  label->setHeight(size * 1.5);
  label->setText(text);
  return label;
}

std::shared_ptr<platform::Sprite> makeButton(const std::string& caption, double width, double height, double fontSize) {
  auto button = std::make_shared<platform::Sprite>();
  button->graphics.lineStyle(2, 0x333333);
  button->graphics.beginFill(0xffffff);
  button->graphics.drawRect(0, 0, width, height);
  button->graphics.endFill();
  auto label = makeLabel(caption, fontSize, width, 0x222222);
  // The height left over is split evenly above and below the caption.
  label->y = (height - label->fieldHeight()) / 2;
  button->addChild(label);
  return button;
}

}  // namespace maxstub
