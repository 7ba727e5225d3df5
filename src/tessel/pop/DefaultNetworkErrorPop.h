// The dialog that tells the player the network cannot be reached. Its one button
// closes it; the owner hangs its own actions on the open and the close.
// The caller adds the dialog to a container before open; closing takes it out again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/movie_clip.h"

namespace tessel {

class DefaultNetworkErrorPop : public platform::MovieClip {
 public:
  static inline const std::string VERSION = "1.0.0";
  static inline const std::string ART = "DefaultNetworkErrorPop";
  using Action = std::shared_ptr<std::function<void()>>;

  DefaultNetworkErrorPop();
  ~DefaultNetworkErrorPop() override;

  void open(int x = 0, int y = 0);
  bool isOpen() const { return _isOpen; }
  // The same as a press of the button.
  void close();

  // Actions are compared by identity: removing one takes out every entry of it.
  void addOnOpenFunction(Action f) { onOpen_.push_back(std::move(f)); }
  void addOnCloseFunction(Action f) { onClose_.push_back(std::move(f)); }
  void removeOnOpenFunction(const Action& f) { std::erase(onOpen_, f); }
  void removeOnCloseFunction(const Action& f) { std::erase(onClose_, f); }

  platform::MovieClip* closeButton() const { return closeBtn_.get(); }

 private:
  void listenToButton(bool on);

  bool _isOpen = false;
  std::vector<Action> onOpen_, onClose_;
  std::shared_ptr<platform::MovieClip> bg_, closeBtn_, closeMark_;
  platform::ListenerId buttonId_ = 0;
};

}  // namespace tessel
