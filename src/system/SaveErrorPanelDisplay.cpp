/*
 * Draws the error panel as one sheet sprite that holds a wrapped message field and a button sprite
 * with its own label. The constructor builds these once; show() fills and sizes them for the
 * current display and puts the sheet into the host's parent, and hide() takes it out again. A
 * frame listener moves the sheet back to the top when something is placed over it. Clicks on the
 * button go to the inherited pressed callback.
 */
#include "system/SaveErrorPanelDisplay.h"

#include <utility>

#include "platform/event.h"
#include "platform/mouse_event.h"
#include "platform/stage.h"

namespace {

constexpr uint32_t kSheetColor = 0xFAFAD2;   // 250, 250, 210
constexpr uint32_t kButtonColor = 0x66CCFF;  // 102, 204, 255
constexpr double kTextSize = 24;
constexpr double kMargin = 50;
constexpr double kTextWidth = 540;
constexpr double kButtonX = 100;
constexpr double kPadding = 20;

platform::TextFormat panelFormat() {
  platform::TextFormat format;
  format.font = "_ゴシック";  // the device's Japanese gothic face
  format.size = kTextSize;
  return format;
}

}  // namespace

SaveErrorPanelDisplay::SaveErrorPanelDisplay(Host host)
    : host_(std::move(host)),
      sheet_(std::make_shared<platform::Sprite>()),
      message_(std::make_shared<platform::TextField>()),
      button_(std::make_shared<platform::Sprite>()),
      buttonLabel_(std::make_shared<platform::TextField>()) {
  sheet_->name = "saveErrorPanel";
  message_->defaultTextFormat = panelFormat();
  message_->wordWrap = true;
  message_->multiline = true;
  message_->selectable = false;
  message_->x = kMargin;
  message_->y = kMargin;
  message_->setWidth(kTextWidth);
  sheet_->addChild(message_);

  buttonLabel_->defaultTextFormat = panelFormat();
  buttonLabel_->autoSize = "left";
  buttonLabel_->selectable = false;
  buttonLabel_->mouseEnabled = false;
  buttonLabel_->x = kPadding / 2;
  buttonLabel_->y = kPadding / 2;
  button_->addChild(buttonLabel_);
  // Together with the label's mouseEnabled this makes the button itself the target of a click on
  // its text.
  button_->mouseChildren = false;
  button_->x = kButtonX;
  button_->visible = false;
  button_->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) {
    // Looked up at click time, so a view passed on to another panel calls the new one; it is empty
    // while no panel is attached.
    if (pressed) pressed();
  });
  sheet_->addChild(button_);

  // The id is kept for the destructor: sheet() hands out shared pointers, so the sheet can outlive
  // this object, while the listener holds a bare this.
  frameListener_ = sheet_->addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) {
    if (host_.suspended && host_.suspended()) return;
    if (sheet_->parent()) raise();
  });
}

SaveErrorPanelDisplay::~SaveErrorPanelDisplay() {
  sheet_->removeEventListener(platform::Event::ENTER_FRAME, frameListener_);
  hide();
}

void SaveErrorPanelDisplay::show(const std::string& message, const std::string& buttonLabel) {
  const double displayWidth = host_.displayWidth ? host_.displayWidth() : platform::Stage::WIDTH;
  const double displayHeight = host_.displayHeight ? host_.displayHeight() : platform::Stage::HEIGHT;

  // The sheet covers the display, which is centred on the stage.
  sheet_->x = (platform::Stage::WIDTH - displayWidth) / 2;
  // Half the difference goes on each side: a display 740 wide on the 640 stage gives x = -50.
  sheet_->y = (platform::Stage::HEIGHT - displayHeight) / 2;
  sheet_->graphics.clear();
  sheet_->graphics.beginFill(kSheetColor);
  sheet_->graphics.drawRect(0, 0, displayWidth, displayHeight);
  sheet_->graphics.endFill();

  message_->setHtmlText(message);
  message_->setTextFormat(panelFormat());
  // The height is set before layoutButton(), which places the button under the field.
  message_->setHeight(message_->textHeight() + kPadding);
  layoutButton(buttonLabel);

  if (auto parent = host_.parent.lock()) {
    if (sheet_->parent() != parent.get()) parent->addChild(sheet_);
    raise();
  }
}

void SaveErrorPanelDisplay::layoutButton(const std::string& label) {
  button_->visible = !label.empty();
  buttonLabel_->setText(label);
  button_->y = message_->y + message_->fieldHeight();
  button_->graphics.clear();
  if (label.empty()) return;
  button_->graphics.beginFill(kButtonColor);
  // The label sits 10 in from the corner, so a padding of 20 leaves 10 on each side.
  button_->graphics.drawRect(0, 0, buttonLabel_->textWidth() + kPadding, buttonLabel_->textHeight() + kPadding);
  button_->graphics.endFill();
}

void SaveErrorPanelDisplay::hide() {
  if (auto* parent = sheet_->parent()) parent->removeChild(sheet_.get());
}

void SaveErrorPanelDisplay::raise() {
  auto* parent = sheet_->parent();
  // Compared first, so a frame that finds the sheet already on top changes nothing.
  if (parent && parent->getChildIndex(sheet_.get()) != parent->numChildren() - 1) {
    parent->setChildIndex(sheet_.get(), parent->numChildren() - 1);
  }
}
