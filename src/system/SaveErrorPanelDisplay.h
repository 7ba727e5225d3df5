// The save store's error panel drawn on the display list: a light-yellow sheet over
// the whole display, the message in a 540-wide block at (50, 50), and, when there is
// one, a light-blue button under it. It raises itself to the top of the application's
// display every frame unless the game is suspended, so nothing covers it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sprite.h"
#include "platform/text/text_field.h"
#include "system/SaveErrorPanel.h"

class SaveErrorPanelDisplay : public SaveErrorPanelView {
 public:
  struct Host {
    std::weak_ptr<platform::DisplayObjectContainer> parent;  // the application's display
    std::function<double()> displayWidth;                     // 640 when not given
    std::function<double()> displayHeight;                    // 1120 when not given
    std::function<bool()> suspended;                          // never when not given
  };

  explicit SaveErrorPanelDisplay(Host host);
  ~SaveErrorPanelDisplay() override;

  void show(const std::string& message, const std::string& buttonLabel) override;
  void hide() override;

  const platform::SpritePtr& sheet() const { return sheet_; }
  const platform::TextFieldPtr& messageField() const { return message_; }
  const platform::SpritePtr& button() const { return button_; }

 private:
  void layoutButton(const std::string& label);
  void raise();

  Host host_;
  platform::SpritePtr sheet_;
  platform::TextFieldPtr message_;
  platform::SpritePtr button_;
  platform::TextFieldPtr buttonLabel_;
  platform::ListenerId frameListener_ = 0;
};
