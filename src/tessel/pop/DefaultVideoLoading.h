// The wait overlay of the game: a dimmed background, a panel in Japanese or in
// English, a cancel button and a looping wait animation (art "DefaultVideoLoading").
#pragma once

#include <string>

#include "tessel/pop/BaseVideoLoading.h"

namespace tessel {

class DefaultVideoLoading final : public BaseVideoLoading {
 public:
  static inline const std::string VERSION = "1.1.0";
  static inline const std::string ART = "DefaultVideoLoading";

  explicit DefaultVideoLoading(const std::string& lang = "ja");

  platform::DisplayObject* cancelButton() const { return cancelButton_.get(); }
  platform::DisplayObject* background() const { return bg_.get(); }
  // The frame label the panel stands on: "ja" or "en".
  std::string panelLabel() const;

 private:
  platform::DisplayObjectPtr bg_, cancelButton_;
  std::shared_ptr<platform::MovieClip> popBase_;
};

}  // namespace tessel
