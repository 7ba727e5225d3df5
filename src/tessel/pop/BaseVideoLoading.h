// The behaviour of the overlay shown while the player waits for a rewarded video:
// show and close, the background colour, the cancel button with its flag, and the
// language. Subclasses bring the art and hand over their background and button.
#pragma once

#include <string>

#include "platform/display_object.h"
#include "platform/event_dispatcher.h"
#include "tessel/core/BaseMovieClipClass.h"
#include "tessel/core/IFDisposable.h"

namespace tessel {

class BaseVideoLoading : public BaseMovieClipClass, public IFDisposable {
 public:
  static inline const std::string VERSION = "1.1.0";

  // (x, y) is where the overlay stands, by default the stage's centre.
  explicit BaseVideoLoading(const platform::ClipSymbol* art = nullptr, double x = 320, double y = 560,
                            const std::string& lang = "ja");
  ~BaseVideoLoading() override;

  // On top of its parent, visible, the cancel flag cleared, the wait animation playing.
  void show();
  // Hidden, back on the first frame and stopped. The cancel flag keeps its value.
  void close();
  const std::string& lang() const { return _lang; }
  bool isCancel() const { return _isCancel; }
  void dispose() override;

  // The background tinted to a solid colour (0xRRGGBB) with the alpha.
  void setBgColor(unsigned int color, double alpha = 0.3);

 protected:
  void setBackground(platform::DisplayObjectPtr background);
  // A pointer up on the button sets the cancel flag.
  void setCancelButton(platform::DisplayObjectPtr button);

 private:
  bool _isCancel = false;
  platform::DisplayObjectPtr _cancelButton;
  platform::DisplayObjectPtr _bg;
  std::string _lang;
  platform::ListenerId cancelId_ = 0;
};

}  // namespace tessel
